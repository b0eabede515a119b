/*
 * Keeps a scheme key, the dialog's list selections and the pictures, status text and help topic in
 * step with one another. A key is a group key plus a suffix cut from the English text of a
 * boundary entry, so the list texts, their order and the scheme table have to agree. A selection
 * runs from group to kind to limit, and Refresh then looks up the composed key and takes the
 * picture base and count from its row. The status and position functions at the end replay a
 * stored key through a temporary SchemeChoice, so they follow the same rules as the dialog.
 */
#include "schememodel.h"

#include <algorithm>

namespace quelmora::scheme {

namespace {

using P = PositionRule;
constexpr P LR = P::LeftRightFixed;
constexpr P TB = P::TopBottomFixed;
constexpr P User = P::UserChoice;

// An entry's position is the kind number used by the selection, status and help code, so entries
// cannot be reordered on their own. The English text up to the first blank is also part of the
// scheme key: "I-II kind" at position 5 gives "-I-II". Changing that part would stop the key from
// matching its table row, while the Russian text is display only.
const KindEntry CommonKinds[] = {
    { "Unbounded", "Неограниченный" },
    { "I kind", "I род" },
    { "II kind", "II род" },
    { "I-I kind", "I-I род" },
    { "II-II kind", "II-II род" },
    { "I-II kind", "I-II род" },
};

// Appended after the six common entries, so these are kinds 6 to 14. StatusTextAt relies on the
// split: 6 to 8 are the angles, 9 and above the U shapes.
const KindEntry TheisKinds[] = {
    { "I^I kind (angle)", "I^I род (угол)" },
    { "II^II kind (angle)", "II^II род (угол)" },
    { "I^II kind (angle)", "I^II род (угол)" },
    { "I-I-I kind (U-shaped)", "I-I-I род (U-образный)" },
    { "I-I-II kind (U-shaped)", "I-I-II род (U-образный)" },
    { "II-II-I kind (U-shaped)", "II-II-I род (U-образный)" },
    { "II-II-II kind (U-shaped)", "II-II-II род (U-образный)" },
    { "I-II-I kind (U-shaped)", "I-II-I род (U-образный)" },
    { "I-II-II kind (U-shaped)", "I-II-II род (U-образный)" },
};

// Appended after the common entries as kinds 6 to 10. SelectKind holds the limit at top/bottom for
// all of them.
const KindEntry LineKinds[] = {
    { "II-II-(I) kind", "II-II-(I) род" },
    { "II-II-(II) kind", "II-II-(II) род" },
    { "II-II-(I-I) kind", "II-II-(I-I) род" },
    { "II-II-(II-II) kind", "II-II-(II-II) род" },
    { "II-II-(I-II) kind", "II-II-(I-II) род" },
};

bool StartsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

} // namespace

// The position in this list is the group number that TheisGroup, PointGroup, LineGroup, the `group
// >= 5` test and the cases of HelpTopic refer to, so an entry inserted in the middle shifts them
// all. The list is built on the first call and the reference stays valid afterwards.
const std::vector<GroupEntry>& Groups()
{
    static const std::vector<GroupEntry> groups = {
        { "Theis", "Confined aquifer: Theis solution", "Схема Тейса" },
        { "Point", "Point source: confined aquifer", "Точечный источник: напорный пласт" },
        { "Line", "Line source: confined aquifer", "Линейный источник: напорный пласт" },
        { "Unconf", "Unconfined aquifer", "Безнапорный пласт" },
        { "Leaky", "Leaky aquifer (H = const)",
            "Пласт с перетеканием: постоянный напор в смежном пласте" },
        { "LeakyUnconst", "Leaky aquifer (H = unconst)",
            "Пласт с перетеканием: переменный напор в смежном пласте" },
        { "LeakyCapasity", "Leaky aquifer: with aquitard capacity",
            "Пласт с перетеканием: учет емкости разд. слоя" },
        { "LeakyLine", "Leaky aquifer (H = const, line source)",
            "Пласт с перетеканием: линейный источник" },
        { "TwoUnconf", "Two-layered system", "Двухслойный пласт" },
        { "Multilayers", "Multilayered system: Hantush solution",
            "Слоистые системы: решения Хантуша" },
        { "Multilayers2", "Multilayered system: Moench solution",
            "Слоистые системы: решения Менча" },
        { "HeteroLine", "Arealy heterogeneous", "Планово-неоднородный пласт" },
        { "River", "Pumping near river", "Откачка около реки" },
        { "Slope", "Sloping aquifer", "Наклонный пласт" },
        { "Fracture", "Fractured aquifer", "Трещиновато-пористая среда" },
        { "HorWell", "Pumping from horizontal well", "Откачка из горизонтальной скважины" },
        { "Constant head", "Constant-head test", "Откачка с постоянным понижением" },
        { "Slug test", "Slug test", "Экспресс-опробование" },
    };
    return groups;
}

// The counts are the six common kinds plus nine for Theis or five for Line. SelectGroup and
// HelpTopic repeat the same numbers, so a new entry in a kind list must be counted there too.
int KindCountOfGroup(int group)
{
    if (group == TheisGroup)
        return 15;
    if (group == LineGroup)
        return 11;
    return 6;
}

std::vector<KindEntry> KindList(int group)
{
    std::vector<KindEntry> list(std::begin(CommonKinds), std::end(CommonKinds));
    if (group == TheisGroup)
        list.insert(list.end(), std::begin(TheisKinds), std::end(TheisKinds));
    else if (group == LineGroup)
        list.insert(list.end(), std::begin(LineKinds), std::end(LineKinds));
    return list;
}

std::string KindSuffixOf(const KindEntry& entry, int index)
{
    if (index <= 0)
        return {};
    const std::string_view text = entry.English;
    return "-" + std::string(text.substr(0, text.find(' ')));
}

// FindScheme hands out pointers into this vector, so it must stay unmodified once built. Every
// picture count has to be at least 1, since Refresh uses it as the upper bound of a clamp. The
// four keys with a second row, Point-II, Point-II-II, Line-II and Line-II-II, are also named in
// SelectFromKey.
const std::vector<SchemeRow>& SchemeTable()
{
    static const std::vector<SchemeRow> table = {
        { "Theis", false, "theis", nullptr, 3, LR },
        { "Theis-I", false, "theis_semi_I", nullptr, 2, LR },
        { "Theis-II", false, "theis_semi_II", nullptr, 2, LR },
        { "Theis-I-I", false, "theis_strip_I_I", nullptr, 2, LR },
        { "Theis-II-II", false, "theis_strip_II_II", nullptr, 2, LR },
        { "Theis-I-II", false, "theis_strip_I_II", nullptr, 2, LR },
        { "Theis-I^I", false, "theis_angle_I^I", nullptr, 2, LR },
        { "Theis-II^II", false, "theis_angle_II^II", nullptr, 2, LR },
        { "Theis-I^II", false, "theis_angle_I^II", nullptr, 2, LR },
        { "Theis-I-I-I", false, "theis_U_I_I_I", nullptr, 1, LR },
        { "Theis-I-I-II", false, "theis_U_I_I_II", nullptr, 1, LR },
        { "Theis-II-II-I", false, "theis_U_II_II_I", nullptr, 1, LR },
        { "Theis-II-II-II", false, "theis_U_II_II_II", nullptr, 1, LR },
        { "Theis-I-II-I", false, "theis_U_I_II_I", nullptr, 1, LR },
        { "Theis-I-II-II", false, "theis_U_I_II_II", nullptr, 1, LR },
        { "Point", false, "point", nullptr, 2, LR },
        { "Point-I", false, "point_semi_I", nullptr, 1, LR },
        { "Point-II", false, "point_semi_II", nullptr, 1, User },
        { "Point-II", true, "point_semi_II-TB", "point_semi_II-TB-en", 2, User },
        { "Point-I-I", false, "point_strip_I_I", nullptr, 1, LR },
        { "Point-II-II", false, "point_strip_II_II", nullptr, 1, User },
        { "Point-II-II", true, "point_strip_II_II-TB", nullptr, 1, User },
        { "Point-I-II", false, "point_strip_I_II", nullptr, 1, LR },
        { "Line", false, "line", nullptr, 3, LR },
        { "Line-I", false, "line_semi_I", nullptr, 1, LR },
        { "Line-II", false, "line_semi_II", nullptr, 1, User },
        { "Line-II", true, "line_semi_II-TB", "line_semi_II-TB-en", 2, User },
        { "Line-I-I", false, "line_strip_I_I", nullptr, 1, LR },
        { "Line-II-II", false, "line_strip_II_II", nullptr, 1, User },
        { "Line-II-II", true, "line_strip_II_II-TB", nullptr, 3, User },
        { "Line-I-II", false, "line_strip_I_II", nullptr, 1, LR },
        { "Line-II-II-(I)", false, "line_strip_II_II_(I)-TB", nullptr, 2, TB },
        { "Line-II-II-(II)", false, "line_strip_II_II_(II)-TB", nullptr, 2, TB },
        { "Line-II-II-(I-I)", false, "line_strip_II_II_(I-I)-TB", nullptr, 2, TB },
        { "Line-II-II-(II-II)", false, "line_strip_II_II_(II-II)-TB", nullptr, 2, TB },
        { "Line-II-II-(I-II)", false, "line_strip_II_II_(I-II)-TB", nullptr, 2, TB },
        { "Unconf", false, "unconf-line", nullptr, 6, LR },
        { "Unconf-I", false, "unconf-line_I", nullptr, 5, LR },
        { "Unconf-II", false, "unconf-line_II", nullptr, 5, LR },
        { "Unconf-I-I", false, "unconf-line-strip_I_I", nullptr, 5, LR },
        { "Unconf-II-II", false, "unconf-line-strip_II_II", nullptr, 5, LR },
        { "Unconf-I-II", false, "unconf-line-strip_I_II", nullptr, 5, LR },
        { "Leaky", false, "leaky_const", nullptr, 6, LR },
        { "Leaky-I", false, "leaky_semi_I", nullptr, 2, LR },
        { "Leaky-II", false, "leaky_semi_II", nullptr, 2, LR },
        { "Leaky-I-I", false, "leaky_strip_I_I", nullptr, 2, LR },
        { "Leaky-II-II", false, "leaky_strip_II_II", nullptr, 2, LR },
        { "Leaky-I-II", false, "leaky_strip_I_II", nullptr, 2, LR },
        { "LeakyUnconst", false, "leaky_unconst", nullptr, 2, LR },
        { "LeakyCapasity", false, "leaky_capacity_3lay_N", nullptr, 4, LR },
        { "LeakyLine", false, "leaky_aniz", nullptr, 1, LR },
        { "TwoUnconf", false, "Two_unconf", nullptr, 1, LR },
        { "Multilayers", false, "multi", nullptr, 12, LR },
        { "Multilayers2", false, "multi2", nullptr, 11, LR },
        { "HeteroLine", false, "hetero2", nullptr, 4, LR },
        { "River", false, "river", nullptr, 7, LR },
        { "Slope", false, "slope", nullptr, 3, LR },
        { "Fracture", false, "fracture", "fracture-en", 8, LR },
        { "HorWell", false, "HorWell", nullptr, 8, LR },
        { "Constant head", false, "hconst", nullptr, 4, LR },
        { "Slug test", false, "slug", nullptr, 6, LR },
    };
    return table;
}

// Prefers the row whose flag equals `topBottom` and otherwise falls back to the key's plain row.
// "Line-II-II-(I)" with `topBottom` set therefore still finds its single row, which is not
// flagged.
const SchemeRow* FindScheme(std::string_view key, bool topBottom)
{
    const SchemeRow* plain = nullptr;
    for (const SchemeRow& row : SchemeTable()) {
        if (key != row.Key)
            continue;
        if (row.TopBottom == topBottom)
            return &row;
        // Only remembered, not returned: the top/bottom row of the same key may still follow.
        if (!row.TopBottom)
            plain = &row;
    }
    return plain;
}

std::string PictureBase(const SchemeRow& row, bool english)
{
    return english && row.EnglishBase ? row.EnglishBase : row.Base;
}

// The first picture carries no number: base "theis" gives "theis-at" for 1 and "theis-at3" for 3.
std::string PictureFileName(std::string_view base, int n)
{
    std::string name = std::string(base) + "-at";
    if (n >= 2)
        name += std::to_string(n);
    return name;
}

// ---------------------------------------------------------------------------------------------

void SchemeChoice::SelectFromKey(std::string key, const std::string& boundaryPosition)
{
    if (key.empty())
        key = "Theis";
    // The group is the longest group key that the key starts with and that the table knows.
    const SchemeRow* row = FindScheme(key, false);
    // The row serves only as proof that the key exists. All checks come before the first Select
    // call, so a rejected key leaves the present selection untouched.
    if (!row)
        return;
    int group = -1;
    size_t length = 0;
    for (size_t g = 0; g < Groups().size(); ++g) {
        const std::string_view groupKey = Groups()[g].Key;
        // The key must end after the group key or go on with '-'. Without that test "Leaky" would
        // also match "LeakyUnconst", and "Multilayers" would match "Multilayers2".
        if (StartsWith(key, groupKey) && groupKey.size() > length
            && (key.size() == groupKey.size() || key[groupKey.size()] == '-')) {
            group = static_cast<int>(g);
            length = groupKey.size();
        }
    }
    if (group < 0)
        return;
    // What is left must equal a kind's suffix in full. "Line-II-II" leaves "-II-II", which is kind
    // 4 and not kind 2 ("-II"); a bare group key leaves an empty text, which is kind 0.
    const std::string suffix = key.substr(length);
    const auto kinds = KindList(group);
    int kind = -1;
    for (size_t k = 0; k < kinds.size(); ++k)
        if (KindSuffixOf(kinds[k], static_cast<int>(k)) == suffix)
            kind = static_cast<int>(k);
    if (kind < 0)
        return;

    // The bracketed line kinds are top/bottom whatever position is given. The four keys with two
    // rows take left/right only for "LR", so an empty position selects top/bottom. Every other key
    // is left/right.
    int limit = 0;
    if (StartsWith(key, "Line-II-II-("))
        limit = 1;
    else if (key == "Point-II" || key == "Point-II-II" || key == "Line-II" || key == "Line-II-II")
        limit = boundaryPosition == "LR" ? 0 : 1;
    // The order matters. SelectGroup may reset the kind, and SelectKind may force the limit or
    // leave the previous one standing, so each later call settles what the earlier ones left open.
    // For "Point-II" with "TB" the calls are group 1, kind 2 and limit 1, which ends on the
    // top/bottom row with two pictures.
    SelectGroup(group);
    SelectKind(kind);
    SelectLimit(limit);
}

// Entering or leaving a long kind list resets the kind to 0, because kinds above 5 mean something
// else or nothing in another group. Moving between groups with six kinds keeps it: kind 3 of Point
// stays kind 3 in Unconf. Choosing Theis or Line again while it is already selected also goes back
// to kind 0.
void SchemeChoice::SelectGroup(int group)
{
    m_group = group;
    if (m_kindCount > 6) {
        m_kindCount = 6;
        m_kind = 0;
        m_suffix.clear();
    }
    if (group == TheisGroup && m_kindCount != 15) {
        m_kindCount = 15;
        m_kind = 0;
    } else if (group == LineGroup && m_kindCount != 11) {
        m_kindCount = 11;
        m_kind = 0;
    }
    // From group 5 on the table has only the bare group key, so any other kind would compose a key
    // without a row.
    if (group >= 5) {
        m_kind = 0;
        m_kindEnabled = false;
    } else {
        m_kindEnabled = true;
    }
    // Needed even when the kind number is unchanged, since the limit state, the suffix and the key
    // depend on the group as well.
    SelectKind(m_kind);
}

// Works out the limit before the suffix. The SelectLimit calls may refresh with the previous
// suffix, so the key is settled only by the Refresh at the end, which must stay after the suffix
// is set.
void SchemeChoice::SelectKind(int kind)
{
    m_kind = kind;
    m_pictureNumber = 1;
    const bool pointOrLine = m_group == PointGroup || m_group == LineGroup;
    // Only kinds 2 and 4 of the point and line groups leave the choice to the user. The line kinds
    // from 6 on pass this test too, which spares them the reset to 0, and are then fixed at 1 just
    // below.
    m_limitEnabled = pointOrLine && (kind == 2 || kind == 4 || kind >= 6);
    if (!m_limitEnabled)
        SelectLimit(0);
    if (m_group == LineGroup && kind > 5) {
        m_limitEnabled = false;
        SelectLimit(1);
    }
    const auto kinds = KindList(m_group);
    // A kind of -1, as before any choice, or one past the end of the list gives an empty suffix,
    // so the key falls back to the group key.
    m_suffix = kind > 0 && kind < static_cast<int>(kinds.size())
        ? KindSuffixOf(kinds[static_cast<size_t>(kind)], kind)
        : std::string();
    Refresh();
}

// The picture number restarts at 1 because the other position may have its own row and pictures.
// For groups other than point and line the limit has no effect on the row, so no refresh is made
// here.
void SchemeChoice::SelectLimit(int limit)
{
    m_limit = limit;
    m_pictureNumber = 1;
    m_position = limit == 1 ? "TB" : "LR";
    if (m_group == PointGroup || m_group == LineGroup)
        Refresh();
}

std::string SchemeChoice::ComposedKey() const
{
    if (m_group < 0)
        return {};
    return Groups()[static_cast<size_t>(m_group)].Key + m_suffix;
}

// Derives everything from group, suffix and limit. A key without a row gives an empty base and a
// count of 1, which keeps the clamp's bounds in order and the number text at "1 / 1".
void SchemeChoice::Refresh()
{
    m_key = ComposedKey();
    const SchemeRow* row = FindScheme(m_key, m_limit != 0);
    m_pictureCount = row ? row->Pictures : 1;
    m_base = row ? PictureBase(*row, m_english) : std::string();
    m_pictureNumber = std::clamp(m_pictureNumber, 1, m_pictureCount);
}

void SchemeChoice::NextPicture()
{
    // NextEnabled is also true on picture 1 of 1, so this test is what keeps the number within the
    // count.
    if (m_pictureNumber < m_pictureCount)
        ++m_pictureNumber;
}

void SchemeChoice::PreviousPicture()
{
    if (m_pictureNumber > 1)
        --m_pictureNumber;
}

std::string SchemeChoice::NumberText() const
{
    return std::to_string(m_pictureNumber) + " / " + std::to_string(m_pictureCount);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The status text with the boundary note of the given position.
std::string StatusTextAt(const SchemeChoice& choice, const std::string& position, bool english)
{
    if (choice.Group() < 0)
        return {};
    const int k = choice.Kind();
    std::string note;
    // Kinds 3 to 5 are called a strip only at "LR"; at "TB" they get no note. Kinds 6 and 7 are
    // meant here for the line group, where they are II-II-(I) and II-II-(II); for Theis the same
    // numbers are overwritten below.
    if (k == 1 || k == 2 || k == 6 || k == 7)
        note = english ? " (semiinfinity)" : " (полуограниченный)";
    else if (k == 8 || k == 9 || k == 10 || ((k == 3 || k == 4 || k == 5) && position == "LR"))
        note = english ? " (strip aquifer)" : " (пласт-полоса)";
    if (StartsWith(choice.SchemeKey(), "Theis")) {
        // The English wedge and U notes have no blank of their own.
        if (k == 6 || k == 7 || k == 8)
            note = english ? "(angle aquifer)" : " (угловой пласт)";
        else if (k > 8)
            note = english ? "(U-shaped aquifer)" : " (U-образный пласт)";
    }
    const GroupEntry& group = Groups()[static_cast<size_t>(choice.Group())];
    return (english ? group.English : group.Russian) + note;
}

} // namespace

std::string StatusText(const SchemeChoice& choice, bool english)
{
    return StatusTextAt(choice, choice.BoundaryPosition(), english);
}

std::string StatusTextOfKey(
    const std::string& schemeKey, const std::string& boundaryPosition, bool english)
{
    // The position comes from OpenedPosition, not from the choice, and the two can differ.
    // "Point-I-I" with "TB" selects "LR" in the dialog, yet the text is made for "TB" and so has
    // no strip note. A key that is not in the table gives an empty text.
    SchemeChoice choice(english);
    choice.SelectFromKey(schemeKey, boundaryPosition);
    return StatusTextAt(choice, OpenedPosition(schemeKey, boundaryPosition), english);
}

std::string NormalisedPosition(const std::string& schemeKey, const std::string& boundaryPosition)
{
    // The language only affects the picture base, so either value would do here. "Theis-I" with
    // "TB" comes back as "LR", and "Line-II" with an empty position as "TB".
    SchemeChoice choice(true);
    choice.SelectFromKey(schemeKey, boundaryPosition);
    return choice.Group() < 0 ? boundaryPosition : choice.BoundaryPosition();
}

std::string OpenedPosition(const std::string& schemeKey, const std::string& boundaryPosition)
{
    // The point and line sources take their images across the top and bottom for every key,
    // so a test that names "TB" keeps it though the dialog offers "Top / Bottom" only for some.
    if (boundaryPosition == "TB"
        && (StartsWith(schemeKey, "Point") || StartsWith(schemeKey, "Line")))
        return boundaryPosition;
    // The position can still become "TB" here: "Line-II-II-(I)" stored with "LR" is forced to
    // top/bottom.
    return NormalisedPosition(schemeKey, boundaryPosition);
}

// The tables are indexed by kind and must be as long as the group's kind list. In the line table
// kinds 6 and 7 share a topic, as do 8 to 10, the same split as in the status text.
int HelpTopic(int group, int kind)
{
    static const int theis[] = { 21100, 21210, 21220, 21310, 21320, 21330, 21410, 21420, 21430,
        21510, 21520, 21530, 21540, 21550, 21560 };
    static const int point[] = { 22100, 22210, 22220, 22310, 22320, 22330 };
    static const int line[]
        = { 23100, 23210, 23220, 23310, 23320, 23330, 23410, 23410, 23420, 23420, 23420 };
    // The clamp turns kind -1, no kind chosen yet, into the topic of the unbounded scheme.
    const auto pick
        = [kind](const int* topics, int count) { return topics[std::clamp(kind, 0, count - 1)]; };
    switch (group) {
    case 0:
        return pick(theis, 15);
    case 1:
        return pick(point, 6);
    case 2:
        return pick(line, 11);
    case 3:
        return kind <= 0 ? 24100 : 24200;
    case 4:
        return kind <= 0 ? 25110 : 25120;
    case 5:
        return 25200;
    case 6:
        return 25300;
    case 7:
        return 25400;
    case 8:
        return 26000;
    case 9:
    case 10:
        return 29000;
    case 11:
        return 27000;
    case 12:
        return 28000;
    case 13:
        return 31000;
    case 14:
        return 30000;
    case 15:
        return 60000;
    case 16:
        return 40000;
    case 17:
        return 50000;
    default:
        return 0;
    }
}

// Refuses a change into or out of the slug test, each with its own text. When both keys or neither
// are the slug test, both pointers stay null, so a caller has to test them before showing a text.
Refusal SlugTestRefusal(const std::string& savedKey, const std::string& newKey)
{
    if (savedKey == "Slug test" && newKey != "Slug test")
        return { "Use editor", "Для замены схемы используйте редактор" };
    if (newKey == "Slug test" && savedKey != "Slug test")
        return { "Use editor", "Для выбора экспресс-опробования используйте редактор" };
    return {};
}

} // namespace quelmora::scheme
