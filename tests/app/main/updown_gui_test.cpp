// The up-downs beside number boxes, in every window as a user opens it: no up-down is a stop of
// the Tab chain or takes a typed key, and its arrows step the number the box shows, also one
// typed a moment before, leaving the keys in the box.
#include "app/dialogs/updown.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

class UpDownTest : public GuiTest
{
};

std::string Name(const QWidget* w)
{
    return w ? w->objectName().toStdString() + " of " + w->window()->objectName().toStdString()
             : std::string("nothing");
}

const FormEntry* EntryOf(const char* form)
{
    for (const FormEntry& e : Forms())
        if (e.Name == QLatin1String(form))
            return &e;
    return nullptr;
}

// Shows every tab page the control lies on, by a click on its tab; false where a tab is
// disabled or its caption is out of sight.
bool ShowTabsOf(QWidget* control)
{
    std::vector<std::pair<QTabWidget*, int>> pages;
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(
                w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(w) >= 0)
            pages.emplace_back(tabs, tabs->indexOf(w));
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        auto [tabs, page] = *it;
        if (tabs->currentIndex() == page)
            continue;
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isTabEnabled(page) || !bar->rect().contains(bar->tabRect(page).center()))
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        Settle();
        if (tabs->currentIndex() != page)
            return false;
    }
    return true;
}

// The text of a box replaced by typing, as a user does it: a click into the box, Ctrl+A and the
// keys.
void TypeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// The up-downs of a window (not of the windows it holds).
std::vector<QPointer<UpDown>> UpDownsOf(QWidget* form)
{
    std::vector<QPointer<UpDown>> found;
    for (UpDown* u : form->findChildren<UpDown*>())
        if (OwnWindow(u) == form)
            found.emplace_back(u);
    return found;
}

// Every registered window, also in the states that enable controls its first opening leaves
// disabled: no up-down nor anything in it takes the keys by Tab or a click, the window has no
// spin box of the toolkit's own (whose hidden editor would take them), and each up-down shown
// with a box to type into steps the number typed there a moment before, the keys staying in the
// box.
TEST_F(UpDownTest, EveryUpDownStepsTheNumberItsBoxShowsAndTakesNoKey)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int upDowns = 0;
    int stepped = 0;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        for (QAbstractSpinBox* spin : form->findChildren<QAbstractSpinBox*>())
            if (OwnWindow(spin) == form.data())
                ADD_FAILURE() << Name(spin) << " is a spin box that takes typed keys";
        for (const QPointer<UpDown>& upDown : UpDownsOf(form)) {
            ++upDowns;
            ASSERT_TRUE(upDown->Buddy()) << Name(upDown);
            QList<QWidget*> parts = upDown->findChildren<QWidget*>();
            parts << upDown.data();
            for (QWidget* w : parts)
                EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << Name(upDown) << " takes the keys";
        }
        for (const QPointer<UpDown>& upDown : UpDownsOf(form)) {
            if (!form || !upDown)
                break;
            QLineEdit* box = upDown->Buddy();
            if (!ShowTabsOf(upDown) || !upDown->isVisible() || !upDown->isEnabled()
                || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            // From the box's own (valid) number v0: type its neighbour v1 and step back to v0,
            // twice, so an up-down counting for itself (from the start or after its first step),
            // or taking the box's text only once it is left, gives another number.
            const int step = upDown->Step();
            const int v0 = box->text().trimmed().toInt();
            if (QString::number(v0) != box->text().trimmed())
                continue;
            // The number a window puts in the box lies within its arrows' range.
            if (v0 < upDown->Minimum() || v0 > upDown->Maximum()) {
                ADD_FAILURE() << Name(upDown) << " ranges over " << upDown->Minimum() << ".."
                              << upDown->Maximum() << " beside " << v0;
                continue;
            }
            const bool down = v0 + step <= upDown->Maximum();
            const int v1 = down ? v0 + step : v0 - step;
            if (v1 < upDown->Minimum()
                || form->window()->testAttribute(Qt::WA_ShowWithoutActivating)
                || (form->window()->windowFlags() & Qt::WindowDoesNotAcceptFocus))
                continue;
            MakeActive(form);
            for (int round = 1; round <= 2 && form && upDown; ++round) {
                TypeInto(box, QString::number(v1));
                if (box->text() != QString::number(v1))
                    break; // the box holds its text to a rule of its own as it is typed
                QTest::mouseClick(down ? upDown->DownArrow() : upDown->UpArrow(), Qt::LeftButton);
                Settle();
                if (!form || !upDown)
                    break;
                stepped += round == 1 ? 1 : 0;
                EXPECT_EQ(box->text().toStdString(), std::to_string(v0))
                    << Name(upDown) << ": " << v1 << " typed, then its " << (down ? "down" : "up")
                    << " arrow, step " << round;
                EXPECT_EQ(QApplication::focusWidget(), box)
                    << "the click on " << Name(upDown) << " moved the keys to "
                    << Name(QApplication::focusWidget());
                stage.Services().Messages->Messages.clear();
            }
            if (!form || !upDown)
                break;
        }
        // Tab through the window: no stop lies in an up-down.
        if (form) {
            for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                    for (QWidget* a = w; a && a != form; a = a->parentWidget())
                        if (qobject_cast<UpDown*>(a))
                            ADD_FAILURE() << Name(w) << " in " << Name(a) << " is a stop of Tab";
        }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(upDowns, 66);
    EXPECT_GE(stepped, 40);
}

