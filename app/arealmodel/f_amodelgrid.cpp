// The grid results on the model window's plane: the open results file, the repaint of all
// blocks, the selected block with its read-out, the selection by boxes, up-downs, keys and
// clicks, the search for the extreme value, the colour picker and the aquifer choice.
#include "app/arealmodel/classmap.h"
#include "app/arealmodel/f_aanimat.h"
#include "app/arealmodel/f_aclass.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/f_atrace.h"
#include "app/arealmodel/f_cube.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_amodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

#include <cmath>

namespace quelmora {

using amodel::ArealModel;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool English() { return platform::AppSession().IsEnglish; }

} // namespace

void F_amodel::SetGridRunWindow(F_Amgrid* window) { m_gridRun = window; }

F_Amgrid* F_amodel::GridRunWindow() const { return m_gridRun; }

// Packs the model's grid, block and layer for the helpers that turn them into a record number. The
// block counts are raised to at least 1, so the selection describes a grid of one block even
// before any run has set the counts.
amodel::GridSelection F_amodel::Selection() const
{
    const ArealModel& m = m_model;
    return { { std::max(m.GridNx, 1), std::max(m.GridNy, 1), m.BlockDx, m.BlockDy, m.ModelX0,
                 m.ModelY0 },
        m.BlockIx, m.BlockIy, m.TimeLayer };
}

// Takes over the grid of the run window after a calculation and shows its results. The block sizes
// must be set before OpenResultFile, which checks the file against the block counts and paints the
// plane with these sizes. Returns false without a run window or a usable file.
bool F_amodel::OutputAmodel()
{
    ArealModel& m = m_model;
    if (!m_gridRun)
        return false;
    m.BlockIx = 1;
    m.BlockIy = 1;
    // The grid of the run window's boxes.
    m.GridNx = std::max(m_gridRun->GridNx(), 1);
    m.GridNy = std::max(m_gridRun->GridNy(), 1);
    double xx = 0, yy = 0;
    XX_YY(xx, yy);
    // The model's extent is shared equally among the blocks: 1000 across 50 columns gives blocks
    // 20 wide.
    m.BlockDx = static_cast<float>(xx / m.GridNx);
    m.BlockDy = static_cast<float>(yy / m.GridNy);
    BuildSectionLevelLine();
    if (!OpenResultFile()) {
        // Cleared before EnableIconGrid, which decides from this text whether the grid controls
        // are on.
        L_buffer.clear();
        EnableIconGrid();
        return false;
    }
    EnableIconGrid();
    DrawBoundsOnSection();
    // The up-downs are built before any grid is known, so their upper limits follow the block
    // counts here.
    if (auto* up = findChild<UpDown*>(QStringLiteral("UpDnX")))
        up->SetMaximum(m.GridNx);
    if (auto* up = findChild<UpDown*>(QStringLiteral("UpDnY")))
        up->SetMaximum(m.GridNy);
    element();
    // The read-out's distance belongs to the block just selected, not to the one before.
    ShowDistanceToCalcPoint();
    return true;
}

// Chooses the file by aquifer and the layer by the run window, then replaces the open file. On
// success it repaints the map; on failure it returns false after telling the user.
bool F_amodel::OpenResultFile()
{
    ArealModel& m = m_model;
    const int k = SelectedAquifer();
    m.GridFile = amodel::ResultFileName(k);
    if (m_valueName)
        ShowValueName(GridValueName());
    m.TimeLayer = m_gridRun ? m_gridRun->SelectedLayer() : 0;
    // The old file is closed before the new one is checked, so after a failure no file is open and
    // the methods that test IsOpen do nothing, instead of showing another aquifer's values.
    CloseResultFile();
    const std::string path = m_links.ModelFolder + m.GridFile;
    // A missing or short file is never shown, nor created by opening it.
    if (!amodel::ResultFileUsable(path, m.GridNx, m.GridNy, m.TimeCount)) {
        platform::ShowMessage(
            { "The grid results " + m.GridFile
                    + " are missing or incomplete. Please run the model again.",
                "Результаты расчета " + m.GridFile
                    + " отсутствуют или неполны. Выполните расчет модели заново." },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Warning);
        return false;
    }
    try {
        m_gridFile.Open(path);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
        return false;
    }
    L_F8 = Q(path);
    redraw();
    return true;
}

