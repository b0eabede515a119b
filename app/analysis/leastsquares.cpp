#include "leastsquares.h"

#include "app/plot/sums.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/images.h"
#include "core/solutions/integral.h"
#include "core/testdata/numutil.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace quelmora::leastsquares {

namespace {

// Strip images farther than these arguments add nothing worth a term: W(13) is about 1.6e-7
// and erfc(12) below 1e-63.
constexpr float FarTheisImage = 13.0f;
constexpr float FarPointImage = 12.0f;
// The quadrature of the leaky well function: upper limit, intervals, absolute tolerance.
constexpr double LeakyUpper = 10000.0;
constexpr int32_t LeakyIntervals = 100;
constexpr double LeakyTolerance = 1e-7;

const double SqrtPi = std::sqrt(funcspec::Pi);

bool IsPointSource(ModelKind kind)
{
    return kind == ModelKind::Point || kind == ModelKind::PointImage
        || kind == ModelKind::PointStrip;
}

float Spatial(double dz, double d) { return static_cast<float>(std::sqrt(dz * dz + d * d)); }

// W(u) and its slope term -e^(-u) / a for the distance r at A = 4 a dt.
double TheisTerm(double r, float A, float a, double& gamma)
{
    const float u = static_cast<float>(r * r / A);
    gamma += -std::exp(-static_cast<double>(u)) / a;
    return funcspec::WellFunction(u);
}

// erfc(x) / rho and its slope term -(x / a) e^(-x^2) / (sqrt(pi) rho), x = rho / sqrt(A).
double PointTerm(double rho, float A, float a, double& gamma)
{
    const float x = static_cast<float>(rho / std::sqrt(static_cast<double>(A)));
    const double xd = x;
    gamma += -(xd / a) * std::exp(-xd * xd) / SqrtPi / rho;
    return funcspec::Erfc(x) / rho;
}

int CodePoints(std::string_view text)
{
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string N(float v) { return text::PrintedNumberText(v); }
std::string N(double v) { return text::PrintedNumberText(v); }

bool PointNamed(std::string_view schemeKey) { return schemeKey.starts_with("Point"); }

std::string ResultName(std::string_view schemeKey, bool english, std::string_view separator,
    const SearchResult& result)
{
    const bool point = PointNamed(schemeKey);
    const char* unit = point ? (english ? "m/day" : "м/сут") : (english ? "m^2/day" : "м^2/сут");
    return std::string(point ? "k" : "T") + std::string(separator) + N(result.Transmissivity) + " "
        + unit;
}

} // namespace

ModelKind ModelOf(std::string_view key)
{
    struct Entry
    {
        std::string_view key;
        ModelKind kind;
    };
    static constexpr Entry table[] = {
        { "Theis", ModelKind::Theis },
        { "Theis-I", ModelKind::TheisImage },
        { "Theis-II", ModelKind::TheisImage },
        { "Theis-I-I", ModelKind::TheisStrip },
        { "Theis-II-II", ModelKind::TheisStrip },
        { "Theis-I-II", ModelKind::TheisStrip },
        { "Point", ModelKind::Point },
        { "Point-I", ModelKind::PointImage },
        { "Point-II", ModelKind::PointImage },
        { "Point-I-I", ModelKind::PointStrip },
        { "Point-II-II", ModelKind::PointStrip },
        { "Point-I-II", ModelKind::PointStrip },
        { "Leaky", ModelKind::Leaky },
    };
    for (const Entry& e : table)
        if (e.key == key)
            return e.kind;
    return ModelKind::None;
}

// ---------------------------------------------------------------------------------------------
// The model

Model::Model(const Session& session)
    : m_session(session)
    , m_kind(ModelOf(session.Analysis.SchemeKey))
{
    const std::string& key = session.Analysis.SchemeKey;
    m_imageSign = key == "Theis-I" || key == "Point-I" ? -1.0f : 1.0f;
    const TestData& d = session.Test;
    m_geometryIndex.assign(
        static_cast<size_t>(std::max<int>(0, d.ObsCount) * std::max<int>(0, d.PumpCount)), -1);
    if (m_kind == ModelKind::None)
        return;
    for (int obs = 1; obs <= d.ObsCount; ++obs) {
        if (d.ObsNamesShown(obs) != d.ObsNames(obs))
            continue;
        for (int j = 1; j <= d.TimeCount; ++j) {
            if (d.PointFlags(obs, j) != 1)
                continue;
            UsedPoint point;
            point.s = d.Drawdowns(obs, j);
            point.obs = obs;
            point.j = j;
            point.termBegin = static_cast<int>(m_terms.size());
            AddTerms(obs, j, m_terms);
            point.termEnd = static_cast<int>(m_terms.size());
            m_points.push_back(point);
        }
    }
}

int Model::GeometryOf(int p, int obs)
{
    const TestData& d = m_session.Test;
    int& index = m_geometryIndex[static_cast<size_t>((obs - 1) * d.PumpCount + p - 1)];
    if (index >= 0)
        return index;
    Geometry g;
    const double dz = d.VerticalOffsets(p, obs);
    const bool point = IsPointSource(m_kind);
    g.r = point ? schema::SpatialDistance(m_session, p, obs) : d.Distances(p, obs);
    if (m_kind == ModelKind::TheisImage)
        g.image = schema::ImageDistance(m_session, p, obs);
    if (m_kind == ModelKind::PointImage)
        g.image = Spatial(dz, schema::ImageDistance(m_session, p, obs));
    if (m_kind == ModelKind::Leaky)
        g.beta = static_cast<float>(static_cast<double>(g.r) / m_session.Params.LeakageFactor);
    if (m_kind == ModelKind::TheisStrip || m_kind == ModelKind::PointStrip) {
        g.stripBegin = static_cast<int>(m_strips.size());
        for (int n = 1; n <= d.ReflectionCount; ++n)
            m_strips.push_back(PairOf(p, obs, n));
        g.stripEnd = static_cast<int>(m_strips.size());
    }
    g.p = p;
    g.obs = obs;
    m_geometry.push_back(g);
    index = static_cast<int>(m_geometry.size()) - 1;
    return index;
}

Model::StripPair Model::PairOf(int p, int obs, int n) const
{
    StripPair pair;
    pair.d1 = schema::StripImageDistanceA(m_session, p, obs, n);
    pair.d2 = schema::StripImageDistanceB(m_session, p, obs, n);
    if (IsPointSource(m_kind)) {
        const double dz = m_session.Test.VerticalOffsets(p, obs);
        pair.d1 = Spatial(dz, pair.d1);
        pair.d2 = Spatial(dz, pair.d2);
    }
    const schema::ImageSignPair signs = schema::ImageSigns(m_session, n);
    pair.s1 = signs.s1;
    pair.s2 = signs.s2;
    return pair;
}

bool Model::Far(const StripPair& pair, float A) const
{
    if (m_kind == ModelKind::PointStrip) {
        const double sqrtA = std::sqrt(static_cast<double>(A));
        return static_cast<float>(pair.d1 / sqrtA) > FarPointImage
            && static_cast<float>(pair.d2 / sqrtA) > FarPointImage;
    }
    return static_cast<float>(pair.d1 * pair.d1 / A) > FarTheisImage
        && static_cast<float>(pair.d2 * pair.d2 / A) > FarTheisImage;
}

Model::PairTerms Model::TermsOf(const StripPair& pair, float A, float a) const
{
    const bool point = m_kind == ModelKind::PointStrip;
    double g1 = 0.0, g2 = 0.0;
    const double p1 = point ? PointTerm(pair.d1, A, a, g1) : TheisTerm(pair.d1, A, a, g1);
    const double p2 = point ? PointTerm(pair.d2, A, a, g2) : TheisTerm(pair.d2, A, a, g2);
    return { pair.s1 * p1, pair.s2 * p2, pair.s1 * g1, pair.s2 * g2 };
}

void Model::AddTerms(int obs, int j, std::vector<Term>& terms)
{
    const TestData& d = m_session.Test;
    const float t = d.Times(j);
    for (int p = 1; p <= d.PumpCount; ++p) {
        const int K = sums::StepInForce(d, p, t);
        for (int k = 1; k <= K; ++k) {
            Term term;
            term.elapsed = t - d.RateStepEnds(p, k - 1);
            term.rateChange = d.RateStepRates(p, k) - d.RateStepRates(p, k - 1);
            // A step without a change of rate adds nothing; one that has not begun neither.
            if (term.rateChange == 0.0f || !(term.elapsed > 0.0f))
                continue;
            term.geometry = GeometryOf(p, obs);
            terms.push_back(term);
        }
    }
}

float Model::Phi(const Geometry& g, float A, float a, float& gammaOut) const
{
    double gamma = 0.0;
    double phi = 0.0;
    switch (m_kind) {
    case ModelKind::None:
        break;
    case ModelKind::Theis:
        phi = TheisTerm(g.r, A, a, gamma);
        break;
    case ModelKind::TheisImage: {
        double imageGamma = 0.0;
        phi = TheisTerm(g.r, A, a, gamma) + m_imageSign * TheisTerm(g.image, A, a, imageGamma);
        gamma += m_imageSign * imageGamma;
        break;
    }
    case ModelKind::Point:
        phi = PointTerm(g.r, A, a, gamma);
        break;
    case ModelKind::PointImage: {
        double imageGamma = 0.0;
        phi = PointTerm(g.r, A, a, gamma) + m_imageSign * PointTerm(g.image, A, a, imageGamma);
        gamma += m_imageSign * imageGamma;
        break;
    }
    case ModelKind::TheisStrip:
    case ModelKind::PointStrip: {
        const bool point = m_kind == ModelKind::PointStrip;
        phi = point ? PointTerm(g.r, A, a, gamma) : TheisTerm(g.r, A, a, gamma);
        // The two image families are summed apart and added to the direct term at the end.
        double phiA = 0.0, phiB = 0.0, gammaA = 0.0, gammaB = 0.0;
        for (int n = g.stripBegin; n < g.stripEnd; ++n) {
            const StripPair& pair = m_strips[static_cast<size_t>(n)];
            if (Far(pair, A))
                break;
            const PairTerms terms = TermsOf(pair, A, a);
            phiA += terms.phiA;
            gammaA += terms.gammaA;
            phiB += terms.phiB;
            gammaB += terms.gammaB;
        }
        phi += phiA + phiB;
        gamma += gammaA + gammaB;
        break;
    }
    case ModelKind::Leaky: {
        const float u = static_cast<float>(static_cast<double>(g.r) * g.r / A);
        integral::IntegrandContext context(m_session);
        phi = integral::Integrate4(context, u, LeakyUpper, LeakyIntervals, LeakyTolerance, u,
            g.beta, 0.0f, 0.0f, integral::IntegrandId::WellUB);
        gamma = -(static_cast<double>(u) / a) * LeakyWellIntegrand(u, g.beta);
        break;
    }
    }
    gammaOut = static_cast<float>(gamma);
    return static_cast<float>(phi);
}

ModelValue Model::Evaluate(const Term* begin, const Term* end, float a) const
{
    ModelValue v;
    for (const Term* term = begin; term != end; ++term) {
        const float A = 4.0f * a * term->elapsed;
        float gamma = 0.0f;
        const float phi = Phi(m_geometry[static_cast<size_t>(term->geometry)], A, a, gamma);
        v.F += static_cast<float>(static_cast<double>(term->rateChange) * phi);
        v.G += static_cast<float>(static_cast<double>(term->rateChange) * gamma);
    }
    return v;
}

ModelValue Model::ValueAt(int k, float a) const
{
    const UsedPoint& point = m_points[static_cast<size_t>(k)];
    return Evaluate(m_terms.data() + point.termBegin, m_terms.data() + point.termEnd, a);
}

ModelValue Model::ValueAt(int obs, int j, float a)
{
    if (m_kind == ModelKind::None)
        return {};
    std::vector<Term> terms;
    AddTerms(obs, j, terms);
    return Evaluate(terms.data(), terms.data() + terms.size(), a);
}

void Model::RequireWholeImageSums(float a, std::vector<std::pair<int, int>>* cutPoints) const
{
    if (m_kind != ModelKind::TheisStrip && m_kind != ModelKind::PointStrip)
        return;
    const int count = m_session.Test.ReflectionCount;
    // Every term of every point is judged, so that the reason names the count that serves them
    // all and the points it cuts are known.
    std::exception_ptr widest;
    int need = 0;
    for (const UsedPoint& point : m_points) {
        bool pointCut = false;
        for (int t = point.termBegin; t < point.termEnd; ++t) {
            const Term& term = m_terms[static_cast<size_t>(t)];
            const Geometry& g = m_geometry[static_cast<size_t>(term.geometry)];
            const float A = 4.0f * a * term.elapsed;
            float gamma = 0.0f;
            const double cut = Phi(g, A, a, gamma);
            try {
                schema::RequireNegligibleRest(
                    m_session.Analysis.SchemeKey, count, cut, [&](int n) -> std::optional<double> {
                        const StripPair pair = PairOf(g.p, g.obs, n);
                        if (Far(pair, A))
                            return std::nullopt;
                        const PairTerms terms = TermsOf(pair, A, a);
                        return terms.phiA + terms.phiB;
                    });
            } catch (const schema::ReflectionsCut& c) {
                pointCut = true;
                if (c.Rank() > need) {
                    need = c.Rank();
                    widest = std::current_exception();
                }
            }
        }
        if (pointCut && cutPoints)
            cutPoints->emplace_back(point.obs, point.j);
    }
    if (widest)
        std::rethrow_exception(widest);
}

TrialSums Model::SumsAt(float a) const
{
    TrialSums sums;
    for (const UsedPoint& point : m_points) {
        const ModelValue v
            = Evaluate(m_terms.data() + point.termBegin, m_terms.data() + point.termEnd, a);
        sums.Sgs += v.G * point.s;
        sums.Ssf += point.s * v.F;
        sums.Sgf += v.F * v.G;
        sums.Sff += v.F * v.F;
    }
    return sums;
}

// ---------------------------------------------------------------------------------------------
// The search

bool EndsPass(double cPrev, double fPrev, double c, double f)
{
    const double before = cPrev * fPrev;
    const double now = c * f;
    return f == 0.0 || (before < 0.0 && now > 0.0) || (before > 0.0 && now < 0.0);
}

float InterpolatedDiffusivity(float aPrev, double fPrev, float a, double f)
{
    if (f == fPrev)
        return a;
    return static_cast<float>(aPrev + (static_cast<double>(a) - aPrev) * -fPrev / (f - fPrev));
}

AutoSearch::AutoSearch(Session& session, const AutoSearchSettings& settings)
    : m_session(session)
    , m_a0(settings.StartValue)
    , m_h(settings.StepValue)
    , m_q(settings.StepDivisor)
{
    StartPass();
}

void AutoSearch::StartPass()
{
    if (!(m_a0 > 0.0f))
        m_a0 = 1.0f;
    m_a = m_aPrev = m_a0;
    m_fPrev = 0.0;
    m_cPrev = 0.0;
    m_scanOver = false;
    m_firstTrial = true;
}

Event AutoSearch::Fail()
{
    m_failed = true;
    // A search whose trial sums the number of reflections cut fails for that, whatever step
    // ends it: the misfit of cut sums may rise from the start or never turn. The trial with the
    // largest a needs the most images; the first one is judged too.
    if (m_reason.English.empty() && m_model && m_aLargest > 0.0f) {
        try {
            JudgeTheImageSums(m_aLargest, m_aFirst);
        } catch (const EvaluationError& e) {
            NameTheReflectionsOfTheSearch(e);
        } catch (const std::exception&) { }
    }
    return Event::Failed;
}

void AutoSearch::JudgeTheImageSums(float a, float b)
{
    // Both trials are judged, so that the points named are those of both; the reason is the
    // first one's.
    std::exception_ptr cut;
    for (const float trial : { a, b })
        try {
            m_model->RequireWholeImageSums(trial, &m_cutPoints);
        } catch (const EvaluationError&) {
            if (!cut)
                cut = std::current_exception();
        }
    if (cut)
        std::rethrow_exception(cut);
}

std::string AutoSearch::FailureMessage(bool english) const
{
    const std::string& reason = FailureReason(english);
    if (reason.empty())
        return english ? "Try to change parameters of mathing" : "Измените параметры подбора";
    if (m_cutPoints.empty())
        return reason;
    const std::string points = schema::MeasuredPointsText(m_session.Test, m_cutPoints, english);
    return (english ? "Points of the search have no value: "
                    : "Точки подбора не получили значения: ")
        + points + " (" + reason + ")";
}

// A cut names the reflections its trials need, but a search given that count goes on to trials
// of a larger a, whose images reach farther and may need more: the named count would be refused
// again a few steps later. The pass is run again from its start with each count named until one
// carries it to its result, or to a failure of its own, without a cut (or more are needed than
// the editor takes), and that count is named.
void AutoSearch::NameTheReflectionsOfTheSearch(const EvaluationError& cut)
{
    m_reason = { cut.Message(true), cut.Message(false) };
    const auto* reflections = dynamic_cast<const schema::ReflectionsCut*>(&cut);
    if (!reflections)
        return;
    m_namedReflections = reflections->Rank();
    if (!m_judgesItsReach)
        return;
    // Far more trials than a pass of any sensible step makes.
    constexpr int MostTrials = 100000;
    int needed = m_namedReflections;
    for (int round = 0; round < 32 && needed <= schema::MostReflections; ++round) {
        Session again = m_session;
        again.Test.ReflectionCount = static_cast<int16_t>(needed);
        AutoSearch search(again, { m_a0, m_h, m_q });
        search.m_judgesItsReach = false;
        Event event = Event::Step;
        for (int trial = 0; trial < MostTrials && event == Event::Step; ++trial)
            event = search.Next();
        if (search.m_namedReflections <= needed)
            break;
        needed = search.m_namedReflections;
    }
    if (needed == m_namedReflections)
        return;
    m_namedReflections = needed;
    const schema::ReflectionsCut named(m_session.Analysis.SchemeKey, m_session.Test.ReflectionCount,
        needed <= schema::MostReflections ? needed : 0, schema::CutSum::ImageSum);
    m_reason = { named.Message(true), named.Message(false) };
}

Event AutoSearch::Next()
{
    if (m_failed)
        return Event::Failed;
    if (m_waiting)
        return Event::Result;
    if (m_scanOver)
        return Fail();
    TrialSums sums;
    try {
        if (!m_model) {
            m_model.emplace(m_session);
            if (m_model->Kind() == ModelKind::Leaky && !(m_session.Params.LeakageFactor > 0.0f))
                return Fail();
        }
        if (m_model->Kind() == ModelKind::None)
            return Fail();
        if (!(m_aFirst > 0.0f))
            m_aFirst = m_a;
        m_aLargest = std::max(m_aLargest, m_a);
        sums = m_model->SumsAt(m_a);
    } catch (const std::exception&) {
        // A geometry without an image, a quadrature fault, an array too short.
        return Fail();
    }
    // No point with a model value, or drawdowns that are all zero: there is no factor to fit.
    if (sums.Sff == 0.0f || sums.Ssf == 0.0f)
        return Fail();
    const double c = static_cast<double>(sums.Ssf) / sums.Sff;
    const double f = sums.Sgs - c * sums.Sgf;
    if (!std::isfinite(f) || !std::isfinite(c))
        return Fail();
    const float a = m_a;
    m_line = { a, f, m_h };
    if (EndsPass(m_cPrev, m_fPrev, c, f))
        return Finish(a, f, sums);
    // Rising already at the start: the optimum lies below it, where the scan never goes.
    if (std::exchange(m_firstTrial, false) && c * f > 0.0)
        return Fail();
    m_aPrev = a;
    m_fPrev = f;
    m_cPrev = c;
    // A step that no longer advances a (or is not positive) would print the same line for
    // ever; it ends the scan as running past its end does, after this trial's line.
    const float next = a + m_h;
    m_scanOver = !(next > a) || next > UpperDiffusivity;
    m_a = next;
    return Event::Step;
}

Event AutoSearch::Finish(float a, double f, const TrialSums& sums)
{
    const float T = static_cast<float>(1.0 / (static_cast<double>(sums.Ssf) * FourPi / sums.Sff));
    const float D = InterpolatedDiffusivity(m_aPrev, m_fPrev, a, f);
    if (!std::isfinite(T) || !std::isfinite(D))
        return Fail();
    // A result the cut image sums gave is not one where the images left out still count, at the
    // result or at the trials that led to it.
    try {
        JudgeTheImageSums(m_aLargest, D);
    } catch (const EvaluationError& e) {
        NameTheReflectionsOfTheSearch(e);
        return Fail();
    }
    m_result = { D, T };
    AquiferParams& params = m_session.Params;
    params.Transmissivity = T;
    params.Diffusivity = D;
    if (m_session.Analysis.SchemeKey == "Point")
        params.VerticalConductivity = T;
    m_waiting = true;
    return Event::Result;
}

void AutoSearch::Continue()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    // The result may change what the model was gathered with: the ratio kz / k of an
    // anisotropic point source's distances.
    m_model.reset();
    m_h = m_h / m_q;
    m_a0 = m_aPrev;
    StartPass();
}

