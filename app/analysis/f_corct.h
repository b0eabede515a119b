#pragma once

// "Data correction": the geometry and well data of the open test corrected in memory. Every box
// writes its value into the test as soon as it is left; nothing is written to a file and
// nothing is redrawn, so the corrections last until the test is loaded again.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace quelmora {

class F_corct final : public QDialog
{
    Q_OBJECT

public:
    // origin "Menu" (the main window's menu) or "Podbor" (the matching dialog `podbor`, which
    // stays disabled while this dialog is open, and the main window with it).
    static F_corct* Open(const QString& origin, QWidget* podbor = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Cmb_pumpwell_Click();
    void Cmb_obswell_Click();
    void Cmb_well_Click();
    void Cmb_nAngle_Click();
    void SSTab_Click();
    void C_OK_Click();
    void C_help_Click();

private:
    struct BoxRule;
    explicit F_corct(QWidget* parent);

public:
    ~F_corct() override;

private:
    void Load();
    void SetRussianCaptions();
    QLineEdit* Box(const char* name) const;
    // The check of a box and the write of its value.
    void LeaveBox(QLineEdit* box);
    void Unload();
    int Pump() const;
    int Obs() const;

    std::vector<BoxRule> m_rules;
    QPointer<QWidget> m_podbor;
    bool m_unloading = false;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_buff = nullptr; // L_buff
    QComboBox* m_pumpwell = nullptr;
    QComboBox* m_obswell = nullptr;
    QComboBox* m_well = nullptr;
    QComboBox* m_angle = nullptr;
    QLabel* m_pumpLabel = nullptr;
    QLabel* m_obsLabel = nullptr;
};

} // namespace quelmora
