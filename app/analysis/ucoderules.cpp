/*
 * Builds the parameter list of an inverse run from a matching panel. LoadMatchingPanel settles the
 * zone and solver in the session, lays out the panel and fills its boxes; ParamRows then reads
 * captions, positions and values back out of such a panel. PanelRowOf leads from a member of
 * AquiferParams to its row.
 */
#include "app/analysis/ucoderules.h"

#include "app/analysis/matchrules.h"
#include "app/analysis/solvers.h"
#include "core/solutions/plotkind.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::inverse {

using namespace matching;

int ParamRowFromTop(int top, int rowSpacing)
{
    // Without this a zero spacing would give an infinite or undefined quotient, for which lround
    // has no usable result.
    if (rowSpacing == 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(top) / rowSpacing));
}

std::string VerticalConductivityCaption(bool english)
{
    return english ? "Vertical hydraulic conductivity, m/day"
                   : "Коэффициент фильтрации по вертикали, м/сут";
}

std::vector<ParamRow> ParamRows(const PanelState& panel, const Session& session)
{
    // The rows tested, in this order; rows from k2_aqtrd on qualify only while enabled.
    static constexpr Row order[] = { km, kz, a, S, Sy, B, km2, a2, S2, B2, k_aqtrd, S_aqtrd,
        k2_aqtrd, S2_aqtrd, rcasing, k_skin, S_skin, m_skin, Dop };
    const int spacing = static_cast<int>(text::LeadingNumber(panel.LD));
    const bool fracture = session.Analysis.SchemeKey == "Fracture" && !session.Flags.WellSkin;
    std::vector<ParamRow> rows;
    for (Row r : order) {
        const RowState& st = panel.Rows[r];
        const bool needsEnabled = r >= k2_aqtrd && r != Dop;
        if (!st.Visible || (needsEnabled && !st.Enabled))
            continue;
        int number = ParamRowFromTop(st.LabelTop, spacing);
        // The rows move up by three, so a label in row 16 is listed as 13; under variant 5
        // S2_aqtrd keeps the number of its label.
        if (fracture && (r == k2_aqtrd || (r == S2_aqtrd && session.Analysis.SchemeVariant != 5)))
            number -= 3;
        rows.push_back({ number, r, st.Caption, static_cast<float>(text::TypedNumber(st.Text)) });
    }
    // The numbers decide the order; rows with equal numbers stay in the order of the table above.
    std::stable_sort(rows.begin(), rows.end(),
        [](const ParamRow& x, const ParamRow& y) { return x.Number < y.Number; });
    return rows;
}

PanelState LoadMatchingPanel(Session& session, int* zoneIndex)
{
    PanelState panel = LoadPanel(session.IsEnglish);
    const auto zones = ZoneItems(session.Analysis.SchemeKey, session.IsEnglish);
    int zone = -1;
    if (!zones.empty()) {
        // The list is not empty here, so size() - 1 cannot wrap round. An index past the end goes
        // to 0, not to the last zone.
        if (session.Flags.ObservationZone > zones.size() - 1)
            session.Flags.ObservationZone = 0;
        zone = ZoneChosen(session, session.Flags.ObservationZone);
    }
    LayoutParamPanel(panel, session);
    const AnalysisSelection& an = session.Analysis;
    const auto list = OfferedSolvers(an.SchemeKey, an.BoundaryPosition, KindOf(an.PlotName).Kind);
    if (list.empty()) {
        panel.MethodLabelVisible = false;
        session.Analysis.SchemeVariant = 0;
    } else {
        std::vector<int> variants;
        for (const SolverEntry& e : list)
            variants.push_back(e.Variant);
        zone = SolverChosen(
            panel, session, variants, PositionOfVariant(list, an.SchemeVariant), zone)
                   .ZoneIndex;
    }
    for (int r = 0; r < RowCount; ++r)
        panel.Rows[r].Text = ValueText(Member(session.Params, static_cast<Row>(r)));
    // Has to follow the loop, which has just filled the kz box from its own parameter.
    if (panel.Options[Isotrop].Visible && session.Flags.Isotropic && panel.Rows[kz].Visible)
        panel.Rows[kz].Text = panel.Rows[km].Text;
    if (zoneIndex)
        *zoneIndex = zone;
    return panel;
}

// Compares addresses inside a scratch AquiferParams, because a pointer to member carries no row
// number. A member without a row gives km.
Row PanelRowOf(InverseMember member)
{
    AquiferParams p;
    for (int r = 0; r < RowCount; ++r)
        if (&Member(p, static_cast<Row>(r)) == &(p.*member))
            return static_cast<Row>(r);
    return km;
}

} // namespace quelmora::inverse
