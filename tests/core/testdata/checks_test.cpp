/*
 * Checks the validation of test data and boundary settings through return codes, recorded messages
 * and changed angles. The data cases start from a valid session and break it before calling
 * CheckTestData, which must return -1 and report one message. The boundary cases fill only a
 * scheme key, a position, a width and an angle. SnapWedgeAngle is tested directly and also through
 * CheckBoundaryData, where a replaced angle gives a message but no failure. Texts are compared
 * whole in English and Russian, so a change of wording must be repeated here.
 */
#include "core/testdata/checks.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace quelmora;

namespace {

// One pumping well "P1", observation wells "N1" and "N2", three pumping times: a test that
// passes every check.
Session ValidTest()
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 2;
    t.PumpTimeCount = 3;
    t.TimeCount = 3;
    // The names matter because the failure messages quote them, for example "N2" and "P1" in the
    // distance case.
    t.PumpNames.Redim(1);
    t.PumpNames(1) = "P1";
    t.ObsNames.Redim(2);
    t.ObsNames(1) = "N1";
    t.ObsNames(2) = "N2";
    // Times must be positive and strictly increasing. The cases below break this by overwriting
    // single entries, so all three must exist here.
    t.Times.Redim(3);
    t.Times(1) = 0.01f;
    t.Times(2) = 0.1f;
    t.Times(3) = 1.0f;
    t.Distances.Redim(1, 2);
    t.Distances(1, 1) = 10.0f;
    t.Distances(1, 2) = 50.0f;
    // Thickness and every screen length only have to be positive to pass; 20 is used for all of
    // them.
    t.Thickness = 20.0f;
    t.PumpScreenLength.Redim(1);
    t.PumpScreenLength(1) = 20.0f;
    t.ObsScreenLength.Redim(2);
    t.ObsScreenLength(1) = 20.0f;
    t.ObsScreenLength(2) = 20.0f;
    return s;
}

// One way to spoil the valid test, with the exact text expected in each language.
struct TestCheckCase
{
    const char* name;
    // It receives only the test data, so a case cannot alter the scheme or the language; the loop
    // sets the language.
    std::function<void(TestData&)> change;
    const char* english;
    const char* russian;
};

} // namespace

