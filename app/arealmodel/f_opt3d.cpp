/*
 * Runs the settings window of the 3D view, whose widgets hold the settings themselves: boxes are
 * found by object name and their texts are corrected in place. One dialog is kept and only hidden
 * between uses, so Load builds it once and afterwards just points it at the current view and
 * refits the block limits. Texts are brought into range when a box is left, and some already while
 * they change. Applying checks the boxes, then has the view take the values through MakeChange and
 * redraw through Slice_3d.
 */
#include "f_opt3d.h"

#include "app/arealmodel/cubescene.h"
#include "app/arealmodel/f_cube.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The single place that holds the dialog. The dialog is a child of the main window and is deleted
// with it; the QPointer then turns null by itself, so Load builds a new one instead of using a
// dead pointer.
QPointer<F_opt3D>& TheDialog()
{
    static QPointer<F_opt3D> dialog;
    return dialog;
}

// The boxes with a fixed whole-number range, checked when they are left.
struct WholeRange
{
    // Must equal the object name set in BuildControls, case included (T_X but T_z): CheckBox
    // compares it, and CheckAllBoxes looks the box up by it and uses the result without a null
    // test.
    const char* name;
    // Both ends belong to the range.
    int low, high;
};
constexpr WholeRange WholeBoxes[] = { { "T_Angle", 0, 90 }, { "T_beta", 0, 90 }, { "T_X", 1, 100 },
    { "T_Y", 1, 100 }, { "T_z", 1, 100 }, { "T_width", 1, 99 } };

// A block limit: positive, whole, within 1..count.
QString BlockLimitText(const QString& typed, int count)
{
    const std::string positive = ClampTextPositive(typed.toStdString());
    // The lower bound on count keeps the range from turning inside out: a count of 0 gives 1..1, a
    // count of 40 gives 1..40.
    return Q(amodel::CubeWholeInRange(positive, 1, std::max(count, 1)));
}

} // namespace

// Null until Load has run; unlike Load it creates nothing.
F_opt3D* F_opt3D::Loaded() { return TheDialog(); }

// Hands out the one dialog without showing it; ShowFor does that.
F_opt3D* F_opt3D::Load(F_cube* view)
{
    QPointer<F_opt3D>& dialog = TheDialog();
    if (!dialog) {
        dialog = new F_opt3D;
        // Set before the defaults are filled in, since C_Default_Click asks the view for the
        // model's size and ResetGridLimits for its block counts.
        dialog->m_view = view;
        // The load event: defaults, the first tab, Barchart, the whole grid.
        CenterOnScreen(dialog);
        dialog->C_Default_Click();
        dialog->m_tab->setCurrentIndex(0);
        dialog->m_style->setCurrentIndex(1);
        // A combo box sends activated only for a choice by the user, so after setCurrentIndex the
        // handler is called by hand to disable the width controls for Barchart.
        dialog->Cmb_style_Click(1);
        dialog->ResetGridLimits();
    }
    dialog->m_view = view;
    // Needed for a dialog that already existed, whose limits may belong to a grid of another size.
    // Right after ResetGridLimits the sizes agree and nothing happens.
    dialog->FollowGridSize();
    return dialog;
}

F_opt3D::F_opt3D()
    // A window of its own over the main window, which takes it along when it goes.
    : QDialog(platform::MainWindow(),
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_opt3D"));
    setWindowTitle(QStringLiteral("3D view options"));
    setFixedSize(313, 354);
    BuildControls();
}

// Finds a box by its exact object name, null if there is none. The callers use the result
// unchecked, so renaming a box means changing every place that names it.
QLineEdit* F_opt3D::Box(const QString& name) const { return findChild<QLineEdit*>(name); }

