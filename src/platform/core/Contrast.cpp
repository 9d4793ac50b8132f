/*
 * Derives contrast from the relative luminance of two colours, and builds a dark palette from
 * fixed ones.
 */
#include "platform/core/Contrast.h"

#include <cmath>

namespace qvx {

namespace {

double Channel(double value)
{
    // Undoes the sRGB transfer curve, because luminance is a sum of linear light: 0.5 becomes
    // about 0.214.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) + 0.0722 * Channel(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of a and b does not matter; white and black
    // give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkFusionPalette()
{
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    const QColor text(235, 235, 235);
    const QColor disabledText(140, 140, 140);
    QPalette palette(text, window, QColor(80, 80, 80), QColor(30, 30, 30), QColor(60, 60, 60), text,
                     QColor(255, 255, 255), base, window);
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Link, QColor(120, 180, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    palette.setColor(QPalette::Highlight, QColor(42, 110, 190));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    // Setting a role without a group writes all groups, so the disabled colours must come last or
    // ButtonText would lose its own.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

} // namespace qvx
