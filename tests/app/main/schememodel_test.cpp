/*
 * Checks the selection of aquifer schemes: the table that ties each scheme key to its pictures and
 * boundary position, and the choice object that walks through it. A key selects a group, a kind
 * and a position, and from these the choice composes the key, the picture base and the picture
 * count again. The tests first run the whole table through this circle, then change groups, kinds,
 * positions and pictures by hand. The rest covers the texts, help topics and file names derived
 * from a key, and looks for the shipped files. No state passes from one test to another.
 */
#include "app/main/schememodel.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace quelmora::scheme;

// Every row of the table: the key selects its group, kind and position, and the selection
// composes the same key, position and picture count back; a user-chosen position is enabled.
TEST(SchemeModel, EveryKeyRoundTrips)
{
    // A set, so a key that occurs in more than one row counts once towards the total below.
    std::set<std::string> keys;
    for (const SchemeRow& row : SchemeTable()) {
        keys.insert(row.Key);
        const std::string position = row.TopBottom ? "TB" : "LR";
        // False selects Russian. The English choice may add "-en" to the picture base, and then
        // Base() would not equal the base in the row.
        SchemeChoice choice(false);
        choice.SelectFromKey(row.Key, position);
        // The group is -1 when a key is not found, and the comparisons below would mean nothing
        // then.
        ASSERT_GE(choice.Group(), 0) << row.Key;
        EXPECT_EQ(choice.SchemeKey(), row.Key);
        EXPECT_EQ(choice.ComposedKey(), row.Key);
        // A row fixed to top and bottom answers "TB" even when its own flag is off and "LR" was
        // asked for.
        const bool tb = row.TopBottom || row.Position == PositionRule::TopBottomFixed;
        EXPECT_EQ(choice.BoundaryPosition(), tb ? "TB" : "LR") << row.Key;
        EXPECT_EQ(choice.LimitEnabled(), row.Position == PositionRule::UserChoice) << row.Key;
        EXPECT_EQ(choice.Base(), row.Base) << row.Key;
        EXPECT_EQ(choice.PictureCount(), row.Pictures) << row.Key;
        // Groups 0 to 4 offer a choice of kind; higher groups have it disabled.
        EXPECT_EQ(choice.KindEnabled(), choice.Group() <= 4) << row.Key;
        EXPECT_EQ(choice.KindCount(), KindCountOfGroup(choice.Group())) << row.Key;
    }
    EXPECT_EQ(keys.size(), 57u);
}

TEST(SchemeModel, OpeningSelections)
{
    // The first two fields are what is passed in, the other three what must come out; limit 1 goes
    // with "TB" and 0 with "LR".
    struct Case
    {
        const char* key;
        const char* position;
        const char* selectedKey;
        const char* selectedPosition;
        int limit;
    };
    // An empty key falls back to "Theis". Where the user may choose, an empty or unknown position
    // such as "XX" becomes "TB", while an explicit "LR" is kept.
    const Case cases[] = {
        { "", "", "Theis", "LR", 0 },
        { "Point-II-II", "", "Point-II-II", "TB", 1 },
        { "Point-II-II", "LR", "Point-II-II", "LR", 0 },
        { "Line-II", "XX", "Line-II", "TB", 1 },
        // A key whose boundaries cannot stand on top and bottom runs left and right.
        { "Point-I-I", "TB", "Point-I-I", "LR", 0 },
        { "Line-II-II-(II)", "LR", "Line-II-II-(II)", "TB", 1 },
    };
    for (const Case& c : cases) {
        SchemeChoice choice(true);
        choice.SelectFromKey(c.key, c.position);
        EXPECT_EQ(choice.SchemeKey(), c.selectedKey) << c.key;
        EXPECT_EQ(choice.BoundaryPosition(), c.selectedPosition) << c.key;
        EXPECT_EQ(choice.Limit(), c.limit) << c.key;
        // The free function must give the same position as the choice object for the same input.
        EXPECT_EQ(NormalisedPosition(c.key, c.position), c.selectedPosition) << c.key;
    }
    // A key outside the table selects nothing and keeps the position.
    SchemeChoice unknown(true);
    unknown.SelectFromKey("Theis-X", "TB");
    EXPECT_EQ(unknown.Group(), -1);
    EXPECT_EQ(unknown.ComposedKey(), "");
    EXPECT_EQ(NormalisedPosition("Theis-X", "TB"), "TB");
}