// Creates the controls with English captions, which Form_Activate replaces at each showing. The
// object names given here are the keys by which Box, CheckBox and Form_Activate find the controls.
void F_opt3D::BuildControls()
{
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SSTab"));
    m_tab->setGeometry(6, 6, 301, 306);
    auto* options = new QWidget;
    auto* limits = new QWidget;
    m_tab->addTab(options, QStringLiteral("Options"));
    m_tab->addTab(limits, QStringLiteral("Limits"));

    const auto frame = [](QWidget* parent, const char* name, const char* title, QRect r) {
        auto* f = new QGroupBox(QLatin1String(title), parent);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(r);
        return f;
    };
    const auto label = [](QWidget* parent, const char* name, const char* text, int x, int y) {
        auto* l = new QLabel(QLatin1String(text), parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, 60, 20);
        return l;
    };
    const auto box = [this](QWidget* parent, const QString& name, int x, int y) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(name);
        b->setGeometry(x, y, 44, 20);
        SelectTextOnFocus(b);
        return b;
    };
    // An up-down beside its box: a step writes the box, and a limit of the drawn grid redraws
    // the view at once.
    const auto spin
        = [this](QLineEdit* b, const QString& name, int low, int high, int step, bool redraw) {
              auto* s = new UpDown(b, name, low, high, step);
              s->setGeometry(b->x() + b->width(), b->y(), 16, 20);
              if (redraw)
                  connect(s, &UpDown::Stepped, this, &F_opt3D::C_apply_Click);
              return s;
          };

    auto* show = frame(options, "Fr_show", "Show", QRect(6, 6, 140, 150));
    const std::pair<const char*, const char*> checks[] = { { "Ch_Show_pw", "Pumping well" },
        { "Ch_Show_ow", "Observation well" }, { "Ch_grid", "Grid" }, { "Ch_color", "Color" },
        { "Ch_frame", "Frame" }, { "Ch_inactive", "Inactive blocks" } };
    int y = 18;
    for (const auto& [name, text] : checks) {
        auto* c = new QCheckBox(QLatin1String(text), show);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(8, y, 128, 20);
        // Only the observation wells start switched off. These states are set once here; the
        // Default button leaves them alone.
        c->setChecked(QLatin1String(name) != QLatin1String("Ch_Show_ow"));
        y += 21;
    }

    auto* styleFrame = frame(options, "Fr_style", "Style", QRect(152, 6, 136, 80));
    m_style = new QComboBox(styleFrame);
    m_style->setObjectName(QStringLiteral("Cmb_style"));
    m_style->setGeometry(8, 18, 120, 22);
    m_style->addItems({ QStringLiteral("Surface"), QStringLiteral("Barchart"),
        QStringLiteral("Lines"), QStringLiteral("Points") });
    m_widthLabel = label(styleFrame, "L_width", "Width", 8, 48);
    m_width = box(styleFrame, QStringLiteral("T_width"), 68, 48);
    m_width->setText(QStringLiteral("5"));
    m_upWidth = spin(m_width, QStringLiteral("UpDn_width"), 1, 99, 1, false);

    auto* view = frame(options, "Fr_view", "View", QRect(6, 160, 282, 110));
    struct ViewBox
    {
        const char *name, *spinName, *labelName, *caption;
        int x, y, low, high, step;
    };
    // The up-downs of X, Y and Z are given 10 to 100 in tens, while WholeBoxes lets a typed size
    // go down to 1. None of these up-downs redraws: a new angle or size waits for OK or Apply.
    const ViewBox viewBoxes[]
        = { { "T_Angle", "UpDn_angle", "L_angle", "Angle 1", 8, 18, 0, 90, 5 },
              { "T_beta", "UpDn_beta", "L_beta", "Angle 2", 8, 44, 0, 90, 5 },
              { "T_X", "UpDn_X", "L_X", "X", 140, 18, 10, 100, 10 },
              { "T_Y", "UpDn_Y", "L_Y", "Y", 140, 44, 10, 100, 10 },
              { "T_z", "UpDn_Z", "L_Z", "Z", 140, 70, 10, 100, 10 } };
    for (const ViewBox& v : viewBoxes) {
        label(view, v.labelName, v.caption, v.x, v.y);
        auto* b = box(view, QLatin1String(v.name), v.x + 62, v.y);
        spin(b, QLatin1String(v.spinName), v.low, v.high, v.step, false);
    }
    auto* byDefault = new QPushButton(QStringLiteral("Default"), view);
    byDefault->setObjectName(QStringLiteral("C_Default"));
    byDefault->setGeometry(8, 76, 110, 24);
    connect(byDefault, &QPushButton::clicked, this, &F_opt3D::C_Default_Click);

    auto* backFrame = frame(options, "Fr_bcolor", "Backcolor", QRect(152, 90, 136, 66));
    m_bcolor = new QToolButton(backFrame);
    m_bcolor->setObjectName(QStringLiteral("C_bcolor"));
    m_bcolor->setGeometry(8, 22, 60, 30);
    platform::SetBackColor(m_bcolor, QPalette().color(QPalette::ToolTipBase));
    connect(m_bcolor, &QAbstractButton::clicked, this, &F_opt3D::C_bcolor_Click);

    auto* gridFrame = frame(limits, "Fr_LimitGrid", "Grid", QRect(6, 6, 282, 110));
    label(gridFrame, "L_from(0)", "From:", 40, 16);
    label(gridFrame, "L_to(0)", "To:", 140, 16);
    label(gridFrame, "L_limX", "X", 8, 38);
    label(gridFrame, "L_limY", "Y", 8, 64);
    for (int i = 0; i < 2; ++i) {
        auto* bx = box(gridFrame, QStringLiteral("T_nx(%1)").arg(i), 40 + 100 * i, 38);
        // The range 1..1 is a placeholder, as no view is known during construction;
        // ResetGridLimits sets the real one.
        m_upX[i] = spin(bx, QStringLiteral("UpDnX(%1)").arg(i), 1, 1, 1, true);
        auto* by = box(gridFrame, QStringLiteral("T_ny(%1)").arg(i), 40 + 100 * i, 64);
        m_upY[i] = spin(by, QStringLiteral("UpDnY(%1)").arg(i), 1, 1, 1, true);
        // textChanged also fires for text set by code, so a row limit is checked whichever way it
        // changes. The column boxes have no such link and are checked when left or applied.
        connect(by, &QLineEdit::textChanged, this, [this, by] { LimitBoxChanged(by); });
    }
    auto* defGrid = new QPushButton(QStringLiteral("Unrestricted"), gridFrame);
    defGrid->setObjectName(QStringLiteral("C_DefGrid"));
    defGrid->setGeometry(8, 86, 110, 22);
    connect(defGrid, &QPushButton::clicked, this, &F_opt3D::ResetGridLimits);

    auto* valueFrame = frame(limits, "Fr_LimitValue", "Values", QRect(6, 122, 282, 80));
    label(valueFrame, "L_from(1)", "From:", 8, 20);
    label(valueFrame, "L_to(1)", "To:", 140, 20);
    for (int i = 0; i < 4; ++i) {
        // Boxes 0 and 2 share one place, as do 1 and 3 (x = 50 and 180). The last two stay hidden
        // and keep the texts that C_DefVal_Click copies back into the visible pair.
        auto* v = box(valueFrame, QStringLiteral("T_val(%1)").arg(i), 50 + 130 * (i % 2), 20);
        v->resize(80, 20);
        v->setVisible(i < 2);
        // textEdited fires only for typing, so limits put in by code are not run through the live
        // check.
        if (i < 2)
            connect(v, &QLineEdit::textEdited, this, [this, v] { LimitBoxChanged(v); });
    }
    auto* defVal = new QPushButton(QStringLiteral("Unrestricted"), valueFrame);
    defVal->setObjectName(QStringLiteral("C_DefVal"));
    defVal->setGeometry(8, 48, 110, 22);
    connect(defVal, &QPushButton::clicked, this, &F_opt3D::C_DefVal_Click);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("C_OK"));
    m_ok->setGeometry(6, 320, 96, 26);
    SetDefaultButtons(this, m_ok, nullptr);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("C_apply"));
    m_apply->setGeometry(108, 320, 96, 26);
    // In a QDialog an auto-default button becomes the default while it has the focus, and would
    // take Enter away from OK.
    m_apply->setAutoDefault(false);
    m_help = new QPushButton(QStringLiteral("Help..."), this);
    m_help->setObjectName(QStringLiteral("C_help"));
    m_help->setGeometry(210, 320, 96, 26);
    m_help->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &F_opt3D::C_OK_Click);
    connect(m_apply, &QPushButton::clicked, this, &F_opt3D::C_apply_Click);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3288); });
    connect(m_style, &QComboBox::activated, this, &F_opt3D::Cmb_style_Click);
    // Has to come after the last box is created, because findChildren sees only what exists by
    // now. The value boxes are connected too, but CheckBox matches none of their names and leaves
    // them as they are.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        connect(b, &QLineEdit::editingFinished, this, [this, b] { CheckBox(b); });
}

