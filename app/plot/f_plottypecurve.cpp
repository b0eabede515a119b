// The plot window's type curve: the chain of segments Line_et(1..n) and the match cross.

#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "app/plot/typecurve.h"
#include "core/text/numbertext.h"
#include "f_plot.h"
#include "f_value.h"

#include <QApplication>
#include <QListWidget>

namespace quelmora {

namespace {

QString SegmentName(int i) { return QStringLiteral("Line_et(%1)").arg(i); }

// Scope guard for the wait cursor. Qt keeps override cursors on a stack, so each set needs exactly
// one restore; a copy would restore twice, hence the deleted copy operations.
struct BusyPointer
{
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

// Probes names upward from Line_et(1) and stops at the first one missing, so the segments must be
// numbered without gaps. Line_et(0), the style source, is not counted.
int F_plot::TypeCurveSegments() const
{
    int n = 0;
    while (m_pictG->HasControl(SegmentName(n + 1)))
        ++n;
    return n;
}

void F_plot::MakeTypeCurve()
{
    // Going from the highest index down keeps the remaining names an unbroken run from 1 at each
    // step.
    for (int i = TypeCurveSegments(); i >= 1; --i)
        m_pictG->RemoveControl(SegmentName(i));
    // Stays 0 when there is no value window or its list has no current row.
    int well = 0;
    if (m_value != nullptr) {
        if (const QListWidgetItem* item = m_value->Lst_grcurve->currentItem())
            well = item->data(Qt::UserRole).toInt();
    }
    {
        // The inner block ends before the message below, so the wait cursor is gone by the time
        // the user has to answer it.
        const BusyPointer busy;
        m_typeCurve = typecurve::MakeTypeCurve(platform::AppSession(), well);
    }
    // A curve the number of reflections cuts short is drawn as far as it has values; the user is
    // told where it ends and the count that serves it, once while the reason holds.
    if (m_typeCurve.CutEnglish.empty()) {
        // Forgetting the reason after a complete curve lets the same warning appear again if the
        // cut returns.
        m_typeCurveCut.clear();
    } else if (m_typeCurve.CutEnglish != m_typeCurveCut) {
        m_typeCurveCut = m_typeCurve.CutEnglish;
        platform::ShowMessage({ m_typeCurve.CutEnglish, m_typeCurve.CutRussian },
            { "Type curve", "Эталонная кривая" }, platform::MessageIcon::Warning);
    }
    const int n = m_typeCurve.Count();
    const platform::LineControl& style = Overlay("Line_et(0)");
    for (int k = 1; k <= n; ++k) {
        platform::LineControl& line = m_pictG->LineNamed(SegmentName(k));
        line.SetBorderColor(style.BorderColor());
        line.SetBorderWidth(style.BorderWidth());
        line.SetBorderStyle(style.BorderStyle());
        line.SetVisible(true);
    }
    // With no segments the match cross is left where it was.
    if (n == 0)
        return;
    const auto number
        = [](const std::string& t) { return static_cast<float>(text::TypedNumber(t)); };
    const float xmin = number(m_settings.MinX);
    const float xmax = number(m_settings.MaxX);
    const float ymin = number(m_settings.MinY);
    const float ymax = number(m_settings.MaxY);
    // Starts the match point at the middle of the axes: limits 2 and 10 give 2 + 8 / 2 = 6.
    MoveTypeCurve(xmin + (xmax - xmin) / 2, ymin + (ymax - ymin) / 2);
}

void F_plot::MoveTypeCurve(float dx, float dy)
{
    std::vector<typecurve::Segment> ends;
    typecurve::MoveTypeCurve(m_typeCurve, TypeCurveSegments(), dx, dy, ends);
    // Entry 0 is skipped so that ends[i] lines up with Line_et(i).
    for (size_t i = 1; i < ends.size(); ++i) {
        const typecurve::Segment& e = ends[i];
        m_pictG->LineNamed(SegmentName(static_cast<int>(i)))
            .SetEnds(Xgraph(e.X1), Ygraph(e.Y1), Xgraph(e.X2), Ygraph(e.Y2));
    }
    const auto number
        = [](const std::string& t) { return static_cast<float>(text::TypedNumber(t)); };
    const float xmin = number(m_settings.MinX);
    const float xmax = number(m_settings.MaxX);
    const float ymin = number(m_settings.MinY);
    const float ymax = number(m_settings.MaxY);
    // The cross meets at (dx, dy) and spans the full axis limits.
    Overlay("Line_s_v").SetEnds(Xgraph(dx), Ygraph(ymin), Xgraph(dx), Ygraph(ymax));
    Overlay("Line_s_h").SetEnds(Xgraph(xmin), Ygraph(dy), Xgraph(xmax), Ygraph(dy));
}

} // namespace quelmora
