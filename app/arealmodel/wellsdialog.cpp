/*
 * Keeps the working data of the wells dialog apart from the files and works out what to write
 * back. LoadWellSet fills a WellSet with wells, rate texts and a second copy of the texts as they
 * are on disk; the pumping well functions edit the first copy. ApplyChanges compares the two and
 * lists file changes without writing them. MarkApplied makes the edited texts the new disk copy,
 * so it belongs after the write has succeeded. The other functions supply screen depths from the
 * layer text, distances and lists of time rows.
 */
#include "wellsdialog.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

double Val(const std::string& s) { return text::TypedNumber(s); }

template <typename T> void CopyField(Array1D<T>& a, int to, int from) { a(to) = a(from); }

} // namespace

bool PumpDepthScheme(const std::string& key)
{
    return StartsWith(key, "Unconf") || StartsWith(key, "Line") || key == "LeakyLine";
}

bool ObsDepthScheme(const std::string& key)
{
    return PumpDepthScheme(key) || key == "LeakyCapasity" || key == "Multilayers2";
}

WellSet LoadWellSet(const std::string& folder)
{
    WellSet set;
    ReadWellFiles(set.Wells, folder);
    ReadObsWellFiles(set.Wells, folder);
    set.Rates = ReadRateFiles(set.Wells, folder);
    set.RatesOnDisk = set.Rates;
    // The highest well number whose rate file ApplyChanges must still look at, kept apart from
    // WellCount because deleting wells lowers that.
    set.RateSlots = set.Wells.WellCount;
    return set;
}

void SyncRateSlots(WellSet& set) { set.Rates.resize(static_cast<size_t>(set.Wells.WellCount) + 1); }

void NewPumpingWell(WellSet& set, int current, float x, float y)
{
    ArealModel& w = set.Wells;
    AddWellAt(w, x, y);
    const int n = w.WellCount;
    if (current >= 1 && current < n) {
        CopyField(w.ZWell, n, current);
        CopyField(w.LWell, n, current);
        CopyField(w.TransparentWell, n, current);
        CopyField(w.ColWell, n, current);
        CopyField(w.RwWell, n, current);
        CopyField(w.RateWell, n, current);
        CopyField(w.VarRateWell, n, current);
        CopyField(w.ZWell2, n, current);
        CopyField(w.LWell2, n, current);
    }
    SyncRateSlots(set);
}

void NewObsWell(ArealModel& w, int current, float x, float y)
{
    AddObsWellAt(w, x, y);
    const int n = w.ObsWellCount;
    if (n > 1 && current >= 1 && current < n) {
        CopyField(w.ZObsWell, n, current);
        CopyField(w.LObsWell, n, current);
        CopyField(w.ColObsWell, n, current);
        CopyField(w.ZObsWell2, n, current);
        CopyField(w.LObsWell2, n, current);
    }
}

void DeletePumpingWell(WellSet& set, int k)
{
    ArealModel& w = set.Wells;
    const int n = w.WellCount;
    if (k < 1 || k > n || n < 2)
        return;
    w.SelWell = static_cast<int16_t>(k);
    DeleteSelWell(w, {});
    w.SelWell = 0;
    // Sized to the old count first, so that entry k exists. Deleting well 2 of 4 moves texts 3 and
    // 4 down to 2 and 3; RateSlots stays at 4, so ApplyChanges still deals with the file of the
    // former well 4.
    set.Rates.resize(static_cast<size_t>(n) + 1);
    set.Rates.erase(set.Rates.begin() + k);
    set.RateSlots = std::max(set.RateSlots, n);
}

void DeleteObsWell(ArealModel& w, int k)
{
    w.SelObsWell = k;
    DeleteSelObsWell(w);
    w.SelObsWell = 0;
}

float WellDistance(const ArealModel& w, int i, float x, float y)
{
    const double dx = static_cast<double>(x) - w.XWell(i);
    const double dy = static_cast<double>(y) - w.YWell(i);
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // A point inside the well counts as lying on its wall: 0.05 from a well of radius 0.1 gives
    // 0.1.
    return d < w.RwWell(i) ? w.RwWell(i) : d;
}

