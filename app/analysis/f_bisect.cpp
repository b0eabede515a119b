/*
 * Runs a dialog that exists at most once, sets a trial diffusivity and line pen, and redraws the
 * current plot with them. ShowDialog prepares the boxes from the session; leaving the width box,
 * stepping it or choosing a colour passes the pen to the plot straight away. Apply stores the
 * diffusivity and plot type in the session, rebuilds the plot and reports points that have no
 * theoretical value. OK is Apply followed by Cancel, and Cancel and the window's close button only
 * hide the dialog, so its controls keep their contents.
 */
#include "f_bisect.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotkinds.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <array>
#include <cmath>

namespace quelmora {

namespace {

constexpr int HelpTopic = 2530;
// These two texts act as keys: C_apply_Click stores one of them as the session's PlotName, and
// ShowDialog compares that name with the second.
constexpr const char* PairPlot = "(s1 / s2) - (f1 / f2)";
constexpr const char* RecoveryPlot = "lg(s0 / s) - lg(f0 / f)";
int Px(int twips) { return twips / 15; }
F_bisect* s_instance = nullptr;

// Returns the widget it was given, so that creating and naming fit in one expression. SetCaptions
// later finds the widgets by these names.
template <typename T> T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// The dialog is built on the first call, whereas Made only reports whether it exists.
F_bisect& F_bisect::Instance()
{
    if (!s_instance)
        s_instance = new F_bisect();
    return *s_instance;
}

F_bisect* F_bisect::Made() { return s_instance; }

void F_bisect::Unload()
{
    delete s_instance;
    // Reset after the delete, so the next Instance call builds a new dialog instead of returning a
    // dead pointer.
    s_instance = nullptr;
}

// Only the flag is cleared here; the box is refilled when ShowDialog runs next. A dialog not made
// yet needs nothing, as its flag starts out false.
void F_bisect::TestOpened()
{
    if (s_instance)
        s_instance->m_diffusivityFilled = false;
}

F_bisect::F_bisect()
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("F_bisect"));
    setFixedSize(Px(4695), Px(2655));
    m_tab = Named(new QTabWidget(this), "SSTab");
    m_tab->setGeometry(Px(60), Px(60), Px(3135), Px(2475));
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    m_tab->addTab(page0, QString());
    m_tab->addTab(page1, QString());

    auto* frTheis = Named(new QGroupBox(page0), "Fr_theis");
    frTheis->setGeometry(Px(120), Px(120), Px(2775), Px(855));
    m_a = Named(new QLineEdit(frTheis), "T_a");
    m_a->setMaxLength(30);
    m_a->setGeometry(Px(120), Px(360), Px(1455), Px(288));
    m_a->installEventFilter(this);
    Named(new QLabel(frTheis), "L_a")->setGeometry(Px(1680), Px(390), Px(975), Px(255));

    auto* frLine = Named(new QGroupBox(page1), "Fr_line");
    frLine->setGeometry(Px(120), Px(120), Px(2775), Px(1215));
    Named(new QLabel(frLine), "L_width")->setGeometry(Px(120), Px(390), Px(855), Px(255));
    m_lw = Named(new QLineEdit(QString::number(plot::DefaultBisectorWidth), frLine), "T_lw");
    // Two characters allow at most 99, the same upper limit as the up-down below.
    m_lw->setMaxLength(2);
    m_lw->setGeometry(Px(1080), Px(360), Px(495), Px(288));
    m_lw->installEventFilter(this);
    // The up-down steps the box's own value: the box is the one place the width lives.
    m_updn = new UpDown(m_lw, QStringLiteral("UpDn_lw"), 1, 99, 1, frLine);
    m_updn->setGeometry(Px(1590), Px(360), Px(255), Px(288));
    // Stepping does not take the focus-out path, so it passes the pen on by itself.
    connect(m_updn, &UpDown::Stepped, this, &F_bisect::UpDn_lw_Change);
    Named(new QLabel(frLine), "L_col")->setGeometry(Px(120), Px(810), Px(855), Px(255));
    m_lcol = Named(new QPushButton(frLine), "C_lcol");
    m_lcol->setGeometry(Px(1080), Px(780), Px(495), Px(288));
    platform::SetBackColor(m_lcol, platform::ColorFromValue(plot::DefaultBisectorColor));
    connect(m_lcol, &QPushButton::clicked, this, &F_bisect::C_lcol_Click);
    m_s0s = Named(new QCheckBox(page1), "Ch_s0_s");
    m_s0s->setGeometry(Px(120), Px(1440), Px(2895), Px(300));
    m_s0s->setEnabled(false);

