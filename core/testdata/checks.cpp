/*
 * Guards an analysis against unusable input. Both checks work through their conditions in a fixed
 * order and leave at the first failure through Fail, which shows the message and supplies the -1.
 * CheckTestData only reads the session, while CheckBoundaryData may change the wedge angle,
 * because it hands a positive one to SnapWedgeAngle. Which boundary value is tested depends on the
 * scheme key and, for point and line schemes, on the boundary position.
 */
#include "checks.h"

#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora {

namespace {

const char* Text(const Session& session, const char* english, const char* russian)
{
    return session.IsEnglish ? english : russian;
}

// Returning -1 from here lets a caller show the message and leave in one statement.
int Fail(const Session& session, Notifier& notifier, const std::string& message)
{
    notifier.Show(Text(session, "Error", "Ошибка"), message, MessageIcon::Error);
    return -1;
}

bool IsStripScheme(const AnalysisSelection& analysis)
{
    static const char* const always[] = { "Theis-I-I-II", "Theis-I-I-I", "Theis-II-II-I",
        "Theis-II-II-II", "Theis-I-II-I", "Theis-I-II-II", "Theis-I-II", "Theis-I-I", "Theis-II-II",
        "Leaky-I-II", "Leaky-I-I", "Leaky-II-II", "Unconf-I-II", "Unconf-I-I", "Unconf-II-II" };
    // The point and line schemes are strips only when their boundaries run left and right.
    static const char* const leftRight[]
        = { "Point-I-II", "Point-I-I", "Point-II-II", "Line-I-II", "Line-I-I", "Line-II-II" };
    for (const char* key : always)
        if (analysis.SchemeKey == key)
            return true;
    // "Line-II-II" with position "LR" therefore needs a strip width, while with "TB" it falls
    // through to false and the width is not asked for.
    if (analysis.BoundaryPosition == "LR")
        for (const char* key : leftRight)
            if (analysis.SchemeKey == key)
                return true;
    return false;
}

bool IsWedgeScheme(const std::string& key)
{
    return key == "Theis-I^II" || key == "Theis-I^I" || key == "Theis-II^II";
}

} // namespace

// A treatment outside 0 to 4 leaves the message as it is.
void AppendTimeNumberHint(const Session& session, std::string& message)
{
    switch (session.Test.Treatment) {
    case 0:
        message += Text(session, " (number of time for pumping)", " (номер замера для откачки)");
        break;
    case 1:
    case 2:
    case 3:
        message += Text(
            session, " (number of time for recovery)", " (номер замера для восстановления)");
        break;
    case 4:
        message += Text(session, " (number of time for pumping and recovery)",
            " (номер замера для откачки и восстановления)");
        break;
    default:
        break;
    }
}

int CheckTestData(const Session& session, Notifier& notifier)
{
    const TestData& test = session.Test;
    // One empty table is accepted; with no pumping times the loop below simply does not run.
    if (test.TimeCount == 0 && test.RecovTimeCount == 0)
        return Fail(session, notifier, Text(session, "No data", "Нет данных"));

    // Written as !(x > y) so that a NaN fails the check as well.
    for (int i = 1; i <= test.TimeCount; ++i) {
        // The first time is compared with 0, which the test for a positive value already covers,
        // so a message never refers to "t0". For times 1, 5, 5 the third row fails with "t3 must
        // be > t2".
        const float previous = i == 1 ? 0.0f : test.Times(i - 1);
        std::string message;
        if (!(test.Times(i) > 0.0f))
            message = "t" + std::to_string(i) + Text(session, " must be > 0", " должно быть > 0");
        else if (!(test.Times(i) > previous))
            message = "t" + std::to_string(i) + Text(session, " must be > ", " должно быть больше ")
                + "t" + std::to_string(i - 1);
        if (!message.empty()) {
            AppendTimeNumberHint(session, message);
            return Fail(session, notifier, message);
        }
    }

    // The pumping well is the first index of Distances. The first bad pair in this loop order is
    // the one reported, so the user corrects pairs one at a time.
    for (int p = 1; p <= test.PumpCount; ++p)
        for (int o = 1; o <= test.ObsCount; ++o)
            if (!(test.Distances(p, o) > 0.0f))
                return Fail(session, notifier,
                    session.IsEnglish ? "Distance from observation well " + test.ObsNames(o)
                            + " to pumping well " + test.PumpNames(p) + " must be > 0"
                                      : "Расстояние от наблюдательной скважины " + test.ObsNames(o)
                            + " до опытной " + test.PumpNames(p) + " должно быть больше 0");

    // The negated comparison is kept here and in the loops below, so a NaN thickness or screen
    // length is rejected too.
    if (!(test.Thickness > 0.0f))
        return Fail(session, notifier,
            Text(session, "Aquifer thikness must be > 0",
                "Мощность водоносного пласта должна быть больше 0"));

    for (int p = 1; p <= test.PumpCount; ++p)
        if (!(test.PumpScreenLength(p) > 0.0f))
            return Fail(session, notifier,
                Text(session, "Length of pumping well filter (", "Длина фильтра опытной скважины (")
                    + test.PumpNames(p) + Text(session, ") must be > 0", ") должна быть больше 0"));

    for (int o = 1; o <= test.ObsCount; ++o)
        if (!(test.ObsScreenLength(o) > 0.0f))
            return Fail(session, notifier,
                Text(session, "Length of observation well filter (",
                    "Длина фильтра наблюдательной скважины (")
                    + test.ObsNames(o) + Text(session, ") must be > 0", ") должна быть больше 0"));
    return 0;
}

