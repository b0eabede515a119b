#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <string>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace quelmora::quick {

// The name of the screen's active control: the focused control of the active window; empty when
// there is none.
QString ActiveControlName();
// The guard of every input box of a quick window: a box acts on a change of its text only while
// it is the active control, so texts set by code (results, linked parameters, loaded values,
// series values) start no recompute, while a unit-popup conversion of the focused box does. The
// comparison is by name alone.
bool IsActiveControl(const QWidget* box);
// The reaction of an input box to a change of its text, before its window recomputes: nothing
// unless the box is the active control, then the text clamped to a non-negative or a positive
// number. True when the window recomputes now; false also when the clamp changed the text, whose
// own change has recomputed.
bool GuardAndClamp(QLineEdit* box, bool nonNegative);

// The light yellow of the boxes a quick window computes.
inline constexpr uint32_t ComputedBoxRgb = 0xFFFFC0;
void MarkComputed(QLineEdit* box);

// The hourglass while a computation runs.
class Hourglass
{
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// A caption of a control, by its name, in both interface languages.
struct CaptionText
{
    const char* Name;
    const char* English;
    const char* Russian;
};
// Sets the captions of the named labels, buttons, check boxes and frames of a form.
void SetCaptions(QWidget* form, std::span<const CaptionText> captions, bool english);

// A quick window: one child window of the main window's document area per form. Its "Close"
// button is the cancel button (Esc presses it): it stores the inputs, then unloads the window.
// Closing it by its title bar unloads it without storing anything. Its captions are set in the
// interface language on every activation.
class QuickForm : public QWidget
{
    Q_OBJECT

public:
    explicit QuickForm(QWidget* parent = nullptr);

    // Captions in the language of the session.
    virtual void Activate() = 0;

    // The focus goes where it was last in this window, or to its first control in tab order.
    void TakeFocus();
    // Unloads the window (its child window closes, and both are deleted).
    void Unload();

protected:
    // A text in both interface languages.
    struct Titles
    {
        const char* English;
        const char* Russian;
    };

    // A window with its name and design title.
    QuickForm(QWidget* parent, const char* name, const char* designTitle);
    // The window title in the interface language.
    void SetTitle(Titles title, bool english);
    // Writes the window's settings file; a failed write is reported and leaves the file as it
    // was, and the caller keeps its window open with the inputs in it.
    static bool StoreSettings(const std::string& path, const std::string& text);
    // The row of a window's buttons "Help..." ("C_help") and "Close" ("C_close"), to the right,
    // in their design captions; Esc clicks "Close". The caller places the row and connects them.
    struct HelpCloseRow
    {
        QBoxLayout* Row;
        QPushButton* Help;
        QPushButton* Close;
    };
    HelpCloseRow NewHelpCloseRow(const char* helpText, const char* closeText);
    // Makes the button the window's cancel button: Esc clicks it.
    void SetCancelButton(QPushButton* button);
    // A text box with its name, design text and the most characters it holds (0: no limit).
    static QLineEdit* NewBox(QWidget* parent, const char* name, const char* text, int maxLength);
    // The window's text box of that name.
    QLineEdit* Box(const char* name) const;
    // The number a box holds, as the calculators read it.
    static double Value(const QLineEdit* box);
    // The recharge caption: the Greek epsilon ("L_infS") followed by its unit ("L_inf").
    QWidget* NewRechargeLabels(const char* unitCaption);
    // A label with its name and design caption.
    static QLabel* NewLabel(QWidget* parent, const char* name, const char* text);
    // A button of this window with its name and design caption, added to the row; Enter in a box
    // never clicks it.
    QPushButton* NewButton(QBoxLayout* row, const char* name, const char* text);
};

// A calculator that the series plot window and the recovery window drive without knowing which
// one it is: calc2(0) writes its drawdown at its own time T_ct into its own T_dd; any other flag
// writes the residual drawdown s(t + t') - s(t') into the recovery window's T_ddr.
class QuickCalculator
{
public:
    virtual ~QuickCalculator() = default;
    virtual void calc2(uint8_t flag) = 0;
    virtual QLineEdit* T_ct() const = 0;
    virtual QLineEdit* T_dd() const = 0;
    // The window caption in an interface language, which names the plot window.
    virtual QString Caption(bool english) const = 0;
    // The calculator's window, so that a holder can tell when it is gone.
    virtual QWidget* Form() = 0;
};

} // namespace quelmora::quick
