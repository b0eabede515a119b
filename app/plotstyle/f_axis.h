#pragma once

// The axis properties dialog of the main plot. Made hidden at the plot window's first use and
// never unloaded: closing only hides it. It is the view of the plot window's axis record
// (F_plot::PlotSettings): the controls show the record when the dialog is activated and go back
// into it at Apply; "axis.del" in the program folder holds the cancel point.

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quelmora {

class F_plot;

class F_axis final : public QDialog
{
    Q_OBJECT

public:
    // The one dialog, made hidden on the first call.
    static F_axis& Instance();
    // True once the dialog has been made.
    static bool Exists();

    // Main window disabled, the dialog shown on tab 0 "Bottom", 1 "Left" or 2 "Option".
    void ShowTab(int tab);

    void C_apply_Click();
    // Default axes (0) or refined axes (1) of both axes, applied; the dialog stays hidden.
    void AxesDefault(int index);
    void PaintBackColor();
    void SaveProjectAxisCancel();
    void LoadProjectAxisCancel();
    // The limits and intervals of a saved plot (minimum, maximum and interval of X, then of Y,
    // as texts) into the boxes and the plot's record; Apply then draws with them.
    void LoadAxisState(const std::array<std::string, 6>& texts);
    // The axis label fonts from "afont.opn", when it exists.
    void LoadFontAxis();
    // A plot window loading: the dialog is made at the first one; a later one takes the
    // settings the dialog holds (its own record starts from the defaults), with "Fix axis"
    // cleared as the closed window left it; then the axis label fonts.
    static void PlotWindowLoading();
    // Every activation: captions, plot size, real values, the log-scale switch, cancel point.
    void Activate();

    QLineEdit* Box(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QTabWidget* Tabs() const { return m_tabs; }
    // Beeps given because the plot window could not take the size.
    static int BeepCount;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_default_Click();
    void C_min_Click();
    void C_max_Click();
    void C_interval_Click();
    void C_font_Click();
    void C_help_Click();
    void SSTab_Click();
    void Ch_grid0_Click();
    void Ch_AxisClassic_Click();

private:
    F_axis();
    F_plot* Plot() const;
    std::string AxisFile(const char* name) const;
    void ToControls();
    void FromControls();
    void CancelAction();
    void WriteAxisCancel();
    void ReadAxisCancel();
    void PlotSize_to_Axis();
    void SetLogScaleTitles();
    void RefreshClassicValues();
    void SetCaptions();
    void LeaveBox(QLineEdit* box);
    void LimitPopup(QLineEdit* box, int shift);
    bool LogScaleOn() const;
    int32_t ColorValue(QWidget* button, int32_t kept) const;

    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_fixX = nullptr;
    QRadioButton* m_expX = nullptr;
    QRadioButton* m_fixY = nullptr;
    QRadioButton* m_expY = nullptr;
    QPushButton* m_colBack = nullptr;
    QPushButton* m_colAxis = nullptr;
    QLineEdit* m_10pr = nullptr;
    QLineEdit* m_fixXMarker = nullptr;
    QLineEdit* m_fixYMarker = nullptr;
    // The colours the buttons were given, kept as numbers so that a system colour stays one.
    int32_t m_backColor = 0;
    int32_t m_axisColor = 0;
};

} // namespace quelmora