TEST(CheckTestData, ValidTestPassesSilently)
{
    Session s = ValidTest();
    RecordingNotifier notifier;
    EXPECT_EQ(CheckTestData(s, notifier), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

// Each case must yield exactly one message, even where the change breaks several rules, which
// fixes the order of the checks as well as their wording.
TEST(CheckTestData, FirstFailureIsReportedInBothLanguages)
{
    const TestCheckCase cases[] = {
        { "no rows",
            [](TestData& t) {
                t.TimeCount = 0;
                t.PumpTimeCount = 0;
            },
            "No data", "Нет данных" },
        { "time not positive", [](TestData& t) { t.Times(1) = 0.0f; },
            "t1 must be > 0 (number of time for pumping)",
            "t1 должно быть > 0 (номер замера для откачки)" },
        { "repeated time",
            [](TestData& t) {
                // Equal neighbours fail too: 0.1 followed by 0.1 is reported at the later row, t2.
                t.Times(1) = 0.1f;
                t.Times(2) = 0.1f;
            },
            "t2 must be > t1 (number of time for pumping)",
            "t2 должно быть больше t1 (номер замера для откачки)" },
        { "recovery hint",
            [](TestData& t) {
                // The treatment selects the words in brackets: 1, 2 and 3 give "recovery", 4 gives
                // "pumping and recovery", and the value ValidTest leaves untouched gives
                // "pumping". Here 0.05 follows 0.1, so row 3 is named.
                t.Treatment = 2;
                t.Times(3) = 0.05f;
            },
            "t3 must be > t2 (number of time for recovery)",
            "t3 должно быть больше t2 (номер замера для восстановления)" },
        { "recovery hint, treatment 1",
            [](TestData& t) {
                t.Treatment = 1;
                t.Times(1) = 0.0f;
            },
            "t1 must be > 0 (number of time for recovery)",
            "t1 должно быть > 0 (номер замера для восстановления)" },
        { "recovery hint, treatment 3",
            [](TestData& t) {
                t.Treatment = 3;
                t.Times(3) = 0.05f;
            },
            "t3 must be > t2 (number of time for recovery)",
            "t3 должно быть больше t2 (номер замера для восстановления)" },
        { "negative treatment: no hint",
            [](TestData& t) {
                // A treatment outside the known values drops only the bracketed hint; the time is
                // still checked and the test still fails.
                t.Treatment = -1;
                t.Times(1) = 0.0f;
            },
            "t1 must be > 0", "t1 должно быть > 0" },
        { "joined table: first recovery row not after the last pumping row",
            [](TestData& t) {
                t.Treatment = 4;
                // The joined table has 3 pumping rows and 2 recovery rows, hence a TimeCount of 5.
                t.RecovTimeCount = 2;
                t.TimeCount = 5;
                // The three pumping times must survive the resize, because row 4 is compared with
                // row 3: 1.0 is not greater than 1.0, so t4 is named.
                t.Times.RedimPreserve(5);
                t.Times(4) = 1.0f; // pumping duration 1 + recovery time 0
                t.Times(5) = 1.5f;
            },
            "t4 must be > t3 (number of time for pumping and recovery)",
            "t4 должно быть больше t3 (номер замера для откачки и восстановления)" },
        { "unknown treatment: no hint",
            [](TestData& t) {
                t.Treatment = 7;
                // The value -1 is both negative and below t1 = 0.01. The expected text shows that
                // the sign is tested before the order.
                t.Times(2) = -1.0f;
            },
            "t2 must be > 0", "t2 должно быть > 0" },
        { "distance", [](TestData& t) { t.Distances(1, 2) = 0.0f; },
            "Distance from observation well N2 to pumping well P1 must be > 0",
            "Расстояние от наблюдательной скважины N2 до опытной P1 должно быть больше 0" },
        { "time checked before distance",
            [](TestData& t) {
                // Two faults at once: a zero distance, and a third time equal to the second. Only
                // the time may be reported.
                t.Distances(1, 1) = 0.0f;
                t.Times(3) = 0.1f;
            },
            "t3 must be > t2 (number of time for pumping)",
            "t3 должно быть больше t2 (номер замера для откачки)" },
        { "thickness", [](TestData& t) { t.Thickness = 0.0f; }, "Aquifer thikness must be > 0",
            "Мощность водоносного пласта должна быть больше 0" },
        { "pumping screen", [](TestData& t) { t.PumpScreenLength(1) = -1.0f; },
            "Length of pumping well filter (P1) must be > 0",
            "Длина фильтра опытной скважины (P1) должна быть больше 0" },
        { "observation screen", [](TestData& t) { t.ObsScreenLength(2) = 0.0f; },
            "Length of observation well filter (N2) must be > 0",
            "Длина фильтра наблюдательной скважины (N2) должна быть больше 0" },
    };
    for (const auto& c : cases) {
        for (bool english : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (english ? " (English)" : " (Russian)"));
            // A fresh session for each language, since the change modifies the data and would
            // otherwise be applied twice.
            Session s = ValidTest();
            s.IsEnglish = english;
            c.change(s.Test);
            RecordingNotifier notifier;
            EXPECT_EQ(CheckTestData(s, notifier), -1);
            // This has to be an ASSERT: with no message recorded, the reads of messages[0] below
            // would be out of range.
            ASSERT_EQ(notifier.messages.size(), 1u);
            EXPECT_EQ(notifier.messages[0].title, english ? "Error" : "Ошибка");
            EXPECT_EQ(notifier.messages[0].text, english ? c.english : c.russian);
            EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Error);
        }
    }
}

// The key decides which value is checked: the strip keys need a positive width, the keys with "^"
// a positive angle, and "Theis" neither. With both at -5, "Theis-II^II" reports only the angle.
TEST(CheckBoundaryData, StripWidthAndWedgeAngle)
{
    const char* const widthEn = "Aquifer width for strip aquifer must be > 0";
    const char* const widthRu
        = "Расстояние между двумя границами (ширина пласта-полосы) должно быть больше 0";
    const char* const angleEn = "Angle between two bounaries for angle aquifer must be > 0";
    const char* const angleRu = "Угол между двумя границами углового пласта должен быть больше 0";
    struct Case
    {
        const char* key;
        // It matters for "Point-I-II": a width of 0 passes with "TB" and fails with "LR".
        const char* position;
        float width;
        float angle;
        const char* english; // nullptr: passes without an error
        const char* russian;
    };
    const Case cases[] = {
        { "Theis-I-I", "", 0.0f, 0.0f, widthEn, widthRu },
        { "Unconf-II-II", "", 100.0f, 0.0f, nullptr, nullptr },
        { "Point-I-II", "TB", 0.0f, 0.0f, nullptr, nullptr },
        { "Point-I-II", "LR", 0.0f, 0.0f, widthEn, widthRu },
        { "Theis-I^II", "", 0.0f, 0.0f, angleEn, angleRu },
        { "Theis-II^II", "", -5.0f, -5.0f, angleEn, angleRu },
        { "Theis-II^II", "", 0.0f, 30.0f, nullptr, nullptr },
        { "theis-i-i", "", 0.0f, 0.0f, nullptr, nullptr }, // keys compare case-sensitively
        { "Theis", "", 0.0f, 0.0f, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        for (bool english : { true, false }) {
            SCOPED_TRACE(std::string(c.key) + " " + c.position + (english ? " (en)" : " (ru)"));
            // No wells, times or tables are set up, so these cases rely on the boundary check
            // working without them.
            Session s;
            s.IsEnglish = english;
            s.Analysis.SchemeKey = c.key;
            s.Analysis.BoundaryPosition = c.position;
            s.Test.StripWidth = c.width;
            s.Test.WedgeAngle = c.angle;
            RecordingNotifier notifier;
            const int failed = CheckBoundaryData(s, notifier);
            if (c.english == nullptr) {
                EXPECT_EQ(failed, 0);
                EXPECT_TRUE(notifier.messages.empty());
            } else {
                EXPECT_EQ(failed, -1);
                ASSERT_EQ(notifier.messages.size(), 1u);
                EXPECT_EQ(notifier.messages[0].title, english ? "Error" : "Ошибка");
                EXPECT_EQ(notifier.messages[0].text, english ? c.english : c.russian);
                EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Error);
            }
            // The angle must also stay as given in the failing row at -5 and the passing row at
            // 30.
            EXPECT_EQ(s.Test.WedgeAngle, c.angle); // an angle of 0 is never snapped
        }
    }
}

