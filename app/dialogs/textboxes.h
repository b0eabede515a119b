#pragma once

#include "app/dialogs/clamps.h"

#include <QList>
#include <QStringList>

#include <vector>

class QLineEdit;
class QComboBox;
class QLabel;
class QWidget;

namespace quelmora {

// Every "," of a control's text (text box) or caption (label, button) becomes ".".
void TextCommaToDot(QWidget* control);
void CaptionCommaToDot(QWidget* control);

// Runs one check on a box's text now; the text is set only when it changes.
void ClampBox(QLineEdit* box, ClampKind kind);
void ClampTextSigned(QLineEdit* box);
void ClampTextPositive(QLineEdit* box);
void ClampTextPositiveLive(QLineEdit* box);
void ClampTextSignedLive(QLineEdit* box);
void ClampTextNonNegative(QLineEdit* box);
void ClampTextConverter(QLineEdit* box);
void ClampTextFunctionArg(QLineEdit* box);
void ClampTextFunctionArgSigned(QLineEdit* box);
void ClampTextAtLeastOne(QLineEdit* box);

// Attaches a check to a box: run when the box loses the focus (once per leaving; never
// refuses the focus change), or on every change of its text (the replacement fires the check
// once more, which then changes nothing).
void ClampOnLeave(QLineEdit* box, ClampKind kind);
void ClampOnChange(QLineEdit* box, ClampKind kind);

// While one lives the interface language is being switched: a window that sets its texts again
// meanwhile takes the new language and keeps what the user chose in it.
class LanguageSwitch
{
public:
    LanguageSwitch();
    ~LanguageSwitch();
    LanguageSwitch(const LanguageSwitch&) = delete;
    LanguageSwitch& operator=(const LanguageSwitch&) = delete;

    static bool Running();
};

// A list filled anew with the texts of its items in another language: the item chosen stays
// chosen, and no change is raised (the choice is the same). A list that held another number of
// items keeps the position chosen where it still has it.
void ItemsInLanguage(QComboBox* list, const QStringList& texts);

// A list as wide as its longest item, whatever the items of the moment: the toolkit resizes the
// list to its items a moment after they change (and after the first showing). A list placed by a
// layout is put back in its cell by the layout in that same moment, so it never stands narrower
// than its cell while the program goes on (a click on it there would fall beside it).
void ListFollowsItsItems(QComboBox* list);

// One list item per label caption, in order; item 0 becomes current, which always raises the
// list's change. While the language is switched the list keeps its item (ItemsInLanguage).
void FillListFromCaptions(QComboBox* list, const QList<QLabel*>& labels);

// A row of unit-converter boxes (same order as the factors): shows the value typed in unit
// `source` in every unit; the source box turns light cyan, the others light yellow.
void ConvertUnitRow(
    const QList<QLineEdit*>& boxes, const std::vector<double>& factors, double value, int source);

} // namespace quelmora