double DistPointLine(const ArealModel& m, double x, double y)
{
    const double x1 = m.XBound1, y1 = m.YBound1, x2 = m.XBound2, y2 = m.YBound2;
    // Also catches two equal boundary points, whose length of 0 would otherwise be a divisor.
    if (x1 == x2)
        return std::fabs(x2 - x);
    const double length = std::hypot(x2 - x1, y2 - y1);
    return std::fabs((y2 - y1) * x - (x2 - x1) * y + x2 * y1 - y2 * x1) / length;
}

std::string DistanceText(double d) { return text::FixedText(d, 2); }

float ReadLeakyLineScreen(const std::string& layerText)
{
    try {
        text::FreeFormatReader r(layerText, files::Layer);
        for (int i = 0; i < 5; ++i)
            r.ReadText();
        return r.ReadSingle();
    } catch (const text::FileError&) {
        return 0.0f;
    }
}

// Gives the aquifer layer's thickness and the sum of those above it: layers of 4, 6 and 10 with
// the third marked give 10 and 10. With none marked it still gives the last thickness read and the
// sum, where ReadLayerThicknesses reports aquifer 0.
std::pair<float, float> ReadAquiferLayerDepth(const std::string& layerText)
{
    float thickness = 0.0f, sum = 0.0f;
    try {
        text::FreeFormatReader r(layerText, files::Layer);
        for (int i = 0; i < 3; ++i)
            r.ReadText();
        for (int k = 1; k <= 5; ++k) {
            thickness = r.ReadSingle();
            r.ReadLong();
            if (r.ReadByte() == 1)
                return { thickness, sum };
            sum += thickness;
        }
    } catch (const text::FileError&) {
        // A short file: the layers read so far.
    }
    return { thickness, sum };
}

std::optional<std::pair<float, float>> LayerScreen(
    const std::string& key, bool obs, float thickness, float head, const std::string& layerText)
{
    if (StartsWith(key, "Line"))
        return std::pair { thickness / 2.0f, thickness };
    // The screen reaches down to the base: thickness 20 and head 12 put it between depths 8 and
    // 20, with its middle at 6 + 20 - 12 = 14.
    if (StartsWith(key, "Unconf"))
        return std::pair { head / 2.0f + thickness - head, head };
    if (key == "LeakyLine") {
        const float s = ReadLeakyLineScreen(layerText);
        // The screen stands on the base: thickness 20 and s = 4 give depth 18. A text that does
        // not read gives s = 0 and so a screen of no length.
        return std::pair { thickness - s / 2.0f, s };
    }
    if (obs && (key == "LeakyCapasity" || key == "Multilayers2")) {
        const auto [t, top] = ReadAquiferLayerDepth(layerText);
        return std::pair { top + t / 2.0f, t };
    }
    return std::nullopt;
}

std::optional<ModelTimes> LoadModelTimes(const std::string& folder, const std::string& appFolder)
{
    std::string path = platform::ResolveFile(folder, files::Times);
    if (!platform::FileExists(path))
        path = platform::ResolveFile(appFolder, files::Times);
    if (!platform::FileExists(path))
        return std::nullopt;
    const std::string content = text::ReadTextFile(path);
    text::FreeFormatReader r(content, files::Times);
    ModelTimes t;
    t.First = text::GeneralNumberText(r.ReadSingle());
    t.Duration = text::GeneralNumberText(r.ReadSingle());
    t.Count = text::GeneralNumberText(r.ReadSingle());
    const int line = r.LineOfNextItem();
    const int n = r.ReadInteger();
    if (n < 0)
        throw text::FileError(
            text::FileError::Kind::BadValue, files::Times, line, std::to_string(n));
    if (!text::FileCanHold(static_cast<long long>(content.size()), n, 1))
        throw text::FileError::CountBeyondFile(files::Times, line, n, files::Times);
    t.Rows.clear();
    for (int i = 1; i <= n; ++i)
        t.Rows.push_back(text::GeneralNumberText(r.ReadSingle()));
    return t;
}

