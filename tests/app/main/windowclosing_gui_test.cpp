// Every way a user closes a window closes it: each closing button of every window of the
// registry, Escape and the close box, in both languages. A window goes hidden before it is
// deleted, and what it showed is not read once its members are gone.
#include "app/arealmodel/f_acalc.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aparam.h"
#include "app/arealmodel/f_asyswell.h"
#include "app/arealmodel/f_awell.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

// The buttons that close the window they are on.
constexpr const char* ClosingButtons[] = { "C_OK", "C_ok", "C_cncl", "C_close", "C_exit" };

enum class Way {
    Button,
    Escape,
    CloseBox,
};

// The windows a way does not close, with the reason their behaviour gives.
struct Kept
{
    const char* Form;
    Way How;
    const char* Button; // for Way::Button; null for the others
};

// Windows that are not closed by these ways at all: the main window, and the plot window, which
// the stage keeps open under the others.
bool NotLeft(const QString& form)
{
    return form == QLatin1String("MF") || form == QLatin1String("F_plot");
}

const Kept KeptOpen[] = {
    // The progress window's close box asks the run to stop; the window goes when it has.
    { "F_UcodeProgress", Way::CloseBox, nullptr },
    // "Apply" and "Replace": the radial grid's windows stay for the next change.
    { "F_gmesh", Way::Button, "C_OK" },
    { "F_gclass", Way::Button, "C_OK" },
    { "F_gmodify", Way::Button, "C_OK" },
};

bool IsKept(const QString& form, Way how, const char* button)
{
    if (how == Way::Escape && !EscapeClosesIt(form))
        return true;
    return std::any_of(std::begin(KeptOpen), std::end(KeptOpen), [&](const Kept& k) {
        return form == QLatin1String(k.Form) && k.How == how
            && (how != Way::Button || QLatin1String(k.Button) == QLatin1String(button));
    });
}