// The next control of the window that Tab would reach after `from`, for a control where Tab
// stays inside (a table's cells, a text with tabs).
QWidget* NextStopAfter(QWidget* from, QWidget* form)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && form->isAncestorOf(w) && OwnWindow(w) == form && !w->focusProxy())
            return w;
    return nullptr;
}

// Every registered window walked by Tab from its opening control round to it again: each stop
// is a control the user sees, none lies in an up-down, and a digit typed at a box that takes
// text shows in that box (never in an editor of its own beside it).
TEST_F(UpDownTest, EveryTabStopOfEveryWindowShowsTheKeyTypedThere)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int windows = 0;
    int boxes = 0;
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        if (!form->window()->testAttribute(Qt::WA_ShowWithoutActivating)
            && !(form->window()->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
            MakeActive(form);
            ++windows;
            std::vector<QWidget*> seen;
            const int most = static_cast<int>(form->findChildren<QWidget*>().size()) + 2;
            for (int n = 0; n < most && form; ++n) {
                QWidget* at = QApplication::focusWidget();
                if (!at || OwnWindow(at) != form.data())
                    break;
                if (!seen.empty() && at == seen.front())
                    break;
                seen.push_back(at);
                EXPECT_TRUE(at->isVisible()) << Name(at) << " is a stop the user does not see";
                for (QWidget* a = at; a && a != form; a = a->parentWidget())
                    if (qobject_cast<UpDown*>(a) || qobject_cast<QAbstractSpinBox*>(a))
                        ADD_FAILURE() << Name(at) << " takes the keys in " << Name(a);
                if (auto* box = qobject_cast<QLineEdit*>(at);
                    box && box->isEnabled() && !box->isReadOnly() && box->isVisible()) {
                    ++boxes;
                    // A box that shows a result computes its text anew from what is typed: the
                    // key reaching it as an edit is what counts.
                    bool edited = false;
                    const QMetaObject::Connection watch = QObject::connect(
                        box, &QLineEdit::textEdited, [&edited] { edited = true; });
                    QTest::keyClick(box, Qt::Key_1);
                    QObject::disconnect(watch);
                    EXPECT_TRUE(edited) << "1 typed at " << Name(box) << ", which shows \""
                                        << box->text().toStdString() << "\"";
                    stage.Services().Messages->Messages.clear();
                }
                if (!form)
                    break;
                QTest::keyClick(at, Qt::Key_Tab);
                Settle();
                if (form && QApplication::focusWidget() == at)
                    if (QWidget* next = NextStopAfter(at, form)) {
                        next->setFocus(Qt::TabFocusReason);
                        Settle();
                    }
                stage.Services().Messages->Messages.clear();
            }
        }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(windows, 70);
    EXPECT_GE(boxes, 200);
}

// Up-downs of windows as their users met them: what each box shows after the keys and the
// clicks named.
struct UpDownCase
{
    const char* Name;
    const char* Form;
    const char* Box;
    // Typed into the box after a click into it and Ctrl+A.
    const char* Typed;
    // Then a Tab and these keys, where given.
    const char* AfterTab;
    // Then a click on this up-down's arrow, where given.
    const char* UpDownName;
    bool Up;
    // What the box (and where given, a second box) shows then.
    const char* Shows;
    const char* OtherBox;
    const char* OtherShows;
    // The window shows the results of the model's grid run.
    bool GridRun = false;
};

