#pragma once

#include <QIcon>

namespace quelmora {

// The picture of a main toolbar button (2..21), drawn rather than shipped; an empty icon for the
// separators and unknown numbers.
QIcon ToolbarIcon(int button);

} // namespace quelmora
