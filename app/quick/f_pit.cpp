/*
 * Runs a form that computes the inflow to a pit from a drawdown, or the drawdown from a typed
 * inflow. Each computation gathers the boxes and list indexes into a PitInputs, hands it to
 * PitRadius, InvestigationRadius or PitInflow, and writes the result back into a box, so the boxes
 * themselves carry the state from step to step. Shape inputs lead to ro and well or infiltration
 * inputs to R, and both then lead on to the inflow. Box reactions run only for the active control,
 * which keeps results written by the form from setting off further reactions; Q alone can
 * re-enter, and m_rateChain bounds that. The lists start with nothing chosen, and Load picks their
 * items and runs their reactions.
 */
#include "f_pit.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/quick/quickformat.h"
#include "core/platform/files.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <iterator>

namespace quelmora::quick {

namespace {

// One list item or caption in both languages. In the list tables the position of an entry is the
// index that goes into PitInputs and into the settings file, so reordering a table changes the
// scheme that is computed and the meaning of stored files.
struct Item
{
    const char* English;
    const char* Russian;
};

constexpr Item AquiferItems[] = { { "Confined", "Напорный" }, { "Unconfined", "Безнапорный" },
    { "Confined-unconfined", "Напорно-безнапорный" }, { "Leaky", "Пласт с перетеканием" } };
// Positions matter to the plan pictures too: 0 is the unbounded plan, 1-2 one line, 3-5 two
// parallel lines, 6-8 a corner and 9-10 a circle. ArrangeSchemePictures and
// PlanPicture::paintEvent both test these numbers.
constexpr Item BoundItems[] = { { "Infinity", "Неограниченный" },
    { "Semi-infinity I", "Полуограниченный I" }, { "Semi-infinity II", "Полуограниченный II" },
    { "Strip-aquifer I-I", "Пласт-полоса I-I" }, { "Strip-aquifer II-II", "Пласт-полоса II-II" },
    { "Strip-aquifer I-II", "Пласт-полоса I-II" }, { "Aquifer-quadrant I-I", "Пласт-квадрант I-I" },
    { "Aquifer-quadrant II-II", "Пласт-квадрант II-II" },
    { "Aquifer-quadrant I-II", "Пласт-квадрант I-II" }, { "Aquifer-circle I", "Пласт-круг I" },
    { "Aquifer-circle II", "Пласт-круг II" } };
// Item 0 leaves ro to the user; items 1 to 3 derive it from a shape value. Item i takes its
// caption from ParamCaptions[i - 1] and its remembered value from m_memo[i - 1].
constexpr Item RadiusItems[] = { { "Custom", "Вручную" },
    { "Non-alongated: W / L > 0.5  (Area)", "Невытянутый: Ш / Д > 0.5  (Площадь)" },
    { "Non-alongated: W / L > 0.5  (Perimeter)", "Невытянутый: Ш / Д > 0.5  (Периметр)" },
    { "Alongated: W / L <= 0.5", "Вытянутый: Ш / Д <= 0.5" } };
// Item 0 is the one that T_R_inv_Change switches to when R is typed by hand.
constexpr Item RInvItems[] = { { "Custom", "Вручную" }, { "Infiltration", "Инфильтрация" },
    { "Transient flow", "Нестационар" }, { "Observation well", "Наблюдательная скважина" } };
constexpr Item ParamCaptions[] = { { "Area, m^2", "Площадь, м^2" },
    { "Perimeter, m", "Периметр, м" }, { "Length, m", "Длина, м" } };

// Matched to widgets by object name when the form is activated. The label L_param is absent
// because its text depends on the chosen radius item as well as on the language; SetParamCaption
// sets it.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "L_pQ", "Q, m^3 / day", "Q, м^3 / сут" },
    { "L_pso", "so, m", "so, м" },
    { "L_ps", "s, m", "s, м" },
    { "L_pk", "k, m / day", "k, м / сут" },
    { "L_pB", "B, m", "B, м" },
    { "L_pH", "H, m", "H, м" },
    { "L_pm", "m, m", "m, м" },
    { "L_ro", "ro, m", "ro, м" },
    { "L_Lo", "Lo, m", "Lo, м" },
    { "L_L", "L, m", "L, м" },
    { "L_r", "r, m", "r, м" },
    { "L_R_inv", "R, m", "R, м" },
    { "L_RCircle", "R, m", "R, м" },
    { "L_Lo1QuadrantP", "L'o, m", "L'o, м" },
    { "L_LoCircleP", "L'o, m", "L'o, м" },
    { "L_Qdop", "Q', m^3 / day", "Q', м^3 / сут" },
    { "L_inf", ", m / day", ", м / сут" },
    { "L_Aquifer", "Aquifer", "Водоносный пласт" },
    { "L_Bound", "Boundary", "Граница" },
    { "Fr_radius", "Radius of pit (ro)", "Радиус карьера (ro)" },
    { "L_eta", "W / L", "Ш / Д" },
    { "L_list_R_inv", "Radius of investigation (R)", "Радиус влияния (R)" },
    { "Fr_transit", "Transient flow", "Нестационар" },
    { "L_pt", "t, day", "t, сут" },
    { "L_pa", "a, m^2 / day", "a, м^2 / сут" },
};

// The settings file's 24 box items, in its order.
constexpr const char* SettingsBoxes[24]
    = { "T_pQ", "T_pso", "T_ps", "T_pk", "T_pB", "T_R_inv", "T_ro", "T_pm", "T_Lo", "T_L",
          "T_Lo1QuadrantP", "T_RCircle", "T_LoCircleP", "T_ps", "T_r", "T_inf", "T_Qdop", "T_pH",
          "T_parMemo(0)", "T_parMemo(1)", "T_parMemo(2)", "T_eta", "T_pt", "T_pa" };

// The input each of those items holds (none for the memos of the shape value, which is not
// stored: its box is refilled from them).
constexpr double PitInputs::*StoredInputs[24] = { &PitInputs::Q, &PitInputs::so, &PitInputs::s,
    &PitInputs::k, &PitInputs::B, &PitInputs::R, &PitInputs::ro, &PitInputs::m, &PitInputs::Lo,
    &PitInputs::L, &PitInputs::Lo1, &PitInputs::Rc, &PitInputs::Lc, &PitInputs::s, &PitInputs::r,
    &PitInputs::e, &PitInputs::Qdop, &PitInputs::H, nullptr, nullptr, nullptr, &PitInputs::eta,
    &PitInputs::t, &PitInputs::a };

QString Qs(const std::string& text) { return QString::fromStdString(text); }
// Builds names such as "T_parMemo(1)", the form in which SettingsBoxes looks up the memo boxes.
QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(name).arg(i); }