TEST(SchemeModel, ChoosingGroupsKindsAndPositions)
{
    SchemeChoice c(true);
    c.SelectFromKey("Theis", "LR");
    c.SelectGroup(LineGroup);
    // This kind exists only with its boundaries on top and bottom, so the position changes from
    // "LR" to "TB" by itself and can no longer be chosen.
    c.SelectKind(8);
    EXPECT_EQ(c.SchemeKey(), "Line-II-II-(I-I)");
    EXPECT_EQ(c.BoundaryPosition(), "TB");
    EXPECT_FALSE(c.LimitEnabled());
    EXPECT_EQ(c.Base(), "line_strip_II_II_(I-I)-TB");
    EXPECT_EQ(c.PictureCount(), 2);

    // Between two groups of six kinds the kind stays; a list cut back returns to unbounded.
    c.SelectGroup(PointGroup);
    EXPECT_EQ(c.SchemeKey(), "Point");
    c.SelectKind(3);
    c.SelectGroup(3);
    EXPECT_EQ(c.SchemeKey(), "Unconf-I-I");
    c.SelectGroup(TheisGroup);
    EXPECT_EQ(c.SchemeKey(), "Theis");
    // Kind 2 exists in the point group as well, yet leaving the Theis group starts over at the
    // unbounded scheme.
    c.SelectKind(2);
    c.SelectGroup(PointGroup);
    EXPECT_EQ(c.SchemeKey(), "Point");
    c.SelectGroup(9);
    EXPECT_EQ(c.SchemeKey(), "Multilayers");
    EXPECT_FALSE(c.KindEnabled());

    // Twelve pictures: the buttons stop at both ends; a new kind or position shows picture 1.
    EXPECT_EQ(c.PictureCount(), 12);
    EXPECT_FALSE(c.PreviousEnabled());
    // Fifteen steps are more than the twelve pictures, so the number must stop at 12 instead of
    // running on or wrapping round; the loop back does the same at 1.
    for (int i = 0; i < 15; ++i)
        c.NextPicture();
    EXPECT_EQ(c.NumberText(), "12 / 12");
    EXPECT_FALSE(c.NextEnabled());
    EXPECT_TRUE(c.PreviousEnabled());
    for (int i = 0; i < 15; ++i)
        c.PreviousPicture();
    EXPECT_EQ(c.PictureNumber(), 1);
    // Moves to picture 2 first, so that the return to 1 can be seen.
    c.NextPicture();
    c.SelectKind(0);
    EXPECT_EQ(c.PictureNumber(), 1);

    // Point-II on top and bottom: two pictures of a base of each language.
    SchemeChoice en(true), ru(false);
    en.SelectFromKey("Point-II", "TB");
    ru.SelectFromKey("Point-II", "TB");
    EXPECT_EQ(en.Base(), "point_semi_II-TB-en");
    EXPECT_EQ(ru.Base(), "point_semi_II-TB");
    EXPECT_EQ(en.PictureCount(), 2);
    // Position 0 is left and right. The base loses both "-TB" and "-en" there, so this picture
    // serves both languages.
    en.SelectLimit(0);
    EXPECT_EQ(en.Base(), "point_semi_II");
    EXPECT_EQ(en.BoundaryPosition(), "LR");
}

