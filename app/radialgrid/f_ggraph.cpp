/*
 * Plots the values along a chain of picked cells against distance. AddPoint extends the chain,
 * Take_dx_dz supplies the block sizes, and Draw works the profile out again from the working copy
 * each time it runs, so edits not yet saved show too. Every point also owns a pair of line
 * controls on the grid window's picture, numbered like the list of cells. These outlive a redraw
 * and are taken off by closeEvent, which empties the list and then emits Unloaded.
 */
#include "f_ggraph.h"

#include "app/platform/picturebox.h"
#include "app/radialgrid/f_grid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quelmora {

using namespace gridcompanion;

namespace {

QString LineName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

} // namespace

F_ggraph::F_ggraph(F_grid* grid)
    : GridCompanion(grid, "F_ggraph")
{
    SayTitle("Profile", "Профиль");
    auto* layout = new QGridLayout(this);
    m_picture = new platform::PictureBox(this);
    m_picture->setObjectName(QStringLiteral("PictG"));
    m_picture->SetBackColor(Qt::white);
    m_picture->setMinimumSize(360, 220);
    platform::LineControl& marker = m_picture->LineNamed(QStringLiteral("Line_grid"));
    marker.SetBorderColor(Qt::red);
    marker.SetBorderStyle(platform::DrawStyle::Dash);
    marker.SetVisible(false);
    layout->addWidget(m_picture, 0, 0, 1, 3);
    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("L_range"));
    layout->addWidget(m_range, 1, 0, 1, 3);
    auto* add = Said(Button(this, "C_add", {}), "Add point", "Добавить точку");
    auto* close = Said(Button(this, "C_close", {}), "Close", "Закрыть");
    layout->addWidget(add, 2, 1);
    layout->addWidget(close, 2, 2);
    connect(add, &QPushButton::clicked, this, &F_ggraph::C_add_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_picture, &platform::PictureBox::Resized, this, &F_ggraph::Draw);
}

void F_ggraph::AddPoint()
{
    // Stored before counting, so the first point gets controls numbered 1. Element 0 of both
    // arrays belongs to the grid window.
    m_cells.push_back(m_grid->CurrentCell());
    const int n = static_cast<int>(m_cells.size());
    platform::PictureBox* mesh = m_grid->P_mesh();
    platform::LineControl& dot = mesh->LineNamed(LineName("Line_point", n));
    dot.SetBorderWidth(5);
    dot.SetBorderColor(Qt::red);
    dot.SetVisible(true);
    platform::LineControl& segment = mesh->LineNamed(LineName("Line_graph", n));
    segment.SetBorderWidth(2);
    segment.SetBorderColor(Qt::red);
    segment.SetVisible(true);
}

void F_ggraph::Take_dx_dz(const Array1D<float>& dx, const Array1D<float>& dz)
{
    m_dx = dx;
    m_dz = dz;
    Draw();
}

platform::LineControl& F_ggraph::Line_grid()
{
    return m_picture->LineNamed(QStringLiteral("Line_grid"));
}

// Empty until both size arrays have been taken, which Draw treats as nothing to plot.
std::vector<radialgrid::ProfilePoint> F_ggraph::Profile() const
{
    if (m_dx.Size() == 0 || m_dz.Size() == 0)
        return {};
    return radialgrid::ProfileAlong(
        m_cells, m_dx, m_dz, m_grid->WorkingCopy(), m_grid->Grid(), m_grid->TimeIndex());
}

void F_ggraph::ValueOnGraph() { Draw(); }

void F_ggraph::Draw()
{
    const std::vector<radialgrid::ProfilePoint> profile = Profile();
    m_picture->Cls();
    if (profile.empty()) {
        m_range->clear();
        return;
    }
    const radialgrid::Cell current = m_grid->CurrentCell();
    const radialgrid::RadialGrid& g = m_grid->Grid();
    const float currentValue = m_grid->WorkingCopy()
                                   .Read(radialgrid::CellRecordNumber(g.NR, g.NZ,
                                       m_grid->TimeIndex(), current.Layer, current.Column))
                                   .Value;
    // Starting from the current cell's value keeps the marker line inside the plot even when that
    // cell is not on the profile: profile values 2 to 6 with a current value of 9 give a range of
    // 2 to 9.
    float low = currentValue, high = currentValue;
    for (const auto& p : profile) {
        low = std::min(low, p.Value);
        high = std::max(high, p.Value);
    }
    // The floor keeps the scale from having zero width when the last distance is 0.
    const float length = std::max(profile.back().Distance, 1e-6f);
    // A tenth of the range (or of the value) free above and below.
    const double pad = high > low ? (high - low) / 10.0 : std::max(1.0, std::abs(high) / 10.0);
    // Values 2 to 6 give a pad of 0.4 and a plot from 1.6 to 6.4; a flat profile at 50 gets a pad
    // of 5, one at 3 a pad of 1.
    const double top = high + pad, bottom = low - pad;
    const double margin = length / 20.0;
    // The height is negative so that values grow upward.
    m_picture->SetScale(-margin, top, length + 2 * margin, bottom - top);
    for (size_t i = 0; i < profile.size(); ++i) {
        const auto& p = profile[i];
        if (i > 0)
            m_picture->Line(
                profile[i - 1].Distance, profile[i - 1].Value, p.Distance, p.Value, Qt::blue);
        m_picture->Circle(p.Distance, p.Value, margin / 4, Qt::blue);
    }
    Line_grid().SetEnds(-margin, currentValue, length + margin, currentValue);
    m_range->setText(
        Tr("Distance 0 ... %1 m; values %2 ... %3; cell %4",
            "Расстояние 0 ... %1 м; значения %2 ... %3; ячейка %4")
            .arg(Shown(profile.back().Distance), Shown(low), Shown(high), Shown(currentValue)));
    m_picture->update();
}

void F_ggraph::C_add_Click() { m_grid->C_graph_Click(); }

void F_ggraph::showEvent(QShowEvent* event)
{
    m_unloaded = false;
    GridCompanion::showEvent(event);
}

// Escape reaches a dialog as reject; sent to close() it takes the same clean-up path as the
// button.
void F_ggraph::reject() { close(); }

// Cleans up once per showing: showEvent clears the flag, and a window never shown skips the block.
void F_ggraph::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        platform::PictureBox* mesh = m_grid->P_mesh();
        // Stops at the first number that has neither control, which relies on AddPoint numbering
        // without gaps.
        for (int k = 1;; ++k) {
            const QString point = LineName("Line_point", k), graph = LineName("Line_graph", k);
            if (!mesh->HasControl(point) && !mesh->HasControl(graph))
                break;
            mesh->RemoveControl(point);
            mesh->RemoveControl(graph);
        }
        mesh->LineNamed(LineName("Line_point", 0)).SetVisible(false);
        mesh->LineNamed(LineName("Line_graph", 0)).SetVisible(false);
        mesh->update();
        m_cells.clear();
        Line_grid().SetVisible(false);
        m_picture->Cls();
        emit Unloaded();
    }
    // The base handler is not called, since QDialog's own leads to reject, which here calls
    // close() again.
    event->accept();
}

} // namespace quelmora