// A plan of the scheme: the pit, and its boundaries dashed where the head is held (I) and solid
// where no water crosses (II).
class PlanPicture final : public QWidget
{
public:
    PlanPicture(int picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(picture)
    {
        setObjectName(Indexed("P_Plane", picture));
        setFixedSize(220, 160);
    }
    // The new boundary shows at the next paint event, which update() requests; nothing is drawn
    // here.
    void SetBoundary(int boundary)
    {
        m_boundary = boundary;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // True gives the dashed line of a held head, false the solid line of a boundary without
        // flow. Each case calls it again before a line whose kind may differ from the previous
        // one.
        auto pen = [&](bool constantHead) {
            QPen line(Qt::blue, 2, constantHead ? Qt::DashLine : Qt::SolidLine);
            p.setPen(line);
        };
        const int b = m_boundary;
        // The pit stands off the corner of the quadrant and off the centre of the circle.
        const QPointF pit = m_picture == 3 ? QPointF(110, 110)
            : m_picture == 4               ? QPointF(130, 95)
                                           : QPointF(110, 80);
        switch (m_picture) {
        case 1:
            pen(b == 1);
            p.drawLine(30, 10, 30, 150);
            break;
        case 2:
            // Boundary 3 dashes both lines, 4 leaves both solid, and 5 dashes the left one only,
            // since the second call tests for 3 alone. The quadrant below follows the same pattern
            // with 6, 7 and 8.
            pen(b == 3 || b == 5);
            p.drawLine(30, 10, 30, 150);
            pen(b == 3);
            p.drawLine(190, 10, 190, 150);
            break;
        case 3:
            pen(b == 6 || b == 8);
            p.drawLine(30, 10, 30, 150);
            pen(b == 6);
            p.drawLine(30, 150, 210, 150);
            break;
        case 4:
            // Below the row of L'o at the top of the picture.
            pen(b == 9);
            p.drawEllipse(QPointF(110, 95), 60, 60);
            break;
        default:
            p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            p.drawEllipse(pit, 60, 60);
            break;
        }
        p.setPen(QPen(Qt::black, 1));
        // The brush is set only after the boundary is drawn; set earlier, it would also fill the
        // circle of picture 4.
        p.setBrush(QColor(210, 180, 140));
        p.drawEllipse(pit, 14, 14);
        p.drawText(pit + QPointF(16, -4), QStringLiteral("ro"));
    }

private:
    int m_picture;
    int m_boundary = 0;
};

} // namespace

