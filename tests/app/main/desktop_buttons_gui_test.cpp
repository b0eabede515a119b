// Enter and Escape typed through the X server reach the default and cancel buttons of the plain
// windows, where a push button's own default flag does nothing.
#include "tests/app/main/desktopfixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>

#include <memory>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

const bool onDesktop = UseDesktop();

// A generous ceiling for a loaded machine: each wait ends as soon as the condition holds.
constexpr int Ceiling = 20000;

QAbstractButton* Button(QWidget* form, const char* name)
{
    if (!*name)
        return nullptr;
    for (auto* b : form->findChildren<QAbstractButton*>(QLatin1String(name)))
        if (b->window() == form->window())
            return b;
    return nullptr;
}

// The first text box of the window that takes typing and leaves Enter to the window.
QLineEdit* TypingBox(QWidget* form, const KeyButtons& k)
{
    for (auto* box : form->findChildren<QLineEdit*>())
        if (box->window() == form->window() && box->isVisible() && box->isEnabled()
            && !box->isReadOnly() && !box->focusProxy() && !k.OwnEnter.contains(box->objectName()))
            return box;
    return nullptr;
}

TEST_F(DesktopTest, EnterAndEscapeReachThePlainWindowsButtons)
{
    // Some open only where the sample test does not enable their command.
    stage->RefuseDisabledCommands(false);
    int walked = 0;
    for (const KeyButtons& k : WindowKeyButtons()) {
        SCOPED_TRACE(k.Form);
        const FormEntry& entry = Entry(k.Form);
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        ASSERT_TRUE(form) << "did not open";
        if (qobject_cast<QDialog*>(form)) {
            CloseForm(entry, form.data());
            CloseWindowsSince(before);
            continue;
        }
        ++walked;
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(form); }, Ceiling))
            << "opened without the keys; active: " << ActiveName();
        QAbstractButton* ok = Button(form, k.Default);
        QAbstractButton* cancel = Button(form, k.Cancel);
        ASSERT_TRUE(ok);
        // The buttons count their presses, so the window stays for the next key.
        QObject::disconnect(ok, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy okSpy(ok, &QAbstractButton::clicked);
        std::unique_ptr<QSignalSpy> cancelSpy;
        if (cancel) {
            QObject::disconnect(cancel, &QAbstractButton::clicked, nullptr, nullptr);
            cancelSpy = std::make_unique<QSignalSpy>(cancel, &QAbstractButton::clicked);
        }
        // A click into a text box, as a user starts typing there. A window the window manager
        // still moves into place as the click comes may not be under it: the user clicks again.
        if (QLineEdit* box = TypingBox(form, k)) {
            const auto clicked = [&] {
                ClickOn(box);
                return dt::WaitFor([&] { return QApplication::focusWidget() == box; }, 2000);
            };
            EXPECT_TRUE(dt::WaitFor(clicked, Ceiling))
                << "the click did not reach " << box->objectName().toStdString() << "; keys with "
                << FocusName();
        }
        dt::Type(Qt::Key_Return);
        EXPECT_TRUE(dt::WaitFor([&] { return okSpy.count() == 1; }, Ceiling))
            << "Enter did not press " << k.Default << "; keys with " << FocusName();
        if (cancel) {
            dt::Type(Qt::Key_Escape);
            EXPECT_TRUE(dt::WaitFor([&] { return cancelSpy->count() == 1; }, Ceiling))
                << "Escape did not press " << k.Cancel << "; keys with " << FocusName();
            EXPECT_EQ(okSpy.count(), 1);
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }, Ceiling))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
    EXPECT_GE(walked, 6);
}

} // namespace