void F_amodel::CloseResultFile()
{
    // The 3D view reads this file: it goes before the file does.
    if (F_cube* cube = F_cube::Opened(); cube && cube->Map() == this)
        cube->C_cncl_Click();
    m_gridFile.Close();
    L_F8.clear();
}

// A combo box with nothing selected reports -1, which is taken as the first aquifer, as is a
// missing box.
int F_amodel::SelectedAquifer() const
{
    const auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay"));
    return lay ? std::max(lay->currentIndex(), 0) : 0;
}

QString F_amodel::GridValueName() const
{
    const bool head = m_gridRun && m_gridRun->HeadSelected();
    if (head)
        return English() ? QStringLiteral("Head, m") : QStringLiteral("Напор, м");
    return English() ? QStringLiteral("Drawdown, m") : QStringLiteral("Понижение, м");
}

// Fills the selected block. Block numbers start at 1, so with an origin of 0 and blocks 20 wide,
// block 3 covers 40 to 60.
void F_amodel::PaintBlock(const QColor& colour)
{
    const ArealModel& m = m_model;
    const double x1 = m.ModelX0 + (m.BlockIx - 1) * static_cast<double>(m.BlockDx);
    const double y1 = m.ModelY0 + (m.BlockIy - 1) * static_cast<double>(m.BlockDy);
    const double x2 = x1 + m.BlockDx, y2 = y1 + m.BlockDy;
    m_plane->FilledBox(x1, y1, x2, y2, colour);
    if (m_gridLinesHidden)
        return;
    // The borders the whole grid gets (FilledGrid): only along an axis where a block is wide
    // enough on screen to show its colour between them.
    const QPointF a = m_plane->ToPixel(x1, y1), b = m_plane->ToPixel(x2, y2);
    const bool wide = std::fabs(b.x() - a.x()) >= platform::PictureBox::MinOutlinedBlock;
    const bool tall = std::fabs(b.y() - a.y()) >= platform::PictureBox::MinOutlinedBlock;
    const QColor black(0, 0, 0);
    if (wide && tall) {
        m_plane->Box(x1, y1, x2, y2, black);
        return;
    }
    // A block wide enough but too low keeps only its left and right borders, and the next case
    // keeps only the lower and upper ones. A block too small both ways gets none, since the lines
    // would cover its colour.
    if (wide) {
        m_plane->Line(x1, y1, x1, y2, black);
        m_plane->Line(x2, y1, x2, y2, black);
    }
    if (tall) {
        m_plane->Line(x1, y1, x2, y1, black);
        m_plane->Line(x1, y2, x2, y2, black);
    }
}

// Repaints the plane from the open file, and with it the drawdown line on the section. It does
// nothing unless grid results are shown and their file is open. The check stands before the wait
// cursor is set, so each override is matched by the restore at the end.
void F_amodel::redraw()
{
    ArealModel& m = m_model;
    if (L_buffer != QLatin1String("Mesh") || !m_gridFile.IsOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool alongY = m_crossDir->isChecked();
    // The section follows a column when it runs along Y and a row otherwise. Without a run window
    // the number is 0, which the range test below rejects, so the level line stays as it was.
    const int s
        = m_gridRun ? (alongY ? m_gridRun->SectionBlockX() : m_gridRun->SectionBlockY()) : 0;
    m_plane->Cls();
    m_plane->SetDrawWidth(1);
    // The colours of the layer straight from the open file, read once each.
    const int64_t first = amodel::GridRecordIndex(m.GridNx, m.GridNy, m.TimeLayer, 1, 1);
    const size_t count = static_cast<size_t>(m.GridNx) * static_cast<size_t>(m.GridNy);
    std::vector<QRgb> colours(count);
    // Neighbouring blocks often share a colour, so a value is converted only when it differs from
    // the one before. The pair starts as 0 with its converted colour, so a first block of colour 0
    // is right without a conversion.
    uint32_t lastColour = 0;
    QRgb lastRgb = platform::ColorFromValue(0).rgb();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t c = m_gridFile.Read(first + static_cast<int64_t>(k)).Colour;
        if (c != lastColour) {
            lastColour = c;
            lastRgb = platform::ColorFromValue(static_cast<int32_t>(c)).rgb();
        }
        colours[k] = lastRgb;
    }
    if (m.SectionPercent > 0 && s >= 1 && s <= (alongY ? m.GridNx : m.GridNy)) {
        // The level line along the section's block row or column follows drawdown whatever
        // the head option shows.
        const int n = alongY ? m.GridNy : m.GridNx;
        for (int k = 1; k <= n; ++k) {
            const int ix = alongY ? s : k, iy = alongY ? k : s;
            const float v
                = m_gridFile.Read(amodel::GridRecordIndex(m.GridNx, m.GridNy, m.TimeLayer, ix, iy))
                      .Value;
            // The level moves by the drawdown from its rest position: thickness 20, initial head
            // 15 and drawdown 2 give 20 - 15 + 2 = 7, against 5 with no drawdown.
            const double level = static_cast<float>(m.ModelThickness - m.InitialHead + v);
            if (!m_cross->HasControl(QStringLiteral("Line_dd(%1)").arg(k)))
                continue;
            auto& prev = m_cross->LineNamed(QStringLiteral("Line_dd(%1)").arg(k - 1));
            if (k == 1)
                prev.SetEnds(prev.X1(), prev.Y1(), prev.X2(), level);
            auto& seg = m_cross->LineNamed(QStringLiteral("Line_dd(%1)").arg(k));
            seg.SetEnds(seg.X1(), prev.Y2(), seg.X2(), level);
        }
    }
    // An invalid colour in place of black stands for a grid without borders.
    m_plane->FilledGrid(m.ModelX0, m.ModelY0, m.BlockDx, m.BlockDy, m.GridNx, m.GridNy, colours,
        m_gridLinesHidden ? QColor() : QColor(0, 0, 0));
    // The selected block is painted after the grid, which would otherwise cover its blue.
    element();
    DrawBoundsOnSection();
    m_plane->update();
    m_cross->update();
    QApplication::restoreOverrideCursor();
}

