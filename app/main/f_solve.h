#pragma once

// The numerical parameters of up to two special functions, kept in "solve.opn" in the
// settings folder. No command offers the dialog: the code that needs it sets the function
// names and opens it. OK saves the sections and gives the first frame's values to the
// Laplace-domain solutions.

#include "solveoptions.h"

#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quelmora {

class F_Solve final : public QDialog
{
    Q_OBJECT

public:
    explicit F_Solve(QWidget* parent = nullptr);

    std::string SolveFunction1;
    std::string SolveFunction2;

    // Loads the sections of the two functions and shows the dialog modal.
    void Open();

public slots:
    void C_Default_Click();
    void C_OK_Click();
    void C_cncl_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    // Fills a frame's boxes from a section; a function without one keeps the boxes.
    void ReadSection(const std::string& function, bool defaults);
    void WriteSections();
    void SetLabels();
    std::string FilePath() const;
    void CloseForm();

    bool m_closing = false;
    QGroupBox* m_frames[2] {};
    std::vector<QLineEdit*> m_boxes; // T_Solve(0..9)
    std::vector<QLabel*> m_labels; // L_Solve(0..9)
    QPushButton* m_default = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace quelmora