// The window a control is on: a top-level window, or a window of the document area.
QWidget* OwnWindow(QWidget* w)
{
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

QAbstractButton* ClosingButton(QWidget* form, const char* name)
{
    for (auto* b : form->findChildren<QAbstractButton*>(QLatin1String(name)))
        if (OwnWindow(b) == form && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

// What the user sees of a window: a window of the document area shows through its sub-window.
QWidget* Frame(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

bool Shown(const QPointer<QWidget>& form) { return form && Frame(form)->isVisible(); }

// Records whether a window was still shown when its deferred deletion came.
class DeletionWatch final : public QObject
{
public:
    explicit DeletionWatch(QWidget* form)
        : m_form(form)
    {
        Frame(form)->installEventFilter(this);
        if (Frame(form) != form)
            form->installEventFilter(this);
    }
    bool DeletedWhileShown() const { return m_deletedWhileShown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete && m_form
            && static_cast<QWidget*>(watched)->isVisible())
            m_deletedWhileShown = true;
        return false;
    }

private:
    QPointer<QWidget> m_form;
    bool m_deletedWhileShown = false;
};

// Escape as a user presses it: the window made active, as a click into it makes it, and the key
// to the control that has the focus there.
void PressEscape(QWidget* form)
{
    // A window that never takes the keys is not made active: the key reaches it as sent.
    if (!(form->window()->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        form->window()->activateWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    Settle();
    QWidget* target = form->focusWidget() ? form->focusWidget() : form;
    target->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(target, Qt::Key_Escape);
}

void Press(QWidget* form, Way how, const char* button)
{
    switch (how) {
    case Way::Button:
        QTest::mouseClick(ClosingButton(form, button), Qt::LeftButton);
        break;
    case Way::Escape:
        PressEscape(form);
        break;
    case Way::CloseBox:
        Frame(form)->close();
        break;
    }
}

std::string WayName(Way how, const char* button)
{
    switch (how) {
    case Way::Button:
        return button;
    case Way::Escape:
        return "Escape";
    case Way::CloseBox:
        return "the close box";
    }
    return {};
}

// Opens the form, closes it the given way and checks it went, hidden before its deletion.
// Answers the closing buttons the opened form has, for the caller to try next.
std::vector<const char*> CloseOnce(
    FormStage& stage, const FormEntry& entry, Way how, const char* button = nullptr)
{
    std::vector<const char*> buttons;
    const auto before = ShownWindows();
    const QPointer<QWidget> form = entry.Open(stage);
    if (!form) {
        ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
        return buttons;
    }
    for (const char* name : ClosingButtons)
        if (ClosingButton(form, name))
            buttons.push_back(name);
    if (how != Way::Button || ClosingButton(form, button)) {
        auto* watch = new DeletionWatch(form);
        const QPointer<DeletionWatch> watching = watch;
        Press(form, how, button);
        Settle();
        if (!IsKept(entry.Name, how, button)) {
            // A button's own shortcut clicks it a moment later, as the button is seen pressed.
            (void)QTest::qWaitFor([&] { return !Shown(form); }, 10000);
            EXPECT_FALSE(Shown(form)) << "still shown after " << WayName(how, button);
        }
        SettleAndDelete();
        if (watching) {
            EXPECT_FALSE(watching->DeletedWhileShown())
                << "deleted while shown after " << WayName(how, button);
            delete watching.data();
        }
    } else {
        ADD_FAILURE() << button << " is not on the window this time";
    }
    CloseForm(entry, form.data());
    CloseWindowsSince(before);
    stage.Services().Messages->Messages.clear();
    return buttons;
}

void CloseEveryForm(bool english, const std::set<Way>& ways)
{
    FormStage stage(english, QUELMORA_RESOURCES);
    for (const FormEntry& entry : Forms()) {
        if (NotLeft(entry.Name))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        // The close box first: the opening tells which closing buttons the window has.
        const std::vector<const char*> buttons = CloseOnce(stage, entry, Way::CloseBox);
        if (ways.count(Way::Escape))
            CloseOnce(stage, entry, Way::Escape);
        if (ways.count(Way::Button))
            for (const char* button : buttons)
                CloseOnce(stage, entry, Way::Button, button);
    }
}

class WindowClosingTest : public GuiTest
{
};

TEST_F(WindowClosingTest, EveryWindowClosesByItsButtonsEscapeAndTheCloseBoxInEnglish)
{
    CloseEveryForm(true, { Way::Button, Way::Escape, Way::CloseBox });
}

TEST_F(WindowClosingTest, EveryWindowClosesByItsButtonsEscapeAndTheCloseBoxInRussian)
{
    CloseEveryForm(false, { Way::Button, Way::Escape, Way::CloseBox });
}

const FormEntry& Entry(const char* name)
{
    for (const FormEntry& entry : Forms())
        if (entry.Name == QLatin1String(name))
            return entry;
    throw std::logic_error(name);
}

// "Close", Escape and Enter close the recalculation window and leave the parameters dialog
// it stands beside open.
TEST_F(WindowClosingTest, RecalculationGoesByCloseEscapeAndEnter)
{
    for (const bool english : { true, false }) {
        FormStage stage(english, QUELMORA_RESOURCES);
        for (const Qt::Key key : { Qt::Key_unknown, Qt::Key_Escape, Qt::Key_Return }) {
            SCOPED_TRACE(::testing::Message() << english << " " << key);
            const auto before = ShownWindows();
            const QPointer<QWidget> calc = Entry("F_acalc").Open(stage);
            ASSERT_TRUE(calc);
            const QPointer<QWidget> params = ShownForm(QStringLiteral("F_Aparam"));
            ASSERT_TRUE(params);
            DeletionWatch watch(calc);
            if (key == Qt::Key_unknown)
                QTest::mouseClick(calc->findChild<QAbstractButton*>("C_close"), Qt::LeftButton);
            else
                QTest::keyClick(calc->focusWidget() ? calc->focusWidget() : calc.data(), key);
            Settle();
            EXPECT_FALSE(Shown(calc));
            SettleAndDelete();
            EXPECT_FALSE(calc);
            EXPECT_FALSE(watch.DeletedWhileShown());
            EXPECT_TRUE(Shown(params));
            CloseWindowsSince(before);
        }
    }
}

// The generator goes by Create, Cancel, Escape and its close box, and gives the wells dialog
// behind it back enabled.
TEST_F(WindowClosingTest, GeneratorGoesAndGivesTheWellsDialogBack)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    const std::pair<Way, const char*> ways[] = { { Way::Button, "C_create" },
        { Way::Button, "C_cncl" }, { Way::Escape, nullptr }, { Way::CloseBox, nullptr } };
    for (const auto& [how, button] : ways) {
        SCOPED_TRACE(WayName(how, button));
        const auto before = ShownWindows();
        const QPointer<QWidget> generator = Entry("F_Asyswell").Open(stage);
        ASSERT_TRUE(generator);
        const QPointer<QWidget> wells = ShownForm(QStringLiteral("F_awell"));
        ASSERT_TRUE(wells);
        EXPECT_FALSE(wells->isEnabled());
        DeletionWatch watch(generator);
        Press(generator, how, button);
        Settle();
        EXPECT_FALSE(Shown(generator));
        SettleAndDelete();
        EXPECT_FALSE(generator);
        EXPECT_FALSE(watch.DeletedWhileShown());
        ASSERT_TRUE(Shown(wells));
        EXPECT_TRUE(wells->isEnabled());
        EXPECT_TRUE(stage.Services().Messages->Messages.empty());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// Observation wells > "Model...", a click on an empty spot of the plane adds a well and opens
// the wells dialog on it; OK closes the dialog, which goes hidden, and nothing is reported.
TEST_F(WindowClosingTest, WellsDialogOkOnAWellPlacedOnThePlane)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* model = stage.Model();
    ASSERT_TRUE(model);
    stage.Click(model, "C_well");
    QPointer<QWidget> wells = ShownForm(QStringLiteral("F_awell"));
    ASSERT_TRUE(wells);
    auto* tabs = wells->findChild<QTabWidget*>("SSTab")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    const int obsWells = model->Model().ObsWellCount;
    QTest::mouseClick(wells->findChild<QAbstractButton*>("C_Model(1)"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Shown(wells));
    SettleAndDelete();
    // An empty spot: a corner of the plane, away from every well.
    QWidget* plane = model->Plane();
    QTest::mouseClick(plane, Qt::LeftButton, {}, QPoint(plane->width() / 10, plane->height() / 10));
    Settle();
    ASSERT_EQ(model->Model().ObsWellCount, obsWells + 1);
    wells = ShownForm(QStringLiteral("F_awell"));
    ASSERT_TRUE(wells);
    EXPECT_EQ(wells->findChild<QLineEdit*>("T_wellnameobs")->text().toStdString(),
        model->Model().NameObsWell(obsWells + 1));
    DeletionWatch watch(wells);
    QTest::mouseClick(wells->findChild<QAbstractButton*>("C_OK"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Shown(wells));
    SettleAndDelete();
    EXPECT_FALSE(wells);
    EXPECT_FALSE(watch.DeletedWhileShown());
    EXPECT_TRUE(stage.Services().Messages->Messages.empty());
    EXPECT_TRUE(MainWindowEnabled());
}

} // namespace
