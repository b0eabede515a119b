// The title a window manager reads as a window of ours is mapped is the one it keeps: a window
// shown under its designed (English) title and renamed a moment later keeps the old title in the
// title bar and the taskbar under some managers. Every window of the program, opened as a user
// opens it after the Language menu has switched the language, must already carry its title in that
// language when it is shown.
#include "app/main/mf.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>
#include <utility>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

// The title of each window of the window system at every showing, read as the toolkit hands the
// window to the window system (after the widget's own show handling, which may still set it).
class ShownTitles final : public QObject
{
public:
    ShownTitles() { qApp->installEventFilter(this); }
    ~ShownTitles() override { qApp->removeEventFilter(this); }

    struct Showing
    {
        QPointer<QWindow> Window;
        QString Title;
    };
    std::vector<Showing> Taken() { return std::exchange(m_shown, {}); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWindowType()) {
            auto* w = static_cast<QWindow*>(object);
            const Qt::WindowType type = w->type();
            if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
                m_shown.push_back({ w, w->title() });
        }
        return false;
    }

private:
    std::vector<Showing> m_shown;
};

// A window's title as it shows once opened, by its name.
using Titles = std::map<QString, QString>;

// Starts the program in the other language, switches to `english` by the Language menu (a window
// the program keeps from its start meets a language it was not made in), opens every registered
// window and checks that each window shown on the way was shown under the title it carries once
// opened. Returns the titles the windows showed.
Titles CheckEveryTitleAfterSwitchingTo(bool english)
{
    FormStage stage(!english, QUELMORA_RESOURCES);
    stage.Trigger(english ? "ML_EngRus(0)" : "ML_EngRus(1)");
    Titles titles;
    ShownTitles shown;
    for (const FormEntry& entry : Forms()) {
        SCOPED_TRACE(entry.Name.toStdString() + (english ? " in English" : " in Russian"));
        const auto before = ShownWindows();
        shown.Taken();
        QWidget* form = entry.Open(stage);
        Settle();
        if (!form)
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
        for (const ShownTitles::Showing& s : shown.Taken()) {
            if (s.Window && s.Window->isVisible()) {
                EXPECT_EQ(s.Title.toStdString(), s.Window->title().toStdString())
                    << s.Window->objectName().toStdString() << " was shown under another title";
            }
        }
        if (form && form->isWindow())
            titles[entry.Name] = form->windowTitle();
        if (form != &stage.Main())
            CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
    return titles;
}

class WindowTitleTest : public GuiTest
{
};

TEST_F(WindowTitleTest, EveryWindowIsShownUnderItsTitleInTheLanguageOfTheMoment)
{
    const Titles russian = CheckEveryTitleAfterSwitchingTo(false);
    const Titles english = CheckEveryTitleAfterSwitchingTo(true);
    // An untitled window has nothing to translate; the help window is titled by the book it
    // shows, which its entry names.
    for (const auto& [form, title] : russian)
        if (!title.isEmpty() && form != QLatin1String("HelpWindow") && english.count(form)
            && english.at(form) == title)
            ADD_FAILURE() << form.toStdString()
                          << " keeps its English title in Russian: " << title.toStdString();
}

} // namespace