RunEnd RunAutoMatching(
    Session& session, const AutoSearchSettings& settings, const SearchCallbacks& callbacks)
{
    AutoSearch search(session, settings);
    for (;;) {
        if (callbacks.GoOn && !callbacks.GoOn())
            return RunEnd::Stopped;
        const Event event = search.Next();
        if (event == Event::Failed) {
            if (callbacks.Failed)
                callbacks.Failed();
            return RunEnd::Failed;
        }
        if (callbacks.Step)
            callbacks.Step(search.LastStep());
        if (event == Event::Result) {
            if (callbacks.Result)
                callbacks.Result(search.LastResult());
            if (!callbacks.Continue || !callbacks.Continue())
                return RunEnd::Ended;
            search.Continue();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string DiffusivityUnit(bool english) { return english ? " m^2/day" : " м^2/сут"; }

void AppendAtColumn(std::string& line, int column, std::string_view text)
{
    const int at = CodePoints(line);
    if (at < column - 1)
        line.append(static_cast<size_t>(column - 1 - at), ' ');
    else if (!line.empty())
        line += ' ';
    line += text;
}

std::string StepLineText(const StepLine& step, bool english)
{
    std::string line;
    AppendAtColumn(line, 10, "a =" + N(step.a) + DiffusivityUnit(english));
    AppendAtColumn(line, 40, "f =" + N(step.f));
    AppendAtColumn(line, 70, "da =" + N(step.h));
    return line;
}

std::string ResultLineText(const SearchResult& result, std::string_view schemeKey, bool english)
{
    std::string line;
    AppendAtColumn(line, 10, "a =" + N(result.Diffusivity) + DiffusivityUnit(english));
    AppendAtColumn(line, 40, ResultName(schemeKey, english, " =", result));
    return line;
}

std::string HistoryLineText(const SearchResult& result, std::string_view schemeKey, bool english)
{
    return "a = " + N(result.Diffusivity) + DiffusivityUnit(english) + ";   "
        + ResultName(schemeKey, english, " = ", result) + "\r\n";
}

LogArea AutoLogArea(double left, double top, double width, double height, double textHeight)
{
    const auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    LogArea area;
    area.Left = round(left + 1);
    area.Top = round(top + 1);
    area.Right = round(width + left - 2);
    area.Bottom = round(height + top - 2);
    const double lines = textHeight > 0 ? std::floor(height / textHeight) : 0.0;
    area.LastLineY = round((lines - 4) * textHeight + top);
    return area;
}

} // namespace quelmora::leastsquares
