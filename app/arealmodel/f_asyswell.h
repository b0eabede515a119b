#pragma once

// "Create well system": pumping wells on a line, a rectangle, a parallelogram or a circle
// around a centre, written into the model's well files (replacing the pumping wells or appended
// to them). The wells dialog that opens it is disabled while it is open and reloads and applies
// the wells after Create.
#include "app/arealmodel/wellsystem.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QLineEdit;
class QRadioButton;

namespace quelmora {

class F_awell;

class F_Asyswell final : public QDialog
{
    Q_OBJECT

public:
    static F_Asyswell* Show(F_awell* wells);

    // Runs the boxes' checks, then writes the wells, "syswell.am" and hands back to the wells
    // dialog. False (after a message) when nothing was written.
    bool C_create_Click();
    void C_cncl_Click();
    void Op_well_Click(int index);
    QLineEdit* Box(const char* name) const;
    amodel::SysWellSettings Settings() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { C_cncl_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit F_Asyswell(F_awell* wells, QWidget* parent);
    void Form_Load();
    void LeaveBox(QLineEdit* box);

    QPointer<F_awell> m_wells;
    std::string m_folder;
    double m_length = 0, m_width = 0, m_x0 = 0, m_y0 = 0;
    std::array<QRadioButton*, 4> m_layout {};
    std::array<QRadioButton*, 2> m_mode {};
    bool m_closing = false;
};

} // namespace quelmora
