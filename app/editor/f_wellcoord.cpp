/*
 * Shows pumping and observation wells on a scaled plan, lets their coordinates be edited, and
 * measures distances between them. WellFromEdit must run first: it copies the caller's lists into
 * the Plan arrays, which stay coordinate texts until X and Y turn them into numbers. An edit goes
 * through CoordinateLeft into these arrays, then ScalePlan refits the scale, places the markers
 * and renews the distance. The mouse handlers serve either the measuring line or a zoom box,
 * depending on Ch_dist. The arrays go back through the links only on OK; the distance table is
 * written when its button is pressed.
 */
#include "f_wellcoord.h"

#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/picturebox.h"
#include "editormodel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quelmora {

namespace {

// Side of a marker in screen pixels. PlaceMarkers converts it to plan units, so markers keep their
// size at any zoom.
constexpr int MarkerPixels = 9;
constexpr int HelpTopic = 2125;

QString Q(const std::string& s) { return QString::fromStdString(s); }
// A coordinate text that gives no coordinate.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }
// Gives names such as "Sh_well(3)". The same text must be built wherever a well's shape is looked
// up, with the well's index counted from 1.
QString Indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}
// The parent owns the new widget, as usual in Qt, so nothing here deletes it.
template <typename W> W* Make(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

F_wellcoord::F_wellcoord(bool english, WellCoordLinks links, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_wellcoord"));
    BuildControls(english);
    resize(760, 520);
}

F_wellcoord::~F_wellcoord() = default;

void F_wellcoord::BuildControls(bool english)
{
    setWindowTitle(
        english ? QStringLiteral("Well coordinate") : QString::fromUtf8("Координаты скважин"));
    auto* layout = new QGridLayout(this);
    m_plan = new platform::PictureBox(this);
    m_plan->setObjectName(QStringLiteral("P_well"));
    m_plan->setMinimumSize(320, 320);
    // Without tracking, Qt sends moves only while a button is held, and the pointer's coordinates
    // would not follow a free pointer.
    m_plan->setMouseTracking(true);
    m_plan->SetBackColor(Qt::white);
    layout->addWidget(m_plan, 0, 0, 12, 1);
    layout->setColumnStretch(0, 1);

    auto label = [&](const char* name, const char* en, const char* ru) {
        auto* l = Make<QLabel>(this, name);
        l->setText(english ? QString::fromUtf8(en) : QString::fromUtf8(ru));
        return l;
    };
    // The filter on each coordinate box is what brings its loss of focus to CoordinateLeft. T_r is
    // made without it, being a read-only result.
    auto box = [&](const char* name) {
        auto* b = Make<QLineEdit>(this, name);
        SelectTextOnFocus(b);
        b->installEventFilter(this);
        return b;
    };
    layout->addWidget(label("L_pw", "Pumping well:", "Опытные скважины:"), 0, 1, 1, 2);
    m_pwell = Make<QListWidget>(this, "Lst_pwell");
    layout->addWidget(m_pwell, 1, 1, 1, 2);
    layout->addWidget(label("L_pwX", "X, m", "X, м"), 2, 1);
    m_pwX = box("T_pwX");
    layout->addWidget(m_pwX, 2, 2);
    layout->addWidget(label("L_pwY", "Y, m", "Y, м"), 3, 1);
    m_pwY = box("T_pwY");
    layout->addWidget(m_pwY, 3, 2);
    layout->addWidget(label("L_ow", "Observation well:", "Наблюдательные скважины:"), 4, 1, 1, 2);
    m_owell = Make<QListWidget>(this, "Lst_owell");
    layout->addWidget(m_owell, 5, 1, 1, 2);
    layout->addWidget(label("L_owX", "X, m", "X, м"), 6, 1);
    m_owX = box("T_owX");
    layout->addWidget(m_owX, 6, 2);
    layout->addWidget(label("L_owY", "Y, m", "Y, м"), 7, 1);
    m_owY = box("T_owY");
    layout->addWidget(m_owY, 7, 2);
    layout->addWidget(label("Label1", "R, m", "R, м"), 8, 1);
    m_r = Make<QLineEdit>(this, "T_r");
    m_r->setReadOnly(true);
    layout->addWidget(m_r, 8, 2);

    auto button = [&](const char* name, const char* en, const char* ru) {
        auto* b = Make<QPushButton>(this, name);
        b->setText(english ? QString::fromUtf8(en) : QString::fromUtf8(ru));
        return b;
    };
    auto* calc = button("C_calcdist", "Calculate distance", "Рассчитать расстояния");
    layout->addWidget(calc, 9, 1, 1, 2);
    auto* tools = new QHBoxLayout;
    m_equal = Make<QCheckBox>(this, "Ch_equal");
    m_equal->setText(QStringLiteral("="));
    auto* zoom = button("C_zoom", "x", "x");
    m_dist = Make<QCheckBox>(this, "Ch_dist");
    m_dist->setText(QStringLiteral("R"));
    m_distLabel = Make<QLabel>(this, "L_dist");
    tools->addWidget(m_equal);
    tools->addWidget(zoom);
    tools->addWidget(m_dist);
    tools->addWidget(m_distLabel, 1);
    layout->addLayout(tools, 10, 1, 1, 2);
    m_pcoord = Make<QLabel>(this, "L_pcoord");
    layout->addWidget(m_pcoord, 12, 0);
    auto* ends = new QHBoxLayout;
    auto* ok = button("C_OK", "OK", "OK");
    auto* cancel = button("C_cncl", "Cancel", "Отмена");
    auto* help = button("C_help", "Help...", "Справка...");
    ends->addWidget(ok);
    ends->addWidget(cancel);
    ends->addWidget(help);
    layout->addLayout(ends, 11, 1, 1, 2);
    // The form tracks the free pointer too, so that mouseMoveEvent can clear the coordinates shown
    // once the pointer is off the plan.
    setMouseTracking(true);

    m_plan->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
    m_plan->LineNamed(QStringLiteral("Line_dist")).SetBorderColor(Qt::blue);
    platform::ShapeControl& sel = m_plan->ShapeNamed(QStringLiteral("Sh_sel"));
    sel.SetVisible(false);
    sel.SetBorderStyle(platform::DrawStyle::Dot);

    // currentRowChanged also fires when code changes the row, not only on a click, hence the
    // blocked signals in WellFromEdit.
    connect(m_pwell, &QListWidget::currentRowChanged, this, &F_wellcoord::Lst_pwell_Click);
    connect(m_owell, &QListWidget::currentRowChanged, this, &F_wellcoord::Lst_owell_Click);
    connect(calc, &QPushButton::clicked, this, &F_wellcoord::C_calcdist_Click);
    connect(zoom, &QPushButton::clicked, this, &F_wellcoord::C_zoom_Click);
    // clicked is not emitted by setChecked, so code that changes one of these boxes has to call
    // its handler itself, as keyPressEvent does.
    connect(m_equal, &QCheckBox::clicked, this, &F_wellcoord::Ch_equal_Click);
    connect(m_dist, &QCheckBox::clicked, this, &F_wellcoord::Ch_dist_Click);
    connect(ok, &QPushButton::clicked, this, &F_wellcoord::C_OK_Click);
    connect(cancel, &QPushButton::clicked, this, &F_wellcoord::C_cncl_Click);
    connect(help, &QPushButton::clicked, this, &F_wellcoord::C_help_Click);
    connect(m_plan, &platform::PictureBox::MouseDown, this, &F_wellcoord::P_well_MouseDown);
    connect(m_plan, &platform::PictureBox::MouseMove, this, &F_wellcoord::P_well_MouseMove);
    connect(m_plan, &platform::PictureBox::MouseUp, this, &F_wellcoord::P_well_MouseUp);
    // Marker sizes are held in plan units worked out from the picture's pixel size, so a resize
    // must work them out again.
    connect(m_plan, &platform::PictureBox::Resized, this, &F_wellcoord::PlaceMarkers);
}

double F_wellcoord::X(bool pumping, int i) const
{
    return editor::CellValue(pumping ? PlanPumpX(i) : PlanObsX(i));
}
double F_wellcoord::Y(bool pumping, int i) const
{
    return editor::CellValue(pumping ? PlanPumpY(i) : PlanObsY(i));
}

// Takes over copies of the wells and their coordinates, so edits here leave the caller's lists
// alone. Wells are numbered from 1, list rows from 0.
void F_wellcoord::WellFromEdit(const Array1D<std::string>& NamePW,
    const Array1D<std::string>& NameOW, const Array1D<std::string>& pwX_e,
    const Array1D<std::string>& pwY_e, const Array1D<std::string>& owX_e,
    const Array1D<std::string>& owY_e)
{
    PlanPumpCount = std::max(NamePW.Upper(), 0);
    PlanObsCount = std::max(NameOW.Upper(), 0);
    // A coordinate list shorter than its wells reads as wells at 0.
    auto copy = [](const Array1D<std::string>& from, int count) {
        Array1D<std::string> to = from;
        // Lengthens a short list but never cuts a long one: 3 wells with 2 coordinates give an
        // upper bound of 3, while 5 coordinates stay 5 and are handed back at that length.
        to.RedimPreserve(std::max(count, to.Upper()));
        return to;
    };
    PlanPumpX = copy(pwX_e, PlanPumpCount);
    PlanPumpY = copy(pwY_e, PlanPumpCount);
    PlanObsX = copy(owX_e, PlanObsCount);
    PlanObsY = copy(owY_e, PlanObsCount);
    // clear and setCurrentRow would otherwise run the click handlers while the lists are half
    // filled. The selection and the coordinate boxes are therefore set by hand below.
    m_pwell->blockSignals(true);
    m_owell->blockSignals(true);
    m_pwell->clear();
    m_owell->clear();
    for (int i = 1; i <= PlanPumpCount; ++i) {
        m_plan->ShapeNamed(Indexed("Sh_well", i)).SetKind(platform::ShapeControl::Kind::Square);
        m_pwell->addItem(Q(NamePW(i)));
    }
    for (int i = 1; i <= PlanObsCount; ++i) {
        m_plan->ShapeNamed(Indexed("Sh_obs", i)).SetKind(platform::ShapeControl::Kind::Circle);
        m_owell->addItem(Q(NameOW(i)));
    }
    // 0 stands for no selection; the distance and the coordinate boxes check for it before
    // indexing an array.
    SelectedPump = PlanPumpCount > 0 ? 1 : 0;
    SelectedObs = PlanObsCount > 0 ? 1 : 0;
    if (SelectedPump) {
        m_pwell->setCurrentRow(0);
        m_pwX->setText(Q(PlanPumpX(1)));
        m_pwY->setText(Q(PlanPumpY(1)));
    }
    if (SelectedObs) {
        m_owell->setCurrentRow(0);
        m_owX->setText(Q(PlanObsX(1)));
        m_owY->setText(Q(PlanObsY(1)));
    }
    m_pwell->blockSignals(false);
    m_owell->blockSignals(false);
    ColourMarkers();
    ScalePlan();
}

// Fits the scale to all wells, so it also drops any zoom made with the box. Call it after a change
// of coordinates or of Ch_equal.
void F_wellcoord::ScalePlan()
{
    std::vector<double> xs, ys;
    for (int i = 1; i <= PlanPumpCount; ++i) {
        xs.push_back(X(true, i));
        ys.push_back(Y(true, i));
    }
    for (int i = 1; i <= PlanObsCount; ++i) {
        xs.push_back(X(false, i));
        ys.push_back(Y(false, i));
    }
    const editor::PlanRange r = editor::PlanRangeOf(xs, ys, m_equal->isChecked());
    // The top left corner comes first. With Ymax at the top, Y grows upwards on the plan, which
    // the zoom box arithmetic relies on.
    m_plan->SetScaleCorners(r.Xmin, r.Ymax, r.Xmax, r.Ymin);
    PlaceMarkers();
    ShowSelectedDistance();
}

// Centres each marker on its well under the present scale, leaving the scale itself alone. With
// 1000 plan units across 450 pixels a marker is 9 * 1000 / 450 = 20 units wide and starts 10 units
// left of the well. mh keeps the sign of ScaleHeight, so the centring holds whichever way Y runs.
void F_wellcoord::PlaceMarkers()
{
    // A picture not yet laid out may have no size; 1 keeps the divisions below valid.
    const double w = std::max(m_plan->width(), 1);
    const double h = std::max(m_plan->height(), 1);
    const double mw = MarkerPixels * m_plan->ScaleWidth() / w;
    const double mh = MarkerPixels * m_plan->ScaleHeight() / h;
    for (int i = 1; i <= PlanPumpCount; ++i)
        m_plan->ShapeNamed(Indexed("Sh_well", i))
            .SetBounds(X(true, i) - mw / 2, Y(true, i) - mh / 2, mw, mh);
    for (int i = 1; i <= PlanObsCount; ++i)
        m_plan->ShapeNamed(Indexed("Sh_obs", i))
            .SetBounds(X(false, i) - mw / 2, Y(false, i) - mh / 2, mw, mh);
    m_plan->update();
}

// A well is highlighted only if there are at least two of its kind; a single one stays black, as
// there is nothing to tell it from.
void F_wellcoord::ColourMarkers()
{
    // The selected pumping well has a red border, the selected observation well a red fill.
    for (int i = 1; i <= PlanPumpCount; ++i) {
        platform::ShapeControl& s = m_plan->ShapeNamed(Indexed("Sh_well", i));
        s.SetBorderColor(i == SelectedPump && PlanPumpCount > 1 ? Qt::red : Qt::black);
        s.SetBorderWidth(2);
        s.SetFillColor(Qt::white);
    }
    for (int i = 1; i <= PlanObsCount; ++i) {
        platform::ShapeControl& s = m_plan->ShapeNamed(Indexed("Sh_obs", i));
        s.SetBorderColor(Qt::black);
        s.SetFillColor(i == SelectedObs && PlanObsCount > 1 ? Qt::red : Qt::black);
    }
    m_plan->update();
}

// i is a pumping well and j an observation well, both from 1.
float F_wellcoord::WellDistance(int i, int j) const
{
    return editor::WellDistance(X(true, i), Y(true, i), X(false, j), Y(false, j));
}

void F_wellcoord::ShowSelectedDistance()
{
    if (SelectedPump < 1 || SelectedObs < 1) {
        m_r->clear();
        return;
    }
    m_r->setText(Q(editor::CellNumberText(WellDistance(SelectedPump, SelectedObs))));
}

// Picking a well moves nothing, so only colours, boxes and distance are renewed and a zoom is
// kept.
void F_wellcoord::Lst_pwell_Click()
{
    const int row = m_pwell->currentRow();
    // The row is -1 when the list has no current item; going on would select well 0.
    if (row < 0)
        return;
    SelectedPump = row + 1;
    m_pwX->setText(Q(PlanPumpX(SelectedPump)));
    m_pwY->setText(Q(PlanPumpY(SelectedPump)));
    ColourMarkers();
    ShowSelectedDistance();
}

void F_wellcoord::Lst_owell_Click()
{
    const int row = m_owell->currentRow();
    if (row < 0)
        return;
    SelectedObs = row + 1;
    m_owX->setText(Q(PlanObsX(SelectedObs)));
    m_owY->setText(Q(PlanObsY(SelectedObs)));
    ColourMarkers();
    ShowSelectedDistance();
}

// Stores the text of a coordinate box for the selected well of its kind. The list and the box end
// up with the same rewritten text, and the plan is refitted even if the number is unchanged, which
// ends a zoom.
void F_wellcoord::CoordinateLeft(QLineEdit* box)
{
    // The comma is replaced first, so "12,5" is read as 12.5.
    const std::string text = ClampTextSignedLive(CommaToDot(box->text().toStdString()));
    const bool pumping = box == m_pwX || box == m_pwY;
    const int well = pumping ? SelectedPump : SelectedObs;
    if (well < 1)
        return;
    Array1D<std::string>& list = box == m_pwX ? PlanPumpX
        : box == m_pwY                        ? PlanPumpY
        : box == m_owX                        ? PlanObsX
                                              : PlanObsY;
    // A box passed through without typing leaves a coordinate that was never given blank.
    if (IsBlank(text) && IsBlank(list(well)))
        return;
    // The value passes through float, which keeps about seven significant digits: 1234567.89
    // becomes 1234567.875 before it is turned into text.
    const std::string value = editor::CellNumberText(static_cast<float>(editor::CellValue(text)));
    list(well) = value;
    box->setText(Q(value));
    ScalePlan();
}

// Writes the distances to the grid at once, without waiting for OK. The index order differs
// between the two calls: the cell takes the observation well first, WellDistance the pumping well.
// 2 pumping and 3 observation wells fill 6 cells.
void F_wellcoord::C_calcdist_Click()
{
    if (!m_links.SetGridCell)
        return;
    // A coordinate that is no number stands at 0, as the plan draws it: every pair of wells
    // gets its distance.
    for (int j = 1; j <= PlanObsCount; ++j)
        for (int i = 1; i <= PlanPumpCount; ++i)
            m_links.SetGridCell(j, i, editor::CellNumberText(WellDistance(i, j)));
}

// The way back from a box zoom: the plan shows all wells again.
void F_wellcoord::C_zoom_Click()
{
    ScalePlan();
    m_plan->setFocus();
}

void F_wellcoord::Ch_equal_Click()
{
    ScalePlan();
    // The measuring line keeps its plan points; only the scale under it changed.
    if (m_dist->isChecked())
        ShowRuler();
}

// Draws the line and its length from m_ruler, whose ends are in plan units, so it can be called
// after any change of scale.
void F_wellcoord::ShowRuler()
{
    platform::LineControl& line = m_plan->LineNamed(QStringLiteral("Line_dist"));
    line.SetEnds(m_ruler.X1, m_ruler.Y1, m_ruler.X2, m_ruler.Y2);
    line.SetVisible(true);
    m_distLabel->setText(Q(editor::CellNumberText(static_cast<float>(m_ruler.Length()))));
    m_plan->update();
}

// Switching off only hides the line; m_ruler keeps its ends, and the line comes back in the same
// place.
void F_wellcoord::Ch_dist_Click()
{
    if (m_dist->isChecked()) {
        ShowRuler();
    } else {
        m_distLabel->clear();
        m_plan->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
        m_plan->update();
    }
}

void F_wellcoord::MoveRulerEnd(double x, double y, int button, int shift)
{
    editor::MoveRulerEnd(m_ruler, x, y, button, shift);
    ShowRuler();
}

// While the measuring line is on it takes every press, so no zoom box can start. Otherwise the box
// needs button 1 with shift 4, the pair that the move and release handlers test too. The pressed
// point stays the box's top left corner.
void F_wellcoord::P_well_MouseDown(int button, int shift, double x, double y)
{
    if (m_dist->isChecked()) {
        MoveRulerEnd(x, y, button, shift);
        return;
    }
    if (button == 1 && shift == 4) {
        m_boxOn = true;
        m_boxLeft = x;
        m_boxTop = y;
        platform::ShapeControl& sel = m_plan->ShapeNamed(QStringLiteral("Sh_sel"));
        sel.SetBounds(x, y, 0, 0);
        sel.SetVisible(true);
        m_plan->update();
    }
}

void F_wellcoord::P_well_MouseMove(int button, int shift, double x, double y)
{
    m_pcoord->setText(Q(editor::PointerText(x, y)));
    if (m_dist->isChecked()) {
        // A move without one of these buttons only updates the coordinates and leaves the line's
        // ends where they are.
        if (button == 1 || button == 2)
            MoveRulerEnd(x, y, button, shift);
        return;
    }
    if (button == 1 && shift == 4 && m_boxOn) {
        // The box grows only right and down; a drag the other way gives 0. From (100, 500) to
        // (160, 470) w is 60 and h is 30, and the height is passed as -30 because Y falls towards
        // the bottom.
        const double w = std::max(0.0, x - m_boxLeft);
        const double h = std::max(0.0, m_boxTop - y);
        m_plan->ShapeNamed(QStringLiteral("Sh_sel")).SetBounds(m_boxLeft, m_boxTop, w, -h);
        m_plan->update();
    }
}

void F_wellcoord::P_well_MouseUp(int button, int shift, double x, double y)
{
    (void)x;
    (void)y;
    if (m_dist->isChecked() || button != 1 || shift != 4 || !m_boxOn)
        return;
    m_boxOn = false;
    platform::ShapeControl& sel = m_plan->ShapeNamed(QStringLiteral("Sh_sel"));
    sel.SetVisible(false);
    // The size comes from the shape as last drawn, not from the release point, so x and y are
    // unused. The height was stored negative and is turned back here.
    const double w = sel.Width();
    const double h = -sel.Height();
    if (editor::ZoomBoxTaken(w, h)) {
        // A box at (100, 500) of 60 by 30 gives the corners (100, 500) and (160, 470).
        // PlaceMarkers follows rather than ScalePlan, which would undo the zoom.
        m_plan->SetScaleCorners(m_boxLeft, m_boxTop, m_boxLeft + w, m_boxTop - h);
        PlaceMarkers();
    }
    m_plan->update();
}

// Hands over the coordinate texts, blanks included. This comes before close, so the receiver has
// them by the time Closed is called.
void F_wellcoord::C_OK_Click()
{
    if (m_links.TakeCoordWell)
        m_links.TakeCoordWell(PlanPumpX, PlanPumpY, PlanObsX, PlanObsY);
    close();
}

// Closes without calling TakeCoordWell, so the edited coordinates are not handed over.
void F_wellcoord::C_cncl_Click() { close(); }

void F_wellcoord::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

void F_wellcoord::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // While the measuring line is on, Esc switches it off instead of cancelling.
        if (m_dist->isChecked()) {
            m_dist->setChecked(false);
            Ch_dist_Click();
        } else {
            C_cncl_Click();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void F_wellcoord::mouseMoveEvent(QMouseEvent* event)
{
    m_pcoord->clear();
    QWidget::mouseMoveEvent(event);
}

// Acts on a box losing focus but does not consume the event, so the box still does its own focus
// handling.
bool F_wellcoord::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            CoordinateLeft(box);
    return QWidget::eventFilter(watched, event);
}

void F_wellcoord::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        // Set before the call, so Closed runs once at most, even if it leads to another close of
        // this window.
        m_closed = true;
        if (m_links.Closed)
            m_links.Closed();
    }
    QWidget::closeEvent(event);
}

} // namespace quelmora
