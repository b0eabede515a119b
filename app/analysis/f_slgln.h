#pragma once

// "Solution for slug test": the solution of the slug-test line, the anisotropy factor of the
// Hvorslev solutions and the casing radius, asked before the line mode of a slug test starts.
// OK keeps the choice in "slugline.opn" of the test folder, saves the parameter set and starts
// the line mode; Cancel starts nothing.

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLineEdit;
class QLabel;
class QRadioButton;

namespace quelmora {

class F_slgLn final : public QWidget
{
    Q_OBJECT

public:
    // menuLines: the plot window's line mode, started after OK.
    explicit F_slgLn(std::function<void()> menuLines, QWidget* parent = nullptr);

    static F_slgLn* Current();
    // Creates, loads and shows the dialog modally (or raises the open one).
    static F_slgLn* Open(QWidget* parent, std::function<void()> menuLines);

    int16_t SlugMethod = 0;
    float AnisotropyFactor = 1.0f;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Op_slugline_Click(int index);
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();

private:
    void Load();
    // The leave check of a box: the text made a positive number, then taken over.
    void LeaveBox(QLineEdit* box);

    std::function<void()> m_menuLines;
    std::array<QRadioButton*, 5> m_options {};
    QLineEdit* m_aniz = nullptr;
    QLabel* m_anizLabel = nullptr;
    QLineEdit* m_wcase = nullptr;
    static QPointer<F_slgLn> s_current;
};

} // namespace quelmora