TEST(CheckBoundaryData, ValidWedgeAngleIsSnappedAndPasses)
{
    Session s;
    s.Analysis.SchemeKey = "Theis-I^II";
    // 90 / 20 = 4.5 is not whole, so the angle becomes 15, for which 90 / 15 = 6.
    s.Test.WedgeAngle = 20.0f;
    RecordingNotifier notifier;
    // The result is 0 although a message is recorded, so callers must judge failure by the return
    // value and not by the presence of a message.
    EXPECT_EQ(CheckBoundaryData(s, notifier), 0);
    EXPECT_EQ(s.Test.WedgeAngle, 15.0f);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].title, "Warning");
}

// Only "Theis-I^II" is adjusted; the other two wedge keys keep even 4 and 30.4. For that key 4, 20
// and 60 have fixed replacements, other fractional angles are rounded, and whole angles such as 7
// stay although 90 / 7 is not whole.
TEST(SnapWedgeAngle, UnusableAnglesAreReplaced)
{
    struct Case
    {
        const char* key;
        float angle;
        float snapped; // equal to angle: left alone, no message
    };
    // Rounding is not followed by a second replacement: 4.4 ends as 4, not 5. The fraction alone
    // does not trigger rounding either, as 90 / 22.5 = 4 and 90 / 11.25 = 8 keep their angles.
    const Case cases[] = {
        { "Theis-I^II", 4.0f, 5.0f },
        { "Theis-I^II", 20.0f, 15.0f },
        { "Theis-I^II", 60.0f, 45.0f },
        { "Theis-I^II", 30.4f, 30.0f },
        { "Theis-I^II", 12.5f, 12.0f }, // halves go to the even neighbour
        { "Theis-I^II", 13.5f, 14.0f },
        { "Theis-I^II", 4.4f, 4.0f }, // only exactly 4 becomes 5
        { "Theis-I^II", 30.0f, 30.0f },
        { "Theis-I^II", 7.0f, 7.0f },
        // 90 / angle is whole: a valid wedge, kept although it is not an integer.
        { "Theis-I^II", 22.5f, 22.5f },
        { "Theis-I^II", 11.25f, 11.25f },
        { "Theis-I^II", 0.0f, 0.0f },
        { "Theis-I^I", 4.0f, 4.0f },
        { "Theis-II^II", 30.4f, 30.4f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.angle));
        Session s;
        s.Analysis.SchemeKey = c.key;
        s.Test.WedgeAngle = c.angle;
        RecordingNotifier notifier;
        SnapWedgeAngle(s, notifier);
        // Exact comparison works because each result is either a whole number or the unchanged
        // input.
        EXPECT_EQ(s.Test.WedgeAngle, c.snapped);
        // The message count follows from the table: a row whose two angles are equal must stay
        // silent.
        EXPECT_EQ(notifier.messages.size(), c.snapped == c.angle ? 0u : 1u);
    }
}

TEST(SnapWedgeAngle, MessageInBothLanguages)
{
    for (bool english : { true, false }) {
        Session s;
        s.IsEnglish = english;
        s.Analysis.SchemeKey = "Theis-I^II";
        // The message quotes the new angle, 5, and not the 4 that was set.
        s.Test.WedgeAngle = 4.0f;
        RecordingNotifier notifier;
        SnapWedgeAngle(s, notifier);
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_EQ(notifier.messages[0].title, english ? "Warning" : "Внимание");
        // Spacing counts in the comparison: the English text has two spaces before the number, the
        // Russian one.
        EXPECT_EQ(notifier.messages[0].text,
            english ? "Angle for these boundaries was substituted for  5 degrees"
                    : "Угол для выбранных границ заменен на 5 градусов");
        // The Information icon sets this notice apart from the Error icon of the failed checks.
        EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Information);
    }
}