TEST(SchemeModel, StatusTexts)
{
    struct Case
    {
        const char* key;
        const char* position;
        const char* english;
        const char* russian;
    };
    // The bracketed part depends on the boundaries: "Point-I" is semi-infinite, while
    // "Point-II-II" on top and bottom gets no bracket. A key outside the table gives an empty text
    // in both languages.
    const Case cases[] = {
        { "Line-II-II-(I-I)", "TB", "Line source: confined aquifer (strip aquifer)",
            "Линейный источник: напорный пласт (пласт-полоса)" },
        { "Theis-I^II", "LR", "Confined aquifer: Theis solution(angle aquifer)",
            "Схема Тейса (угловой пласт)" },
        { "Theis-I-II-I", "LR", "Confined aquifer: Theis solution(U-shaped aquifer)",
            "Схема Тейса (U-образный пласт)" },
        { "Point-I", "LR", "Point source: confined aquifer (semiinfinity)",
            "Точечный источник: напорный пласт (полуограниченный)" },
        { "Point-II-II", "TB", "Point source: confined aquifer",
            "Точечный источник: напорный пласт" },
        { "Leaky-I-II", "LR", "Leaky aquifer (H = const) (strip aquifer)",
            "Пласт с перетеканием: постоянный напор в смежном пласте (пласт-полоса)" },
        { "Slug test", "", "Slug test", "Экспресс-опробование" },
        { "Nothing", "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusTextOfKey(c.key, c.position, true), c.english) << c.key;
        EXPECT_EQ(StatusTextOfKey(c.key, c.position, false), c.russian) << c.key;
    }
}

TEST(SchemeModel, HelpTopicsPicturesAndRefusals)
{
    // The arguments are group and kind. Topics do not advance evenly with the kind: in group 2,
    // kind 7 gives 23410 and kind 10 gives 23420. Group -1, no selection, gives 0.
    EXPECT_EQ(HelpTopic(0, 0), 21100);
    EXPECT_EQ(HelpTopic(0, 14), 21560);
    EXPECT_EQ(HelpTopic(2, 7), 23410);
    EXPECT_EQ(HelpTopic(2, 10), 23420);
    EXPECT_EQ(HelpTopic(3, 4), 24200);
    EXPECT_EQ(HelpTopic(10, 0), 29000);
    EXPECT_EQ(HelpTopic(17, 0), 50000);
    EXPECT_EQ(HelpTopic(-1, 0), 0);

    // The first picture has no number in its name; later ones append theirs, as in "theis-at3".
    EXPECT_EQ(PictureFileName("theis", 1), "theis-at");
    EXPECT_EQ(PictureFileName("theis", 3), "theis-at3");
    EXPECT_EQ(PictureFileName("multi", 12), "multi-at12");

    // The first key is the current scheme, the second the wanted one. A change is refused when
    // exactly one of them is the slug test, with a different message for each direction.
    EXPECT_STREQ(
        SlugTestRefusal("Slug test", "Theis").Russian, "Для замены схемы используйте редактор");
    EXPECT_STREQ(SlugTestRefusal("Theis", "Slug test").Russian,
        "Для выбора экспресс-опробования используйте редактор");
    // A null text means that the change is allowed, as between two ordinary schemes or from the
    // slug test to itself.
    EXPECT_EQ(SlugTestRefusal("Theis", "Point").English, nullptr);
    EXPECT_EQ(SlugTestRefusal("Slug test", "Slug test").English, nullptr);
}

// Every picture and description the table names is shipped, found by its exact name.
TEST(SchemeModel, EveryPictureAndDescriptionIsShipped)
{
    const std::string resources = std::string(QUELMORA_SOURCE_DIR) + "/resources/";
    int pictures = 0;
    for (const SchemeRow& row : SchemeTable())
        for (const bool english : { false, true }) {
            const std::string base = PictureBase(row, english);
            EXPECT_TRUE(std::filesystem::exists(resources + "TXT/" + base)) << base;
            for (int n = 1; n <= row.Pictures; ++n) {
                std::ifstream in(
                    resources + "PICTURE/" + PictureFileName(base, n), std::ios::binary);
                // Zeroed, so a file that cannot be opened leaves no "GIF8" here and fails the
                // comparison without a check of its own.
                char head[4] = {};
                in.read(head, 4);
                // Both GIF87a and GIF89a files begin with these four bytes; the names carry no
                // extension, so the content is what identifies the format.
                EXPECT_EQ(std::string(head, 4), "GIF8") << base << " " << n;
                ++pictures;
            }
        }
    // Keeps the test from passing on an empty table. A picture shared by several rows or by both
    // languages counts each time.
    EXPECT_GT(pictures, 300);
}
