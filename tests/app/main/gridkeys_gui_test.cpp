// Every grid a user types numbers into, in every window as a user opens it: a digit typed into
// its current cell and then Delete leave no control character in any of its cells. Under X11 the
// Delete key carries DEL (127) as its text: a grid handing that on as a typed character would
// store a character the cell shows as a box.
#include "app/dialogs/gridediting.h"
#include "app/main/mf.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <iostream>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

class GridKeysTest : public GuiTest
{
};

// A key pressed and released on the control with the text X11 gives it.
void Press(QWidget* control, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(control, &release);
}

// The first cell of the grid holding a control character, as "row,column"; empty where none.
QString ControlCharacterCell(const QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->index(r, c).data().toString();
            for (const QChar ch : text)
                if (ch.unicode() < 32 || (ch.unicode() >= 127 && ch.unicode() < 160))
                    return QStringLiteral("%1,%2 \"%3\"").arg(r).arg(c).arg(text);
        }
    return {};
}

TEST_F(GridKeysTest, DeletePutsNoControlCharacterIntoAnyTypedGrid)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QStringList faults;
    QStringList grids;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        const QString where = entry.Name
            + (entry.State.isEmpty() ? QString() : QStringLiteral(" (") + entry.State + ')');
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            CloseWindowsSince(before);
            continue;
        }
        if (!form->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            MakeActive(form);
        for (QTableView* found : form->findChildren<QTableView*>()) {
            const QPointer<QTableView> grid = found;
            if (!form || !grid)
                break;
            if (OwnWindow(grid) != form || !KeepsACurrentCell(grid) || !ShowTabsOf(grid)
                || !grid->isVisible() || !grid->isEnabled())
                continue;
            // A click on the first cell below the header row and right of the header column.
            if (grid->model()->rowCount() < 2 || grid->model()->columnCount() < 2)
                continue;
            const QRect cell = grid->visualRect(grid->model()->index(1, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            Settle();
            if (!grid || grid->currentIndex() != grid->model()->index(1, 1))
                continue;
            const QString name = where + '/' + grid->objectName();
            grids << name;
            // A digit opens the cell (a grid with a cell editor hands the further keys to it).
            QTest::keyClick(grid, Qt::Key_5);
            if (grid)
                Press(grid, Qt::Key_Delete, QString(QChar(127)));
            Settle();
            if (grid)
                if (const QString bad = ControlCharacterCell(grid); !bad.isEmpty())
                    faults << name + QStringLiteral(": cell ") + bad;
            stage.Services().Messages->Messages.clear();
        }
        if (form && form != &stage.Main())
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    std::cout << "grids walked: " << grids.join(QStringLiteral(", ")).toStdString() << '\n';
    EXPECT_GE(grids.size(), 6);
}

} // namespace
