// The up-downs beside number boxes, in every window as a user opens it: no up-down is a stop of
// the Tab chain or takes a typed key, and its arrows step the number the box shows, also one
// typed a moment before, leaving the keys in the box.
#include "app/analysis/f_podbor.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/updown.h"
#include "app/plotstyle/f_line.h"
#include "core/text/numbertext.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <set>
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

// The numbers an up-down's box holds, as the window's design gives them: its arrows and the Up
// and Down keys in the box stop there, and a step past an end leaves the box at that end. Where
// the range follows the data, the ends are those of the stage's model and grid run (10 x 6
// blocks, a radial grid of 10 columns and 6 layers).
struct BoxRange
{
    const char* Form;
    const char* UpDown;
    int Low;
    int High;
    // The state of the opening, where it is not the first.
    const char* State = "";
    // The walk steps it: false where no opening enables it.
    bool Reached = true;
    // The value the window keeps for the box once it is left, where it keeps one apart from the
    // box's text; null where the window reads the box's text whenever it uses the value.
    double (*Used)(QWidget* form) = nullptr;
};

// The width the matching dialog keeps for its current curve.
double CurveWidthUsed(QWidget* form)
{
    const auto* dialog = qobject_cast<F_podbor*>(form);
    const auto* curves = form->findChild<QListWidget*>(QStringLiteral("Lst_curve"));
    const int k = curves ? curves->currentRow() + 1 : 0;
    return dialog && k >= 1 && k <= dialog->CurveWidth().Upper() ? dialog->CurveWidth()(k) : -1;
}

// A size or width the curve style dialog keeps for its current curve.
template <Array1D<uint8_t> plot::CurveStyles::*Field> double CurveStyleUsed(QWidget* form)
{
    const auto* dialog = qobject_cast<F_line*>(form);
    const QListWidgetItem* item = dialog ? dialog->CurveList()->currentItem() : nullptr;
    if (!item)
        return -1;
    const int well = item->data(Qt::UserRole).toInt();
    const Array1D<uint8_t>& values = dialog->Working().*Field;
    return well >= 1 && well <= values.Upper() ? values(well) : -1;
}

// The contour levels' count: the rows of the level table.
double LevelsUsed(QWidget* form)
{
    const auto* dialog = qobject_cast<F_aIsoln*>(form);
    return dialog ? static_cast<double>(dialog->LevelTable().size()) : -1;
}

// The animation's time step: the slider's place.
double TimeStepUsed(QWidget* form)
{
    const auto* slider = form->findChild<QSlider*>(QStringLiteral("Slider"));
    return slider ? slider->value() : -1;
}