// Shows the selected block: its numbers, value and centre in the boxes and its blue fill on the
// plane. It does not restore the block selected before, so a caller that moves the selection
// without a full redraw must call RepaintCurrentBlock first.
void F_amodel::element()
{
    ArealModel& m = m_model;
    if (!m_gridFile.IsOpen())
        return;
    if (auto* b = findChild<QLineEdit*>(QStringLiteral("T_nx")))
        b->setText(QString::number(m.BlockIx));
    if (auto* b = findChild<QLineEdit*>(QStringLiteral("T_ny")))
        b->setText(QString::number(m.BlockIy));
    m.BlockValue = amodel::ShownBlockValue(m_gridFile.Read(Selection().Record()).Value);
    ShowValueName(GridValueName());
    // The blank marker is tested before the change to head, because the subtraction would turn it
    // into an ordinary number. With an initial head of 15, a drawdown of 2 is shown as 13.
    if (m.BlockValue != MissingValue) {
        if (m_gridRun && m_gridRun->HeadSelected())
            m.BlockValue = m.InitialHead - m.BlockValue;
        m_value->setText(Q(text::GeneralNumberText(m.BlockValue)));
    } else {
        m_value->clear();
    }
    PaintBlock(QColor(0, 0, 255));
    const auto [cx, cy] = amodel::BlockCentre(Selection().Grid, m.BlockIx, m.BlockIy);
    m_tx->setText(Q(text::GeneralNumberText(cx)));
    m_ty->setText(Q(text::GeneralNumberText(cy)));
    m_plane->update();
    // The result plot's marker line shows the value of the block just selected.
    if (F_aplot* plot = F_aplot::OpenFor(this))
        plot->ValueOnGraph();
}

// Gives the selected block back the colour stored for it in the file. It works on the current
// block numbers, so it has to run before they change; called later, it would leave the old block
// blue.
void F_amodel::RepaintCurrentBlock()
{
    if (!m_gridFile.IsOpen())
        return;
    PaintBlock(platform::ColorFromValue(
        static_cast<int32_t>(m_gridFile.Read(Selection().Record()).Colour)));
}

// The layer must be set before redraw, which reads the colours, the section line and the block's
// value from it.
void F_amodel::TakeVal3(int t)
{
    m_model.TimeLayer = t;
    redraw();
    DrawBoundsOnSection();
    update();
}

