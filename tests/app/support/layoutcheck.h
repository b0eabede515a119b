#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QLineEdit;
class QWidget;

namespace quelmora::platform {
class ScopedPrintWatch;
}

namespace quelmora::testing {

// The longest text a number box can be given: a negative single-precision number in the
// general form with an exponent, as the program's number writer makes it ("-1.234568E-28").
QString LongestNumberText();

// The width a text box (or the box of a drop-down list typed into) shows a text in whole: its
// contents less its text margins, the free pixels the toolkit keeps at either side of the text
// and the caret's.
int TextRoomOf(const QLineEdit* box);

// What a user would find cut or covered in a shown window at its present size, one line per
// fault naming the control by its object names from the window down:
// - a label, button, check box, option button or frame title whose text does not fit its
//   rectangle, or a control whose rectangle leaves its parent;
// - a label that wraps its text inside a bracketed symbol ("... m^2/day  (" / "T )");
// - a list or drop-down list item wider than the list, or a list without a scroll bar whose
//   last items are cut;
// - a number box (a text box that opens empty or with a number) narrower than
//   LongestNumberText(), or as much of it as the box takes (its maximum length);
// - two controls of one parent that overlap (a status bar counts as a control);
// - a tab control whose tabs do not all fit its tab strip (some behind its scroll arrows) while
//   its window is narrower than the area it opens in; in a window as wide as that area the strip
//   may scroll, if its scroll arrows reach every tab with its whole caption;
// - a table column narrower than its title or one of its cells (elided or wrapped);
// - a colour button (a button that fills its background) whose painted face does not show its
//   colour.
// Every tab of a tab control is looked at (the current tab is restored). Sizes are measured with
// each control's own font and style, so the result holds for the fonts of the machine it runs on.
// `textBoxes` names the boxes that hold words (titles, file names), not numbers.
QStringList LayoutFaults(QWidget* window, const QStringList& textBoxes = {});

// What a user would find of a shown form as a window, one line per fault: its window (the
// sub-window of a form of the main window's document area, else the form's own window) larger
// than the area it opens in or lying partly outside it (the document area's viewport, or the
// screen's available area), or a title that its title bar cuts.
QStringList WindowFaults(QWidget* form);

// What a user would find wrong with the free texts of a shown plot window (a window with the
// picture "PictB" holding the plot area "PictG", the axis pictures "PictX" and "PictY", the
// caption "L_caption", the axis titles "L_TitleX" and "L_TitleY" and the text labels
// "L_text(1)".. of the plot area), one line per fault, given the picture the plot copies and
// prints (`picture`, as large as "PictB"):
// - a caption, axis title or text label not wholly inside the picture;
// - two of them that overlap;
// - an axis title whose ink in the picture is nearer the disabled grey than the title's colour.
// The Y title is painted upright into its axis picture: its rectangle is where its ink lies in
// the title's column.
QStringList PlotLabelFaults(QWidget* plot, const QImage& picture);

// What a user would find cut or run together of a plot window's tick labels, given what `watch`
// saw printed since the plot was last drawn: a label in one of the window's axis pictures
// ("PictX", "PictX0", "PictY", "PictY0", or one of a numbered row of them, "PictX(1)") whose text
// rectangle does not lie wholly inside that picture and every widget holding it up to its window
// (a window of the document area: inside its frame), or that covers another such label, one line
// per fault. `labels` receives
// the texts of the labels looked at.
QStringList AxisLabelFaults(
    const QWidget* plot, const platform::ScopedPrintWatch& watch, QStringList* labels = nullptr);

} // namespace quelmora::testing