const BoxRange Ranges[] = {
    // The main window's dialogs.
    { "F_prefer", "UpDn_frame", 1, 9 },
    { "F_prefer", "UpDn_grid", 1, 9 },
    { "F_prefer", "UpDn_crw", 1, 9 },
    { "F_prefer", "UpDn_lgrw", 1, 9 },
    { "F_prefer", "UpDn_lw", 1, 9 },
    { "F_prefer", "UpDn_cw", 1, 9 },
    { "F_prefer", "UpDn_aw", 1, 9 },
    { "F_prefer", "UpDn_DelPointW", 1, 9 },
    { "F_prefer", "UpDn_H", 1, 99 },
    { "F_prefer", "UpDn_W", 1, 99 },
    // The 0-axis width turns 0 into 1 as it changes; the digits box turns 0 into 1 when left.
    { "F_axis", "UpDn_width", 1, 9 },
    { "F_axis", "UpDn_ndx", 1, 99 },
    { "F_axis", "UpDn_ndy", 1, 99 },
    { "F_axis", "UpDndigitX", 1, 7 },
    { "F_axis", "UpDndigitY", 1, 7 },
    { "F_line", "UpDn_Ssize", 1, 99, "", true, CurveStyleUsed<&plot::CurveStyles::SymbolSize> },
    { "F_line", "UpDn_lw", 1, 99, "", true, CurveStyleUsed<&plot::CurveStyles::LineWidth> },
    { "F_line", "UpDn_cw", 1, 99, "", true, CurveStyleUsed<&plot::CurveStyles::CircleWidth> },
    { "F_line", "UpDn_cr", 1, 99, "", true, CurveStyleUsed<&plot::CurveStyles::CircleRadius> },
    { "F_plt_op", "UpDn_digitX", 0, 7 },
    { "F_plt_op", "UpDn_digitY", 0, 7 },
    { "F_plt_op", "UpDn_gridX", 1, 99 },
    { "F_plt_op", "UpDn_gridY", 1, 99 },
    { "F_podbor", "UpDn_Lw", 1, 20, "", true, CurveWidthUsed },
    { "F_podbor", "UpDn_psize", 1, 50 },
    { "F_bisect", "UpDn_lw", 1, 99 },
    { "F_stepdq", "UpDn_number", 1, 999 },
    { "F_stepdq", "UpDn_lw", 1, 99 },
    { "F_fplot", "UpDndigitX", 0, 9 },
    { "F_fplot", "UpDndigitY", 0, 9 },
    // Rows of the pasted record of four rows, row 1 at time 0: no limit nor level lies there.
    { "F_Logger", "UpDn_Limit(0)", 2, 4 },
    { "F_Logger", "UpDn_Limit(1)", 2, 4 },
    { "F_Logger", "UpDn_dd", 2, 4 },
    // Columns and layers of the radial grid.
    { "F_grid", "UpDnX", 1, 10 },
    { "F_grid", "UpDnZ", 1, 6 },
    // The areal model's windows.
    // The map's block arrows and the section block follow the grid results, disabled before.
    { "F_amodel", "UpDnX", 1, 1, "", false },
    { "F_amodel", "UpDnY", 1, 1, "", false },
    { "F_amodel", "UpDnX", 1, 10, "over grid results" },
    { "F_amodel", "UpDnY", 1, 6, "over grid results" },
    // The flow direction of the protection-zone panel, which the window never shows.
    { "F_amodel", "UpDn_Angle", 0, 360, "", false },
    { "F_amodel", "UpDn_Angle", 0, 360, "over grid results", false },
    { "F_Alayer", "UpDn_Scale", 0, 99 },
    // The boundary line's width, on a tab disabled while the model has no boundary line.
    { "F_Alayer", "UpDn_widthLineB", 1, 99, "", false },
    { "F_Alayer", "UpDn_cross", 1, 50, "", false },
    { "F_Alayer", "UpDn_Scale", 0, 99, "over grid results" },
    { "F_Alayer", "UpDn_widthLineB", 1, 99, "over grid results", false },
    // The section runs along X -- X: its blocks are the grid's rows.
    { "F_Alayer", "UpDn_cross", 1, 6, "over grid results" },
    { "F_aOpmod", "UpDn_X", 0, 100 },
    { "F_aOpmod", "UpDown1", 0, 100 },
    { "F_Asyswell", "UpDn_nw", 2, 999 },
    { "F_Asyswell", "UpDn_nrow", 1, 999 },
    { "F_Asyswell", "UpDn_angl", -90, 90 },
    { "F_aIsoln", "UpDn_number", 1, 999, "", true, LevelsUsed },
    { "F_aIsoln", "UpDn_Lw", 1, 99 },
    { "F_aIsoln", "UpDn_Skip", 0, 999 },
    { "F_aIsoln", "UpDn_Digit", 0, 7 },
    { "F_aIsoln", "UpDn_Indent", 1, 50 },
    { "F_Aclass", "UpDn_number", 1, 999 },
    // Without grid results there is no time step but the first, and no block but the first.
    { "F_Aanimat", "UpDn_nt", 0, 0, "", true, TimeStepUsed },
    { "F_Aanimat", "UpDn_cross", 1, 1 },
    // Over grid results: the run's 13 time steps (0 to 12), and the grid's rows along X -- X.
    { "F_Aanimat", "UpDn_nt", 0, 12, "over grid results", true, TimeStepUsed },
    { "F_Aanimat", "UpDn_cross", 1, 6, "over grid results" },
    { "F_opt3D", "UpDn_width", 1, 99 },
    { "F_opt3D", "UpDn_angle", 0, 90 },
    { "F_opt3D", "UpDn_beta", 0, 90 },
    { "F_opt3D", "UpDn_X", 10, 100 },
    { "F_opt3D", "UpDn_Y", 10, 100 },
    { "F_opt3D", "UpDn_Z", 10, 100 },
    { "F_opt3D", "UpDnX(0)", 1, 10 },
    { "F_opt3D", "UpDnX(1)", 1, 10 },
    { "F_opt3D", "UpDnY(0)", 1, 6 },
    { "F_opt3D", "UpDnY(1)", 1, 6 },
    { "F_aplot", "UpDndigitX", 0, 9 },
    { "F_aplot", "UpDndigitY", 0, 9 },
};