// Block count along X for columns, along Y otherwise. It is at least 1, also without a view, so
// the limits 1..count always form a valid range.
int F_opt3D::GridCount(bool columns) const
{
    if (!m_view)
        return 1;
    return std::max(columns ? m_view->GridNx() : m_view->GridNy(), 1);
}

// Brings one box into its range, choosing the rule by object name: the fixed table first, then the
// block limits, whose upper end is the grid's present size. Other boxes pass through untouched.
void F_opt3D::CheckBox(QLineEdit* box)
{
    const QString name = box->objectName();
    for (const WholeRange& r : WholeBoxes)
        if (name == QLatin1String(r.name)) {
            box->setText(Q(amodel::CubeWholeInRange(box->text().toStdString(), r.low, r.high)));
            return;
        }
    if (name.startsWith(QLatin1String("T_nx(")) || name.startsWith(QLatin1String("T_ny(")))
        box->setText(
            BlockLimitText(box->text(), GridCount(name.startsWith(QLatin1String("T_nx")))));
}

// Corrects a row limit or a value limit while it changes. A row limit is held to 1..count at once;
// a value limit is corrected only while its box has the focus.
void F_opt3D::LimitBoxChanged(QLineEdit* box)
{
    // Setting the corrected text changes it once more; that second change is already in range.
    if (m_checking)
        return;
    m_checking = true;
    const QString name = box->objectName();
    QString corrected = box->text();
    if (name.startsWith(QLatin1String("T_ny(")))
        corrected = BlockLimitText(box->text(), GridCount(false));
    else if (box->hasFocus())
        corrected = Q(ClampTextSignedLive(box->text().toStdString()));
    // Writing back only a differing text matters while typing, since setText moves the cursor to
    // the end of the box.
    if (corrected != box->text())
        box->setText(corrected);
    m_checking = false;
}

