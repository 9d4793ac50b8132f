#pragma once

#include <QColor>
#include <QPalette>

namespace qvx {

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (same) to 21 (black on white).
// Text needs 4.5 to be read comfortably.
double ContrastRatio(const QColor& a, const QColor& b);

// A dark palette for the Fusion style, as dark desktop themes set it; every text colour in it has a
// contrast of at least 4.5 against the background it is drawn on.
QPalette DarkFusionPalette();

} // namespace qvx
