// Every box a user types a number into, in every window as a user opens it and in the states that
// enable more of its boxes, in English and in Russian: the largest and the smallest value the box
// lets it hold, and the longest text its length lets it hold, are shown whole.
#include "app/dialogs/updown.h"
#include "app/main/mf.h"
#include "app/platform/recorders.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/app/support/layoutcheck.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

class BoxExtremesTest : public GuiTest
{
};

// The boxes of a window (not of the windows it holds) a user types a number into: text boxes
// and the boxes of drop-down lists typed into, showing a number or nothing as the window opens.
std::vector<QPointer<QLineEdit>> NumberBoxesOf(QWidget* form)
{
    std::vector<QPointer<QLineEdit>> boxes;
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        if (OwnWindow(box) != form || box->isReadOnly())
            continue;
        const QString text = box->text().trimmed();
        bool number = text.isEmpty();
        if (!number)
            text.toDouble(&number);
        if (number)
            boxes.emplace_back(box);
    }
    return boxes;
}

// The up-down that steps the box; null where it has none.
const UpDown* UpDownOf(const QLineEdit* box, QWidget* form)
{
    for (const UpDown* u : form->findChildren<UpDown*>())
        if (u->Buddy() == box)
            return u;
    return nullptr;
}

// What is typed to bring a box to the ends of its range. A box held to a length takes that many
// nines, or a minus and nines: the longest number its length lets it hold, which a box held to
// more characters than a number's longest text keeps as typed where its range reaches it. A box
// not held shorter than a number's longest text takes a number beyond the largest and one beyond
// the smallest the program holds. Either way the box's rule, as it is left, brings it to the end
// of its range (its up-down's ends as well, where it has one), or keeps it.
QStringList TypedAtTheEnds(const QLineEdit* box, const UpDown* upDown)
{
    QStringList typed;
    const int length = box->maxLength();
    // The toolkit's own length, which holds no box to a length of its design.
    const int unheld = QLineEdit().maxLength();
    if (length < unheld) {
        typed << QString(length, QLatin1Char('9'));
        if (length > 1)
            typed << QLatin1Char('-') + QString(length - 1, QLatin1Char('9'));
    }
    if (length >= LongestNumberText().size())
        typed << QStringLiteral("1E+38") << QStringLiteral("-1E+38");
    if (upDown)
        typed << QString::number(upDown->Maximum()) << QString::number(upDown->Minimum());
    return typed;
}

// The control that has the keys while the user types into the box.
QWidget* KeysOf(QLineEdit* box)
{
    auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
    return combo ? static_cast<QWidget*>(combo) : box;
}

// A click into the box, Ctrl+A, the text, and Tab out of it, as a user replaces a box's number;
// false where the box did not take the keys.
bool TypeAndLeave(QPointer<QLineEdit> box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    if (QApplication::focusWidget() != KeysOf(box) && QApplication::focusWidget() != box)
        return false;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    Settle();
    // A box that keeps Tab for itself is left as the window loses it.
    if (box && (QApplication::focusWidget() == KeysOf(box) || QApplication::focusWidget() == box)) {
        KeysOf(box)->clearFocus();
        Settle();
    }
    return true;
}

// The logger import with pasted readings, which enable its limits, its thinning and its plot's
// tab (the sample test opened again where the areal model has taken its place).
FormEntry LoggerWithReadings()
{
    for (const FormEntry& logger : Forms())
        if (logger.Name == QLatin1String("F_Logger")) {
            FormEntry pasted = logger;
            pasted.Open = [open = logger.Open](FormStage& s) -> QWidget* {
                if (!ShownForm(QStringLiteral("F_plot"))) {
                    s.Main().Load(s.TestFolder() + "sample.oat");
                    Settle();
                }
                QWidget* form = open(s);
                if (!form)
                    return nullptr;
                s.Services().Clipboard->Content = "0\t10\r\n1\t11\r\n2\t12\r\n4\t13\r\n8\t14";
                s.Click(form, "C_Paste");
                return form;
            };
            pasted.State = QStringLiteral("with pasted readings");
            return pasted;
        }
    return { QStringLiteral("F_Logger"), [](FormStage&) -> QWidget* { return nullptr; } };
}

void EveryBoxShowsTheEndsOfItsRangeWhole(bool english)
{
    FormStage stage(english, QUELMORA_RESOURCES);
    QStringList faults;
    int boxes = 0;
    std::vector<const FormEntry*> openings = EveryOpening();
    const FormEntry withReadings = LoggerWithReadings();
    openings.push_back(&withReadings);
    for (const FormEntry* opening : openings) {
        const FormEntry& entry = *opening;
        const QString where = entry.Name
            + (entry.State.isEmpty() ? QString() : QStringLiteral(" (") + entry.State + ')');
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            faults << where + QStringLiteral(" did not open; shown: ") + ShownForms();
            CloseWindowsSince(before);
            continue;
        }
        if (!form->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            MakeActive(form);
        for (const QPointer<QLineEdit>& box : NumberBoxesOf(form)) {
            if (!form || !box)
                break;
            if (!ShowTabsOf(box) || !box->isVisible() || !box->isEnabled())
                continue;
            const UpDown* upDown = UpDownOf(box, form);
            const QString own = box->text();
            bool typedIn = false;
            for (const QString& typed : TypedAtTheEnds(box, upDown)) {
                if (!form || !box || !TypeAndLeave(box, typed))
                    break;
                if (!form || !box)
                    break;
                typedIn = true;
                const QString text = box->text();
                const int need = box->fontMetrics().horizontalAdvance(text);
                const int room = TextRoomOf(box);
                if (need > room)
                    faults << QStringLiteral("%1/%2: \"%3\" (typed \"%4\") needs %5, has %6")
                                  .arg(where, KeysOf(box)->objectName(), text, typed)
                                  .arg(need)
                                  .arg(room);
                stage.Services().Messages->Messages.clear();
            }
            boxes += typedIn ? 1 : 0;
            // The box's own number back, so that what the window keeps of it (a setting, the
            // session) leaves the windows opened next as a user finds them.
            if (form && box && box->text() != own) {
                TypeAndLeave(box, own);
                stage.Services().Messages->Messages.clear();
            }
        }
        if (form && form != &stage.Main())
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(boxes, 600);
}

TEST_F(BoxExtremesTest, EveryBoxShowsTheEndsOfItsRangeWholeInEnglish)
{
    EveryBoxShowsTheEndsOfItsRangeWhole(true);
}

TEST_F(BoxExtremesTest, EveryBoxShowsTheEndsOfItsRangeWholeInRussian)
{
    EveryBoxShowsTheEndsOfItsRangeWhole(false);
}

} // namespace