    struct Command
    {
        const char* Name;
        int Top;
        void (F_bisect::*Slot)();
    };
    // The order matters: the first two entries are handed to SetDefaultButtons below as the
    // default and the cancel button. The tops are 480 twips, or 32 pixels, apart.
    const Command commands[] = { { "C_OK", 180, &F_bisect::C_OK_Click },
        { "C_cncl", 660, &F_bisect::C_cncl_Click }, { "C_apply", 1140, &F_bisect::C_apply_Click },
        { "C_help", 1620, &F_bisect::C_help_Click } };
    std::array<QPushButton*, 4> buttons {};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Command& c = commands[i];
        auto* b = Named(new QPushButton(this), c.Name);
        b->setGeometry(Px(3300), Px(c.Top), Px(1275), Px(372));
        connect(b, &QPushButton::clicked, this, c.Slot);
        buttons[i] = b;
    }
    SetDefaultButtons(this, buttons[0], buttons[1]);
    // OK reads the same in both languages, so it is set once here and not in SetCaptions.
    findChild<QPushButton*>(QStringLiteral("C_OK"))->setText(QStringLiteral("OK"));
    SelectTextOnFocusAll(this);
}

void F_bisect::SetCaptions()
{
    const bool en = platform::AppSession().IsEnglish;
    // Each name must match one given in the constructor, since findChild returns null for an
    // unknown name.
    const auto set = [this, en](const char* name, const char* english, const char* russian) {
        const QString text = QString::fromUtf8(en ? english : russian);
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        SetControlCaption(w, text);
    };
    setWindowTitle(
        en ? QStringLiteral("Bisecting line method") : QStringLiteral("Способ биссектрисы"));
    set("C_cncl", "Cancel", "Отмена");
    set("C_apply", "Apply", "Применить");
    set("C_help", "Help...", "Справка...");
    set("Fr_theis", "Hydraulic diffusivity", "Пьезопроводность");
    set("L_a", "m^2/day", "м^2/сут");
    set("Fr_line", "Line", "Линия");
    set("L_width", "Width:", "Толщина:");
    set("L_col", "Color:", "Цвет:");
    set("Ch_s0_s", "Use plot: lg( s0 / s ) - lg( f0 / f )",
        "Использовать график: lg( s0 / s ) - lg( f0 / f )");
    m_tab->setTabText(0, en ? QStringLiteral("Parameter") : QStringLiteral("Параметр"));
    m_tab->setTabText(1, en ? QStringLiteral("Options") : QStringLiteral("Настройки"));
}

void F_bisect::ShowDialog()
{
    const Session& s = platform::AppSession();
    // Only the first showing selects the first tab; later ones open on the tab the user left.
    if (!m_loaded) {
        m_loaded = true;
        m_tab->setCurrentIndex(0);
    }
    // What the user typed stays while the same test is open.
    if (!m_diffusivityFilled) {
        m_diffusivityFilled = true;
        m_a->setText(QString::fromStdString(text::GeneralNumberText(s.Params.Diffusivity)));
    }
    SetCaptions();
    // Disabling the check box does not clear its tick, which is why Apply tests isEnabled as well
    // as isChecked.
    m_s0s->setEnabled(s.Test.Treatment == 1);
    // The box is ticked here but not unticked, so an earlier tick by the user stays when another
    // plot is shown.
    if (s.Analysis.PlotName == RecoveryPlot)
        m_s0s->setChecked(true);
    OpenModalForm(this);
}

