#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

namespace qvx {

// A picture that reads on the palette's window colour: as drawn on a light window, and in the shape
// of the picture filled with the button text colour on a dark one, where dark strokes would vanish.
QIcon IconForPalette(const QString& picture, const QPalette& palette);

} // namespace qvx