F_pit::F_pit(QWidget* parent)
    : QuickForm(parent, "F_pit", "Inflow to pit")
{
    Build();
}

void F_pit::Build()
{
    auto* grid = new QGridLayout(this);
    // Holds the form at the size its layout asks for, so it shrinks and grows as the scheme hides
    // and shows rows.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto list = [](QWidget* parent, const char* name, std::span<const Item> items) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        for (const Item& item : items)
            c->addItem(QString::fromUtf8(item.English));
        // Adding the first item makes it current, so the choice is taken back to -1. CalcPitInflow
        // relies on this to tell that the boundary or the R list has not been chosen yet.
        c->setCurrentIndex(-1);
        return c;
    };
    auto* left = new QGridLayout;
    int row = 0;
    // Adds one row of label and box and moves the caller's row counter on, so the same helper
    // serves the left column, the frames and the right column.
    auto add = [&](QGridLayout* g, int& r, QWidget* parent, const char* labelName,
                   const char* caption, const char* boxName, const char* text) {
        g->addWidget(NewLabel(parent, labelName, caption), r, 0);
        QLineEdit* box = NewBox(parent, boxName, text, 0);
        g->addWidget(box, r, 1);
        ++r;
        return box;
    };
    m_Q = add(left, row, this, "L_pQ", "Q, m^3 / day", "T_pQ", "500");
    m_so = add(left, row, this, "L_pso", "so, m", "T_pso", "10");
    add(left, row, this, "L_pk", "k, m / day", "T_pk", "1");
    add(left, row, this, "L_pm", "m, m", "T_pm", "30");
    add(left, row, this, "L_pH", "H, m", "T_pH", "40");
    add(left, row, this, "L_pB", "B, m", "T_pB", "100");
    left->addWidget(NewLabel(this, "L_Aquifer", "Aquifer"), row, 0);
    m_aquifer = list(this, "Cmb_aquifer", AquiferItems);
    left->addWidget(m_aquifer, row++, 1);
    left->addWidget(NewLabel(this, "L_Bound", "Boundary"), row, 0);
    m_bound = list(this, "Cmb_bound", BoundItems);
    left->addWidget(m_bound, row++, 1);

    auto* radiusFrame = new QGroupBox(QStringLiteral("Radius of pit (ro)"), this);
    radiusFrame->setObjectName(QStringLiteral("Fr_radius"));
    auto* rg = new QGridLayout(radiusFrame);
    int rr = 0;
    m_radius = list(radiusFrame, "Cmb_Radius", RadiusItems);
    rg->addWidget(m_radius, rr++, 0, 1, 2);
    m_ro = add(rg, rr, radiusFrame, "L_ro", "ro, m", "T_ro", "100");
    m_param = add(rg, rr, radiusFrame, "L_param", "Area, m^2", "T_param", "");
    m_paramLabel = radiusFrame->findChild<QLabel*>(QStringLiteral("L_param"));
    m_eta = add(rg, rr, radiusFrame, "L_eta", "W / L", "T_eta", "0.5");
    // Starting shape values for radius items 1, 2 and 3, in that order: area, perimeter and
    // length. These hidden boxes keep one value for each item while the single visible box m_param
    // shows the current one.
    const char* memos[3] = { "10000", "400", "150" };
    for (int i = 0; i < 3; ++i) {
        m_memo[static_cast<size_t>(i)]
            = NewBox(radiusFrame, Indexed("T_parMemo", i).toLatin1().constData(), memos[i], 0);
        m_memo[static_cast<size_t>(i)]->setVisible(false);
    }
    left->addWidget(radiusFrame, row++, 0, 1, 2);

    left->addWidget(NewLabel(this, "L_list_R_inv", "Radius of investigation (R)"), row++, 0, 1, 2);
    m_rInv = list(this, "Cmb_R_inv", RInvItems);
    left->addWidget(m_rInv, row++, 0, 1, 2);
    m_R = add(left, row, this, "L_R_inv", "R, m", "T_R_inv", "3000");
    left->addWidget(NewRechargeLabels(", m / day"), row, 0);
    left->addWidget(NewBox(this, "T_inf", "1e-4", 0), row++, 1);
    add(left, row, this, "L_ps", "s, m", "T_ps", "1");
    add(left, row, this, "L_r", "r, m", "T_r", "150");
    m_transit = new QGroupBox(QStringLiteral("Transient flow"), this);
    m_transit->setObjectName(QStringLiteral("Fr_transit"));
    auto* tg = new QGridLayout(m_transit);
    int tr = 0;
    add(tg, tr, m_transit, "L_pt", "t, day", "T_pt", "100");
    add(tg, tr, m_transit, "L_pa", "a, m^2 / day", "T_pa", "1e5");
    left->addWidget(m_transit, row++, 0, 1, 2);
    grid->addLayout(left, 0, 0);

    auto* right = new QGridLayout;
    int pr = 0;
    for (int i = 0; i < 5; ++i) {
        m_planes[static_cast<size_t>(i)] = new PlanPicture(i, this);
        right->addWidget(m_planes[static_cast<size_t>(i)], pr++, 0, 1, 2);
    }
    // The label and box are children of the plan itself, placed by coordinates instead of a
    // layout, so they appear and disappear together with that plan.
    auto inPicture
        = [&](int picture, const char* labelName, const char* boxName, const char* text) {
              QWidget* plane = m_planes[static_cast<size_t>(picture)];
              QLabel* l = NewLabel(plane, labelName, "Lo, m");
              l->setGeometry(80, 4, 60, 20);
              QLineEdit* box = NewBox(plane, boxName, text, 0);
              box->setGeometry(140, 4, 70, 22);
          };
    inPicture(3, "L_Lo1QuadrantP", "T_Lo1QuadrantP", "100");
    inPicture(4, "L_LoCircleP", "T_LoCircleP", "50");
    add(right, pr, this, "L_Lo", "Lo, m", "T_Lo", "100");
    add(right, pr, this, "L_L", "L, m", "T_L", "5000");
    add(right, pr, this, "L_RCircle", "R, m", "T_RCircle", "1000");
    add(right, pr, this, "L_Qdop", "Q', m^3 / day", "T_Qdop", "10");
    right->setRowStretch(pr, 1);
    grid->addLayout(right, 0, 1);

    const HelpCloseRow buttons = NewHelpCloseRow("Help...", "Close");
    grid->addLayout(buttons.Row, 1, 0, 1, 2);
    connect(buttons.Help, &QPushButton::clicked, this, &F_pit::C_help_Click);
    connect(buttons.Close, &QPushButton::clicked, this, &F_pit::C_close_Click);

    // QComboBox emits activated only when the user picks an item, not on setCurrentIndex. Code
    // that changes a list must therefore go through Select to get the reaction.
    connect(m_aquifer, &QComboBox::activated, this, &F_pit::Cmb_aquifer_Click);
    connect(m_bound, &QComboBox::activated, this, &F_pit::Cmb_bound_Click);
    connect(m_rInv, &QComboBox::activated, this, &F_pit::Cmb_R_inv_Click);
    connect(m_radius, &QComboBox::activated, this, &F_pit::Cmb_Radius_Click);

    // Wires a box so that its reaction runs only while it is the active control. Without that
    // test, writing ro or R as a result would run T_ro_Change or T_R_inv_Change and flip the list
    // back to "Custom".
    auto onChange = [this](const char* name, auto reaction) {
        QLineEdit* box = Box(name);
        connect(box, &QLineEdit::textChanged, this, [this, box, reaction] {
            if (IsActiveControl(box))
                reaction();
        });
        SelectTextOnFocus(box);
    };
    for (const char* name : { "T_L", "T_Lo", "T_Lo1QuadrantP", "T_LoCircleP", "T_pB", "T_pH",
             "T_pk", "T_pm", "T_Qdop", "T_RCircle" })
        onChange(name, [this] { CalcPitInflow(0); });
    // These boxes feed the radius of investigation, so they start one step earlier;
    // CalcInvestigationRadius goes on to the inflow itself when its step asks for that.
    for (const char* name : { "T_inf", "T_pa", "T_pt", "T_ps", "T_r" })
        onChange(name, [this] { CalcInvestigationRadius(); });
    onChange("T_pso", [this] { T_pso_Change(); });
    onChange("T_R_inv", [this] { T_R_inv_Change(); });
    onChange("T_ro", [this] { T_ro_Change(); });
    onChange("T_param", [this] { T_param_Change(); });
    onChange("T_eta", [this] { T_eta_Change(); });
    // The Q box's reaction tells its own rewrites apart itself.
    connect(m_Q, &QLineEdit::textChanged, this, &F_pit::T_pQ_Change);
    SelectTextOnFocus(m_Q);
    // Needed for the focus-out check that replaces a W / L outside its range.
    m_eta->installEventFilter(this);
    AttachUnitPopups(m_Q, UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    AttachUnitPopups(Box("T_Qdop"), UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    // textEdited comes from the user's editing and not from setText, so only a real edit turns a
    // box emptied by an impossible result back into an input.
    for (QLineEdit* box : { m_Q, m_so })
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            if (m_impossible == box)
                m_impossible = nullptr;
        });
}

