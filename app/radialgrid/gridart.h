#pragma once

// The pictures of the radial grid window's panel buttons, drawn as the areal model draws the
// buttons of its grid results: a 40 x 40 glyph, the same on every run. The buttons the two
// windows share (classes, trace, extremes, distance, graph, pictures, values, animation,
// post-processor) show the same glyphs.
#include <QIcon>
#include <QString>

namespace quelmora::radialgrid {

// The icon of a panel button by its name ("C_undo", "Ch_copy", "C_MinMax(1)" ...); a plain frame
// for a name without a drawing of its own.
QIcon PanelIcon(const QString& name);

} // namespace quelmora::radialgrid