// Covers boxes whose text may still be unchecked when Enter or a button applies it. The row limits
// are left out because LimitBoxChanged has already corrected them at their last change.
void F_opt3D::CheckAllBoxes()
{
    for (const WholeRange& r : WholeBoxes)
        CheckBox(Box(QLatin1String(r.name)));
    for (int i = 0; i < 2; ++i)
        CheckBox(Box(QStringLiteral("T_nx(%1)").arg(i)));
}

// Opens the limits to the whole grid: for 40 columns and 30 rows the boxes become 1 to 40 and 1 to
// 30, and the up-downs get the same ranges. It redraws nothing itself.
void F_opt3D::ResetGridLimits()
{
    const std::pair<const char*, UpDown* const*> sides[] = { { "T_nx", m_upX }, { "T_ny", m_upY } };
    for (const auto& [name, spins] : sides) {
        const int count = GridCount(QLatin1String(name) == QLatin1String("T_nx"));
        Box(QStringLiteral("%1(0)").arg(QLatin1String(name)))->setText(QStringLiteral("1"));
        Box(QStringLiteral("%1(1)").arg(QLatin1String(name)))->setText(QString::number(count));
        for (int i = 0; i < 2; ++i)
            spins[i]->SetRange(1, count);
    }
}

// The up-downs' maximum serves as the memory of the grid size last fitted. Going from 40 x 30 to
// 60 x 30 resets both directions, rows included; another grid of equal size keeps the limits the
// user chose.
void F_opt3D::FollowGridSize()
{
    if (GridCount(true) != m_upX[0]->Maximum() || GridCount(false) != m_upY[0]->Maximum())
        ResetGridLimits();
}

// Resets the box sizes and the two angles only; X and Y follow from the model's length and width,
// taken as 0 without a view. The new texts reach the picture at the next apply.
void F_opt3D::C_Default_Click()
{
    const double length = m_view ? m_view->ModelLength() : 0.0;
    const double width = m_view ? m_view->ModelWidth() : 0.0;
    const amodel::CubeBoxSizes sizes = amodel::CubeDefaultBox(length, width);
    Box(QStringLiteral("T_X"))->setText(QString::number(sizes.x));
    Box(QStringLiteral("T_Y"))->setText(QString::number(sizes.y));
    Box(QStringLiteral("T_z"))->setText(QStringLiteral("50"));
    Box(QStringLiteral("T_Angle"))->setText(QStringLiteral("45"));
    Box(QStringLiteral("T_beta"))->setText(QStringLiteral("45"));
}

void F_opt3D::C_DefVal_Click()
{
    Box(QStringLiteral("T_val(0)"))->setText(Box(QStringLiteral("T_val(2)"))->text());
    Box(QStringLiteral("T_val(1)"))->setText(Box(QStringLiteral("T_val(3)"))->text());
}

void F_opt3D::Cmb_style_Click(int index)
{
    // The indexes follow the order of the style list: 2 is Lines and 3 is Points, the two styles
    // with a width. Reordering the list in BuildControls or Form_Activate would break this.
    const bool sized = index == 2 || index == 3;
    SetEnabledAll(sized, std::initializer_list<QWidget*> { m_widthLabel, m_width, m_upWidth });
}

void F_opt3D::C_bcolor_Click() { ChooseColor(m_bcolor); }

