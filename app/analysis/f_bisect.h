#pragma once

// "Bisecting line method": the trial diffusivity of the two-well ratio plots and the pen of
// their bisector. Made on first use and then only hidden: the width box and the colour button
// are the settings the plot window draws the bisector with, and they keep what the user left.
// The diffusivity box belongs to the open test: it is filled anew for each test opened.

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quelmora {

class UpDown;

// What Apply asks of the main window.
struct BisectLinks
{
    // "Direct solution..." and "Graphical method" with their toolbar twins disabled.
    std::function<void()> DisableRunCommands;
    std::function<void()> EnableInversionMenu;
    std::function<void()> AppendHistory;
};

class F_bisect final : public QWidget
{
    Q_OBJECT

public:
    static F_bisect& Instance();
    // The dialog when it has been made; null before its first use.
    static F_bisect* Made();
    // Destroys the dialog (tests; the program never unloads it).
    static void Unload();
    // A test has been opened: the next showing fills the diffusivity from it, so the value of
    // the test before is neither shown nor applied to this one.
    static void TestOpened();

    void SetLinks(BisectLinks links) { m_links = std::move(links); }
    // Shows the dialog modally: the load steps on the first showing, the activation steps on
    // every one.
    void ShowDialog();

    // The bisector's pen as the plot window draws it.
    int LineWidth() const;
    int32_t LineColor() const;

    // Width text of the box: the magnitude of the integer part, "1" for 0 or letters.
    static QString WidthText(const QString& typed);

    void C_apply_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();
    void C_lcol_Click();
    void UpDn_lw_Change();

private:
    F_bisect();
    void SetCaptions();
    // The pen pushed into the open plot's settings.
    void PushPen();

    BisectLinks m_links;
    bool m_loaded = false;
    bool m_diffusivityFilled = false;
    QTabWidget* m_tab = nullptr;
    QLineEdit* m_a = nullptr;
    QLineEdit* m_lw = nullptr;
    UpDown* m_updn = nullptr;
    QPushButton* m_lcol = nullptr;
    QCheckBox* m_s0s = nullptr;
};

} // namespace quelmora