// Searches the layers from first to last and moves the selection to the block and layer found.
// When nothing is found the selection stays, and element paints the same block blue again. The map
// itself is not repainted here, so a caller that may land on another layer has to call redraw.
void F_amodel::FindGridMinMax(int kind, int first, int last)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RepaintCurrentBlock();
    const bool head = m_gridRun && m_gridRun->HeadSelected();
    const auto found = amodel::FindGridMinMax(
        m_gridFile, Selection().Grid, kind, first, last, head, m_model.InitialHead);
    if (found) {
        m_model.BlockIx = found->Ix;
        m_model.BlockIy = found->Iy;
        m_model.TimeLayer = found->Layer;
    }
    element();
    ShowDistanceToCalcPoint();
    const ArealModel& m = m_model;
    // Layer 0 is shown as time 0 and is not looked up in the time table. A layer beyond the table
    // leaves the box unchanged.
    if (found && m.TimeLayer >= 0 && m.TimeLayer <= m.TimeCount)
        m_time->setText(Q(text::GeneralNumberText(m.TimeLayer == 0 ? 0.0f : m.Times(m.TimeLayer))));
    m_cross->setFocus();
    QApplication::restoreOverrideCursor();
}

void F_amodel::C_MinMax_Click(int index)
{
    if (!m_gridFile.IsOpen())
        return;
    // All layers from 1 on are searched, so the extreme may lie in a layer other than the one
    // shown. That is why the redraw follows and the run window is told the new layer.
    FindGridMinMax(index, 1, m_model.TimeCount);
    redraw();
    element();
    if (m_gridRun)
        m_gridRun->SelectLayer(m_model.TimeLayer);
    m_zoomIcon->setChecked(false);
    m_plane->setFocus();
}

void F_amodel::C_picker_Click()
{
    if (!m_gridFile.IsOpen())
        return;
    // The colour comes from the file and not from the screen, where the selected block is blue.
    m_model.CurColor = static_cast<int32_t>(m_gridFile.Read(Selection().Record()).Colour);
    if (auto* c = findChild<QAbstractButton*>(QStringLiteral("C_color")))
        c->setStyleSheet(QStringLiteral("background-color: %1")
                             .arg(platform::ColorFromValue(m_model.CurColor).name()));
    m_cross->setFocus();
}

void F_amodel::Ch_grid_Click()
{
    const auto* lines = findChild<QAbstractButton*>(QStringLiteral("Ch_grid"));
    m_gridLinesHidden = lines && lines->isChecked();
    redraw();
    m_plane->setFocus();
}

// Both the end of editing and a step of the up-down come through here, so typed and stepped
// numbers are treated alike.
void F_amodel::BlockBoxLeft(bool alongX)
{
    auto* box = findChild<QLineEdit*>(alongX ? QStringLiteral("T_nx") : QStringLiteral("T_ny"));
    if (!box || L_buffer != QLatin1String("Mesh") || !m_gridFile.IsOpen())
        return;
    ArealModel& m = m_model;
    // The text is brought within the axis's block count and written back first, because the new
    // block number is then read from the box.
    box->setText(
        Q(amodel::ClampBlockBoxText(box->text().toStdString(), alongX ? m.GridNx : m.GridNy)));
    // Has to come before the block number changes, while the old block is still the selected one.
    RepaintCurrentBlock();
    (alongX ? m.BlockIx : m.BlockIy) = box->text().toInt();
    element();
    ShowDistanceToCalcPoint();
}

void F_amodel::SetAquiferIndex(int index)
{
    auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay"));
    if (!lay || index < 0 || index >= lay->count())
        return;
    // Choosing the aquifer already shown does nothing, which spares reopening the file. Otherwise
    // the click handler is called by hand, because the combo box sends its activated signal only
    // for a choice made by the user.
    if (lay->currentIndex() != index) {
        lay->setCurrentIndex(index);
        Cmb_lay_Click();
    }
}

// Carries the chosen aquifer into the session's scheme variant or observation zone, depending on
// the scheme, and then opens the results that belong to it.
void F_amodel::Cmb_lay_Click()
{
    auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay"));
    Session& s = platform::AppSession();
    const int i = lay ? lay->currentIndex() : 0;
    const std::string& key = s.Analysis.SchemeKey;
    int16_t& v = s.Analysis.SchemeVariant;
    if (key == "LeakyUnconst") {
        v = static_cast<int16_t>(i);
    } else if (key == "LeakyCapasity") {
        // The variants form two groups and a choice never leaves its group. From 0 or 3, the
        // indices 0 and 1 give 0 and 3; from 1, 2 or 4, the indices 0, 1 and 2 give 1, 2 and 4. So
        // variant 4 with index 1 becomes 2, while variant 3 with index 2 stays as it is.
        if ((v == 0 || v == 3) && (i == 0 || i == 1))
            v = i == 0 ? 0 : 3;
        else if ((v == 1 || v == 2 || v == 4) && i >= 0 && i <= 2)
            v = static_cast<int16_t>(i == 0 ? 1 : i == 1 ? 2 : 4);
    } else if (key == "Multilayers2") {
        s.Flags.ObservationZone = static_cast<uint8_t>(std::max(i, 0));
    }
    // The results file depends on the aquifer, so the one on show has to be replaced.
    if (L_buffer == QLatin1String("Mesh"))
        OpenResultFile();
    EnableIconGrid();
}

