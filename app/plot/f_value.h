#pragma once

// The tool window "Value" of the plot modes: in value reading the wells (or times) to choose from
// and the readouts of the current point; in the graphical methods the method's parameters. It
// lives exactly as long as the mode that uses it; the plot window makes it, fills it and closes
// it, and learns of its events through the callbacks below.

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quelmora {

class F_value final : public QWidget
{
    Q_OBJECT

public:
    explicit F_value(QWidget* owner);

    // Events the plot window handles.
    std::function<void()> OnEscape; // Esc in the window: Del_value
    std::function<void()> OnListClick; // a choice in Lst_grcurve: Value_ChangeWell
    std::function<void()> OnTimeRightClick; // L_time, or the time list: TranslTime
    std::function<void()> OnListRightClick;
    std::function<void(bool byEnter)> OnLeakageTyped; // T_doppar: Enter or leaving it

    // Places the window beside the main window (or its owner) and shows it without taking the
    // focus from the plot.
    void ShowBeside(const QWidget* mainWindow);
    // Twips of the design to pixels.
    static int Twips(double twips);
    // The window's own texts in the language chosen while it is open; the numbers stay.
    void SetTextsInLanguage(bool english);

    QLabel* L_well;
    QListWidget* Lst_grcurve;
    QFrame* Fr_data;
    QLabel *L_Rcap, *L_r, *L_Tcap, *L_time, *L_scap, *L_s;
    QFrame* Fr_axes;
    QLabel *L_2x, *L_x, *L_2y, *L_y;
    QFrame* Fr_Theis;
    QLabel *L_capP1Theis, *L_P1Theis, *L_capP2Theis, *L_P2Theis, *L_capP3Theis, *L_P3Theis;
    QFrame* Fr_doppar;
    QLabel* L_doppar;
    QLineEdit* T_doppar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The tool window "Straight line parameters" of the free line: slope, intercepts and, on the
// plot kinds that have one, the transmissivity. The focus always goes back to the plot.
class F_CA final : public QWidget
{
    Q_OBJECT

public:
    F_CA(QWidget* owner, bool showsT);

    std::function<void()> OnActivate; // hands the focus back to the plot

    // The title in the language chosen while the window is open.
    void SetTextsInLanguage(bool english);

    QFrame* Fr_Theis;
    QLabel *L_capC, *L_C, *L_capAy, *L_Ay, *L_capAx, *L_Ax, *L_capT, *L_T;

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace quelmora