QString F_bisect::WidthText(const QString& typed)
{
    // The fraction is cut and the sign dropped: "-3.7" gives 3, and "0.9" gives 0 and so becomes
    // "1" below.
    const double v = std::fabs(std::trunc(text::LeadingNumber(typed.toStdString())));
    if (!(v >= 1.0))
        return QStringLiteral("1");
    // The limit is applied before the cast, so a huge number cannot overflow the int.
    return QString::number(static_cast<int>(std::min(v, 99.0)));
}

int F_bisect::LineWidth() const
{
    return static_cast<int>(std::lround(text::LeadingNumber(m_lw->text().toStdString())));
}

// The button's background colour is the stored setting; there is no separate field for it.
int32_t F_bisect::LineColor() const { return platform::ValueOfColor(platform::BackColor(m_lcol)); }

// Without a current plot nothing is lost, as the width and colour stay in the controls.
void F_bisect::PushPen()
{
    if (F_plot* plot = F_plot::Current()) {
        plot->PlotSettings().BisectorWidth = LineWidth();
        plot->PlotSettings().BisectorColor = LineColor();
    }
}

bool F_bisect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_a) {
            ClampTextPositive(m_a);
        } else if (watched == m_lw) {
            // The text must be corrected before PushPen, which reads the width back from the box.
            m_lw->setText(WidthText(m_lw->text()));
            PushPen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void F_bisect::UpDn_lw_Change() { PushPen(); }

void F_bisect::C_lcol_Click()
{
    ChooseColor(m_lcol);
    PushPen();
}

void F_bisect::C_apply_Click()
{
    // Qt stacks override cursors, so this call needs exactly one matching restore. That comes
    // before the message box, which is therefore shown with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Session& s = platform::AppSession();
    // Only a recovery counted from the start of pumping has the recovery form of the plot.
    s.Analysis.PlotName = m_s0s->isEnabled() && m_s0s->isChecked() ? RecoveryPlot : PairPlot;
    // The plot name and the diffusivity are in the session before the plot is captioned, rebuilt
    // and drawn below.
    s.Params.Diffusivity = static_cast<float>(text::LeadingNumber(m_a->text().toStdString()));
    // The links are optional, and calling an empty std::function would throw, so each one is
    // tested first.
    if (m_links.DisableRunCommands)
        m_links.DisableRunCommands();
    if (m_links.EnableInversionMenu)
        m_links.EnableInversionMenu();
    if (F_plot* plot = F_plot::Current()) {
        PushPen();
        plot->CaptionGraf();
        plot->CreatePlot();
        plot->Plot();
    }
    s.Analysis.MethodName = "Bisect";
    // Stays empty when there is no current plot, and then no message appears.
    plot::TheoryGaps gaps;
    if (F_plot* plot = F_plot::Current()) {
        plot->BisectCalcFile();
        gaps = plot::TheoryRatioGaps(s, plot->Frame());
    }
    if (m_links.AppendHistory)
        m_links.AppendHistory();
    QApplication::restoreOverrideCursor();
    // Points without a theoretical value are left off the plot; the user learns which and why.
    if (!gaps.Times.empty())
        platform::Services().Messages->Show(this, { gaps.English, gaps.Russian },
            { "Bisecting line method", "Способ биссектрисы" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, s.IsEnglish);
}

void F_bisect::C_OK_Click()
{
    // The apply step may show its warning, so it runs while the dialog is still visible; hiding
    // comes second.
    C_apply_Click();
    C_cncl_Click();
}

void F_bisect::C_cncl_Click()
{
    hide();
    ReleaseMainWindow(this);
    // Into the plot window, to its control that had the keys, not to the window's frame.
    if (F_plot* plot = F_plot::Current()) {
        // If the plot window has no inner control that held the focus, the window itself receives
        // it.
        QWidget* inner = plot->focusWidget();
        (inner && plot->isAncestorOf(inner) ? inner : plot)->setFocus();
    }
}

void F_bisect::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself; it is hidden as by Cancel, and
    // s_instance stays valid for the next showing.
    event->ignore();
    C_cncl_Click();
}

void F_bisect::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora
