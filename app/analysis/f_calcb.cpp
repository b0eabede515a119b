/*
 * Builds and runs a tabbed dialog that recalculates derived aquifer parameters from primary ones
 * as the user types. Open constructs the widgets, shows them and calls Load, which fills the boxes
 * from the session; handlers then read a changed box through Checked, keep its number in a member
 * and rewrite the result box. Widgets are found by object name, so the names in the row tables tie
 * layout, signals and handlers together. Load puts missing thicknesses and SelectShape the chosen
 * intake case straight into the session, while conductivities and storativity go back in
 * C_close_Click.
 */
#include "f_calcb.h"

#include "app/analysis/calcrules.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

// Single-precision values as people read them: up to seven significant digits.
QString Trimmed(float v) { return QString::fromStdString(text::PrintedNumberText(v)).trimmed(); }
QString Decimal(float v) { return QString::fromStdString(text::GeneralNumberText(v)); }

// One intake case drawn in code: the aquifer between two lines, the casing and the intake with
// the dimension labels of the case.
class IntakePicture final : public QWidget
{
public:
    // The number passed here is the index of the frame in the shape factor tab and also the
    // ShapeFactorCase stored in the session, so the drawing, the frame order and the calculation
    // must agree on it.
    IntakePicture(int shape, QWidget* parent)
        : QWidget(parent)
        , m_case(shape)
    {
        setMinimumSize(110, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height();
        // Integer fractions of the widget keep the sketch in proportion. At the minimum size of
        // 110 by 80 the aquifer runs from y = 16 to y = 80 - 13 = 67, with the well at x = 55.
        const int top = h / 5, bottom = h - h / 6, cx = w / 2;
        p.fillRect(0, top, w, bottom - top, QColor(230, 220, 170));
        p.drawLine(0, top, w, top);
        p.drawLine(0, bottom, w, bottom);
        const int r = 6;
        // Cases without an entry in the switch keep the intake in the middle third of the aquifer:
        // with 16 and 67 it runs from 16 + 17 = 33 to 16 + 34 = 50.
        int intakeTop = top + (bottom - top) / 3, intakeBottom = top + 2 * (bottom - top) / 3;
        switch (m_case) {
        case 1: // intake at the top of the aquifer
            intakeTop = top;
            break;
        case 2: // at the bottom
            intakeBottom = bottom;
            // Same length as the default intake but resting on the lower line: 67 - 17 = 50 down
            // to 67.
            intakeTop = bottom - (bottom - top) / 3;
            break;
        case 3: // through the whole thickness
            intakeTop = top;
            intakeBottom = bottom;
            break;
        case 5: // a flat bottom on the top of the aquifer
        case 6: // a hemisphere
            // The intake has no length in these two cases, so the casing lines stop at the upper
            // line and the end of the well is drawn separately below.
            intakeTop = intakeBottom = top;
            break;
        default:
            break;
        }
        p.drawLine(cx - r, 0, cx - r, intakeTop);
        p.drawLine(cx + r, 0, cx + r, intakeTop);
        // Qt measures arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 180 degrees and spanning 180 more therefore draws the lower half of the
        // circle, which bulges into the aquifer.
        if (m_case == 6)
            p.drawArc(cx - r, top - r, 2 * r, 2 * r, 180 * 16, 180 * 16);
        else if (m_case == 5)
            p.drawLine(cx - r, top, cx + r, top);
        else
            p.fillRect(cx - r, intakeTop, 2 * r, intakeBottom - intakeTop, QColor(90, 90, 200));
        p.drawText(cx + r + 2, top - 2, QStringLiteral("2r"));
        // The label stands beside the intake at half its height; the 4 pixels lower the text
        // baseline so that the letters look centred.
        if (m_case == 0 || m_case == 4 || m_case == 7)
            p.drawText(cx - r - 18, (intakeTop + intakeBottom) / 2 + 4, QStringLiteral("Lf"));
        if (m_case == 3 || m_case == 7)
            p.drawText(4, (top + bottom) / 2 + 4, QStringLiteral("m"));
    }

private:
    int m_case;
};

// Places the dialog where it leaves the matching dialog's parameter boxes in sight, since the
// user reads them while recalculating: beside the whole matching dialog where the screen has
// room, else beside, below or above its parameter frame, else centred on the screen.
void PlaceBesideParameters(QWidget* dialog, const QWidget* opener)
{
    // The frame is looked up by object name in the opener. Without an opener, or with its frame
    // hidden or absent, there are no boxes to keep in sight and centring is enough.
    const QWidget* frame
        = opener ? opener->findChild<QWidget*>(QStringLiteral("Fr_parameter")) : nullptr;
    QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!frame || !frame->isVisible() || !screen) {
        CenterOnScreen(dialog);
        return;
    }
    // The available area leaves out room reserved by the desktop, such as a task bar, so a
    // candidate that fits it is not covered by one.
    const QRect area = screen->availableGeometry();
    const QRect window = opener->frameGeometry();
    // The frame's own position is relative to its parent widget, while the candidates are in
    // screen coordinates, hence the mapping of its corner.
    const QRect boxes(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    // The dialog's frame is its geometry plus the decorations the window system adds.
    const QRect own = dialog->frameGeometry();
    const QMargins decoration(dialog->x() - own.x(), dialog->y() - own.y(),
        own.right() - dialog->geometry().right(), own.bottom() - dialog->geometry().bottom());
    const QSize size = own.size();
    constexpr int Gap = 4;
    // Kept inside the screen where it can be; a dialog larger than the screen fits no candidate.
    const auto inside = [](int at, int low, int high) { return std::max(low, std::min(at, high)); };
    // QRect::bottom() and right() are the last pixel inside, one less than top + height or left +
    // width, so 1 is added back. On an area from 0 to 1079 a dialog 400 high may start at 680 at
    // the lowest, and an opener at 800 gives 680. If the dialog is taller than the area, the lower
    // limit wins and it starts at the top.
    const int top = inside(window.top(), area.top(), area.bottom() + 1 - size.height());
    const int boxesTop = inside(boxes.top(), area.top(), area.bottom() + 1 - size.height());
    const int boxesLeft = inside(boxes.left(), area.left(), area.right() + 1 - size.width());
    // Listed in order of preference: right and left of the whole opener, right and left of its
    // parameter frame, then below and above that frame. Only the coordinate along the neighbour's
    // edge was limited to the screen; the other may run outside and is rejected in the loop. With
    // a window whose right() is 999 the first candidate starts at x = 1004.
    const QPoint candidates[] = { { window.right() + 1 + Gap, top },
        { window.left() - Gap - size.width(), top }, { boxes.right() + 1 + Gap, boxesTop },
        { boxes.left() - Gap - size.width(), boxesTop }, { boxesLeft, boxes.bottom() + 1 + Gap },
        { boxesLeft, boxes.top() - Gap - size.height() } };
    for (const QPoint& at : candidates) {
        const QRect placed(at, size);
        // A candidate must lie wholly in the area and leave the parameter boxes uncovered. The
        // second test matters for the positions beside the frame, which may overlap the rest of
        // the opener but not the boxes.
        if (area.contains(placed) && !placed.intersects(boxes)) {
            dialog->move(at + QPoint(decoration.left(), decoration.top()));
            return;
        }
    }
    CenterOnScreen(dialog);
}

// One labelled edit box of a tab, with its caption in both languages. The captions are UTF-8 and
// are converted when the widgets are made.
struct BoxRow
{
    // Object name of the box and the key that Box() searches for. It needs a prefix of two
    // characters, since the label's name is built from what follows it.
    const char* name;
    const char* label;
    const char* russian;
};

} // namespace

// Creates, shows and fills the dialog. The returned pointer is good only while the dialog is open,
// because the window deletes itself on closing and the caller must not delete it.
F_calcB* F_calcB::Open(bool piezometerDelayShown, QWidget* parent)
{
    auto* dialog = new F_calcB(parent);
    // Opened from the matching dialog, which holds the main window too: closing this one leaves
    // it disabled while the matching dialog is shown.
    HoldMainWindow(dialog);
    // A first position for showing; PlaceBesideParameters settles the final one when the size is
    // known.
    CenterOnScreen(dialog);
    dialog->show();
    dialog->Load(piezometerDelayShown);
    // Placed once shown, at the size its texts give it and with its frame known: the fitting on
    // show may not have run yet, and a window placed by its width must be measured after it.
    FitToTexts(dialog);
    PlaceBesideParameters(dialog, parent);
    return dialog;
}

// Builds the tabs and connects the signals at the end, after the widgets and their starting texts
// exist. Values from the session are not read here but in Load, whose writes rely on the
// connections being in place.
F_calcB::F_calcB(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_calcB"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Parameter calculation"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs);
    const bool english = S().IsEnglish;
    // Adds label and box pairs to the grid from the given row downwards. The page is the parent of
    // both, so rows added to a group box belong to that box.
    auto addRows = [&](QWidget* page, QGridLayout* grid, int first,
                       const std::vector<BoxRow>& rows) {
        int r = first;
        for (const BoxRow& row : rows) {
            auto* label = new QLabel(
                english ? QString::fromUtf8(row.label) : QString::fromUtf8(row.russian), page);
            // Box "T_km" gets the label "L_km". Ch_aquitard2_Click depends on this rule when it
            // looks for "L_k2" and "L_m2".
            label->setObjectName(QStringLiteral("L_") + QString::fromLatin1(row.name + 2));
            auto* box = new QLineEdit(page);
            box->setObjectName(QString::fromLatin1(row.name));
            grid->addWidget(label, r, 0);
            grid->addWidget(box, r, 1);
            ++r;
        }
    };
    // Tabs are numbered in the order of these calls, from 0 for the leakage factor to 3 for the
    // shape factor. Load selects a tab by that number, so a reordering has to be followed there.
    auto page = [&](const char* caption, const char* russian) {
        auto* w = new QWidget(m_tabs);
        m_tabs->addTab(w, english ? QString::fromUtf8(caption) : QString::fromUtf8(russian));
        return w;
    };

    QWidget* leak = page("Leakage factor", "Параметр перетекания");
    auto* lg = new QGridLayout(leak);
    addRows(leak, lg, 0,
        { { "T_km", "Transmissivity of aquifer, m^2/day",
              "Проводимость водоносного пласта, м^2/сут" },
            { "T_k", "Hydraulic conductivity of aquitard, m/day",
                "Коэффициент фильтрации разделяющего слоя, м/сут" },
            { "T_m", "Thickness of aquitard, m", "Мощность разделяющего слоя, м" } });
    m_aquitard2 = new QCheckBox(english ? QStringLiteral("Calculate with aquitard #2")
                                        : QStringLiteral("Учитывать 2-й разделяющий слой"),
        leak);
    m_aquitard2->setObjectName(QStringLiteral("Ch_aquitard2"));
    lg->addWidget(m_aquitard2, 3, 0, 1, 2);
    auto* frame = new QGroupBox(
        english ? QStringLiteral("Aquitard #2") : QStringLiteral("Второй разделяющий слой"), leak);
    frame->setObjectName(QStringLiteral("Fr_aqtrd2"));
    auto* fg = new QGridLayout(frame);
    addRows(frame, fg, 0,
        { { "T_k2", "Hydraulic conductivity, m/day", "Коэффициент фильтрации, м/сут" },
            { "T_m2", "Thickness, m", "Мощность, м" } });
    lg->addWidget(frame, 4, 0, 1, 2);
    // The result goes to row 5, because the check box occupies row 3 and the aquitard #2 frame row
    // 4.
    addRows(leak, lg, 5, { { "T_B", "Leakage factor, m", "Параметр перетекания, м" } });

    QWidget* diff = page("Hydraulic diffusivity", "Пьезопроводность");
    auto* dg = new QGridLayout(diff);
    addRows(diff, dg, 0,
        { { "T_akm", "Transmissivity, m^2/day", "Проводимость, м^2/сут" },
            { "T_aS", "Storage coefficient, --", "Водоотдача, --" },
            { "T_ak", "Hydraulic conductivity, m/day", "Коэффициент фильтрации, м/сут" },
            { "T_aSs", "Specific storage, 1/m", "Удельная водоотдача, 1/м" },
            { "T_am", "Thickness, m", "Мощность, м" },
            { "T_a", "Hydraulic diffusivity, m^2/day", "Пьезопроводность, м^2/сут" } });

    QWidget* river = page("Retardation coefficient", "Сопротивление русла реки");
    auto* rg = new QGridLayout(river);
    addRows(river, rg, 0,
        { { "T_rkm", "Transmissivity of aquifer, m^2/day",
              "Проводимость водоносного пласта, м^2/сут" },
            { "T_mr", "Thickness of aquifer, m", "Мощность водоносного пласта, м" },
            { "T_rk", "Hydraulic conductivity of river bed, m/day",
                "Коэффициент фильтрации русла реки, м/сут" },
            { "T_rm", "Thickness of river bed, m", "Мощность русла реки, м" },
            { "T_rwidth", "Width of river, m", "Ширина реки, м" },
            { "T_dL", "Retardation coefficient (Shestakov), m",
                "Сопротивление русла реки (Шестаков), м" },
            { "T_dL2", "Retardation coefficient (Hantush), m",
                "Сопротивление русла реки (Хантуш), м" } });

    QWidget* shape = page("Shape factor", "Коэффициент формы");
    auto* sg = new QGridLayout(shape);
    // Eight frames in two rows of four: frame 5 lands in row 1, column 1. The loop index is handed
    // to the picture, kept as the position in m_shapes and later stored as the shape factor case.
    for (int i = 0; i < 8; ++i) {
        auto* f = new QGroupBox(shape);
        f->setObjectName(QStringLiteral("Fr_shapeF(%1)").arg(i));
        auto* fl = new QVBoxLayout(f);
        auto* picture = new IntakePicture(i, f);
        picture->setObjectName(QStringLiteral("Pic_shapeF(%1)").arg(i));
        fl->addWidget(picture);
        // A mouse press goes to the widget under the pointer, which is mostly the picture and not
        // its frame. Both are watched so that a click on either selects the case.
        f->installEventFilter(this);
        picture->installEventFilter(this);
        sg->addWidget(f, i / 4, i % 4);
        m_shapes[static_cast<size_t>(i)] = f;
    }
    auto* sfBoxes = new QWidget(shape);
    auto* sfg = new QGridLayout(sfBoxes);
    addRows(sfBoxes, sfg, 0,
        { { "T_sf_r", "r, m", "r, м" }, { "T_sf_Lf", "Lf, m", "Lf, м" },
            { "T_sf_m", "m, m", "m, м" }, { "T_sf_aniz", "kz/kx", "kz/kx" },
            { "T_SF", "Shape factor, m", "Коэфф. формы, м" } });
    m_modif = new QCheckBox(
        english ? QStringLiteral("modified") : QStringLiteral("модифицированный"), sfBoxes);
    m_modif->setObjectName(QStringLiteral("Ch_modifSF"));
    sfg->addWidget(m_modif, 5, 0, 1, 2);
    sg->addWidget(sfBoxes, 2, 0, 1, 4);
    // These starting texts are set before the signals are connected, so no calculation runs on
    // them yet. They are read the first time when Load calls SelectShape.
    Box("T_sf_r")->setText(QStringLiteral("0.1"));
    Box("T_sf_Lf")->setText(QStringLiteral("5"));
    Box("T_sf_aniz")->setText(QStringLiteral("1"));

    auto* buttons = new QHBoxLayout;
    auto* close
        = new QPushButton(english ? QStringLiteral("Close") : QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("C_close"));
    auto* help
        = new QPushButton(english ? QStringLiteral("Help...") : QStringLiteral("Справка..."), this);
    help->setObjectName(QStringLiteral("C_help"));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise open the help when this
    // button has the focus or comes first.
    help->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    if (!english)
        setWindowTitle(QStringLiteral("Пересчет параметров"));
    m_error = english ? QStringLiteral("Error") : QStringLiteral("Ошибка");

    // The aquitard #2 boxes start switched off, with the check box cleared.
    SetEnabledAll(false, QList<QWidget*> { frame, Box("T_k2"), Box("T_m2") });
    // Results are shown but not typed. T_a is missing from this list on purpose of the layout: it
    // is the one calculated box that also accepts input, handled by T_a_Change.
    for (const char* result : { "T_B", "T_dL", "T_dL2", "T_SF" })
        Box(result)->setReadOnly(true);
    for (const char* name : { "T_km", "T_k", "T_m", "T_k2", "T_m2", "T_akm", "T_aS", "T_ak",
             "T_aSs", "T_am", "T_a", "T_rkm", "T_rk", "T_rm", "T_rwidth" })
        ClampOnLeave(Box(name), ClampKind::Positive);
    SelectTextOnFocusAll(this);

    // QLineEdit emits textChanged for typing and for setText alike. Load uses this: writing the
    // boxes runs the handlers, which fill the members and the results. The result boxes are not
    // connected here, so writing a result starts nothing further.
    auto change = [this](const char* name, void (F_calcB::*slot)()) {
        connect(Box(name), &QLineEdit::textChanged, this, slot);
    };
    change("T_km", &F_calcB::T_km_Change);
    change("T_k", &F_calcB::T_k_Change);
    change("T_m", &F_calcB::T_m_Change);
    change("T_k2", &F_calcB::T_k2_Change);
    change("T_m2", &F_calcB::T_m2_Change);
    // Five boxes share one slot, which tells them apart by the sender's object name.
    for (const char* name : { "T_rkm", "T_rk", "T_rm", "T_rwidth", "T_mr" })
        change(name, &F_calcB::T_river_Change);
    for (const char* name : { "T_sf_r", "T_sf_Lf", "T_sf_m", "T_sf_aniz" })
        change(name, &F_calcB::T_sf_Change);
    // The linked diffusivity boxes act only on what the user types, never on what the program
    // writes into them, so that they do not cascade.
    auto typed = [this](const char* name, void (F_calcB::*slot)()) {
        connect(Box(name), &QLineEdit::textEdited, this, slot);
    };
    typed("T_akm", &F_calcB::T_akm_Change);
    typed("T_ak", &F_calcB::T_ak_Change);
    typed("T_am", &F_calcB::T_am_Change);
    typed("T_aS", &F_calcB::T_aS_Change);
    typed("T_aSs", &F_calcB::T_aSs_Change);
    typed("T_a", &F_calcB::T_a_Change);
    // QCheckBox emits clicked for a user's click and not for setChecked, so code that sets the
    // mark has to call the handler itself.
    connect(m_aquitard2, &QCheckBox::clicked, this, &F_calcB::Ch_aquitard2_Click);
    connect(m_modif, &QCheckBox::clicked, this, &F_calcB::Ch_modifSF_Click);
    connect(close, &QPushButton::clicked, this, &F_calcB::C_close_Click);
    connect(help, &QPushButton::clicked, this, &F_calcB::C_help_Click);
}

// Searches the whole dialog, including boxes nested in tabs and frames. An unknown name gives
// null, which the callers do not test, so the names they pass must be in the row tables.
QLineEdit* F_calcB::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Fills the boxes from the session and produces the first results. It must run after the
// constructor has connected the handlers.
void F_calcB::Load(bool piezometerDelayShown)
{
    m_tabs->setCurrentIndex(piezometerDelayShown ? 3 : 0);
    Session& s = S();
    TestData& t = s.Test;
    AquiferParams& p = s.Params;
    // A zero thickness counts as not given and would be divided by below. The replacements here
    // and in the next three tests go into the session itself, not just into the boxes.
    if (t.Thickness == 0.0f)
        t.Thickness = 10.0f;
    if (t.AquitardThickness == 0.0f)
        t.AquitardThickness = 10.0f;
    if (p.Aquitard2Conductivity == 0.0f)
        p.Aquitard2Conductivity = 0.01f;
    if (t.Aquitard2Thickness == 0.0f)
        t.Aquitard2Thickness = 10.0f;
    const float T = p.Transmissivity, S1 = p.Storativity, m = t.Thickness;
    // Writing these five boxes runs the leakage handlers one after another. Results computed on
    // the way use members not yet filled and are replaced; the one after the last changed box has
    // them complete.
    Box("T_km")->setText(Trimmed(T));
    Box("T_k")->setText(Trimmed(p.AquitardConductivity));
    Box("T_m")->setText(Trimmed(t.AquitardThickness));
    Box("T_k2")->setText(Trimmed(p.Aquitard2Conductivity));
    Box("T_m2")->setText(Trimmed(t.Aquitard2Thickness));
    // The diffusivity boxes listen to textEdited, which setText does not emit. Nothing is
    // calculated here, which is why their members are read explicitly at the end of this method.
    Box("T_akm")->setText(Trimmed(T));
    Box("T_aS")->setText(Trimmed(S1));
    // Conductivity and specific storage are derived by dividing by the thickness: a transmissivity
    // of 500 with a thickness of 10 shows 50.
    Box("T_ak")->setText(Trimmed(T / m));
    Box("T_aSs")->setText(Trimmed(S1 / m));
    Box("T_am")->setText(Trimmed(m));
    Box("T_rkm")->setText(Trimmed(T));
    Box("T_rk")->setText(Trimmed(p.AquitardConductivity));
    Box("T_rm")->setText(Trimmed(t.AquitardThickness));
    // The river width has no source in the session and starts from a fixed value.
    Box("T_rwidth")->setText(QStringLiteral("10"));
    Box("T_mr")->setText(Trimmed(m));
    Box("T_sf_m")->setText(Trimmed(m));
    // The stored case becomes an index into the eight frames, so it is limited first: 9 becomes 7
    // and -1 becomes 0. SelectShape stores the limited number and calculates the shape factor.
    SelectShape(std::clamp<int>(s.Analysis.ShapeFactorCase, 0, 7));
    // Reading back from the boxes gives the members the numbers as displayed, after the text
    // check, instead of the session's unrounded ones.
    m_aT = Checked(Box("T_akm"));
    m_aS = Checked(Box("T_aS"));
    m_ak = Checked(Box("T_ak"));
    m_aSs = Checked(Box("T_aSs"));
    m_am = Checked(Box("T_am"));
    UpdateDiffusivity();
}

// Normalises the box's text and returns its number. For boxes connected to textChanged the
// correction runs the same handler once more, nested in the first; that ends because the corrected
// text passes the check unchanged, which CheckParamText has to guarantee.
float F_calcB::Checked(QLineEdit* box)
{
    const std::string checked = calcrules::CheckParamText(box->text().toStdString());
    // Writing the text only when it differs keeps the cursor where the user is typing, since
    // setText moves it to the end.
    if (checked != box->text().toStdString())
        box->setText(QString::fromStdString(checked));
    return static_cast<float>(text::TypedNumber(checked));
}

// Shows a linked value after its member was set. The member keeps full float precision while the
// box gets the shortened text, so later steps calculate from the member.
void F_calcB::SetPartner(QLineEdit* box, float value)
{
    box->setText(Trimmed(value));
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

// --- leakage factor ---

void F_calcB::T_km_Change()
{
    // Renews one operand and recalculates with the others as last stored. The next four handlers
    // work the same way for their own boxes.
    m_T = Checked(Box("T_km"));
    UpdateLeakageFactor();
}
void F_calcB::T_k_Change()
{
    m_k1 = Checked(Box("T_k"));
    UpdateLeakageFactor();
}
void F_calcB::T_m_Change()
{
    m_m1 = Checked(Box("T_m"));
    UpdateLeakageFactor();
}
void F_calcB::T_k2_Change()
{
    m_k2 = Checked(Box("T_k2"));
    UpdateLeakageFactor();
}
void F_calcB::T_m2_Change()
{
    m_m2 = Checked(Box("T_m2"));
    UpdateLeakageFactor();
}

void F_calcB::Ch_aquitard2_Click()
{
    // Switching the frame off leaves the texts and members of the second aquitard as they are, so
    // switching it on again restores the earlier numbers. The check mark itself is passed to the
    // calculation.
    const bool on = m_aquitard2->isChecked();
    SetEnabledAll(on,
        QList<QWidget*> { findChild<QWidget*>(QStringLiteral("Fr_aqtrd2")), Box("T_k2"),
            findChild<QWidget*>(QStringLiteral("L_k2")), Box("T_m2"),
            findChild<QWidget*>(QStringLiteral("L_m2")) });
    UpdateLeakageFactor();
}

void F_calcB::UpdateLeakageFactor()
{
    // The result is optional; an empty one means no leakage factor could be calculated and the
    // error word takes its place.
    const auto B = calcrules::LeakageFactor(m_T, m_k1, m_m1, m_aquitard2->isChecked(), m_k2, m_m2);
    Box("T_B")->setText(B ? Trimmed(*B) : m_error);
}

// --- diffusivity ---

void F_calcB::UpdateDiffusivity()
{
    // Diffusivity is transmissivity over storage coefficient: 500 and 0.001 give 500000.
    // T_a_Change solves the same relation the other way.
    const auto a = calcrules::Diffusivity(m_aT, m_aS);
    Box("T_a")->setText(a ? Trimmed(*a) : m_error);
}

// Keeps thickness and storage fixed and lets the conductivity follow: 500 with a thickness of 10
// gives 50.
void F_calcB::T_akm_Change()
{
    m_aT = Checked(Box("T_akm"));
    // Tested before dividing, so a zero thickness never becomes a divisor. The quotient is formed
    // in double, where it cannot overflow as a float could; above 1e30 the conductivity keeps its
    // previous value.
    if (m_am == 0.0f || static_cast<double>(m_aT) / m_am > 1e30) {
        Box("T_a")->setText(m_error);
        return;
    }
    m_ak = m_aT / m_am;
    SetPartner(Box("T_ak"), m_ak);
    UpdateDiffusivity();
}

// The counterpart of T_akm_Change: thickness stays fixed and the transmissivity follows the
// conductivity.
void F_calcB::T_ak_Change()
{
    m_ak = Checked(Box("T_ak"));
    m_aT = calcrules::CappedProduct(m_ak, m_am);
    SetPartner(Box("T_akm"), m_aT);
    UpdateDiffusivity();
}

// Conductivity and storage coefficient stay fixed; transmissivity and specific storage follow.
// Going from 10 to 20 with a conductivity of 50 and a storage of 0.001 gives 1000 and 0.00005.
void F_calcB::T_am_Change()
{
    m_am = Checked(Box("T_am"));
    m_aT = calcrules::CappedProduct(m_am, m_ak);
    SetPartner(Box("T_akm"), m_aT);
    // The specific storage needs a nonzero divisor. The transmissivity has been written by then,
    // since a product has no such limit.
    if (m_am == 0.0f)
        return;
    m_aSs = m_aS / m_am;
    SetPartner(Box("T_aSs"), m_aSs);
    UpdateDiffusivity();
}

// Works on storage as T_akm_Change does on transmissivity: thickness stays fixed, the specific
// storage follows, and the same limits guard the division.
void F_calcB::T_aS_Change()
{
    m_aS = Checked(Box("T_aS"));
    if (m_am == 0.0f || static_cast<double>(m_aS) / m_am > 1e30) {
        Box("T_a")->setText(m_error);
        return;
    }
    m_aSs = m_aS / m_am;
    SetPartner(Box("T_aSs"), m_aSs);
    UpdateDiffusivity();
}

// Inverse of T_aS_Change, giving the storage coefficient from specific storage and thickness.
void F_calcB::T_aSs_Change()
{
    m_aSs = Checked(Box("T_aSs"));
    m_aS = calcrules::CappedProduct(m_am, m_aSs);
    SetPartner(Box("T_aS"), m_aS);
    UpdateDiffusivity();
}

// A typed diffusivity is met by changing the storage, with transmissivity and thickness fixed: 500
// with 100000 gives 0.005, and a thickness of 10 then gives 0.0005. UpdateDiffusivity is not
// called, as it would rewrite the box being typed in.
void F_calcB::T_a_Change()
{
    const float a = Checked(Box("T_a"));
    // Both are divisors. The negated form also turns away a NaN, for which any comparison is
    // false.
    if (!(a > 0.0f && m_am > 0.0f))
        return;
    m_aS = m_aT / a;
    m_aSs = m_aS / m_am;
    for (auto [name, v] : { std::pair { "T_aS", m_aS }, std::pair { "T_aSs", m_aSs } }) {
        QLineEdit* box = Box(name);
        box->setText(Decimal(v));
        box->setCursorPosition(static_cast<int>(box->text().size()));
    }
}

// --- river bed ---

void F_calcB::T_river_Change()
{
    // sender() is null when the method is called directly; then no member changes and the results
    // are just recalculated.
    if (auto* box = qobject_cast<QLineEdit*>(sender())) {
        const float v = Checked(box);
        const QString name = box->objectName();
        // T_mr is the one taken by the final else. Another box connected to this slot needs its
        // own branch, or its value would land in m_rmr.
        if (name == QLatin1String("T_rkm"))
            m_rT = v;
        else if (name == QLatin1String("T_rk"))
            m_rk = v;
        else if (name == QLatin1String("T_rm"))
            m_rm = v;
        else if (name == QLatin1String("T_rwidth"))
            m_rb = v;
        else
            m_rmr = v;
    }
    UpdateRiverBedResistance();
}

void F_calcB::UpdateRiverBedResistance()
{
    // The two coefficients share transmissivity and the bed's conductivity and thickness; this one
    // also takes the river width, the Hantush one the aquifer thickness.
    const auto dL = calcrules::RiverBedShestakov(m_rT, m_rk, m_rm, m_rb);
    if (!dL) {
        Box("T_dL")->setText(m_error);
        return;
    }
    Box("T_dL")->setText(Trimmed(*dL));
    if (const auto dL2 = calcrules::RiverBedHantush(m_rT, m_rmr, m_rk, m_rm))
        Box("T_dL2")->setText(Trimmed(*dL2));
}

// --- shape factor ---

void F_calcB::T_sf_Change()
{
    // Called for its correction of the text. The number is dropped because UpdateShapeFactor reads
    // the boxes again.
    if (auto* box = qobject_cast<QLineEdit*>(sender()))
        Checked(box);
    UpdateShapeFactor();
}

void F_calcB::UpdateShapeFactor()
{
    auto value = [this](const char* name) {
        return static_cast<float>(text::TypedNumber(Box(name)->text().toStdString()));
    };
    // This tab has no working members: the four dimensions come from the boxes and the case from
    // the session, so SelectShape must store the case before calling here.
    const auto F = calcrules::ShapeFactorValue(S().Analysis.ShapeFactorCase, value("T_sf_r"),
        value("T_sf_Lf"), value("T_sf_m"), value("T_sf_aniz"), m_modif->isChecked());
    Box("T_SF")->setText(F ? Decimal(*F) : m_error);
}

// Marks the chosen frame by its title and recalculates. The index must be from 0 to 7; titles are
// cleared first so that a single frame bears the mark.
void F_calcB::SelectShape(int index)
{
    const bool english = S().IsEnglish;
    for (QGroupBox* f : m_shapes)
        f->setTitle(QString());
    m_shapes[static_cast<size_t>(index)]->setTitle(
        english ? QStringLiteral("Selected") : QStringLiteral("Выбранная схема"));
    // Goes into the session on the click, without waiting for the Close button.
    S().Analysis.ShapeFactorCase = static_cast<int16_t>(index);
    UpdateShapeFactor();
}

// Converts the number already shown between the plain and the modified form instead of starting
// again from the dimensions. Zero is left alone.
void F_calcB::Ch_modifSF_Click()
{
    const double v = text::TypedNumber(Box("T_SF")->text().toStdString());
    if (v == 0.0)
        return;
    Box("T_SF")->setText(
        Decimal(static_cast<float>(calcrules::ToggleModified(v, m_modif->isChecked()))));
}

bool F_calcB::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 8; ++i) {
            QGroupBox* f = m_shapes[static_cast<size_t>(i)];
            // The parent test catches presses on the picture, whose parent is the frame. Returning
            // true ends the event there.
            if (watched == f || watched->parent() == f) {
                SelectShape(i);
                return true;
            }
        }
    return QDialog::eventFilter(watched, event);
}

// --- closing ---

void F_calcB::C_close_Click()
{
    Session& s = S();
    // Taken from the leakage and diffusivity tabs. The river tab starts from the same aquitard
    // conductivity, but a change made there stays in that tab.
    s.Params.AquitardConductivity = m_k1;
    s.Params.Aquitard2Conductivity = m_k2;
    s.Params.Storativity = m_aS;
    // A false result and a FileError lead to different messages, yet both go on to close the
    // dialog. The session already holds the new values at this point.
    try {
        if (!SaveParams(s))
            platform::ShowMessage({ "The parameters could not be copied into the test folder.",
                                      "Параметры не удалось скопировать в папку опыта." },
                { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
                platform::MessageButtons::Ok, this);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
    m_closing = true;
    close(); // the matching dialog keeps the main window disabled
}

// Also reached by the window's close button and, through reject(), by Escape; these ways do not
// pass through C_close_Click.
void F_calcB::closeEvent(QCloseEvent* event) { event->accept(); }

void F_calcB::C_help_Click() { ShowHelpTopic(this, 2516); }

} // namespace quelmora