std::string F_pit::SettingsPath() const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, SettingsName);
}

// Takes a fresh snapshot of the form, so a result written into a box by one step is seen by the
// next. List indexes may be -1 before Load has chosen the items. P is whatever m_param shows:
// area, perimeter or length, depending on radiusMode.
PitInputs F_pit::Inputs() const
{
    PitInputs in;
    in.aquifer = m_aquifer->currentIndex();
    in.boundary = m_bound->currentIndex();
    in.rMode = m_rInv->currentIndex();
    in.radiusMode = m_radius->currentIndex();
    auto v = [this](const char* name) { return Value(Box(name)); };
    in.Q = v("T_pQ");
    in.so = v("T_pso");
    in.k = v("T_pk");
    in.m = v("T_pm");
    in.ro = v("T_ro");
    in.P = v("T_param");
    in.eta = v("T_eta");
    in.H = v("T_pH");
    in.B = v("T_pB");
    in.R = v("T_R_inv");
    in.e = v("T_inf");
    in.t = v("T_pt");
    in.a = v("T_pa");
    in.s = v("T_ps");
    in.r = v("T_r");
    in.Lo = v("T_Lo");
    in.L = v("T_L");
    in.Lo1 = v("T_Lo1QuadrantP");
    in.Rc = v("T_RCircle");
    in.Lc = v("T_LoCircleP");
    in.Qdop = v("T_Qdop");
    return in;
}

