#pragma once

// "3D view options": what the 3D view shows, its style, view angles and box proportions, the
// background colour and the limits of the blocks drawn. Loaded once with the first 3D view and
// never unloaded: closing only hides it, so its settings carry over to the next view. The view
// reads its controls by name; "Apply" and "OK" (and the four limit spins) hand them over.
#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quelmora {

class F_cube;
class UpDown;

class F_opt3D final : public QDialog
{
    Q_OBJECT

public:
    // The one dialog of the process, loaded by the first call (its defaults set then from the
    // view's grid); later calls hand it the view that reads it.
    static F_opt3D* Load(F_cube* view);
    // The loaded dialog, or null.
    static F_opt3D* Loaded();

    // Shown from the view: the main window is disabled while it is.
    void ShowFor(F_cube* view);

    // The exit checks of every box, as leaving each box runs them.
    void CheckAllBoxes();
    // The column and row limits over the whole grid of the view.
    void ResetGridLimits();
    // The grid limits follow a grid of another size.
    void FollowGridSize();

    void C_OK_Click();
    void C_apply_Click();
    void C_Default_Click();
    void C_DefVal_Click();

    QLineEdit* Box(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Cmb_style_Click(int index);
    void C_bcolor_Click();

private:
    F_opt3D();
    void BuildControls();
    void Form_Activate();
    void CheckBox(QLineEdit* box);
    void LimitBoxChanged(QLineEdit* box);
    int GridCount(bool columns) const;

    QPointer<F_cube> m_view;
    QTabWidget* m_tab = nullptr;
    QComboBox* m_style = nullptr;
    QLineEdit* m_width = nullptr;
    UpDown* m_upWidth = nullptr;
    QLabel* m_widthLabel = nullptr;
    UpDown* m_upX[2] = {};
    UpDown* m_upY[2] = {};
    QPushButton *m_ok = nullptr, *m_apply = nullptr, *m_help = nullptr;
    QAbstractButton* m_bcolor = nullptr;
    bool m_checking = false;
};

} // namespace quelmora