const BoxRange* RangeOf(const QString& form, const QString& state, const QString& upDown)
{
    for (const BoxRange& r : Ranges)
        if (form == QLatin1String(r.Form) && state == QLatin1String(r.State)
            && upDown == QLatin1String(r.UpDown))
            return &r;
    return nullptr;
}

// What a user does in a window to enable an up-down its opening leaves disabled: a click on a
// check box or an option, an item chosen in a list, a number typed into a box that is then left,
// or a click on a button that pastes a record from the clipboard. (The model window's flow
// direction is not among them: its panel is never shown.)
struct Enabling
{
    const char* Form;
    const char* UpDown;
    const char* Control;
    const char* Typed;
};

const Enabling Enablings[] = {
    { "F_axis", "UpDn_width", "Ch_grid0", nullptr },
    { "F_line", "UpDn_cw", "Ch_circle", nullptr },
    { "F_line", "UpDn_cr", "Ch_circle", nullptr },
    { "F_podbor", "UpDn_psize", "Op_draw(1)", nullptr },
    { "F_Asyswell", "UpDn_nrow", "Op_well(1)", nullptr },
    { "F_opt3D", "UpDn_width", "Cmb_style", "Lines" },
    { "F_Logger", "UpDn_Limit(0)", "C_Paste", "0\t5\r\n0.6\t5.5\r\n0.65\t6\r\n1.1\t6.5" },
};

// Enables the up-down as a user would, where the table tells how.
void Enable(FormStage& stage, QWidget* form, UpDown* upDown)
{
    for (const Enabling& e : Enablings) {
        if (form->objectName() != QLatin1String(e.Form)
            || upDown->objectName() != QLatin1String(e.UpDown))
            continue;
        auto* control = form->findChild<QWidget*>(QLatin1String(e.Control));
        if (!control || !ShowTabsOf(control) || !control->isEnabled())
            return;
        MakeActive(form);
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setFocus(Qt::TabFocusReason);
            for (int n = 0; n < list->count() && list->currentText() != QLatin1String(e.Typed); ++n)
                QTest::keyClick(list, Qt::Key_Down);
        } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
            TypeInto(box, QLatin1String(e.Typed));
            QTest::keyClick(box, Qt::Key_Tab);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            stage.Services().Clipboard->Content = e.Typed;
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto* choice = qobject_cast<QAbstractButton*>(control)) {
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        }
        Settle();
        return;
    }
}

// What a box shows once a number typed past an end of its range is left, where its own rule
// reads it otherwise than as that end: the box's range reaches beyond its arrows', or the box
// takes the magnitude of what is typed, or resets it.
struct TypedCase
{
    const char* Form;
    const char* UpDown;
    const char* Typed;
    const char* Shows;
    const char* State = "";
};