// Chooses an item as if the user had picked it: setCurrentIndex does not emit activated, so the
// matching reaction is called by hand. A list other than the first three is taken to be the radius
// list.
void F_pit::Select(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    if (list == m_aquifer)
        Cmb_aquifer_Click();
    else if (list == m_bound)
        Cmb_bound_Click();
    else if (list == m_rInv)
        Cmb_R_inv_Click();
    else
        Cmb_Radius_Click();
}

// The visibility depends on all four lists, yet only the aquifer and boundary reactions arrange
// the pictures. Both arrangements are therefore repeated once the last list has its item.
void F_pit::Load()
{
    LoadPitSettings();
    ArrangeSchemePictures();
    ShowInvestigationInputs();
}

void F_pit::LoadPitSettings()
{
    const std::string path = SettingsPath();
    // This is the order of the four list items in the settings file, after the 24 boxes, and
    // C_close_Click must store them in the same order.
    QComboBox* lists[4] = { m_aquifer, m_bound, m_radius, m_rInv };
    if (!platform::FileExists(path)) {
        for (QComboBox* list : { m_aquifer, m_bound, m_rInv, m_radius })
            Select(list, 0);
        return;
    }
    const auto items = ReadSettingsItems(path, PitSettingsItems);
    // Boxes are filled before the lists are chosen, because the list reactions compute from them
    // and refill m_param from the memos. T_ps stands at positions 2 and 13, so when both can be
    // read the later one stays.
    for (size_t i = 0; i < 24; ++i)
        if (items[i])
            Box(SettingsBoxes[i])->setText(Qs(ResultText(*items[i])));
    // A drawdown of 0 beside an inflow that is not 0 is what Close stores for a drawdown box
    // left empty by an impossible result: it stands empty while the lists are chosen, so that
    // their reactions do not recompute the typed inflow from it.
    const bool zeroBesideRate = items[0] && items[1] && *items[0] != 0 && *items[1] == 0;
    if (zeroBesideRate) {
        m_so->clear();
        m_impossible = m_so;
    }
    for (size_t i = 0; i < 4; ++i) {
        // An index that cannot be read or lies outside its list keeps the first item.
        int index = 0;
        if (const auto item = items[24 + i]) {
            // For the boundary list with its 11 items, 10.4 rounds to 10 and is accepted, while
            // 10.6 rounds to 11, lies outside and leaves 0. A value that is not a number fails
            // both comparisons and leaves 0 as well.
            const double rounded = std::nearbyint(static_cast<double>(*item));
            if (rounded >= 0 && rounded < lists[i]->count())
                index = static_cast<int>(rounded);
        }
        Select(lists[i], index);
    }
    // A scheme with a second rate gives an inflow at a drawdown of 0: where the chosen scheme
    // gives the stored inflow from it, the 0 is the user's drawdown, not an emptied box. The
    // inflow is recomputed from the values the file holds, which keep the digits that were
    // typed and gave the stored inflow: the boxes show them rounded, and where the inflow is a
    // difference of two terms that rounding can move it far beyond the last shown digit.
    if (zeroBesideRate) {
        PitInputs in = Inputs();
        // Lays the stored numbers over the snapshot. Items that could not be read keep the value
        // of their box, the null entries skip the memos, and the list choices and P still come
        // from the form.
        for (size_t i = 0; i < std::size(StoredInputs); ++i)
            if (StoredInputs[i] && items[i])
                in.*StoredInputs[i] = static_cast<double>(*items[i]);
        in.so = 0;
        const std::optional<double> rate = PitInflow(in, 0);
        // On a match the drawdown box gets its 0 back and counts as an input again. Otherwise it
        // stays empty and marked, and the stored inflow is not recomputed from it.
        if (rate && SameReadBack(*rate, *items[0])) {
            m_impossible = nullptr;
            m_so->setText(Qs(ResultText(0)));
        }
    }
}

