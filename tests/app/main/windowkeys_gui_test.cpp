// Enter and Escape reach each window's default and cancel buttons from every control that leaves
// the key to its window, whether the window is a dialog or a plain widget; a window opens with the
// focus in its first box, ready for a value typed at once.
#include "app/analysis/f_auto.h"
#include "app/platform/appstate.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

const FormEntry& Entry(const char* name)
{
    for (const FormEntry& entry : Forms())
        if (entry.Name == QLatin1String(name))
            return entry;
    throw std::logic_error(name);
}

// The window a control is on: a top-level window, or a window of the document area.
QWidget* OwnWindow(QWidget* w)
{
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// Shows the tab pages that hold a control.
void Reveal(QWidget* control, QWidget* form)
{
    for (QWidget* w = control; w && w != form; w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
}

// The controls of the form that a user can put the focus in, each on its own window.
std::vector<QPointer<QWidget>> Controls(QWidget* form)
{
    std::vector<QPointer<QWidget>> controls;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (OwnWindow(w) == form && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            controls.emplace_back(w);
    return controls;
}

// The key as a user types it: the window made active and the focus in the control.
bool Type(QWidget* form, QWidget* control, Qt::Key key)
{
    Reveal(control, form);
    Settle();
    if (!control->isVisible() || !control->isEnabled())
        return false;
    form->window()->activateWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    control->setFocus(Qt::OtherFocusReason);
    Settle();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && OwnWindow(focus) == form ? focus : control, key);
    Settle();
    return true;
}

class WindowKeysTest : public GuiTest
{
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window opens with the focus in its first box (on the tab shown, not in the tab strip) and
// that box's text selected, so that a value typed at once replaces it and Enter takes it.
TEST_F(WindowKeysTest, AValueTypedAtOnceReplacesTheFirstBoxAndEnterTakesIt)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    Session& s = platform::AppSession();
    struct Case
    {
        const char* Form;
        const char* Box;
        const char* Typed;
        std::function<void(QWidget*)> Taken; // checks the value Enter took
    };
    const std::string test = stage.TestFolder();
    const Case cases[] = {
        { "F_unsatur", "T_ACC", "25",
            [test](QWidget*) {
                EXPECT_EQ(FileText(test + "drainpar.at"), "\"25\",\"30\",\"100\",\"10\"\r\n");
            } },
        { "F_bisect", "T_a", "40", [&s](QWidget*) { EXPECT_EQ(s.Params.Diffusivity, 40.0f); } },
        // A leaky scheme without a leakage factor: Start takes the values and runs nothing.
        { "F_auto", "T_start", "40",
            [](QWidget* form) {
                ASSERT_TRUE(form);
                EXPECT_EQ(static_cast<F_auto*>(form)->Settings().StartValue, 40.0f);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Form);
        const FormEntry& entry = Entry(c.Form);
        const std::string scheme = s.Analysis.SchemeKey;
        const float leakage = s.Params.LeakageFactor;
        if (entry.Name == QLatin1String("F_auto")) {
            s.Analysis.SchemeKey = "Leaky";
            s.Params.LeakageFactor = 0.0f;
        }
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        ASSERT_TRUE(form) << "shown: " << ShownForms().toStdString();
        Settle();
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(c.Box));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->text().isEmpty());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName().toStdString(), c.Box)
            << "focus in a " << focus->metaObject()->className();
        QTest::keyClicks(focus, QString::fromLatin1(c.Typed));
        EXPECT_EQ(box->text().toStdString(), c.Typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
        EXPECT_TRUE(stage.Services().Messages->Messages.empty());
        c.Taken(form);
        s.Analysis.SchemeKey = scheme;
        s.Params.LeakageFactor = leakage;
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

TEST_F(WindowKeysTest, EnterAndEscapePressTheDefaultAndCancelButtonsFromEveryControl)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const KeyButtons& k : WindowKeyButtons()) {
        SCOPED_TRACE(k.Form);
        const FormEntry& entry = Entry(k.Form);
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            continue;
        }
        QAbstractButton* ok = nullptr;
        QAbstractButton* cancel = nullptr;
        for (auto* b : form->findChildren<QAbstractButton*>())
            if (OwnWindow(b) == form) {
                if (b->objectName() == QLatin1String(k.Default))
                    ok = b;
                if (*k.Cancel && b->objectName() == QLatin1String(k.Cancel))
                    cancel = b;
            }
        ASSERT_TRUE(ok) << k.Default;
        ASSERT_TRUE(cancel || !*k.Cancel) << k.Cancel;
        // The buttons only count their presses here, so the window stays for every control. Both
        // are cut off before either is counted: one button may be both.
        QObject::disconnect(ok, &QAbstractButton::clicked, nullptr, nullptr);
        if (cancel)
            QObject::disconnect(cancel, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy okSpy(ok, &QAbstractButton::clicked);
        std::unique_ptr<QSignalSpy> cancelSpy;
        if (cancel)
            cancelSpy = std::make_unique<QSignalSpy>(cancel, &QAbstractButton::clicked);
        int walked = 0;
        for (const QPointer<QWidget>& control : Controls(form)) {
            if (!control)
                continue;
            const std::string name = control->objectName().toStdString() + " ("
                + control->metaObject()->className() + ")";
            // A push button with the focus in a dialog is pressed by Enter itself.
            const auto* push = qobject_cast<QPushButton*>(control.data());
            const bool ownEnter = k.OwnEnter.contains(control->objectName())
                || (push && push->autoDefault() && control != ok);
            if (!ownEnter) {
                const auto pressed = okSpy.count();
                if (!Type(form, control, Qt::Key_Return))
                    continue;
                ++walked;
                EXPECT_EQ(okSpy.count(), pressed + 1) << "Enter in " << name;
                ASSERT_TRUE(form && form->isVisible()) << "Enter in " << name;
            }
            if (cancel) {
                const auto pressed = cancelSpy->count();
                const auto okPressed = okSpy.count();
                if (!Type(form, control, Qt::Key_Escape))
                    continue;
                ++walked;
                EXPECT_EQ(cancelSpy->count(), pressed + 1) << "Escape in " << name;
                // One button that is both counts the press as either.
                if (cancel != ok) {
                    EXPECT_EQ(okSpy.count(), okPressed) << "Escape in " << name;
                }
                ASSERT_TRUE(form && form->isVisible()) << "Escape in " << name;
            }
        }
        EXPECT_GT(walked, 0);
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// The text of every cell of a table, to see whether a key typed into it changed one.
QStringList CellTexts(const QAbstractItemModel* model)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->index(r, c).data(Qt::DisplayRole).toString();
    return texts;
}

// Every table a user can type into has a current cell as soon as it is in sight, so that the
// first digit typed reaches a cell. A table without one is tried: given its first cell, does a
// digit change a cell or open an editor? Then it is a table to type into that opened without one.
TEST_F(WindowKeysTest, EveryTableTheUserTypesIntoHasACurrentCellFromItsOpening)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    int withCurrent = 0;
    for (const FormEntry& entry : Forms()) {
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            CloseWindowsSince(before);
            continue;
        }
        Settle();
        for (const QPointer<QTableView> table : form->findChildren<QTableView*>()) {
            if (!table || OwnWindow(table) != form || !table->model())
                continue;
            Reveal(table, form);
            Settle();
            if (!table->isVisible() || !table->isEnabled() || table->focusPolicy() == Qt::NoFocus)
                continue;
            const QAbstractItemModel* model = table->model();
            const bool current = table->currentIndex().isValid();
            if (current) {
                ++withCurrent;
                continue;
            }
            const QModelIndex first
                = model->index(model->rowCount() > 1 ? 1 : 0, model->columnCount() > 1 ? 1 : 0);
            if (!first.isValid())
                continue;
            const QStringList texts = CellTexts(model);
            table->setCurrentIndex(first);
            form->window()->activateWindow();
            table->setFocus(Qt::OtherFocusReason);
            Settle();
            QTest::keyClick(table, Qt::Key_7);
            Settle();
            const bool editor = table && QApplication::focusWidget() != table
                && table->isAncestorOf(QApplication::focusWidget());
            EXPECT_FALSE(table && (editor || CellTexts(table->model()) != texts))
                << table->objectName().toStdString() << " takes digits but had no current cell";
        }
        if (form && entry.Name != QLatin1String("MF"))
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
    EXPECT_GT(withCurrent, 0);
}

} // namespace
