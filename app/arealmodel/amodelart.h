#pragma once

// The pictures the model window draws for itself: the underlay map of the plane, the zoom
// pointer and the side-panel icons. Each is made once, the same on every run.
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace quelmora::amodel {

// 932 x 466 pixels, 24-bit: a map of fields, a river and roads in the proportions (2 : 1) of
// the model rectangle it is stretched over.
const QImage& Underlay();
// 32 x 32: a magnifying glass with its hot spot at the centre of the lens.
const QCursor& ZoomCursor();
// The icon of a side-panel control by its name ("C_lay", "Ch_zoomIcon" ...); a plain frame for
// a name without a drawing of its own.
QIcon SideIcon(const QString& name);

} // namespace quelmora::amodel