// Brings the R inputs up to date, which may recompute R and the inflow, and then puts the texts
// into the language of the session. Replacing item texts in place leaves the chosen indexes as
// they are.
void F_pit::Activate()
{
    Cmb_R_inv_Click();
    const bool english = platform::AppSession().IsEnglish;
    SetTitle({ "Inflow to pit", "Приток в карьер" }, english);
    SetCaptions(this, Captions, english);
    auto fill = [english](QComboBox* list, std::span<const Item> items) {
        for (int i = 0; i < list->count() && i < static_cast<int>(items.size()); ++i)
            list->setItemText(i,
                QString::fromUtf8(english ? items[static_cast<size_t>(i)].English
                                          : items[static_cast<size_t>(i)].Russian));
    };
    fill(m_aquifer, AquiferItems);
    fill(m_bound, BoundItems);
    fill(m_radius, RadiusItems);
    fill(m_rInv, RInvItems);
    // Comes in addition to SetCaptions because this caption is not in the Captions table.
    SetParamCaption();
}

// Tells whether the scheme now chosen uses the observation well inputs. If so, a new Q or so must
// also rerun the radius step.
bool F_pit::ObservationWellShown() const
{
    return PitShownInputs(m_aquifer->currentIndex(), m_bound->currentIndex(),
        m_rInv->currentIndex(), m_radius->currentIndex())
        .ObservationWell;
}

// Shows the inputs that belong to the aquifer and boundary and the one plan that fits them. It
// must run after either list changes; the inputs of the R method are left to
// ShowInvestigationInputs.
void F_pit::ArrangeSchemePictures()
{
    const int boundary = m_bound->currentIndex();
    const PitShown shown = PitShownInputs(
        m_aquifer->currentIndex(), boundary, m_rInv->currentIndex(), m_radius->currentIndex());
    auto show = [this](bool visible, std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setVisible(visible);
    };
    show(shown.Lo, { "T_Lo", "L_Lo" });
    show(shown.L, { "T_L", "L_L" });
    show(shown.RList, { "T_R_inv", "L_R_inv", "L_list_R_inv", "Cmb_R_inv" });
    show(shown.H, { "T_pH", "L_pH" });
    show(shown.B, { "T_pB", "L_pB" });
    show(shown.Circle, { "T_RCircle", "L_RCircle" });
    show(shown.Qdop, { "T_Qdop", "L_Qdop" });
    // Boundary 4, for instance, passes the tests for 0 and 2 and stops at 5, which gives picture
    // 2, the strip. An index of -1 also maps to picture 0, but the loop below then hides every
    // plan.
    const int picture = boundary <= 0 ? 0
        : boundary <= 2               ? 1
        : boundary <= 5               ? 2
        : boundary <= 8               ? 3
                                      : 4;
    for (size_t i = 0; i < m_planes.size(); ++i) {
        // The cast holds because Build fills m_planes with PlanPicture objects only.
        static_cast<PlanPicture*>(m_planes[i])->SetBoundary(boundary);
        m_planes[i]->setVisible(static_cast<int>(i) == picture && boundary >= 0);
    }
}

