#include "imagerest.h"

#include "evalerror.h"
#include "images.h"

namespace quelmora::schema {

void TooFewReflections(const std::string& scheme, int count, int needed, CutSum what)
{
    const std::string cut = std::to_string(count);
    const bool images = what == CutSum::ImageSum;
    const std::string english = needed > 0
        ? std::to_string(needed) + " are needed"
        : "more than " + std::to_string(MostReflections) + " would be needed";
    const std::string russian = needed > 0 ? "нужно " + std::to_string(needed)
                                           : "нужно больше " + std::to_string(MostReflections);
    throw EvaluationError(scheme + ": " + cut + " reflections cut the "
            + (images ? "image sum" : "strip series") + " short at this time; " + english
            + " (the number of reflections of the test, \"width.at\")",
        scheme + ": при " + cut + " отражениях " + (images ? "сумма отражений" : "ряд полосы")
            + " в это время не " + (images ? "полна" : "полон") + "; " + russian
            + " (количество отражений испытания, \"width.at\")");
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
    StripImages g;
    g.along = DistanceAlongBoundary(session, i, o);
    if (third)
        g.beyond = static_cast<double>(t.PumpBoundDist2(i)) + t.ObsBoundDist2(o);
    g.firstA = dp + dobs;
    g.evenA = 2.0 * (w - dobs);
    g.oddA = 2.0 * dobs;
    g.firstB = (w - dobs) + w - dp;
    g.evenB = 2.0 * dobs;
    g.oddB = 2.0 * (w - dobs);
    return g;
}

} // namespace quelmora::schema