// A scheme that is neither strip nor wedge passes without any check, whatever width or angle the
// test holds.
int CheckBoundaryData(Session& session, Notifier& notifier)
{
    if (IsStripScheme(session.Analysis)) {
        if (session.Test.StripWidth > 0.0f)
            return 0;
        return Fail(session, notifier,
            Text(session, "Aquifer width for strip aquifer must be > 0",
                "Расстояние между двумя границами (ширина пласта-полосы) должно быть больше 0"));
    }
    if (IsWedgeScheme(session.Analysis.SchemeKey)) {
        if (session.Test.WedgeAngle > 0.0f) {
            // Only a positive angle gets here, so the division by the angle in SnapWedgeAngle does
            // not meet zero on this path.
            SnapWedgeAngle(session, notifier);
            return 0;
        }
        return Fail(session, notifier,
            Text(session, "Angle between two bounaries for angle aquifer must be > 0",
                "Угол между двумя границами углового пласта должен быть больше 0"));
    }
    return 0;
}

void SnapWedgeAngle(Session& session, Notifier& notifier)
{
    // The other two wedge schemes keep their angle unchanged.
    if (session.Analysis.SchemeKey != "Theis-I^II")
        return;
    const float angle = session.Test.WedgeAngle;
    // The images of a wedge with one constant-head and one no-flow side close only when 90
    // degrees hold a whole number of wedge angles; such an angle (22.5, 30, 45 ...) stays.
    const float parts = 90.0f / angle;
    // The finite test is needed because a tiny angle makes the quotient infinite, and infinity
    // equals its own truncation. An angle of 22.5 gives exactly 4 and stays; 20 gives 4.5 and goes
    // on.
    if (std::isfinite(parts) && parts == std::trunc(parts))
        return;

    // An angle such as 29.6 becomes 30, which divides 90 into 3 parts.
    float n = std::nearbyint(angle); // halves to the even neighbour
    // The three special cases test the entered angle, not the rounded one. 4, 20 and 60 divide 90
    // into 22.5, 4.5 and 1.5 parts; their replacements 5, 15 and 45 give 18, 6 and 2.
    if (angle == 4.0f)
        n = 5.0f;
    if (angle == 20.0f)
        n = 15.0f;
    if (angle == 60.0f)
        n = 45.0f;
    if (n == angle)
        return;
    // The Russian message has no blank of its own before the number and relies on this one.
    const std::string number = text::NumberText(n); // leading blank
    notifier.Show(Text(session, "Warning", "Внимание"),
        session.IsEnglish ? "Angle for these boundaries was substituted for " + number + " degrees"
                          : "Угол для выбранных границ заменен на" + number + " градусов",
        MessageIcon::Information);
    session.Test.WedgeAngle = n;
}

} // namespace quelmora