// Shows the inputs of the chosen R method. Every name passed here must belong to an existing
// child, since the lookup result is used directly.
void F_pit::ShowInvestigationInputs()
{
    const PitShown shown = PitShownInputs(m_aquifer->currentIndex(), m_bound->currentIndex(),
        m_rInv->currentIndex(), m_radius->currentIndex());
    auto show = [this](bool visible, std::initializer_list<const char*> names) {
        for (const char* name : names)
            findChild<QWidget*>(QString::fromLatin1(name))->setVisible(visible);
    };
    show(shown.Infiltration, { "T_inf", "L_inf", "L_infS" });
    show(shown.ObservationWell, { "T_ps", "L_ps", "T_r", "L_r" });
    m_transit->setVisible(shown.Transient);
    findChild<QWidget*>(QStringLiteral("L_infS"))->parentWidget()->setVisible(shown.Infiltration);
    // With an observation well, R is a result: it cannot be typed and is marked as computed.
    // Otherwise it takes back the background of m_Q, which serves as the sample of an ordinary
    // box.
    m_R->setReadOnly(shown.ObservationWell);
    if (shown.ObservationWell)
        MarkComputed(m_R);
    else
        platform::SetBackColor(m_R, platform::BackColor(m_Q));
}

void F_pit::SetParamCaption()
{
    // Item 0 and an empty choice have no shape value, so the label keeps its text; it is hidden in
    // those cases.
    const int mode = m_radius->currentIndex();
    if (mode < 1 || mode > 3)
        return;
    const Item& caption = ParamCaptions[mode - 1];
    m_paramLabel->setText(
        QString::fromUtf8(platform::AppSession().IsEnglish ? caption.English : caption.Russian));
}

void F_pit::Cmb_aquifer_Click()
{
    ArrangeSchemePictures();
    ShowInvestigationInputs();
    CalcInvestigationRadius();
    // Needed even after the radius step, which returns without touching the inflow when it has
    // nothing to do for the scheme.
    CalcPitInflow(0);
}

void F_pit::Cmb_bound_Click()
{
    ArrangeSchemePictures();
    ShowInvestigationInputs();
    CalcInvestigationRadius();
    // The R computation does nothing for the leaky aquifer; without this the inflow of the
    // boundary chosen before would stay shown as this one's.
    if (m_aquifer->currentIndex() == PitLeaky)
        CalcPitInflow(0);
}

void F_pit::Cmb_R_inv_Click()
{
    ShowInvestigationInputs();
    CalcInvestigationRadius();
}

// Shows the shape inputs for the chosen way of finding ro, with W / L only for item 3. It then
// brings back the value last used with that item: after 20000 is typed as an area, a visit to the
// perimeter shows 400, and returning shows 20000 again.
void F_pit::Cmb_Radius_Click()
{
    const int mode = m_radius->currentIndex();
    const bool shape = mode >= 1 && mode <= 3;
    for (QWidget* w : { static_cast<QWidget*>(m_param), static_cast<QWidget*>(m_paramLabel) })
        w->setVisible(shape);
    m_eta->setVisible(mode == 3);
    findChild<QLabel*>(QStringLiteral("L_eta"))->setVisible(mode == 3);
    if (!shape)
        return; // ro stays as typed
    SetParamCaption();
    m_param->setText(m_memo[static_cast<size_t>(mode - 1)]->text());
    // Called directly, because filling m_param from code does not run T_param_Change while that
    // box is not the active control.
    CalcPitRadius();
}

void F_pit::CalcPitRadius()
{
    const std::optional<float> ro
        = PitRadius(m_radius->currentIndex(), Value(m_param), Value(m_eta));
    if (!ro) {
        // An inflow computed for the previous ro would no longer match the inputs shown, so it is
        // removed. Q is not marked as impossible here, and the next computation from so fills it
        // again.
        m_Q->clear();
        return;
    }
    m_ro->setText(Qs(ResultText(*ro)));
    CalcPitInflow(0);
}

// Runs the R step and acts on its answer. If it does not act, R and Q stay untouched; if it writes
// R without having a value, the R box is emptied. After that the inflow is either recomputed or,
// when the step does not call for it, cleared.
void F_pit::CalcInvestigationRadius()
{
    const InvestigationStep step = InvestigationRadius(Inputs());
    if (!step.Act)
        return;
    if (step.WriteR)
        m_R->setText(step.R ? Qs(ResultText(*step.R)) : QString());
    if (step.ComputeInflow)
        CalcPitInflow(0);
    else
        m_Q->clear();
}