std::vector<std::string> GeometricTimes(const std::string& firstText, double duration, int n)
{
    n = std::max(n, 2);
    const double f = std::max(Val(firstText), 1e-30);
    // The ratio that reaches the duration in n - 1 steps: from 1 to 1000 with n = 4 it is 10,
    // giving 1, 10, 100, 1000. The floors of 1e-30 keep the division and the power defined for
    // zero or negative input, and n of at least 2 keeps the exponent finite.
    const double r = std::pow(std::max(duration, 1e-30) / f, 1.0 / (n - 1));
    std::vector<std::string> rows { firstText };
    double t = f;
    for (int k = 2; k <= n; ++k) {
        t *= r;
        rows.push_back(text::GeneralNumberText(static_cast<float>(t)));
    }
    return rows;
}

std::vector<std::string> EqualTimes(const std::string& durationText, int n)
{
    n = std::max(n, 2);
    const double d = Val(durationText);
    const double s = d / n;
    std::vector<std::string> rows { text::GeneralNumberText(static_cast<float>(s)) };
    double e = Val(rows.front());
    for (int k = 2; k <= n; ++k) {
        e += s;
        rows.push_back(text::GeneralNumberText(static_cast<float>(e)));
    }
    // The sums gather rounding, so the last row is set to the duration itself. A duration of 10 in
    // 4 parts gives 2.5, 5, 7.5, 10.
    rows.back() = text::GeneralNumberText(d);
    return rows;
}

std::string TimeCountOnLeave(const std::string& text, int width)
{
    // No more digits than the box holds: 9999 at most in a box of four characters.
    const double largest = std::pow(10.0, std::clamp(width, 1, 9)) - 1;
    const double v = std::min(std::trunc(std::fabs(Val(text))), largest);
    return v < 2 ? std::string("2") : std::to_string(static_cast<int>(v));
}

// Written in the order LoadModelTimes reads. The second line holds the number of rows, which need
// not equal Count.
std::string ModelTimesText(const ModelTimes& t)
{
    auto single = [](const std::string& s) { return text::NumberText(static_cast<float>(Val(s))); };
    std::string out = single(t.First) + " " + single(t.Duration) + " "
        + text::NumberText(Val(t.Count)) + " \r\n";
    out += " " + std::to_string(t.Rows.size()) + " \r\n";
    for (const std::string& row : t.Rows)
        out += single(row) + "\r\n";
    return out;
}

std::vector<FileChange> ApplyChanges(const WellSet& set, const ModelTimes& times)
{
    const ArealModel& w = set.Wells;
    std::vector<FileChange> changes = WellFileChanges(w);
    if (w.ObsWellCount > 0) {
        for (FileChange& c : ObsWellFileChanges(w))
            changes.push_back(std::move(c));
    } else {
        // Without observation wells both files get a change with no content rather than being left
        // out of the list.
        changes.push_back({ files::ObsWells, std::nullopt });
        changes.push_back({ files::ObsWells2, std::nullopt });
    }
    changes.push_back({ files::Times, ModelTimesText(times) });
    const int n = w.WellCount;
    auto at = [](const std::vector<std::optional<std::string>>& v, int k) {
        return static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : std::nullopt;
    };
    // Runs past the wells to the files of deleted ones. With 3 wells left of 4, k = 4 wants
    // nothing, and a text on disk then gives a change without content.
    for (int k = 1; k <= std::max(n, set.RateSlots); ++k) {
        const std::optional<std::string> wanted = k <= n ? at(set.Rates, k) : std::nullopt;
        if (wanted != at(set.RatesOnDisk, k))
            changes.push_back({ RateFileName(k), wanted });
    }
    return changes;
}

void MarkApplied(WellSet& set)
{
    SyncRateSlots(set);
    set.RatesOnDisk = set.Rates;
    set.RateSlots = set.Wells.WellCount;
}

} // namespace quelmora::amodel