const TypedCase TypedCases[] = {
    // The plot's size, cm: 1 to 100 typed (the arrows stop at 99); the number ends at a comma.
    { "F_prefer", "UpDn_H", "0", "1" },
    { "F_prefer", "UpDn_H", "101", "100" },
    { "F_prefer", "UpDn_H", "12,5", "12" },
    { "F_prefer", "UpDn_W", "0", "1" },
    { "F_prefer", "UpDn_W", "101", "100" },
    { "F_prefer", "UpDn_W", "12,5", "12" },
    // The section's share of the window takes the magnitude of the typed number (two
    // characters keep it below 100).
    { "F_Alayer", "UpDn_Scale", "-1", "1" },
    { "F_Alayer", "UpDn_Scale", "-1", "1", "over grid results" },
    // The time step takes the magnitude, then the last step at most.
    { "F_Aanimat", "UpDn_nt", "-1", "0" },
    { "F_Aanimat", "UpDn_nt", "1", "0" },
    { "F_Aanimat", "UpDn_nt", "-1", "1", "over grid results" },
    { "F_Aanimat", "UpDn_nt", "13", "12", "over grid results" },
    // The scale bar's place, per cent: any number within +-1E+30 stays.
    { "F_aOpmod", "UpDn_X", "-1", "-1" },
    { "F_aOpmod", "UpDn_X", "101", "101" },
    { "F_aOpmod", "UpDn_X", "2E+30", "1E+30" },
    { "F_aOpmod", "UpDn_X", "-2E+30", "-1E+30" },
    { "F_aOpmod", "UpDown1", "-1", "-1" },
    { "F_aOpmod", "UpDown1", "101", "101" },
    { "F_aOpmod", "UpDown1", "2E+30", "1E+30" },
    { "F_aOpmod", "UpDown1", "-2E+30", "-1E+30" },
    // The label skip takes the magnitude; the indent beyond 50 goes back to 1.
    { "F_aIsoln", "UpDn_Skip", "-1", "1" },
    { "F_aIsoln", "UpDn_Skip", "1000", "999" },
    { "F_aIsoln", "UpDn_Indent", "0", "1" },
    { "F_aIsoln", "UpDn_Indent", "51", "1" },
    // The 3-D box's lengths: 1 to 100 typed (the arrows step by 10 from 10).
    { "F_opt3D", "UpDn_X", "0", "1" },
    { "F_opt3D", "UpDn_X", "101", "100" },
    { "F_opt3D", "UpDn_Y", "0", "1" },
    { "F_opt3D", "UpDn_Y", "101", "100" },
    { "F_opt3D", "UpDn_Z", "0", "1" },
    { "F_opt3D", "UpDn_Z", "101", "100" },
};

// The texts typed past the ends of a box and what each shows once left: the box's own cases,
// else one step past either end, which shows that end.
std::vector<std::pair<QString, QString>> TypedPast(const BoxRange& range, int step)
{
    std::vector<std::pair<QString, QString>> cases;
    for (const TypedCase& c : TypedCases)
        if (QLatin1String(c.Form) == QLatin1String(range.Form)
            && QLatin1String(c.UpDown) == QLatin1String(range.UpDown)
            && QLatin1String(c.State) == QLatin1String(range.State))
            cases.emplace_back(QLatin1String(c.Typed), QLatin1String(c.Shows));
    if (cases.empty())
        for (const int end : { range.High, range.Low })
            cases.emplace_back(
                QString::number(end + (end == range.High ? step : -step)), QString::number(end));
    return cases;
}

// Another box of the window the user can click into.
QLineEdit* AnotherBoxOf(QWidget* form, QLineEdit* box)
{
    for (QLineEdit* other : form->findChildren<QLineEdit*>())
        if (other != box && OwnWindow(other) == form && other->isVisible() && other->isEnabled()
            && !other->isReadOnly() && !qobject_cast<QComboBox*>(other->parentWidget())
            && other->window() == box->window())
            return other;
    return nullptr;
}