// Computes one of the linked pair from the other: flag 0 gives Q from so, flag 1 gives so from Q.
// When no result exists the target box is emptied and remembered in m_impossible, which holds at
// most one of the two.
void F_pit::CalcPitInflow(int flag)
{
    // While Load is choosing items one by one, this holds the inflow back until both the boundary
    // and the R list have a choice.
    if (m_bound->currentIndex() < 0 || m_rInv->currentIndex() < 0)
        return;
    // A box emptied by an impossible result is no input: recomputing from it would put the
    // value of an empty box over what the user typed into the other one.
    if (QLineEdit* source = flag == 0 ? m_so : m_Q;
        source == m_impossible && source->text().isEmpty())
        return;
    Hourglass hourglass;
    const std::optional<double> result = PitInflow(Inputs(), flag);
    QLineEdit* box = flag == 0 ? m_Q : m_so;
    box->setText(result ? Qs(ResultText(*result)) : QString());
    // Suppose a typed Q has no possible drawdown: so is emptied and marked. A later change of k
    // calls this with flag 0, finds so marked and empty, and leaves the typed Q alone.
    if (!result)
        m_impossible = box;
    else if (m_impossible == box)
        m_impossible = nullptr;
}

// Derives so from a typed Q. With an observation well, the radius step that follows may compute Q
// back from that so and write it while Q is still the active control, which enters this method
// again. Q changed by code at other times is ignored by the first test.
void F_pit::T_pQ_Change()
{
    if (!IsActiveControl(m_Q))
        return;
    // A Q written back while Q is typed runs this again; the chain ends when a text comes back
    // or after a few rounds.
    const bool outer = m_rateChain.isEmpty();
    // If 500 leads to 498 and 498 leads back to 500, the third entry finds 500 in the chain and
    // stops. MaxRateRounds ends a sequence whose texts keep changing.
    if (!outer && (m_rateChain.contains(m_Q->text()) || m_rateChain.size() >= MaxRateRounds))
        return;
    m_rateChain << m_Q->text();
    CalcPitInflow(1);
    if (ObservationWellShown())
        CalcInvestigationRadius();
    // Only the outermost call empties the chain, so nested calls see all earlier texts and the
    // next keystroke starts afresh.
    if (outer)
        m_rateChain.clear();
}

void F_pit::T_pso_Change()
{
    // Goes first so that the inflow below is computed with the R that belongs to the new so.
    if (ObservationWellShown())
        CalcInvestigationRadius();
    CalcPitInflow(0);
}

void F_pit::T_R_inv_Change()
{
    // Typing R overrides the chosen method, so the list moves to "Custom". On the following
    // keystrokes it is already there and only the inflow is recomputed.
    if (m_rInv->currentIndex() != 0)
        Select(m_rInv, 0);
    CalcPitInflow(0);
}

void F_pit::T_ro_Change()
{
    // A typed ro replaces the one derived from a shape. Selecting item 0 hides the shape inputs
    // and returns before anything is written to ro, so the typed text survives.
    if (m_radius->currentIndex() != 0)
        Select(m_radius, 0);
    CalcPitInflow(0);
}

void F_pit::T_param_Change()
{
    CalcPitRadius();
    const int mode = m_radius->currentIndex();
    // Keeps the typed value for the current item, so Cmb_Radius_Click can restore it and closing
    // the form can store it.
    if (mode >= 1 && mode <= 3)
        m_memo[static_cast<size_t>(mode - 1)]->setText(m_param->text());
}

// Accepts W / L above 0 and up to 0.5. Outside that range only Q is cleared and the typed text
// stays, so the user can pass through states such as "0" on the way to "0.3".
void F_pit::T_eta_Change()
{
    const double eta = Value(m_eta);
    if (eta <= 0 || eta > 0.5)
        m_Q->clear();
    else
        CalcPitRadius();
}

// Once the user leaves the W / L box, a value outside the range is replaced by 0.5: 0.7 becomes
// 0.5, and ro and the inflow are computed again. The event then goes on to the base class.
bool F_pit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_eta && event->type() == QEvent::FocusOut) {
        const double eta = Value(m_eta);
        if (!(eta > 0 && eta <= 0.5)) {
            m_eta->setText(QStringLiteral("0.5"));
            CalcPitRadius();
        }
    }
    return QuickForm::eventFilter(watched, event);
}

// Stores the boxes and lists in the order LoadPitSettings reads them. The form closes only if the
// settings were stored; otherwise it stays open with its inputs intact.
void F_pit::C_close_Click()
{
    PitSettings settings;
    for (size_t i = 0; i < 24; ++i)
        settings.Boxes[i] = Value(Box(SettingsBoxes[i]));
    settings.Lists = { m_aquifer->currentIndex(), m_bound->currentIndex(), m_radius->currentIndex(),
        m_rInv->currentIndex() };
    if (StoreSettings(SettingsPath(), PitSettingsText(settings)))
        Unload();
}

void F_pit::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora::quick
