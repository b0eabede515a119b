// A window of the program on a real X server under a window manager never stays below its own
// least size: where the manager answers with a smaller size than the fitted window asked for (an
// answer to the size it was mapped at, arriving after the fitting), the window asks again.
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QPointer>
#include <QResizeEvent>

#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

std::string Text(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// Whether a window was resized to a size (heard in its resize events).
class SizesHeard final : public QObject
{
public:
    SizesHeard(QWidget* window, QSize size)
        : QObject(window)
        , m_size(size)
    {
        window->installEventFilter(this);
    }
    bool Heard() const { return m_heard; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() == m_size)
            m_heard = true;
        return false;
    }

private:
    QSize m_size;
    bool m_heard = false;
};

// Data correction (a dialog laid out by its layout, fitted to its texts after it is mapped) and
// the plot's title dialog (one that places its controls itself): each told by the manager,
// once it is on the screen and fitted, that it is narrower and lower than its least size, is back
// at its least size at once, in what the program lays out and in what it tells the manager.
TEST_F(DesktopTest, AWindowToldASizeBelowItsLeastAsksForItAgain)
{
    for (const char* name : { "F_corct", "F_text" }) {
        SCOPED_TRACE(name);
        const QPointer<QWidget> form = Entry(name).Open(*stage);
        ASSERT_TRUE(form) << "did not open";
        ASSERT_TRUE(dt::WaitFor([&] { return form && dt::WmState(form) == 1; }))
            << "not on the screen";
        ASSERT_TRUE(dt::ManagerAnswered());
        const QSize least = form->minimumSize();
        ASSERT_GT(least.width(), 200);
        ASSERT_GE(form->width(), least.width());
        ASSERT_GE(form->height(), least.height());
        const QSize told(least.width() - 150, least.height() - 40);
        const auto* heard = new SizesHeard(form, told);
        dt::ToldASizeByTheManager(form, told);
        ASSERT_TRUE(dt::WaitFor([&] { return !form || heard->Heard(); }, 5000))
            << "the manager's size did not reach the window";
        ASSERT_TRUE(dt::ManagerAnswered());
        ASSERT_TRUE(form);
        EXPECT_GE(form->width(), least.width()) << Text(form->size()) << " below " << Text(least);
        EXPECT_GE(form->height(), least.height()) << Text(form->size()) << " below " << Text(least);
        const dt::SizeHints hints = dt::SizeHintsOf(form);
        EXPECT_EQ(hints.Least, least);
        form->close();
        ASSERT_TRUE(dt::WaitFor([&] { return !form || !form->isVisible(); }));
        ASSERT_TRUE(dt::ManagerAnswered());
    }
}

} // namespace
