// Every window of its own tells the window manager the border its design gives it, as the
// registry records it: a fixed window is not resizable (its least size is its largest, no resize
// function), no minimise or maximise button or function where it has none, and no close button
// or function where it has no control box. The walk reads what the program wrote, and what the
// manager then offers where it lists that and keeps to what it was told.
#include "tests/app/main/desktopfixture.h"

#include <QPointer>

#include <set>
#include <sstream>
#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// Where what the window says of its border falls short of its contract; empty when nowhere.
std::string BorderFaults(const QWidget* window, const BorderContract& border)
{
    std::ostringstream faults;
    const dt::MotifHints motif = dt::MotifHintsOf(window);
    const auto says
        = [&](bool given, unsigned long bits, unsigned long bit, bool wanted, const char* what) {
              if (!given || ((bits & bit) != 0) != wanted)
                  faults << (wanted ? "lacks " : "has ") << what << "; ";
          };
    says(motif.FunctionsGiven, motif.Functions, dt::MwmResize, !border.Fixed, "a resize function");
    says(motif.DecorationsGiven, motif.Decorations, dt::MwmResizeHandles, !border.Fixed,
        "resize handles");
    says(motif.FunctionsGiven, motif.Functions, dt::MwmMinimize, border.Minimise,
        "a minimise function");
    says(motif.DecorationsGiven, motif.Decorations, dt::MwmMinimizeButton, border.Minimise,
        "a minimise button");
    says(motif.FunctionsGiven, motif.Functions, dt::MwmMaximize, border.Maximise,
        "a maximise function");
    says(motif.DecorationsGiven, motif.Decorations, dt::MwmMaximizeButton, border.Maximise,
        "a maximise button");
    says(motif.FunctionsGiven, motif.Functions, dt::MwmClose, border.CloseBox, "a close function");
    const dt::SizeHints sizes = dt::SizeHintsOf(window);
    if (border.Fixed && (sizes.Least != window->size() || sizes.Largest != window->size())) {
        faults << "resizable: least " << sizes.Least.width() << "x" << sizes.Least.height()
               << ", largest " << sizes.Largest.width() << "x" << sizes.Largest.height()
               << ", size " << window->width() << "x" << window->height() << "; ";
    }
    if (!border.Fixed && sizes.Largest.isValid() && sizes.Largest == sizes.Least)
        faults << "not resizable; ";
    return faults.str();
}

// Where what the manager offers for the window falls short of its contract, where it lists
// that, and only what each manager keeps to: openbox keeps a minimise, a maximise and a close of
// its own for every window; fluxbox a maximise for every window it may resize, and its list of
// what may be resized lags behind a window the toolkit describes as resizable for a moment while
// the program resizes it.
std::string OfferFaults(const QWidget* window, const BorderContract& border, const QString& manager)
{
    const QStringList offered = dt::AllowedActions(window);
    if (offered.isEmpty())
        return {};
    std::ostringstream faults;
    const auto offers = [&](const char* action, bool wanted) {
        if (offered.contains(QLatin1String(action)) != wanted)
            faults << (wanted ? "does not offer " : "offers ") << action << "; ";
    };
    const bool openbox = manager.contains(QLatin1String("Openbox"), Qt::CaseInsensitive);
    const bool fluxbox = manager.contains(QLatin1String("Fluxbox"), Qt::CaseInsensitive);
    if (!fluxbox)
        offers("_NET_WM_ACTION_RESIZE", !border.Fixed);
    if (!openbox) {
        offers("_NET_WM_ACTION_MINIMIZE", border.Minimise);
        offers("_NET_WM_ACTION_CLOSE", border.CloseBox);
    }
    if (!openbox && !fluxbox)
        offers("_NET_WM_ACTION_MAXIMIZE_HORZ", border.Maximise);
    return faults.str();
}

TEST_F(DesktopTest, EveryWindowStatesItsBorderToTheWindowManager)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    const QString manager = dt::WindowManagerName();
    std::set<QString> walked;
    for (const FormEntry& entry : Forms()) {
        const BorderContract* border = BorderContractOf(entry.Name);
        if (!border)
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        walked.insert(entry.Name);
        const QPointer<QWidget> window = form->window();
        // A window of the document area has the frame the program draws (test_window_placement).
        if (window != form) {
            CloseForm(entry, form.data());
            CloseWindowsSince(before);
            continue;
        }
        EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(window) == 1; })) << "not on the screen";
        std::string faults;
        EXPECT_TRUE(dt::WaitFor(
            [&] {
                faults = BorderFaults(window, *border);
                return faults.empty();
            },
            5000))
            << faults;
        EXPECT_TRUE(dt::WaitFor(
            [&] {
                faults = OfferFaults(window, *border, manager);
                return faults.empty();
            },
            5000))
            << "the manager " << faults;
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
    }
    for (const BorderContract& border : BorderContracts())
        EXPECT_TRUE(walked.count(QLatin1String(border.Form)))
            << border.Form << ": no window of the registry";
}

} // namespace