// A given time is shown and locks the box; without one the box can be edited again and keeps its
// text.
void F_amodel::SetGridTime(std::optional<float> days)
{
    if (days)
        m_time->setText(Q(text::GeneralNumberText(*days)));
    m_time->setReadOnly(days.has_value());
}

// Sets the controls from two states, the grid results on show and the value mode. The order
// matters: the first calls follow the grid alone, and the last ones switch back on what the value
// mode needs as well. Names without a widget are skipped.
void F_amodel::EnableIconGrid()
{
    const bool on = L_buffer == QLatin1String("Mesh");
    const auto enable = [this](std::initializer_list<const char*> names, bool flag) {
        for (const char* n : names)
            if (auto* w = findChild<QWidget*>(QLatin1String(n)))
                w->setEnabled(flag);
    };
    enable({ "C_color", "C_picker", "Ch_grid", "C_MinMax(0)", "C_MinMax(1)", "C_class", "C_animat",
               "C_trace", "C_graph", "C_3D", "C_postClose" },
        on);
    enable({ "T_x", "T_y", "T_r", "Fr_coord", "T_nx", "T_ny", "UpDnX", "UpDnY", "Fr_block" }, on);
    enable({ "Fr_value", "T_value", "T_time" }, on);
    // The 3D view lives only while the grid results are shown.
    if (F_cube* cube = F_cube::Opened(); cube && !on && cube->Map() == this)
        cube->C_cncl_Click();
    // The level line belongs to the grid results, so its segments are hidden with them. The walk
    // starts at 1 and ends at the first missing number, so the segments must be numbered without
    // gaps.
    if (!on)
        for (int c = 1; m_cross->HasControl(QStringLiteral("Line_dd(%1)").arg(c)); ++c)
            m_cross->LineNamed(QStringLiteral("Line_dd(%1)").arg(c)).SetVisible(false);
    if (m_val->isChecked())
        enable({ "T_x", "T_y", "T_r", "Fr_coord", "Fr_value", "T_value", "T_time" }, true);
    // The plot works in either mode, so this replaces the state set with the other grid buttons
    // above.
    enable({ "C_graph" }, on || m_val->isChecked());
}

// Turns a point in model coordinates into a column and a row. The old block is repainted before
// its numbers are overwritten.
void F_amodel::SelectBlockAt(float x, float y)
{
    if (!m_gridFile.IsOpen())
        return;
    RepaintCurrentBlock();
    const amodel::BlockGrid g = Selection().Grid;
    m_model.BlockIx = amodel::ColumnFromX(g, x);
    m_model.BlockIy = amodel::RowFromY(g, y);
    element();
}

void F_amodel::MoveGridBlock(int key)
{
    if (!m_gridFile.IsOpen())
        return;
    RepaintCurrentBlock();
    // The key moves a copy of the selection, and only the column and row are taken back, so the
    // shown layer cannot change here.
    amodel::GridSelection sel = Selection();
    amodel::MoveBlockByKey(sel, key);
    m_model.BlockIx = sel.Ix;
    m_model.BlockIy = sel.Iy;
    element();
}

