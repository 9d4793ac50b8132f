/*
 * Loads a picture as an icon and recolours it when the palette's window colour has a lightness
 * below 128.
 */
#include "platform/PaletteIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace qvx {

QIcon IconForPalette(const QString& picture, const QPalette& palette)
{
    QImage image(picture);
    if (image.isNull() || palette.color(QPalette::Window).lightness() >= 128)
        return QIcon(QPixmap::fromImage(image));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the picture's alpha and replaces its colours, so transparent parts stay
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), palette.color(QPalette::ButtonText));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace qvx