void F_opt3D::C_apply_Click()
{
    // Enter reaches "OK" while a box is still being edited: its check runs before the view
    // takes the values.
    CheckAllBoxes();
    if (m_view) {
        // MakeChange must come first, as Slice_3d draws with the options in force.
        m_view->MakeChange();
        m_view->Slice_3d();
    }
}

void F_opt3D::C_OK_Click()
{
    CheckAllBoxes();
    // Hiding also releases the main window through hideEvent, so this is done before the focus is
    // handed to the view.
    hide();
    // The view gets the keys in the control that had them there (the slider of the times),
    // not in its window itself, where the arrows act on nothing.
    if (m_view) {
        QWidget* control = m_view->focusWidget();
        if (control && control != m_view.data() && control->isVisible() && control->isEnabled())
            control->setFocus();
        else
            m_view->setFocus();
    }
    C_apply_Click();
}

void F_opt3D::ShowFor(F_cube* view)
{
    m_view = view;
    // Only hidden between openings: the button it was closed by, or a control of a tab no longer
    // shown, is no place to open with the keys (the first box of the tab shown is).
    ForgetTheControlLeftOn(this);
    // Paired with ReleaseMainWindow in hideEvent. OK, Esc and the close box all end in hide(), so
    // each of them lets the main window go again.
    HoldMainWindow(this);
    show();
    raise();
    platform::ActivateWindow(this);
}

void F_opt3D::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void F_opt3D::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    ReleaseMainWindow(this);
}

void F_opt3D::closeEvent(QCloseEvent* event)
{
    // Never unloaded: the settings last as long as the program runs.
    event->ignore();
    hide();
}

void F_opt3D::keyPressEvent(QKeyEvent* event)
{
    // Esc hides like the close box; QDialog would reject, which hides too but reads as Cancel.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // Other keys must reach QDialog, which turns Enter into a click on the default button.
    QDialog::keyPressEvent(event);
}

// Runs at each showing, so a change of language or of grid size made while the dialog was hidden
// is picked up when it opens.
void F_opt3D::Form_Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    const auto tr = [english](const char* en, const char* ru) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(ru);
    };
    setWindowTitle(tr("3D view options", "Опции 3D вида"));
    m_tab->setTabText(0, tr("Options", "Опции"));
    m_tab->setTabText(1, tr("Limits", "Ограничения"));
    m_apply->setText(tr("Apply", "Применить"));
    m_help->setText(tr("Help...", "Справка..."));
    const auto set = [this, &tr](const char* name, const char* en, const char* ru) {
        // A name without a widget is skipped silently, so a misspelt entry in the table shows up
        // only as a caption that stays English.
        if (auto* w = findChild<QWidget*>(QLatin1String(name))) {
            SetControlCaption(w, tr(en, ru));
        }
    };
    const char* const captions[][3] = { { "Fr_show", "Show", "Показывать" },
        { "Ch_Show_pw", "Pumping well", "Опытные скважины" },
        { "Ch_Show_ow", "Observation well", "Набл. скважины" }, { "Ch_grid", "Grid", "Сетка" },
        { "Ch_color", "Color", "Цвет" }, { "Ch_frame", "Frame", "Рамка" },
        { "Ch_inactive", "Inactive blocks", "Неактивные блоки" }, { "Fr_style", "Style", "Стиль" },
        { "L_width", "Width", "Толщина" }, { "Fr_view", "View", "Вид" },
        { "L_angle", "Angle 1", "Угол 1" }, { "L_beta", "Angle 2", "Угол 2" },
        { "C_Default", "Default", "По умолчанию" }, { "Fr_bcolor", "Backcolor", "Задний фон" },
        { "Fr_LimitGrid", "Grid", "Сетка" }, { "L_from(0)", "From:", "От:" },
        { "L_to(0)", "To:", "До:" }, { "C_DefGrid", "Unrestricted", "Без ограничений" },
        { "Fr_LimitValue", "Values", "Значения" }, { "L_from(1)", "From:", "От:" },
        { "L_to(1)", "To:", "До:" }, { "C_DefVal", "Unrestricted", "Без ограничений" } };
    for (const auto& c : captions)
        set(c[0], c[1], c[2]);
    const char* const styles[][2] = { { "Surface", "Поверхности" }, { "Barchart", "Гистограмма" },
        { "Lines", "Линии" }, { "Points", "Точки" } };
    // Changing the item texts in place keeps the selected style, which clearing and refilling the
    // list would lose.
    for (int i = 0; i < 4; ++i)
        m_style->setItemText(i, tr(styles[i][0], styles[i][1]));
    FollowGridSize();
}

} // namespace quelmora
