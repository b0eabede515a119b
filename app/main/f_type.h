#pragma once

// The test conditions dialog: one or several pumping wells, constant or variable rate, delayed
// starts and the treatment, kept in the test's "type.at". OK rewrites the file, reloads the
// test and starts the analysis again from "s - lg(t)".

#include "setuplinks.h"
#include "testconditions.h"

#include <QDialog>

#include <optional>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quelmora {

class F_type final : public QDialog
{
    Q_OBJECT

public:
    explicit F_type(SetupLinks links, QWidget* parent = nullptr);

    // Loads the dialog from the test folder and shows it modal.
    void Open();

    const ConditionsChoice& Choice() const { return *m_choice; }

public slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    // The option buttons from the model.
    void Sync();
    void CloseForm();

    SetupLinks m_links;
    std::optional<ConditionsChoice> m_choice;
    // The treatment of the test when the dialog opened: the opening may force another one for
    // the files it finds, and the loaded tables still belong to this one until OK reloads.
    int m_openingTreatment = 0;
    bool m_closing = false;

    QGroupBox* m_frames[4] {}; // Fr_nwell, Fr_rate, Fr_delay, Fr_pump
    std::vector<QRadioButton*> m_wells; // Op_nwell
    std::vector<QRadioButton*> m_rate; // Op_rate
    std::vector<QRadioButton*> m_delay; // Op_delay
    std::vector<QRadioButton*> m_pump; // Op_pump
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace quelmora
