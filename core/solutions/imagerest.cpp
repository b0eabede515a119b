/*
 * Words and throws the errors of sums cut short, merges the failures of a run into one message,
 * and gives the closed-form image offsets with which a sum is carried past its cut.
 * TooFewReflections throws a cut as a ReflectionsCut holding the count it needs;
 * NoteReflectionsCut recognises it again in a stored exception and ranks it in the Evaluation, and
 * RunFailureMessage weighs the widest cut against the first failure. Error texts are made in
 * English and Russian together, so the language can be chosen when they are shown.
 */
#include "imagerest.h"

#include "core/text/numbertext.h"
#include "evalerror.h"
#include "images.h"

#include <algorithm>

namespace quelmora::schema {

namespace {

// A needed count of 0 is worded as more than MostReflections. The steady sums leave out "at this
// time", since no time would change their cut.
std::string CutText(const std::string& scheme, int count, int needed, CutSum what, bool english)
{
    const std::string cut = std::to_string(count);
    const bool series = what == CutSum::StripSeries || what == CutSum::SteadySeries;
    const bool steady = what == CutSum::SteadySum || what == CutSum::SteadySeries;
    if (english) {
        const std::string need = needed > 0
            ? std::to_string(needed) + " are needed"
            : "more than " + std::to_string(MostReflections) + " would be needed";
        const std::string sum = what == CutSum::SteadySeries ? "steady strip series"
            : series                                         ? "strip series"
            : steady                                         ? "steady image sum"
                                                             : "image sum";
        return scheme + ": " + cut + " reflections cut the " + sum + " short"
            + (steady ? "" : " at this time") + "; " + need
            + " (the number of reflections of the test, \"width.at\": Analysis > Data "
              "correction..., \"Well data\", \"Number of reflection\")";
    }
    const std::string need = needed > 0 ? "нужно " + std::to_string(needed)
                                        : "нужно больше " + std::to_string(MostReflections);
    const std::string sum = what == CutSum::SteadySeries ? "установившийся ряд полосы не полон"
        : series ? "ряд полосы в это время не полон"
        : steady ? "установившаяся сумма отражений не полна"
                 : "сумма отражений в это время не полна";
    return scheme + ": при " + cut + " отражениях " + sum + "; " + need
        + " (количество отражений испытания, \"width.at\": Обработка > Корректировка "
          "данных..., \"Данные скважин\", \"Число отражений\")";
}

} // namespace

ReflectionsCut::ReflectionsCut(const std::string& scheme, int count, int needed, CutSum what)
    : EvaluationError(
        CutText(scheme, count, needed, what, true), CutText(scheme, count, needed, what, false))
    , m_needed(needed)
{ }

void TooFewReflections(const std::string& scheme, int count, int needed, CutSum what)
{
    throw ReflectionsCut(scheme, count, needed, what);
}

bool NoteReflectionsCut(Evaluation& e, const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    // Rethrowing is the way to learn the type behind an exception_ptr; the catch-all swallows
    // other types so that the caller gets false and not an exception.
    try {
        std::rethrow_exception(failure);
    } catch (const ReflectionsCut& cut) {
        e.NoteCut(failure, cut.Rank());
        return true;
    } catch (...) { }
    return false;
}

std::string MeasuredPointsText(
    const TestData& test, std::vector<std::pair<int, int>> points, bool english)
{
    // unique drops only neighbouring duplicates, so the sort must come first. It also groups the
    // points by well and puts their time indices in order, which the loops below rely on.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const auto time = [&test](int j) {
        return j >= 1 && j <= test.TimeCount ? text::GeneralNumberText(test.Times(j))
                                             : std::to_string(j);
    };
    std::string text;
    for (size_t i = 0; i < points.size();) {
        const int well = points[i].first;
        text += (text.empty() ? "" : "; ")
            + (well >= 1 && well <= test.ObsCount ? test.ObsNames(well) : std::to_string(well))
            + (english ? " at t = " : " при t = ");
        bool firstOfWell = true;
        while (i < points.size() && points[i].first == well) {
            // Finds the longest run of consecutive time indices: indices 1, 2, 3, 5 print as the
            // first time, \" .. \", the third, then the fifth; a run of two is printed as two
            // times.
            size_t end = i + 1; // one past the run of neighbouring times from i
            while (end < points.size() && points[end].first == well
                && points[end].second == points[end - 1].second + 1)
                ++end;
            text += (firstOfWell ? "" : ", ") + time(points[i].second);
            if (end - i >= 3)
                text += " .. " + time(points[end - 1].second);
            else if (end - i == 2)
                text += ", " + time(points[i + 1].second);
            firstOfWell = false;
            i = end;
        }
    }
    return text;
}

std::string RunFailureMessage(
    const std::exception_ptr& first, const std::exception_ptr& widestCut, bool english)
{
    const std::string reason = FailureMessage(first, english);
    if (!widestCut || widestCut == first)
        return reason;
    const std::string widest = FailureMessage(widestCut, english);
    try {
        // Needs a non-null first whenever widestCut is set. If the first failure is itself a cut,
        // the widest replaces it, as its count covers the smaller one; otherwise both reasons are
        // kept, joined by a semicolon.
        std::rethrow_exception(first);
    } catch (const ReflectionsCut&) {
        return widest;
    } catch (...) { }
    return reason.empty() ? widest : reason + "; " + widest;
}

void CutStripSeries(const std::string& scheme, int variant, int terms)
{
    const std::string v = std::to_string(variant);
    const std::string n = std::to_string(terms);
    throw EvaluationError(scheme + " variant " + v + ": the strip series of " + n
            + " terms is cut short at this time; the image sum, variant 0, gives this point",
        scheme + ", вариант " + v + ": ряд полосы из " + n
            + " членов в это время не полон; эту точку дает сумма отражений, вариант 0");
}

StripImages StripImagesBeyondTheCut(const Session& session, int i, int o, bool third)
{
    const TestData& t = session.Test;
    const double dp = t.PumpBoundDist(i);
    const double dobs = t.ObsBoundDist(o);
    const double w = t.StripWidth;
    StripImages g = ImagesAcross(dp, dobs, w);
    g.along = DistanceAlongBoundary(session, i, o);
    // The cast makes the addition run in double precision. Without a third boundary, beyond stays
    // 0.
    if (third)
        g.beyond = static_cast<double>(t.PumpBoundDist2(i)) + t.ObsBoundDist2(o);
    return g;
}

// Gives first offsets and increments, so that A(n) and B(n) need no loop. With near = 2, far = 3
// and width = 10, family A runs 5, 19, 25 and family B 15, 21, 35; two successive passes together
// always add twice the width.
StripImages ImagesAcross(double near, double far, double width)
{
    StripImages g;
    g.firstA = near + far;
    g.evenA = 2.0 * (width - far);
    g.oddA = 2.0 * far;
    g.firstB = (width - far) + width - near;
    g.evenB = 2.0 * far;
    g.oddB = 2.0 * (width - far);
    return g;
}

} // namespace quelmora::schema