// Whether the box shows all of its text: the text fits between its margins.
bool ShowsWhole(QLineEdit* box)
{
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = box->rect();
    frame.lineWidth = box->hasFrame()
        ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box)
        : 0;
    frame.state |= QStyle::State_Sunken;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &frame, box)
                               .marginsRemoved(box->textMargins());
    // The box keeps two pixels clear at either side of its text.
    return box->fontMetrics().horizontalAdvance(box->text()) <= contents.width() - 4;
}

// Every up-down of every registered window, in every state that enables it, at both ends of its
// box: one step inside the end, then two clicks on the arrow, or two Up or Down keys in the box;
// and a number typed one step past the end, then one click back towards the range. The box
// shows the end, all of it, and keeps it once it is left. A click further away from the range
// leaves the typed number as it is: no arrow moves a number against its direction.
TEST_F(UpDownTest, EveryUpDownStopsAtTheEndsOfItsBox)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    // The animation over grid results: its time steps and section blocks are those of the run.
    FormEntry animation = *EntryOf("F_Aanimat");
    animation.State = QStringLiteral("over grid results");
    animation.Open = [open = animation.Open](FormStage& s) -> QWidget* {
        return s.Model() && RunTheModelsGrid(*s.Model()) ? open(s) : nullptr;
    };
    animation.Close = [](QWidget* form) {
        CloseForm(form);
        SettleAndDelete();
        if (auto* model = qobject_cast<F_amodel*>(ShownForm(QStringLiteral("F_amodel"))))
            if (model->GridRunWindow())
                model->GridRunWindow()->C_close_Click();
        SettleAndDelete();
    };
    std::vector<const FormEntry*> openings = EveryOpening();
    openings.push_back(&animation);
    std::set<const BoxRange*> walked;
    for (const FormEntry* opening : openings) {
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
        for (const QPointer<UpDown>& upDown : UpDownsOf(form)) {
            if (!form || !upDown)
                break;
            const BoxRange* range = RangeOf(form->objectName(), entry.State, upDown->objectName());
            QLineEdit* box = upDown->Buddy();
            if (!upDown->isEnabled())
                Enable(stage, form, upDown);
            if (!range) {
                ADD_FAILURE() << Name(upDown) << " has no range in the table";
                continue;
            }
            if (!ShowTabsOf(upDown) || !upDown->isVisible() || !upDown->isEnabled()
                || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            MakeActive(form);
            const int step = upDown->Step();
            for (const int direction : { 1, -1 }) {
                const int end = direction > 0 ? range->High : range->Low;
                const QString shown = QString::number(end);
                // 0: two clicks from inside, 1: two keys from inside, 2: one click back from
                // past, 3: one click further from past.
                for (int way = 0; way < 4 && form && upDown; ++way) {
                    const int from = way < 2 ? end - direction * step : end + direction * step;
                    TypeInto(box, QString::number(from));
                    if (box->text() != QString::number(from)) {
                        // A box too short for the number past its end, or one that rewrites a
                        // number outside its range as it is typed.
                        EXPECT_GE(way, 2) << Name(upDown) << ": " << from << " typed shows "
                                          << box->text().toStdString();
                        continue;
                    }
                    const bool up = way == 2 ? direction < 0 : direction > 0;
                    // The number the last step starts from: a window that reads the box by its
                    // rule as an arrow is pressed has rewritten a number typed past the end.
                    QString start;
                    const auto watch = QObject::connect(
                        upDown, &UpDown::AboutToStep, [&start, box] { start = box->text(); });
                    if (way == 1) {
                        for (int n = 0; n < 2; ++n)
                            QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
                    } else {
                        for (int n = 0; n < (way == 0 ? 2 : 1) && upDown; ++n) {
                            QTest::mouseClick(
                                up ? upDown->UpArrow() : upDown->DownArrow(), Qt::LeftButton);
                            Settle();
                        }
                    }
                    Settle();
                    QObject::disconnect(watch);
                    if (!form || !upDown)
                        break;
                    QString expected = way == 3 ? QString::number(from) : shown;
                    if (way >= 2 && start != QString::number(from)) {
                        const double s = text::TypedNumber(start.toStdString());
                        double to = s;
                        if (s > range->High)
                            to = up ? s : range->High;
                        else if (s < range->Low)
                            to = up ? range->Low : s;
                        else
                            to = std::clamp(
                                s + (up ? step : -step), double(range->Low), double(range->High));
                        expected = QString::number(to, 'g', 15);
                    }
                    const char* how[] = { "two clicks", "two keys", "one click", "one click" };
                    const std::string what = upDown->objectName().toStdString() + " of "
                        + form->objectName().toStdString() + ": " + std::to_string(from)
                        + " typed, then " + how[way] + (up ? " up" : " down");
                    walked.insert(range);
                    if (way == 3) {
                        // The arrow leaves the number; a window that reads the box by its rule
                        // as the arrow is let go shows what the rule makes of it (walked below).
                        QString ruled;
                        for (const auto& [typed, shows] : TypedPast(*range, step))
                            if (typed == QString::number(from))
                                ruled = shows;
                        EXPECT_TRUE(
                            box->text() == expected || (!ruled.isEmpty() && box->text() == ruled))
                            << what << " shows " << box->text().toStdString();
                        continue;
                    }
                    EXPECT_EQ(box->text().toStdString(), expected.toStdString()) << what;
                    EXPECT_TRUE(ShowsWhole(box))
                        << what << ": \"" << box->text().toStdString() << "\" does not fit its box";
                    // Left, the box keeps what it showed: that is the value the window uses.
                    QTest::keyClick(box, Qt::Key_Tab);
                    Settle();
                    if (!form || !upDown)
                        break;
                    EXPECT_EQ(box->text().toStdString(), expected.toStdString())
                        << what << ", left";
                    stage.Services().Messages->Messages.clear();
                }
            }
            // Typed past each end and left, by Tab or by a click into another box: the box shows
            // the end its rule gives, whole, and the window uses that value.
            int left = 0;
            for (const auto& [typed, shows] : TypedPast(*range, step)) {
                if (!form || !upDown)
                    break;
                const std::string what = upDown->objectName().toStdString() + " of "
                    + form->objectName().toStdString() + ": " + typed.toStdString()
                    + " typed, then left";
                TypeInto(box, typed);
                // A box shorter than the text takes no number past that end.
                if (box->text() != typed && typed.size() > box->maxLength())
                    continue;
                QLineEdit* other = ++left % 2 == 0 ? AnotherBoxOf(form, box) : nullptr;
                if (other)
                    QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
                else
                    QTest::keyClick(box, Qt::Key_Tab);
                Settle();
                if (!form || !upDown)
                    break;
                EXPECT_EQ(box->text().toStdString(), shows.toStdString())
                    << what << (other ? " by a click" : " by Tab");
                EXPECT_TRUE(ShowsWhole(box))
                    << what << ": \"" << box->text().toStdString() << "\" does not fit its box";
                if (range->Used) {
                    EXPECT_EQ(range->Used(form), text::TypedNumber(shows.toStdString()))
                        << what << ": the value used";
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
    for (const BoxRange& r : Ranges)
        EXPECT_EQ(walked.count(&r) == 1, r.Reached)
            << r.UpDown << " of " << r.Form << " " << r.State << (r.Reached ? " not" : "")
            << " stepped";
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
    { "PlotHeightPastItsArrowsUp", "F_prefer", "T_pH", "100", nullptr, "UpDn_H", true, "100",
        nullptr, nullptr },
    { "PlotHeightPastItsArrowsDown", "F_prefer", "T_pH", "100", nullptr, "UpDn_H", false, "99",
        nullptr, nullptr },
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
