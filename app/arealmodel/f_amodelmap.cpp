// The model window's boundary lines, cross-section picture, text labels, scale bar and pit.
#include "app/arealmodel/f_alayer.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_aparam.h"
#include "app/arealmodel/f_awell.h"
#include "app/arealmodel/f_textmod.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_amodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace quelmora {

using amodel::ArealModel;

namespace {

// Takes red from the lowest byte, green from the next and blue from the third, so 0x0000FF gives
// pure red and 0xFF0000 pure blue. Anything above the third byte is masked off.
QColor FromLong(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Builds the names under which numbered controls are looked up, such as "Line_Bound(1)". The
// spelling has to match exactly, because controls are found by this text alone.
QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

bool English() { return platform::AppSession().IsEnglish; }

// The event as the mouse event it is; null for the label's other events (showing, painting ...),
// which are no mouse events and are left to the label.
QMouseEvent* MouseEventOf(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event);
    default:
        return nullptr;
    }
}

// Dialog fields are kept as text, so numbers go in through Dot and come back through Num. Both
// work in float, which limits the precision that survives a round trip.
float Num(const std::string& text) { return static_cast<float>(text::LeadingNumber(text)); }

std::string Dot(float v) { return text::GeneralNumberText(v); }

// Ties a label widget to its index: StartTextModel stores the number on the widget, and LabelEvent
// reads it back to find the model entries that belong to the label.
constexpr const char* LabelProperty = "labelIndex";

// A label anchored inside the plane shows whole: one that would run past the plane's right or
// lower edge (a well name beside a well near the edge of a small plane) is moved back in. One
// anchored outside it (its part of the model out of view) stays there, out of sight.
void MoveLabel(QLabel* label, const QWidget* plane, QPointF p)
{
    // Rounded to whole pixels first, so the inside test and the final move use the same point.
    QPoint at(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    if (plane->rect().contains(at)) {
        // With a plane 200 pixels wide and a label 50 wide, an anchor at 180 moves back to 150.
        // The outer max keeps a label wider than the plane at 0, so its beginning stays readable.
        at.setX(std::max(0, std::min(at.x(), plane->width() - label->width())));
        at.setY(std::max(0, std::min(at.y(), plane->height() - label->height())));
    }
    label->move(at);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Cross-section

void F_amodel::CreateCrossSection()
{
    const ArealModel& m = m_model;
    // A percentage of zero means the section is switched off, which is what CrossMouseDown does on
    // a right click.
    if (m.SectionPercent <= 0)
        return;
    const bool alongY = m_crossDir->isChecked();
    // a and b are the ends of the horizontal axis: the model's Y range when the section runs along
    // Y, otherwise its X range.
    const double a = alongY ? m.Y1 : m.X1;
    const double b = alongY ? m.Y2 : m.X2;
    platform::PictureBox& p = *m_cross;
    p.SetDrawStyle(platform::DrawStyle::Solid);
    p.SetDrawWidth(1);
    double d = 0.0;
    std::vector<float> thicknesses;
    for (int i = 1; i <= m.LayerCount; ++i) {
        // d runs as the depth of the current layer's bottom. Thicknesses 2 and 3 give boxes from 0
        // to 2 and from 2 to 5.
        d += m.LayerThickness(i);
        p.FilledBox(a, d - m.LayerThickness(i), b, d, FromLong(m.LayerColor(i)));
        thicknesses.push_back(m.LayerThickness(i));
    }
    // In this scheme the part of the first layer on one side of the boundary is repainted in
    // colour 0. It comes after the layer loop because it has to cover that layer's own fill.
    if (m.SchemeKey == "HeteroLine") {
        const auto& cross = m_plane->LineNamed(QStringLiteral("Line_cross"));
        const auto& bound = m_plane->LineNamed(Indexed("Line_Bound", 1));
        const amodel::Segment b1 { bound.X1(), bound.Y1(), bound.X2(), bound.Y2() };
        const auto [xi, yi] = amodel::LineBoundaryIntersection(cross.X1(), cross.Y1(),
            static_cast<float>(cross.X2()), static_cast<float>(cross.Y2()), b1);
        const auto [xc, yc] = DefXcYc();
        // Work copies that the clipping call may change. The outcome used below is moved, which
        // decides towards which end the second zone is painted.
        float x2 = m.X2, y2 = static_cast<float>(yi);
        int moved = 0;
        amodel::ClipSegmentAtBoundary(xc, yc, x2, y2, moved, m.BoundaryCode, b1, b1);
        if (xi != amodel::NoCrossing) {
            const double c = alongY ? yi : xi;
            // The box runs from the crossing to the far end of the axis when the clip moved the
            // segment, and from the crossing to 0 when it did not.
            const double e = moved != 0 ? (alongY ? m.Y2 : m.X2) : 0.0;
            p.FilledBox(c, 0, e, m.LayerThickness(1), FromLong(m.LayerColor(0)));
        }
    }
    p.SetDrawWidth(2);
    for (double depth : amodel::LayerLineDepths(thicknesses, m.ModelThickness, m.InitialHead))
        p.Line(a, depth, b, depth);
    p.SetDrawWidth(4);
    p.Line(a, m.ModelThickness, b, m.ModelThickness);
    // The width is put back from 4 to 1 before the dashed level line, and the style back to solid
    // after it, since both settings stay on the picture box for whatever is drawn next.
    p.SetDrawWidth(1);
    p.SetDrawStyle(platform::DrawStyle::Dash);
    const double level = amodel::StaticLevelDepth(m.ModelThickness, m.InitialHead, m.HeadAboveTop);
    p.Line(a, level, b, level, QColor(0, 0, 255));
    p.SetDrawStyle(platform::DrawStyle::Solid);
    DrawBoundsOnSection();
    p.update();
}

// Marks where the section line on the plane crosses each boundary line, as a vertical stroke
// through the full model thickness. It draws with the picture box's current style, so
// CreateCrossSection restores the solid style before calling it.
void F_amodel::DrawBoundsOnSection()
{
    const ArealModel& m = m_model;
    if (m.BoundaryCode == 0)
        return;
    const bool alongY = m_crossDir->isChecked();
    const auto& cross = m_plane->LineNamed(QStringLiteral("Line_cross"));
    const int lines = amodel::IsStripCode(m.BoundaryCode) ? 2 : 1;
    for (int k = 1; k <= lines; ++k) {
        const auto& bound = m_plane->LineNamed(Indexed("Line_Bound", k));
        // The first line's width serves for both strokes, while each stroke keeps the colour of
        // its own line.
        if (k == 1)
            m_cross->SetDrawWidth(bound.BorderWidth());
        const amodel::Segment s { bound.X1(), bound.Y1(), bound.X2(), bound.Y2() };
        const auto [xi, yi] = amodel::LineBoundaryIntersection(cross.X1(), cross.Y1(),
            static_cast<float>(cross.X2()), static_cast<float>(cross.Y2()), s);
        // Tested on the x value alone, before either coordinate is used: when there is no
        // crossing, the pair does not hold a place on the section.
        if (xi == amodel::NoCrossing)
            continue;
        // The crossing is a point of the plane; the section needs just the coordinate that runs
        // along its own axis.
        const double at = alongY ? yi : xi;
        m_cross->Line(at, 0, at, m.ModelThickness, bound.BorderColor());
    }
}

// Rebuilds the level line as a row of numbered segments from the grid's block count, block size
// and origin in the section's direction. The previous segments go first, because a coarser grid
// needs fewer of them and the surplus would stay on the picture.
void F_amodel::BuildSectionLevelLine()
{
    const ArealModel& m = m_model;
    // Stops at the first missing number, so the segments have to be numbered from 1 without gaps.
    // Segment 0 is kept and handled separately below.
    for (int c = 1; m_cross->HasControl(Indexed("Line_dd", c)); ++c)
        m_cross->RemoveControl(Indexed("Line_dd", c));
    const bool alongY = m_crossDir->isChecked();
    const int n = alongY ? m.GridNy : m.GridNx;
    const double d = alongY ? m.BlockDy : m.BlockDx;
    const double origin = alongY ? m.ModelY0 : m.ModelX0;
    auto& first = m_cross->LineNamed(QStringLiteral("Line_dd(0)"));
    first.SetVisible(false);
    // Segment 0 stays hidden, but its end is set half a block before the origin, which is the
    // outer edge of the first block if the origin is that block's centre.
    first.SetEnds(first.X1(), first.Y1(), origin - d / 2, first.Y2());
    int c = 0;
    for (const auto& [from, to] : amodel::SectionLevelSegments(n, d, origin)) {
        auto& seg = m_cross->LineNamed(Indexed("Line_dd", ++c));
        seg.SetBorderColor(QColor(0, 0, 255));
        // Depth grows downward from the top of the first layer, so a head 5 above that top is
        // drawn at -5.
        seg.SetEnds(from, -m.HeadAboveTop, to, -m.HeadAboveTop);
        seg.SetVisible(m.SectionPercent > 0);
    }
}

// A right click closes the section: the percentage goes to 0 and Form_Resize lays the window out
// again. Other buttons do nothing here.
void F_amodel::CrossMouseDown(int button)
{
    if (button != amodel::RightButton)
        return;
    m_model.SectionPercent = 0;
    Form_Resize();
}

// The horizontal position goes to the panel of the axis the section follows, X in panel 1 or Y in
// panel 2; the other of the two is left as it was. Panels 3 and 4 show the depth and the drawdown
// that SectionDrawdown gives for it.
void F_amodel::CrossMouseMove(double x, double y)
{
    const ArealModel& m = m_model;
    const QString at = Q(Dot(static_cast<float>(x)));
    if (m_crossDir->isChecked())
        SetPanel(2, QStringLiteral("Y = ") + at);
    else
        SetPanel(1, QStringLiteral("X = ") + at);
    SetPanel(3, QStringLiteral("Z = ") + Q(Dot(static_cast<float>(y))));
    SetPanel(4,
        QStringLiteral("s = ")
            + Q(Dot(
                static_cast<float>(amodel::SectionDrawdown(y, m.ModelThickness, m.InitialHead)))));
}

void F_amodel::CrossDblClick()
{
    // A double click is ignored while status panel 7 shows text or the zone panel is open.
    if (!StatusPanel(7)->text().isEmpty() || !m_zonePanel->isHidden())
        return;
    // The layer count is left in T_buff before the dialog hook runs, so the hook finds it already
    // set.
    T_buff = QString::number(m_model.LayerCount);
    if (m_links.ShowDimensions)
        m_links.ShowDimensions();
}

// ---------------------------------------------------------------------------------------------
// Boundary lines

void F_amodel::ShowBoundLines(const amodel::BoundLines& lines)
{
    for (int k = 0; k < 3; ++k) {
        const amodel::PlaneLine& in = lines.Lines[static_cast<size_t>(k)];
        auto& line = m_plane->LineNamed(Indexed("Line_Bound", k));
        amodel::Segment s = in.Line;
        if (k > 0)
            amodel::CorrectEdgeLine(s, m_model.ModelLength, m_model.ModelWidth);
        line.SetEnds(s.X1, s.Y1, s.X2, s.Y2);
        line.SetBorderWidth(in.Width);
        line.SetBorderColor(FromLong(in.Color));
        line.SetVisible(in.Visible);
    }
    m_plane->update();
}

// Lets the dimensions dialog do its part first, chosen by T_memoLayer: empty or "Skip" runs the
// file hook, "Load" runs the drawing hook, and other values run neither. The boundary file is then
// read into the model in each of these cases.
void F_amodel::ReadBoundFile()
{
    if (m_model.BoundaryCode == 0)
        return;
    if (T_memoLayer.isEmpty() || T_memoLayer == QLatin1String("Skip")) {
        if (m_links.FileBoundary)
            m_links.FileBoundary();
    } else if (T_memoLayer == QLatin1String("Load") && m_links.DrawBound) {
        m_links.DrawBound();
    }
    try {
        // If the read throws, the assignment does not take place and the session keeps its former
        // strip width.
        platform::AppSession().Test.StripWidth
            = amodel::ReadBoundFile(m_model, m_links.ModelFolder);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
    }
}

// ---------------------------------------------------------------------------------------------
// Labels

QLabel* F_amodel::TextLabel(int index) const
{
    return index >= 0 && index < TextLabelCount() ? m_labels[static_cast<size_t>(index)] : nullptr;
}

// Appends a label and returns its index. Label 0 is a hidden template, made on the first call,
// that supplies caption and look. The widgets and the model's LeftText, TopText and TypeText are
// parallel by index, so they must grow together. The new label is free, hidden and centred;
// callers then set kind, caption and place, and show it themselves.
int F_amodel::StartTextModel()
{
    ArealModel& m = m_model;
    if (m_labels.empty()) {
        auto* templ = new QLabel(QStringLiteral("Text"), m_plane);
        templ->setObjectName(QStringLiteral("L_text(0)"));
        ApplyLabelSettings(templ, m_templateLook);
        templ->setVisible(false);
        m_labels.push_back(templ);
    }
    const int index = TextLabelCount();
    auto* label = new QLabel(m_plane);
    label->setObjectName(Indexed("L_text", index));
    label->setProperty(LabelProperty, index);
    QString caption = m_labels[0]->text();
    // A template with a blank caption would give a label that cannot be seen or clicked, so a
    // standard caption takes its place.
    if (caption.trimmed().isEmpty())
        caption = QString::fromUtf8(amodel::NewLabelCaption);
    label->setText(caption);
    ApplyLabelSettings(label, LabelSettingsOf(m_labels[0]));
    label->adjustSize();
    label->setVisible(false);
    // Sends the label's events to this window, where LabelEvent handles dragging, hiding and
    // opening the editor.
    label->installEventFilter(this);
    label->raise();
    m_labels.push_back(label);
    m.LeftText.RedimPreserve(index);
    m.TopText.RedimPreserve(index);
    m.TypeText.RedimPreserve(index);
    m.LeftText(index) = static_cast<float>(m_plane->ScaleLeft() + m_plane->ScaleWidth() / 2);
    m.TopText(index) = static_cast<float>(m_plane->ScaleTop() + m_plane->ScaleHeight() / 2);
    m.TypeText(index) = amodel::FreeLabel;
    // PlaceLabel moves whichever label IndexText names, so setting it here lets a caller place the
    // new label straight away.
    m.IndexText = static_cast<int16_t>(index);
    PositionLabels();
    return index;
}

// Works on the label that IndexText names, as set by StartTextModel or by a mouse press in
// LabelEvent. An index of 0 or past the end is ignored. The model keeps the coordinates as given,
// even where MoveLabel shifts the widget to keep it in view.
void F_amodel::PlaceLabel(float left, float top)
{
    const int i = m_model.IndexText;
    if (i < 1 || i >= TextLabelCount())
        return;
    m_model.LeftText(i) = left;
    m_model.TopText(i) = top;
    MoveLabel(m_labels[static_cast<size_t>(i)], m_plane, m_plane->ToPixel(left, top));
}

// Recomputes pixel positions from the model's coordinates, which are the lasting ones, for use
// after the plane's scale or size changes. It starts at 1 because the template has no place on the
// map.
void F_amodel::PositionLabels()
{
    for (int i = 1; i < TextLabelCount(); ++i)
        MoveLabel(m_labels[static_cast<size_t>(i)], m_plane,
            m_plane->ToPixel(m_model.LeftText(i), m_model.TopText(i)));
}

// Hides the earlier well names and writes a new label for each well. Hidden labels keep their
// index, so the indexes of the other labels do not shift.
void F_amodel::WriteWellLabel()
{
    UnloadTextType(amodel::WellNameLabel);
    for (int i = 1; i <= m_model.WellCount; ++i) {
        const int k = StartTextModel();
        // Has to follow StartTextModel, which marks each new label as a free one; without it, the
        // next UnloadTextType for well names would pass this label by.
        m_model.TypeText(k) = amodel::WellNameLabel;
        m_labels[static_cast<size_t>(k)]->setText(Q(m_model.NameWell(i)));
        m_labels[static_cast<size_t>(k)]->adjustSize();
        const double left = m_model.XWell(i) - m_wellSize.width() / 2;
        const double top = m_model.YWell(i) + m_wellSize.height() / 2;
        // Starts 1.1 symbol widths right of the symbol's left edge: for a well at X 100 with a
        // symbol 20 wide, that is 90 + 22 = 112, just clear of the symbol.
        PlaceLabel(static_cast<float>(left + 1.1 * m_wellSize.width()), static_cast<float>(top));
        m_labels[static_cast<size_t>(k)]->setVisible(true);
    }
}

// Hides the labels of one kind without deleting them. Removing entries would shift the indexes
// that the model arrays and the widgets' own properties rely on.
void F_amodel::UnloadTextType(int kind)
{
    for (int i = 1; i < TextLabelCount(); ++i)
        if (m_model.TypeText(i) == kind)
            m_labels[static_cast<size_t>(i)]->setVisible(false);
}

// Gives the source label's look to the other labels of the same kind. For scale figures this
// happens whatever allSame says, so the three figures of the bar stay alike; other kinds need
// allSame to be 1.
void F_amodel::ChangeTextScale(int source, int kind, int allSame)
{
    const QLabel* from = TextLabel(source);
    if (!from || !(kind == amodel::ScaleFigure || allSame == 1))
        return;
    const LabelSettings look = LabelSettingsOf(from);
    for (int i = 1; i < TextLabelCount(); ++i)
        if (m_model.TypeText(i) == kind && i != source) {
            ApplyLabelSettings(m_labels[static_cast<size_t>(i)], look);
            // A new font changes the room the text needs, and a QLabel placed without a layout
            // does not resize itself.
            m_labels[static_cast<size_t>(i)]->adjustSize();
        }
}

// Opens the caption editor for a map label; the template, index 0, is refused. One editor is made
// on first use and refilled for each later label.
void F_amodel::OpenLabelDialog(int index, int shiftFlag)
{
    if (index < 1 || index >= TextLabelCount())
        return;
    if (!m_textmod)
        m_textmod = new F_textmod(this, window());
    m_textmod->WriteFontForm(index, m_model.TypeText(index), shiftFlag);
    // The caption's text is what the user edits here: it has the keys at every opening, also when
    // the editor shows already for another label: then it comes forward and is made active, and
    // gives the keys back, as it hides, to the window this label was opened from.
    if (m_textmod->isVisible())
        platform::KeysGoBackAnewFrom(m_textmod);
    m_textmod->TextBox()->setFocus();
    m_textmod->show();
    m_textmod->raise();
    platform::ActivateWindow(m_textmod);
}

void F_amodel::CloseOwnDialogs()
{
    // The dialogs live beside the window in the main window; they go with it.
    if (m_layer)
        m_layer->C_cncl_Click();
    if (m_textmod)
        m_textmod->deleteLater();
}

F_Alayer* F_amodel::DimensionsDialog() const { return m_layer; }

F_textmod* F_amodel::CaptionEditor() const { return m_textmod; }

// Fills in the hooks that are still empty, so that this window also works when its opener supplied
// none. The functions capture this window, and several look up the dialog at the time of the call,
// because it may be opened or closed between calls.
void F_amodel::FillOwnDialogHooks()
{
    InstallWellsDialog(this);
    if (!m_links.ShowGridRun)
        m_links.ShowGridRun = [this] { F_Amgrid::Show(this); };
    // The block the dimensions dialog's section passes through is kept by the grid-run window,
    // which draws the section of the grid results: its row for X -- X, its column for Y -- Y.
    if (!m_links.SectionBlock)
        m_links.SectionBlock = [this](bool alongY, const std::string& block) {
            if (F_Amgrid* grid = GridRunWindow())
                grid->SetSectionBlock(alongY, QString::fromStdString(block));
        };
    if (!m_links.SectionBlocksOf)
        m_links.SectionBlocksOf = [this](bool alongY) -> std::optional<SectionBlocks> {
            const F_Amgrid* grid = GridRunWindow();
            if (!grid)
                return std::nullopt;
            // A section along Y lies at one block column, so its choices are counted in X blocks;
            // a section along X lies in one row and is counted in Y blocks. With no grid-run
            // window open, the caller gets no value at all.
            return SectionBlocks { alongY ? grid->GridNx() : grid->GridNy(),
                alongY ? grid->SectionBlockX() : grid->SectionBlockY() };
        };
    if (!m_links.ShowContours)
        m_links.ShowContours = [this] { C_isoline_Click(); };
    if (!m_links.CalcPointValue)
        m_links.CalcPointValue = [this](int mode) { CalcPointValue(mode); };
    // The dimensions dialog lives beside this window; hooks given by the opener win.
    if (!m_links.ShowParams)
        m_links.ShowParams = [this] { F_Aparam::Show(this); };
    if (!m_links.ShowDimensions)
        m_links.ShowDimensions = [this] {
            if (m_layer) {
                m_layer->show();
                m_layer->raise();
                return;
            }
            m_layer = F_Alayer::Show(this);
        };
    if (!m_links.FileBoundary)
        m_links.FileBoundary = [this] {
            // Works without an open dimensions dialog too: a new one is then made for the file
            // work. It is not put into m_layer here, so ShowDimensions still goes by its own
            // dialog.
            F_Alayer* dialog = m_layer ? m_layer.data() : new F_Alayer(this, window());
            dialog->FileBoundary();
        };
    if (!m_links.DrawBound)
        m_links.DrawBound = [this] {
            if (m_layer)
                m_layer->DrawBound();
        };
    if (!m_links.BoundaryEnd)
        m_links.BoundaryEnd = [this](int end, float x, float y) {
            if (m_layer)
                m_layer->BoundaryEnd(end, x, y);
        };
    if (!m_links.BoundaryPlacementEnded)
        m_links.BoundaryPlacementEnded = [this] {
            if (!m_layer)
                return;
            // The main window is held before the dialog reappears, now that the boundary ends have
            // been picked on the plane.
            HoldMainWindow(m_layer);
            m_layer->show();
        };
}

// Handles the mouse on a map label and returns true when the event is used up; false leaves it to
// the label itself. A press starts a drag, moves go through PlaceLabel so the model follows the
// widget, and the release ends it.
bool F_amodel::LabelEvent(QLabel* label, QEvent* event)
{
    const int index = label->property(LabelProperty).toInt();
    auto* e = MouseEventOf(event);
    if (!e)
        return false;
    // User units per pixel; the max avoids dividing by zero while the plane has no size. If the
    // plane's height runs negative, perY is negative too, and the offset taken with it below keeps
    // the matching sign.
    const double perX = m_plane->ScaleWidth() / std::max(1, m_plane->width());
    const double perY = m_plane->ScaleHeight() / std::max(1, m_plane->height());
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        OpenLabelDialog(index, 0);
        return true;
    case QEvent::MouseButtonPress:
        // Compared for equality, so Shift together with another modifier does not open the editor.
        if (platform::ShiftState(e->modifiers()) == amodel::ShiftKey) {
            OpenLabelDialog(index, 1);
        } else if (e->button() == Qt::RightButton) {
            // A right click hides the label but keeps its entry. WriteTextFile then records it as
            // not visible.
            label->setVisible(false);
        } else {
            m_dragLabel = index;
            m_model.IndexText = static_cast<int16_t>(index);
            label->setCursor(Qt::SizeAllCursor);
            // Remembers where inside the label it was grabbed, in user units. With 1000 units over
            // 500 pixels, a grab 10 pixels in stores 20, and subtracting that during the move
            // stops the label's corner from jumping to the pointer.
            m_dragDX = static_cast<float>(perX * e->position().x());
            m_dragDY = static_cast<float>(perY * e->position().y());
        }
        return true;
    case QEvent::MouseMove:
        if (m_dragLabel == index && (e->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
            // The event's position is relative to the label, which itself moves during the drag,
            // so it is converted to the plane before scaling.
            const QPointF at = label->mapTo(m_plane, e->position());
            PlaceLabel(static_cast<float>(m_plane->ToUserX(at.x()) - m_dragDX),
                static_cast<float>(m_plane->ToUserY(at.y()) - m_dragDY));
        } else {
            label->unsetCursor();
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragLabel == index) {
            // 0 stands for no drag, which is free for that use because index 0 is the template and
            // takes no mouse events.
            m_dragLabel = 0;
            label->unsetCursor();
        }
        return true;
    default:
        return false;
    }
}

// Saves the labels with their kind, place, look and visibility. A failed write is reported and
// leaves the labels on screen unchanged, apart from scale figures hidden at the start.
void F_amodel::WriteTextFile()
{
    const std::string folder = m_links.ModelFolder;
    // Scale figures belong to a bar that is both shown and saved. If either is missing, they are
    // hidden first, so the file records them as not visible.
    if (!m_plane->ShapeNamed(QStringLiteral("Sh_Scale(0)")).Visible()
        || !platform::FileExists(platform::ResolveFile(folder, amodel::files::ScaleBar)))
        UnloadTextType(amodel::ScaleFigure);
    std::vector<amodel::MapLabel> labels(1);
    for (int i = 1; i < TextLabelCount(); ++i) {
        amodel::MapLabel l;
        const QLabel* q = m_labels[static_cast<size_t>(i)];
        l.Kind = m_model.TypeText(i);
        l.Left = m_model.LeftText(i);
        l.Top = m_model.TopText(i);
        // Labels hold line breaks as a single \n while the file uses \r\n; ReadTextFile turns them
        // back.
        l.Caption = q->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
        l.Look = LabelSettingsOf(q);
        // isHidden asks about the label itself. isVisible would also be false whenever the window
        // around it is not showing, and visible labels would then be saved as hidden.
        l.Visible = !q->isHidden();
        labels.push_back(std::move(l));
    }
    try {
        amodel::CommitModelFiles(folder, { { amodel::files::Labels, LabelFileText(labels) } });
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
    }
}

// Appends the saved labels to those already present. A missing or unreadable file counts as having
// no saved labels, and no message is shown.
void F_amodel::ReadTextFile()
{
    const std::string path = platform::ResolveFile(m_links.ModelFolder, amodel::files::Labels);
    if (!platform::FileExists(path))
        return;
    std::string content;
    try {
        content = text::ReadTextFile(path);
    } catch (const text::FileError&) {
        return;
    }
    for (const amodel::MapLabel& l : amodel::ReadLabelFile(content)) {
        const int k = StartTextModel();
        QLabel* q = m_labels[static_cast<size_t>(k)];
        // The kind, caption and look replace the defaults that StartTextModel has just set. The
        // size is adjusted before placing, because MoveLabel uses it to keep the label inside the
        // plane.
        m_model.TypeText(k) = l.Kind;
        q->setText(Q(l.Caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        ApplyLabelSettings(q, l.Look);
        q->adjustSize();
        PlaceLabel(l.Left, l.Top);
        q->setVisible(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Scale bar

void F_amodel::SetScaleBar(double length, double xPercent, double yPercent)
{
    m_bar.Length = length;
    m_bar.XPercent = xPercent;
    m_bar.YPercent = yPercent;
    const ArealModel& m = m_model;
    const amodel::BarPlace at = amodel::PlaceScaleBar(m_bar, m.X1, m.Y1, m.X2, m.Y2);
    m_model.XScale = at.XMiddle;
    m_model.YScale = at.YTop;
    m_model.LengthScale = length;
    m_model.XScalePerc = xPercent;
    m_model.YScalePerc = yPercent;
    const double h = MarkerSize(135).height();
    auto& left = m_plane->ShapeNamed(QStringLiteral("Sh_Scale(0)"));
    auto& right = m_plane->ShapeNamed(QStringLiteral("Sh_Scale(1)"));
    // The halves meet at the middle: a bar of length 100 around X 500 covers 450 to 500 and 500 to
    // 550. The negative height makes a shape extend down from its top, since Y grows upward on the
    // plane.
    left.SetBounds(at.XMiddle - length / 2, at.YTop, length / 2, -h);
    right.SetBounds(at.XMiddle, at.YTop, length / 2, -h);
    left.SetFillColor(FromLong(m_bar.Colors[0]));
    right.SetFillColor(FromLong(m_bar.Colors[1]));
    left.SetBorderColor(FromLong(m_bar.Colors[2]));
    right.SetBorderColor(FromLong(m_bar.Colors[2]));
    m_plane->update();
}

// Colours go into m_bar before SetScaleBar, which paints from them. Hiding the bar hides its
// figures as well, but showing it does not write new ones; that takes a call of WriteScaleLabels.
void F_amodel::SetScaleBarLook(const std::array<int32_t, 3>& colors, bool shown)
{
    m_bar.Colors = colors;
    m_bar.Shown = shown;
    SetScaleBar(m_bar.Length, m_bar.XPercent, m_bar.YPercent);
    m_plane->ShapeNamed(QStringLiteral("Sh_Scale(0)")).SetVisible(shown);
    m_plane->ShapeNamed(QStringLiteral("Sh_Scale(1)")).SetVisible(shown);
    if (!shown)
        UnloadTextType(amodel::ScaleFigure);
}

// Writes three figures under the left end, middle and right end of the bar. It reads the bar's
// position and visibility from the shapes, so SetScaleBar and the visibility setting must come
// first. For a hidden bar it just hides the old figures.
void F_amodel::WriteScaleLabels(double length)
{
    UnloadTextType(amodel::ScaleFigure);
    const auto& left = m_plane->ShapeNamed(QStringLiteral("Sh_Scale(0)"));
    if (!left.Visible())
        return;
    const auto& right = m_plane->ShapeNamed(QStringLiteral("Sh_Scale(1)"));
    const auto captions = amodel::ScaleFigureCaptions(length, English());
    const double ends[3] = { left.Left(), right.Left(), right.Left() + right.Width() };
    const double perX = std::fabs(m_plane->ScaleWidth()) / std::max(1, m_plane->width());
    for (int f = 0; f < 3; ++f) {
        const int k = StartTextModel();
        QLabel* q = m_labels[static_cast<size_t>(k)];
        m_model.TypeText(k) = amodel::ScaleFigure;
        q->setText(Q(captions[static_cast<size_t>(f)]));
        // The width is needed for centring, so the label must be sized to its new text first. At 2
        // units per pixel, a figure 40 pixels wide starts 40 units left of its mark.
        q->adjustSize();
        const double w = q->width() * perX;
        PlaceLabel(
            static_cast<float>(ends[f] - w / 2), static_cast<float>(left.Top() + left.Height()));
        q->setVisible(true);
    }
}

void F_amodel::from_Opmod(double length, double xPercent, double yPercent)
{
    SetScaleBar(length, xPercent, yPercent);
    WriteScaleLabels(length);
}

// After the model's dimensions change, length and place return to the defaults for the new width.
// Colours and visibility stay as they were, because SetScaleBar does not touch them.
void F_amodel::Scale_after_ChangeDimModel()
{
    const amodel::ScaleBar d = amodel::DefaultScaleBar(m_model.X2 - m_model.X1);
    SetScaleBar(d.Length, d.XPercent, d.YPercent);
    WriteScaleLabels(d.Length);
}

void F_amodel::ReadScaleBar()
{
    const std::string path = platform::ResolveFile(m_links.ModelFolder, amodel::files::ScaleBar);
    std::optional<amodel::ScaleBar> bar;
    if (platform::FileExists(path)) {
        try {
            bar = amodel::ReadScaleBarFile(text::ReadTextFile(path));
        } catch (const text::FileError&) { }
    }
    // Still empty when the file is missing or could not be read; a default bar sized to the
    // model's width then takes its place.
    if (!bar)
        bar = amodel::DefaultScaleBar(m_model.X2 - m_model.X1);
    m_bar = *bar;
    SetScaleBar(m_bar.Length, m_bar.XPercent, m_bar.YPercent);
    // Set before the figures are written, because WriteScaleLabels checks whether the left half is
    // visible.
    m_plane->ShapeNamed(QStringLiteral("Sh_Scale(0)")).SetVisible(m_bar.Shown);
    m_plane->ShapeNamed(QStringLiteral("Sh_Scale(1)")).SetVisible(m_bar.Shown);
    if (m_bar.Shown)
        WriteScaleLabels(m_bar.Length);
}

// ---------------------------------------------------------------------------------------------
// Pit

void F_amodel::ReadPitFiles()
{
    m_pit = amodel::ReadPitFiles(m_model, m_links.ModelFolder);
    if (!m_pit)
        return;
    auto& shape = m_plane->ShapeNamed(QStringLiteral("Sh_pit"));
    shape.SetKind(m_pit->Kind == 0 ? platform::ShapeControl::Kind::Circle
                                   : platform::ShapeControl::Kind::Square);
    shape.SetBorderColor(FromLong(m_pit->Color));
    shape.SetBorderWidth(m_pit->Width);
    const bool shown = !m_pit->Hidden;
    auto& centre = m_plane->ShapeNamed(QStringLiteral("Sh_PitCenter"));
    centre.SetKind(platform::ShapeControl::Kind::Circle);
    centre.SetBorderWidth(2);
    centre.SetFillColor(QColor(255, 255, 192));
    centre.SetVisible(shown);
    // A circle (kind 0) and a square (kind 1) use this single shape. Other kinds are drawn from
    // separate edge lines in DrawPit, so the shape stays hidden for them.
    shape.SetVisible(shown && (m_pit->Kind == 0 || m_pit->Kind == 1));
    for (int k = 0; k < 3; ++k)
        m_cross->LineNamed(Indexed("Line_PitD", k)).SetVisible(shown);
    auto& opening = m_cross->ShapeNamed(QStringLiteral("Sh_pitD"));
    opening.SetBorderStyle(platform::DrawStyle::Transparent);
    opening.SetFillColor(Qt::white);
    opening.SetVisible(shown);
    DrawPit();
}

// Redraws the pit on the plane and in the section from the model and m_pit. Polygon edges are
// deleted and rebuilt from the model here, so changes made directly to the edge lines are lost
// unless DimNewPit has copied them into the model first.
void F_amodel::DrawPit()
{
    if (!m_pit || m_pit->Hidden)
        return;
    const ArealModel& m = m_model;
    const QSizeF c = MarkerSize(150);
    m_plane->ShapeNamed(QStringLiteral("Sh_PitCenter"))
        .SetBounds(m.XPit - c.width() / 2, m.YPit + c.height() / 2, c.width(), -c.height());
    if (m_pitDialog && m_plane->HasControl(QStringLiteral("Sh_PitDD"))) {
        const QSizeF dd = MarkerSize(90);
        m_plane->ShapeNamed(QStringLiteral("Sh_PitDD"))
            .SetBounds(Num(m_pitDialog->XcDD) - dd.width() / 2,
                Num(m_pitDialog->YcDD) + dd.height() / 2, dd.width(), -dd.height());
    }
    const amodel::PitDrawing d = amodel::DrawPitGeometry(*m_pit, m, m_crossDir->isChecked());
    if (d.Outline && d.Edges.empty())
        m_plane->ShapeNamed(QStringLiteral("Sh_pit")).SetBounds(d.Left, d.Top, d.Size, -d.Size);
    // Old edges are removed up to the first gap in the numbering, so none remain when the new
    // polygon has fewer sides.
    for (int k = 1; m_plane->HasControl(Indexed("Line_pit", k)); ++k)
        m_plane->RemoveControl(Indexed("Line_pit", k));
    for (size_t k = 0; k < d.Edges.size(); ++k) {
        auto& edge = m_plane->LineNamed(Indexed("Line_pit", static_cast<int>(k) + 1));
        const amodel::Segment& s = d.Edges[k];
        edge.SetEnds(s.X1, s.Y1, s.X2, s.Y2);
        edge.SetBorderColor(FromLong(m_pit->Color));
        edge.SetBorderWidth(m_pit->Width);
    }
    // The order fixes the control numbers: Line_PitD(0) is the bottom, 1 the left wall and 2 the
    // right wall.
    const amodel::Segment* walls[3] = { &d.Bottom, &d.LeftWall, &d.RightWall };
    for (int k = 0; k < 3; ++k) {
        auto& line = m_cross->LineNamed(Indexed("Line_PitD", k));
        line.SetEnds(walls[k]->X1, walls[k]->Y1, walls[k]->X2, walls[k]->Y2);
        line.SetBorderColor(FromLong(m_pit->Color));
        line.SetBorderWidth(m_pit->Width);
        line.SetVisible(d.Outline);
    }
    // The opening reaches from the static level to the pit's bottom. With the head 3 above the top
    // and a depth of 5, it starts at -3 and is 8 high, ending at 5.
    m_cross->ShapeNamed(QStringLiteral("Sh_pitD"))
        .SetBounds(d.A, -m.HeadAboveTop, d.B - d.A, m.HeadAboveTop + m.DepthPit);
    m_cross->ShapeNamed(QStringLiteral("Sh_pitD")).SetVisible(d.Outline);
    m_plane->update();
    m_cross->update();
}

// Appends the model's well names to the pit dialog's list; the selection moves along and ends on
// the last one. With no wells, the selection stays as it was. The time is taken as text from this
// window's time box.
void F_amodel::DrenaLoadWellTime()
{
    if (!m_pitDialog)
        return;
    for (int i = 1; i <= m_model.WellCount; ++i) {
        m_pitDialog->Wells.push_back(m_model.NameWell(i));
        m_pitDialog->SelectedWell = static_cast<int>(m_pitDialog->Wells.size()) - 1;
    }
    m_pitDialog->STime = m_time->text().toStdString();
}

// Offers the drawdown at the pit's bottom as a first value, and just when the field reads as zero,
// so a value the user has entered is kept.
void F_amodel::DrenaDrawdownFirst()
{
    if (m_pitDialog && Num(m_pitDialog->SFind) == 0.0f)
        m_pitDialog->SFind = text::GeneralNumberText(amodel::PitBottomDrawdown(m_model));
}

// Stops by the same path as the Escape key on the plane, so both ways share one handler.
void F_amodel::StopDrena() { P_Plane_KeyDown(amodel::KeyEscape, 0); }

// Carries the dialog's pit fields into the model and redraws. For a polygon the corners are read
// from the edge lines on the plane, and this must happen before DrawPit, which removes those lines
// and rebuilds them from the model.
void F_amodel::DimNewPit()
{
    if (!m_pitDialog)
        return;
    if (!m_pit)
        m_pit = amodel::Pit {};
    // Comes first because it rewrites the centre fields that are read just below.
    if (m_pitDialog->Shape == 2)
        PitCentreFromPolygon();
    ArealModel& m = m_model;
    m.XPit = Num(m_pitDialog->Xc);
    m.YPit = Num(m_pitDialog->Yc);
    m.SizePit = Num(m_pitDialog->Length);
    m.DepthPit = Num(m_pitDialog->Depth);
    m_pit->Kind = m_pitDialog->Shape;
    // DrawPit returns at once for a hidden pit, so the flag is cleared before it is called.
    m_pit->Hidden = false;
    if (m_pitDialog->Shape == 2) {
        int n = 0;
        while (m_plane->HasControl(Indexed("Line_pit", n + 1)))
            ++n;
        m.XPitPoly.Redim(n);
        m.YPitPoly.Redim(n);
        for (int k = 1; k <= n; ++k) {
            const auto& e = m_plane->LineNamed(Indexed("Line_pit", k));
            // Corner k is the starting point of edge k; the edges' end points are not stored.
            m.XPitPoly(k) = e.X1();
            m.YPitPoly(k) = e.Y1();
        }
        // Slot 0 repeats the first corner. With no edges there is no corner 1 to copy, hence the
        // test.
        if (n >= 1) {
            m.XPitPoly(0) = m.XPitPoly(1);
            m.YPitPoly(0) = m.YPitPoly(1);
        }
    }
    DrawPit();
}

// Records in IPit what lies under the pointer: empty for nothing, "-1" for a marker, or the number
// of a polygon corner. Tab 0 looks at the pit itself; tab 1 looks at the drawdown point, unless
// that coincides with the centre.
void F_amodel::HitTestPit(float x, float y)
{
    if (!m_pitDialog)
        return;
    m_pitDialog->IPit.clear();
    const auto& centre = m_plane->ShapeNamed(QStringLiteral("Sh_PitCenter"));
    const double w = centre.Width();
    // Tests a span one marker width long from a given start. The vertical tests start at Top() - w
    // because the markers hang down from their top on a plane where Y grows upward.
    const auto in = [w](double v, double from) { return v >= from && v <= from + w; };
    if (m_pitDialog->Tab != 0) {
        if (m_pitDialog->Tab == 1 && !m_pitDialog->CoincideDD) {
            const auto& dd = m_plane->ShapeNamed(QStringLiteral("Sh_PitDD"));
            if (in(x, dd.Left()) && in(y, dd.Top() - w))
                m_pitDialog->IPit = "-1";
        }
        return;
    }
    // Corners are checked before the centre, so a corner wins where the two overlap.
    if (m_pitDialog->Shape == 2)
        for (int k = 1; m_plane->HasControl(Indexed("Line_pit", k)); ++k) {
            const auto& e = m_plane->LineNamed(Indexed("Line_pit", k));
            if (in(x, e.X1() - w) && x <= e.X1() + w && in(y, e.Y1() - w) && y <= e.Y1() + w) {
                m_pitDialog->IPit = std::to_string(k);
                return;
            }
        }
    if (in(x, centre.Left()) && in(y, centre.Top() - w))
        m_pitDialog->IPit = "-1";
}

// Moves the circle or square on the plane and writes the new centre to the dialog's fields. The
// model's own centre is not changed here; DimNewPit takes it over from those fields.
void F_amodel::MovePitTo(float x, float y)
{
    if (!m_pitDialog)
        return;
    if (m_pitDialog->Shape == 0 || m_pitDialog->Shape == 1) {
        const double h = Num(m_pitDialog->Length) / 2.0;
        auto& shape = m_plane->ShapeNamed(QStringLiteral("Sh_pit"));
        // h is half the size, so a length of 40 around X 100 covers 80 to 120.
        shape.SetBounds(x - h, y + h, 2 * h, -2 * h);
    }
    // Moving a polygon belongs to the pit dialog itself.
    SetPitCentreBoxes(x, y);
}

// Sets the centre to the mean of the corner points, not the centroid of the area. Corners (0,0),
// (10,0), (10,10) and (0,10) give (5,5).
void F_amodel::PitCentreFromPolygon()
{
    if (!m_pitDialog)
        return;
    const int m = static_cast<int>(std::lround(Num(m_pitDialog->NLines)));
    double sx = 0.0, sy = 0.0;
    int n = 0;
    // Stops at the dialog's line count or at the first missing edge, whichever comes first; n
    // counts the edges really found and is the divisor below.
    for (int k = 1; k <= m && m_plane->HasControl(Indexed("Line_pit", k)); ++k, ++n) {
        const auto& e = m_plane->LineNamed(Indexed("Line_pit", k));
        sx += e.X1();
        sy += e.Y1();
    }
    // Without edges the centre fields keep their values, and the division by zero is avoided.
    if (n == 0)
        return;
    SetPitCentreBoxes(static_cast<float>(sx / n), static_cast<float>(sy / n));
}

void F_amodel::SetPitCentreBoxes(float x, float y)
{
    if (!m_pitDialog)
        return;
    m_pitDialog->Xc = Dot(x);
    m_pitDialog->Yc = Dot(y);
}

void F_amodel::SetPitDrawdownPointBoxes(float x, float y)
{
    if (!m_pitDialog)
        return;
    m_pitDialog->XcDD = Dot(x);
    m_pitDialog->YcDD = Dot(y);
}

bool F_amodel::AskOpenPitResults()
{
    // The dialog is marked as not visible while the question is open and is restored whatever the
    // answer, before the wells window is opened.
    if (m_pitDialog)
        m_pitDialog->Visible = false;
    const bool yes
        = platform::ShowMessage({ "Calculation is finished. Do you want open window with results?",
                                    "Расчет выполнен. Открыть окно с полученными данными?" },
              { "Finish", "Окончание расчета" }, platform::MessageIcon::Question,
              platform::MessageButtons::YesNo)
        == platform::MessageResult::Yes;
    if (m_pitDialog)
        m_pitDialog->Visible = true;
    if (yes) {
        // Both buffers are filled before the hook runs, so they are ready when the wells window
        // opens.
        L_buffer = QStringLiteral("pump");
        T_buff = QStringLiteral("1");
        if (m_links.ShowWells)
            m_links.ShowWells();
    }
    return yes;
}

void F_amodel::PitErrorNoWells()
{
    platform::ShowMessage(
        { "Pumping wells was not chosen", "Не выбраны скважины для подбора расхода" },
        { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

// i is the later of the two times: for 3 the message says that t3 must be more than t2.
void F_amodel::PitErrorTimeOrder(int i)
{
    const std::string a = "t" + std::to_string(i), b = "t" + std::to_string(i - 1);
    platform::ShowMessage({ a + " must be more " + b, a + " должно быть больше " + b },
        { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

void F_amodel::PitErrorChangeTime()
{
    platform::ShowMessage(
        { "Change time or number of wells", "Измените время или количество скважин" },
        { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

void F_amodel::PitErrorHeadBelowBottom()
{
    platform::ShowMessage({ "Head in pumping well lower of aquifer bottom.\r\nChange time or "
                            "number of wells",
                              "Напор в опытной скважине ниже подошвы водоносного "
                              "пласта.\r\nИзмените время или количество скважин" },
        { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

} // namespace quelmora
