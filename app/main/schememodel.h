#pragma once

// The conceptual schemes: the scheme groups and boundary conditions the scheme dialog offers,
// the table of scheme keys with their pictures, and the dialog's selection logic (which list
// entries a key selects, which key and boundary position a selection gives, the status text
// and the help topic). Plain C++ so that every key is checked by a table.

#include <string>
#include <string_view>
#include <vector>

namespace quelmora::scheme {

inline constexpr int GroupCount = 18;
inline constexpr int TheisGroup = 0;
inline constexpr int PointGroup = 1;
inline constexpr int LineGroup = 2;

struct GroupEntry
{
    const char* Key;
    const char* English;
    const char* Russian;
};
// The 18 groups in list order.
const std::vector<GroupEntry>& Groups();

struct KindEntry
{
    const char* English;
    const char* Russian;
};
// The boundary conditions a group offers: 15 for the Theis group, 11 for the line-source
// group, 6 for the others (only the first, "Unbounded", can be chosen from group 5 on).
std::vector<KindEntry> KindList(int group);
int KindCountOfGroup(int group);
// "-" and the entry's text up to its first blank; empty for "Unbounded".
std::string KindSuffixOf(const KindEntry& entry, int index);

// How a scheme's boundary position is set.
enum class PositionRule { LeftRightFixed, TopBottomFixed, UserChoice };

struct SchemeRow
{
    const char* Key;
    bool TopBottom; // the row that applies while "Top / Bottom" is selected
    const char* Base; // picture and description base name
    const char* EnglishBase; // the base of the English interface, or null when the same
    int Pictures;
    PositionRule Position;
};
// Every row of the scheme table; a key with a top/bottom row appears twice.
const std::vector<SchemeRow>& SchemeTable();
// The row of a key (the top/bottom row when `topBottom` and the key has one); null for a key
// that is not in the table.
const SchemeRow* FindScheme(std::string_view key, bool topBottom);
// Picture base of a row in the interface language.
std::string PictureBase(const SchemeRow& row, bool english);
// File name of picture n (from 1) of a base: base "-at", and n from 2 on.
std::string PictureFileName(std::string_view base, int n);

// The scheme dialog's lists and what they compose. Every operation does what a click on the
// control does, including the selections it makes in the other lists.
class SchemeChoice
{
public:
    explicit SchemeChoice(bool english)
        : m_english(english)
    { }

    // Selects the lists from a key and a boundary position; an empty key is "Theis", a key not
    // in the table selects nothing.
    void SelectFromKey(std::string key, const std::string& boundaryPosition);
    void SelectGroup(int group);
    void SelectKind(int kind);
    void SelectLimit(int limit);
    void NextPicture();
    void PreviousPicture();

    int Group() const { return m_group; }
    int Kind() const { return m_kind; }
    int KindCount() const { return m_kindCount; }
    int Limit() const { return m_limit; }
    bool KindEnabled() const { return m_kindEnabled; }
    bool LimitEnabled() const { return m_limitEnabled; }
    const std::string& KindSuffix() const { return m_suffix; }
    // What the selection has written so far (empty before any selection).
    const std::string& SchemeKey() const { return m_key; }
    const std::string& BoundaryPosition() const { return m_position; }
    // The key composed from the selected group and kind; empty while no group is selected.
    std::string ComposedKey() const;
    int PictureNumber() const { return m_pictureNumber; }
    int PictureCount() const { return m_pictureCount; }
    bool PreviousEnabled() const { return m_pictureNumber > 1; }
    bool NextEnabled() const { return m_pictureNumber == 1 || m_pictureNumber < m_pictureCount; }
    // The base of the current scheme; empty for a key not in the table.
    const std::string& Base() const { return m_base; }
    // "1 / 3"
    std::string NumberText() const;

private:
    void Refresh();

    bool m_english;
    int m_group = -1;
    int m_kind = -1;
    int m_kindCount = 6;
    int m_limit = 0;
    bool m_kindEnabled = true;
    bool m_limitEnabled = false;
    std::string m_suffix;
    std::string m_key;
    std::string m_position;
    std::string m_base;
    int m_pictureNumber = 1;
    int m_pictureCount = 1;
};

// The status-bar text of a selection: the group entry followed by its boundary note.
std::string StatusText(const SchemeChoice& choice, bool english);
// The status text of a key and position as the dialog would select them.
std::string StatusTextOfKey(
    const std::string& schemeKey, const std::string& boundaryPosition, bool english);
// The position a key takes once the dialog has selected it: "TB" exactly when "Top / Bottom"
// stands selected, else "LR"; a key that is not in the table keeps the given position.
std::string NormalisedPosition(const std::string& schemeKey, const std::string& boundaryPosition);
// The position an opened test keeps: its "TB" where the key's solutions take the top and bottom
// images, else the normalised position.
std::string OpenedPosition(const std::string& schemeKey, const std::string& boundaryPosition);
// Help topic of a group and kind; 0 while no group is selected.
int HelpTopic(int group, int kind);

// The refusals of OK outside the editor around the slug test; empty when the change is allowed.
struct Refusal
{
    const char* English = nullptr;
    const char* Russian = nullptr;
};
Refusal SlugTestRefusal(const std::string& savedKey, const std::string& newKey);

} // namespace quelmora::scheme
