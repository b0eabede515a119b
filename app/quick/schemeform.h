#pragma once

#include "app/quick/quickwindow.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace quelmora::quick {

class QuickWindows;

// The frame the aquifer-scheme calculators (confined, leaky, semi-infinite) share: Q, t, r on the
// left and k, a, m with the linked T, S, Ss on the right, the drawdown s recomputed on every
// keystroke, a drawdown typed into T_dd giving back the rate, and the buttons "Plot...", "R...",
// "Help..." and "Close", which stores the inputs in the window's settings file. Each window adds
// its own boxes and options and gives its formulas and its settings text.
class SchemeForm : public QuickForm, public QuickCalculator
{
    Q_OBJECT

public:
    // The window title and the captions in the language of the session: those all scheme windows
    // share, then the window's own.
    void Activate() override;

    void calc2(uint8_t flag) override;
    QLineEdit* T_ct() const override { return m_ct; }
    QLineEdit* T_dd() const override { return m_dd; }
    QString Caption(bool english) const override
    {
        return QString::fromUtf8(english ? m_title.English : m_title.Russian);
    }
    QWidget* Form() override { return this; }

protected:
    SchemeForm(QuickWindows& windows, const char* name, const char* designTitle, Titles title,
        std::span<const CaptionText> captions, const char* settingsName, int helpTopic,
        QWidget* parent);

    // The window's formulas on the inputs as the boxes hold them now: the drawdown at T_ct, and the
    // residual drawdown at t' after pumping for t.
    virtual float Drawdown() const = 0;
    virtual float Residual(double t, double tPrime) const = 0;
    // The reaction to a changed input: the linking of k, m, a, T, S, Ss, then the drawdown.
    virtual void Recompute();
    // The settings file's text of the inputs as the boxes hold them now.
    virtual std::string SettingsText() const = 0;
    // The inverse computes the drawdown at Q = 100 and scales it: what the window sets first, and
    // what Q shows when that drawdown is zero (empty unless the window says otherwise).
    virtual void PrepareInverse() { }
    virtual void NoRate();

    // The form's grid, and the labelled boxes in it, in the order of the window's controls.
    QGridLayout* Grid() const { return m_grid; }
    QLabel* AddRow(
        int row, int column, const char* labelName, const char* labelText, QLineEdit* box);
    // Q, t, r in rows 0 to 2 of the left column; k, a, m in rows 0 to 2 of the right one.
    void AddWellRows();
    void AddAquiferRows();
    // "Frame1" with the computed T, S, Ss, below k, a, m.
    void AddLinkedFrame();
    // The drawdown box in the given row, and its hidden memo.
    void AddDrawdown(int row);
    // "Plot...", "R...", "Help...", "Close" across the given row; Esc clicks "Close".
    void AddButtons(int row);
    // The guard-clamp-recompute reaction of the input boxes, the inverse of T_dd, whole-text
    // selection on focus and the unit popups of Q and t.
    void ConnectBoxes(
        std::initializer_list<QLineEdit*> nonNegative, std::initializer_list<QLineEdit*> positive);

    // The settings file's items; those that can be read go into the boxes, in order.
    std::vector<std::optional<float>> ReadSettings(int count) const;
    static void SetLoadedTexts(
        const std::vector<std::optional<float>>& items, std::initializer_list<QLineEdit*> boxes);
    // Fills whichever of k, m, a and T, S, Ss the loaded texts leave to be derived.
    void InitLinkedParams();
    // Links k, m, a, T, S, Ss after a change of the active one.
    void SyncHydraulicParams();
    // Shows or hides the controls that only a transient computation uses.
    void ShowTransientControls(bool visible);

    QuickWindows& m_windows;
    QLineEdit* m_cQ = nullptr;
    QLineEdit* m_ct = nullptr;
    QLineEdit* m_ck = nullptr;
    QLineEdit* m_ca = nullptr;
    QLineEdit* m_cm = nullptr;
    QLineEdit* m_cr = nullptr;
    QLineEdit* m_T = nullptr;
    QLineEdit* m_S = nullptr;
    QLineEdit* m_Ss = nullptr;
    QLineEdit* m_dd = nullptr;
    QLineEdit* m_ddMemo = nullptr;

private slots:
    void C_close_Click();
    void C_help_Click();
    void C_plot_Click();
    void C_recovery_Click();
    void T_dd_Change();

private:
    // Guard, clamp, recompute: the reaction of an input box to a change of its text.
    void InputChange(QLineEdit* box, bool nonNegative);
    std::string SettingsPath() const;

    Titles m_title;
    std::span<const CaptionText> m_captions;
    const char* m_settingsName;
    int m_helpTopic;
    QGridLayout* m_grid;
};

} // namespace quelmora::quick