// Adds the up-downs and the colour buttons and connects the grid controls. The number boxes, the
// Fr_grid group and its border and extreme-value buttons must exist by now, as they are used
// without a check; the aquifer list and the buttons that open other windows may be absent.
void F_amodel::BuildGridControls()
{
    auto* block = findChild<QGroupBox*>(QStringLiteral("Fr_block"));
    for (int i = 0; i < 2; ++i) {
        auto* box = findChild<QLineEdit*>(i == 0 ? QStringLiteral("T_nx") : QStringLiteral("T_ny"));
        box->resize(30, box->height());
        auto* up = new UpDown(
            box, i == 0 ? QStringLiteral("UpDnX") : QStringLiteral("UpDnY"), 1, 1, 1, block);
        // The two up-downs stand 50 apart, at 34 and 84, each leaving room for a box 30 wide
        // before it.
        up->setGeometry(4 + i * 50 + 30, 14, 16, 20);
        connect(up, &UpDown::Stepped, this, [this, i] { BlockBoxLeft(i == 0); });
        connect(box, &QLineEdit::editingFinished, this, [this, i] { BlockBoxLeft(i == 0); });
        // Return hands the keyboard to the section, so the next keys no longer edit the number.
        connect(box, &QLineEdit::returnPressed, this, [this] { m_cross->setFocus(); });
        SelectTextOnFocus(box);
        box->installEventFilter(this);
    }
    auto* grid = findChild<QGroupBox*>(QStringLiteral("Fr_grid"));
    for (const char* name : { "C_color", "C_picker" }) {
        auto* b = new QToolButton(block);
        // EnableIconGrid finds these buttons by name, so the names here must match its list. They
        // start disabled because no results are shown yet.
        b->setObjectName(QLatin1String(name));
        b->setEnabled(false);
    }
    auto* colour = findChild<QAbstractButton*>(QStringLiteral("C_color"));
    auto* picker = findChild<QAbstractButton*>(QStringLiteral("C_picker"));
    colour->setGeometry(108, 12, 20, 22);
    picker->setGeometry(130, 12, 20, 22);
    colour->setStyleSheet(QStringLiteral("background-color: %1")
                              .arg(platform::ColorFromValue(m_model.CurColor).name()));
    // The dialog leaves its choice as the button's background, and the current colour is read back
    // from there.
    connect(colour, &QAbstractButton::clicked, this, [this, colour] {
        ChooseColor(colour);
        m_model.CurColor = platform::ValueOfColor(platform::BackColor(colour));
    });
    connect(picker, &QAbstractButton::clicked, this, &F_amodel::C_picker_Click);
    auto* lines = grid->findChild<QAbstractButton*>(QStringLiteral("Ch_grid"));
    lines->setCheckable(true);
    connect(lines, &QAbstractButton::clicked, this, &F_amodel::Ch_grid_Click);
    for (int k = 0; k < 2; ++k) {
        auto* b = grid->findChild<QAbstractButton*>(QStringLiteral("C_MinMax(%1)").arg(k));
        connect(b, &QAbstractButton::clicked, this, [this, k] { C_MinMax_Click(k); });
        // The filter lets GridEventFilter see a key press on these buttons before the button does.
        b->installEventFilter(this);
    }
    connect(grid->findChild<QAbstractButton*>(QStringLiteral("C_postClose")),
        &QAbstractButton::clicked, this, [this] {
            if (m_gridRun)
                m_gridRun->C_close_Click();
        });
    if (auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay")))
        connect(lay, &QComboBox::activated, this, &F_amodel::Cmb_lay_Click);
    if (auto* animat = findChild<QAbstractButton*>(QStringLiteral("C_animat")))
        connect(animat, &QAbstractButton::clicked, this, [this] { F_Aanimat::Show(this); });
    if (auto* graph = findChild<QAbstractButton*>(QStringLiteral("C_graph")))
        connect(graph, &QAbstractButton::clicked, this, [this] {
            F_aplot* plot = F_aplot::Show(this);
            plot->C_time_Click();
            m_zoomIcon->setChecked(false);
            // Setting the check mark from code sends no clicked signal, so the handler is called
            // by hand to leave the zoom mode.
            Ch_zoomIcon_Click();
        });
    if (auto* cube = findChild<QAbstractButton*>(QStringLiteral("C_3D")))
        connect(cube, &QAbstractButton::clicked, this, [this] {
            m_plane->setFocus();
            F_cube::Show(this);
        });
    if (auto* trace = findChild<QAbstractButton*>(QStringLiteral("C_trace")))
        connect(trace, &QAbstractButton::clicked, this, [this] { F_Atrace::Show(this); });
    if (auto* classes = findChild<QAbstractButton*>(QStringLiteral("C_class")))
        connect(classes, &QAbstractButton::clicked, this, [this] { F_Aclass::Show(this); });
}

void F_amodel::SetMapColor(int32_t colour)
{
    m_model.CurColor = colour;
    if (auto* c = findChild<QAbstractButton*>(QStringLiteral("C_color")))
        c->setStyleSheet(
            QStringLiteral("background-color: %1").arg(platform::ColorFromValue(colour).name()));
}

// Draws a new random colour, makes it current and passes it by way of the model to a trace at the
// clicked block's value. The value is changed to head just as element does, so the trace uses the
// figure shown in the read-out.
void F_amodel::TraceClickedBlock()
{
    if (!m_gridFile.IsOpen())
        return;
    float v = m_gridFile.Read(Selection().Record()).Value;
    if (m_gridRun && m_gridRun->HeadSelected())
        v = m_model.InitialHead - v;
    // The map and the classes dialog draw from one generator with a fixed seed.
    const auto channel
        = [] { return static_cast<int32_t>(std::lround(255 * amodel::SharedUniform())); };
    // The channels are drawn strictly as red, green, blue. With a fixed seed, another order would
    // give other colours for the same clicks.
    const int32_t r = channel(), g = channel(), b = channel();
    // Red takes the lowest byte: 16, 32 and 48 give 16 + 8192 + 3145728 = 3153936.
    SetMapColor(r | (g << 8) | (b << 16));
    F_Atrace::Atrace(this, v, v);
    // Reads the colours from the file again, so the map shows them as they stand after the trace.
    redraw();
}

// Returns true only for a key press it has used, which keeps the button from acting on it as well;
// every other event goes on its way.
bool F_amodel::GridEventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    if (event->type() == QEvent::KeyPress && name.startsWith(QLatin1String("C_MinMax("))) {
        // Shift searches the shown layer only.
        auto* e = static_cast<QKeyEvent*>(event);
        // The modifiers must be Shift alone; together with Ctrl or Alt the key passes through to
        // the button.
        if (e->modifiers() == Qt::ShiftModifier && m_gridFile.IsOpen()) {
            const int kind = name == QLatin1String("C_MinMax(1)") ? 1 : 0;
            FindGridMinMax(kind, m_model.TimeLayer, m_model.TimeLayer);
            m_plane->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace quelmora

namespace quelmora {

// Builds the plot's table for the point in the coordinate boxes, one row for each time. In the
// value mode each value is calculated by RunSchema; with grid results it is read from the file for
// the selected block.
void F_amodel::TimePlot(F_aplot* plot)
{
    if (!plot)
        return;
    Session& s = platform::AppSession();
    const amodel::PointModel p = PointSnapshot();
    const double x = text::LeadingNumber(m_tx->text().toStdString());
    const double y = text::LeadingNumber(m_ty->text().toStdString());
    const bool valueMode = m_val->isChecked();
    const bool grid = !valueMode && L_buffer == QLatin1String("Mesh");
    if (grid && !m_gridFile.IsOpen())
        return; // no results to read: the table keeps what it had
    const bool head = plot->HeadChecked() || (grid && m_gridRun && m_gridRun->HeadSelected());
    QProgressBar* bar = plot->ProgressBar();
    amodel::PlotRows rows;
    // The loop steps the model's own layer, because Selection takes the record from it. The shown
    // layer is kept here and put back after the catch, so a failed read does not leave the map on
    // another layer.
    const int layer = m_model.TimeLayer;
    try {
        const amodel::SavedSelection saved = amodel::PrepareCalcPoint(s, p, x, y);
        const int n = s.Test.TimeCount;
        // A progress bar whose maximum is 0 shows an endless busy state, hence at least 1.
        bar->setMaximum(std::max(n, 1));
        bar->setVisible(true);
        for (int k = 1; k <= n; ++k) {
            float value = 0;
            if (valueMode) {
                value = amodel::RunSchema(s, p, s.Test.Times(k));
            } else {
                m_model.TimeLayer = k;
                value = m_gridFile.Read(Selection().Record()).Value;
            }
            // The blank marker is compared before the change to head, which would hide it. One
            // blank time drops the rows already gathered too, so the plot gets either the whole
            // series or none of it.
            if (value == 1e-30f) {
                rows.clear(); // a blank point: the series has no points at all
                break;
            }
            if (head)
                value = s.Test.InitialHead - value;
            rows.push_back(amodel::TimeRow(k, s.Test.Times(k), value));
            bar->setValue(k);
        }
        amodel::SetVariantAndZone(s, saved);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
    }
    m_model.TimeLayer = layer;
    bar->setVisible(false);
    // After a file error the rows read up to then are still handed to the plot.
    plot->SetRows(rows);
}

} // namespace quelmora
