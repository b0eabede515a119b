// Where the program's windows open: each tool window stays above the other windows and keeps
// the place its opener gives it; the windows of the document area open centred in the main
// window's free area. The offscreen platform stacks nothing, so the window flags and the
// geometry are what is checked.
#include "app/main/mf.h"
#include "app/platform/desktophints.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

const FormEntry* EntryNamed(const char* name)
{
    for (const FormEntry& entry : Forms())
        if (entry.Name == QLatin1String(name))
            return &entry;
    ADD_FAILURE() << name << " has no entry in the list of forms";
    return nullptr;
}

// Opens a form as a user does, runs the check and closes every window it opened.
void WithForm(FormStage& stage, const char* name, const std::function<void(QWidget&)>& check)
{
    SCOPED_TRACE(name);
    const FormEntry* entry = EntryNamed(name);
    if (!entry)
        return;
    const auto before = ShownWindows();
    QWidget* form = entry->Open(stage);
    if (form)
        check(*form);
    else
        ADD_FAILURE() << name << " did not open; shown: " << ShownForms().toStdString();
    CloseForm(*entry, form);
    CloseWindowsSince(before);
    stage.Services().Messages->Messages.clear();
}

// Right of the main window's middle, a quarter of the free height down.
QPoint BesideMain(const QWidget& form, const QWidget& main)
{
    const QRect g = main.geometry();
    return { g.left() + g.width() - static_cast<int>(1.5 * form.width()),
        g.top() + (g.height() - form.height()) / 4 };
}

// Near the right edge of the screen, a quarter down.
QPoint NearScreenRight(const QWidget& form, const QWidget&)
{
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return { static_cast<int>((r.width() - form.width()) / 1.05),
        (r.height() - form.height()) / 4 };
}

struct ToolWindowCase
{
    const char* Name;
    // Where the window opens; none when its opener leaves that to the window system.
    std::function<QPoint(const QWidget& form, const QWidget& main)> Place;
};

class WindowPlacementTest : public GuiTest
{
};

TEST_F(WindowPlacementTest, ToolWindowsOpenAboveTheOtherWindowsWhereTheirOpenerPutsThem)
{
    const ToolWindowCase cases[] = {
        { "F_value", BesideMain },
        { "F_CA", BesideMain },
        { "F_stepdq", {} },
        { "F_Legend0", NearScreenRight },
        { "F_aplot", {} },
        { "F_Aanimat", {} },
        { "F_Adist", {} },
        { "F_aexport", {} },
    };
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const ToolWindowCase& c : cases) {
        WithForm(stage, c.Name, [&](QWidget& form) {
            EXPECT_TRUE(form.isWindow());
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.windowType(), Qt::Tool);
            // Above the program's windows, not above other programs: owned by a window of the
            // program, so it also goes when the program's windows go.
            EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_NE(form.parentWidget(), nullptr);
            if (c.Place) {
                EXPECT_EQ(form.pos(), c.Place(form, stage.Main()));
            }
        });
    }
}

// Every window has the border its design gives it (kept size, title-bar buttons), as the registry
// records it: a window of its own through its flags, which the program tells the window manager
// (the desktop walk reads what the manager was told), a window of the document area through its
// sub-window's frame.
TEST_F(WindowPlacementTest, EveryWindowHasTheBorderOfItsDesign)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF"))
            continue;
        const QByteArray name = entry.Name.toLatin1();
        WithForm(stage, name.constData(), [&](QWidget& form) {
            const BorderContract* border = BorderContractOf(entry.Name);
            auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
            const bool framed = sub
                || (form.isWindow() && &form != &stage.Main()
                    && !form.windowFlags().testFlag(Qt::FramelessWindowHint));
            if (!border) {
                EXPECT_FALSE(framed) << "a framed window without its border in the registry";
                return;
            }
            ASSERT_TRUE(framed) << "a window without a frame of its own";
            platform::WindowBorder is;
            if (sub) {
                const Qt::WindowFlags flags = sub->windowFlags();
                is.Fixed = sub->minimumSize() == sub->maximumSize();
                is.Minimise = flags.testFlag(Qt::WindowMinimizeButtonHint);
                is.Maximise = flags.testFlag(Qt::WindowMaximizeButtonHint);
                is.CloseBox = flags.testFlag(Qt::WindowCloseButtonHint);
            } else {
                is = platform::BorderOf(&form);
            }
            EXPECT_EQ(is.Fixed, border->Fixed) << "fixed";
            EXPECT_EQ(is.Minimise, border->Minimise) << "minimise button";
            EXPECT_EQ(is.Maximise, border->Maximise) << "maximise button";
            EXPECT_EQ(is.CloseBox, border->CloseBox) << "control box";
        });
    }
}