const UpDownCase Cases[] = {
    { "WellCountThenAngle", "F_Asyswell", "T_nw", "3", "90", nullptr, true, "3", "T_angl", "90" },
    { "AnimationStepTypedThenUp", "F_Aanimat", "T_nt", "9", "", "UpDn_nt", true, "10", nullptr,
        nullptr, true },
    { "PlotHeightUp", "F_prefer", "T_pH", "14", nullptr, "UpDn_H", true, "15", nullptr, nullptr },
    { "PlotHeightAtItsLimitUp", "F_prefer", "T_pH", "100", nullptr, "UpDn_H", true, "99", nullptr,
        nullptr },
    { "PlotWidthUpToItsLimit", "F_prefer", "T_pW", "99", nullptr, "UpDn_W", true, "99", nullptr,
        nullptr },
    { "CurveWidthThenTab", "F_prefer", "T_cw", "3", "7", nullptr, true, "3", nullptr, nullptr },
    { "BisectorWidthTypedThenUp", "F_bisect", "T_lw", "7", nullptr, "UpDn_lw", true, "8", nullptr,
        nullptr },
    { "CurveWidthTypedThenUp", "F_podbor", "T_Lw", "7", nullptr, "UpDn_Lw", true, "8", nullptr,
        nullptr },
    { "ClassCountTypedThenDown", "F_Aclass", "T_number", "4", nullptr, "UpDn_number", false, "3",
        nullptr, nullptr },
    { "SectionShareTypedThenUp", "F_Alayer", "T_Scale", "30", nullptr, "UpDn_Scale", true, "31",
        nullptr, nullptr },
    { "StepCountTypedThenUp", "F_stepdq", "T_number", "5", nullptr, "UpDn_number", true, "6",
        nullptr, nullptr },
};

class UpDownCaseTest : public GuiTest, public ::testing::WithParamInterface<UpDownCase>
{
};

TEST_P(UpDownCaseTest, TheBoxShowsWhatTheUserTypedAndStepped)
{
    const UpDownCase& c = GetParam();
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    const FormEntry* entry = EntryOf(c.Form);
    ASSERT_TRUE(entry);
    if (c.GridRun) {
        ASSERT_TRUE(stage.Model());
        ASSERT_TRUE(RunTheModelsGrid(*stage.Model()));
    }
    const auto before = ShownWindows();
    const QPointer<QWidget> form = entry->Open(stage);
    ASSERT_TRUE(form) << ShownForms().toStdString();
    auto* box = form->findChild<QLineEdit*>(QLatin1String(c.Box));
    ASSERT_TRUE(box);
    ASSERT_TRUE(ShowTabsOf(box));
    MakeActive(form);
    TypeInto(box, QLatin1String(c.Typed));
    if (c.AfterTab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys);
        EXPECT_FALSE(qobject_cast<UpDown*>(keys->parentWidget())) << "Tab stopped on an up-down";
        QTest::keyClicks(keys, QLatin1String(c.AfterTab));
    }
    Settle();
    if (c.UpDownName) {
        auto* upDown = form->findChild<UpDown*>(QLatin1String(c.UpDownName));
        ASSERT_TRUE(upDown);
        QWidget* keys = QApplication::focusWidget();
        QTest::mouseClick(c.Up ? upDown->UpArrow() : upDown->DownArrow(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), keys)
            << "the keys went to " << Name(QApplication::focusWidget());
    }
    EXPECT_EQ(box->text().toStdString(), c.Shows);
    if (c.OtherBox) {
        auto* other = form->findChild<QLineEdit*>(QLatin1String(c.OtherBox));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->text().toStdString(), c.OtherShows);
    }
    stage.Services().Messages->Messages.clear();
    if (form)
        CloseForm(*entry, form.data());
    CloseWindowsSince(before);
    SettleAndDelete();
}

INSTANTIATE_TEST_SUITE_P(Windows, UpDownCaseTest, ::testing::ValuesIn(Cases),
    [](const ::testing::TestParamInfo<UpDownCase>& info) { return info.param.Name; });

} // namespace