TEST_F(WindowPlacementTest, DocumentWindowsOpenCentredInTheFreeAreaOfTheMainWindow)
{
    // The tables of parameters and their pictures open beside the table panel; the areal model
    // hides the panel.
    const char* forms[] = { "F_parref", "F_partbl", "F_amodel", "F_grid" };
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const char* name : forms) {
        WithForm(stage, name, [&](QWidget& form) {
            auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
            ASSERT_NE(sub, nullptr);
            const MF& main = stage.Main();
            const QWidget* panel = main.findChild<QWidget*>(QStringLiteral("P_window"));
            ASSERT_NE(panel, nullptr);
            const int free = main.width() - (panel->isVisible() ? panel->width() : 0);
            const QPoint centred(
                std::max(0, static_cast<int>(std::lround((free - sub->width()) / 2.0))),
                std::max(0, static_cast<int>(std::lround((main.height() - sub->height()) / 4.0))));
            EXPECT_EQ(sub->pos(), centred) << "panel " << (panel->isVisible() ? "shown" : "hidden");
        });
    }
}

// The dialogs the program centres on the screen as they open are centred at the size their texts
// give them, although they are centred before the captions of their language are set and fitted.
TEST_F(WindowPlacementTest, DialogsCentredOnTheScreenAreCentredAtTheSizeOfTheirTexts)
{
    const char* forms[] = { "F_choise", "F_podbor", "F_unsatur", "F_auto", "F_Ucode", "F_corct",
        "F_bisect", "F_slgLn", "F_Logger", "F_Acreate", "F_Aparam", "F_Amgrid", "F_aIsoln",
        "F_Atrace", "F_opt3D", "F_aCross" };
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES);
        for (const char* name : forms) {
            WithForm(stage, name, [&](QWidget& form) {
                ASSERT_TRUE(form.isWindow());
                const QRect placed = form.frameGeometry();
                const QRect screen = form.screen()->geometry();
                const QPoint centred(screen.left()
                        + static_cast<int>(std::lround((screen.width() - placed.width()) / 2.0)),
                    screen.top()
                        + static_cast<int>(std::lround((screen.height() - placed.height()) / 4.0)));
                EXPECT_EQ(placed.topLeft(), centred) << placed.width() << " x " << placed.height();
            });
        }
    }
}

} // namespace

// The main window opens in the middle of its screen's free area, wherever that area lies (a
// panel beside or above it, a second screen): its centre is within a pixel of the area's.
TEST_F(WindowPlacementTest, MainWindowOpensCentredInTheFreeAreaOfItsScreen)
{
    const QRect areas[] = { { 0, 0, 1366, 768 }, { 0, 27, 1366, 741 }, { 64, 0, 1856, 1080 },
        { 1920, 0, 1280, 1024 }, { -800, 100, 800, 600 }, { 0, 0, 1920, 1200 } };
    // Twice a rectangle's centre, in whole pixels.
    const auto centre2
        = [](const QRect& r) { return QPoint(r.left() + r.right() + 1, r.top() + r.bottom() + 1); };
    for (const QRect& area : areas) {
        SCOPED_TRACE(QStringLiteral("%1, %2, %3 x %4")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())
                         .toStdString());
        const QRect opening = MainWindowOpeningGeometry(area);
        EXPECT_TRUE(area.contains(opening));
        const QPoint off = centre2(opening) - centre2(area);
        EXPECT_LE(std::abs(off.x()), 2) << off.x() / 2.0 << " px";
        EXPECT_LE(std::abs(off.y()), 2) << off.y() / 2.0 << " px";
    }
}
