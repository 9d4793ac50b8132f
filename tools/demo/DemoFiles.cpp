/*
 * Builds sample files in memory: a one-entry ZIP archive, a Windows icon, a game-like screen
 * picture and a small icon with initials. Nothing is written to disk; callers get bytes or a
 * QImage. The two container writers append their fields through shared little-endian helpers, and
 * the ZIP also needs a checksum of its content. The two drawing functions take their scene colours
 * from one helper that turns the seed into a hue, so pictures made with the same seed match in
 * colour.
 */
#include "DemoFiles.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <array>

namespace qvx::demo {

namespace {

// The reflected CRC-32 that ZIP expects, one table lookup per byte. The table is built once, on
// the first call. Empty input gives 0, as the starting value and the final inversion cancel out.
quint32 Crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Low byte first, whatever the host's byte order: 0x0800 is stored as 00 08. Bits above the lowest
// 16 are dropped without notice.
void Put16(QByteArray& out, quint32 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Low half first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" signature.
void Put32(QByteArray& out, quint32 value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Seed 10 with shift 200 gives 670 % 360, hue 310. The sum must not be negative, since a negative
// remainder is no valid hue.
QColor SceneColour(int seed, int shift, int saturation, int value)
{
    return QColor::fromHsv((seed * 47 + shift) % 360, saturation, value);
}

// Words that don't start with a letter are passed over: "1942 Sky Raider" gives "SR". Skipping
// empty parts is what makes at(0) valid with doubled spaces.
QString Initials(const QString& title)
{
    QString letters;
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (word.at(0).isLetter() && letters.size() < 2)
            letters += word.at(0).toUpper();
    }
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

} // namespace

// Content is stored uncompressed, so both size fields hold the same number. The fixed timestamp
// makes equal input give equal bytes. The name must fit a 16-bit length and the archive 32-bit
// sizes and offsets.
QByteArray MakeStoredZip(const QString& entryName, const QByteArray& content)
{
    const QByteArray name = entryName.toUtf8();
    const quint32 crc = Crc32(content);
    const quint32 dosTime = (12u << 11);                              // 12:00:00
    // Years since 1980 start at bit 9, the month at bit 5, the day at bit 0: 8704 + 96 + 14 =
    // 8814.
    const quint32 dosDate = ((1997u - 1980u) << 9) | (3u << 5) | 14u; // 1997-03-14

    QByteArray zip;
    Put32(zip, 0x04034B50u); // local file header
    Put16(zip, 10);          // version needed
    Put16(zip, 0x0800);      // UTF-8 names
    Put16(zip, 0);           // stored
    Put16(zip, dosTime);
    Put16(zip, dosDate);
    Put32(zip, crc);
    Put32(zip, quint32(content.size()));
    Put32(zip, quint32(content.size()));
    Put16(zip, quint32(name.size()));
    Put16(zip, 0);
    zip += name;
    zip += content;

    // Must be taken before the directory entry is appended. With a 5-byte name and 100 bytes of
    // content it is 30 + 5 + 100 = 135.
    const quint32 centralStart = quint32(zip.size());
    Put32(zip, 0x02014B50u); // central directory entry
    Put16(zip, 20);          // made by
    Put16(zip, 10);
    Put16(zip, 0x0800);
    Put16(zip, 0);
    Put16(zip, dosTime);
    Put16(zip, dosDate);
    Put32(zip, crc);
    Put32(zip, quint32(content.size()));
    Put32(zip, quint32(content.size()));
    Put16(zip, quint32(name.size()));
    Put16(zip, 0); // extra
    Put16(zip, 0); // comment
    Put16(zip, 0); // disk
    Put16(zip, 0); // internal attributes
    Put32(zip, 0); // external attributes
    Put32(zip, 0); // offset of the local header
    zip += name;
    // Measured before the end record is added, which must not count: 46 bytes plus the name.
    const quint32 centralSize = quint32(zip.size()) - centralStart;

    Put32(zip, 0x06054B50u); // end of central directory
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, centralSize);
    Put32(zip, centralStart);
    Put16(zip, 0);
    return zip;
}

QByteArray MakeIco(const QImage& image)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        if (writer.write(image))
            return bytes;
    }
    // No ico writer: one directory entry whose payload is a PNG, which every ICO reader since Vista takes.
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    image.save(&pngBuffer, "PNG");
    // A fresh array, so that anything the failed writer left in bytes stays out of the result.
    QByteArray ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // icon
    Put16(ico, 1); // one image
    // The field is one byte wide, and 0 stands for 256 in the ICO format.
    ico += char(image.width() >= 256 ? 0 : image.width());
    ico += char(image.height() >= 256 ? 0 : image.height());
    ico += char(0); // no palette
    ico += char(0);
    Put16(ico, 1);  // planes
    Put16(ico, 32); // bits per pixel
    Put32(ico, quint32(png.size()));
    // The payload's offset: a 6-byte header and one 16-byte directory entry come before it.
    Put32(ico, 6 + 16);
    ico += png;
    return ico;
}

// Painted back to front, each layer over the last. All random values come from one generator
// seeded by seed, so adding or removing a draw shifts everything random that is painted after it.
QImage DrawSnapshot(const QString& title, int seed)
{
    const int width = 496;
    const int height = 384;
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed * 7919 + 17));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky.
    QLinearGradient sky(0, 0, 0, height * 0.62);
    sky.setColorAt(0, SceneColour(seed, 200, 200, 40));
    sky.setColorAt(1, SceneColour(seed, 250, 160, 150));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        p.setBrush(QColor(255, 255, 255, 90 + random.bounded(150)));
        const qreal size = 1 + random.bounded(2.0);
        p.drawEllipse(QPointF(random.bounded(width), random.bounded(height * 0.5)), size, size);
    }

    // Sun or planet.
    const QPointF sunCentre(110 + random.bounded(280), 110 + random.bounded(40));
    QRadialGradient sun(sunCentre, 60);
    sun.setColorAt(0, SceneColour(seed, 40, 120, 255));
    sun.setColorAt(1, SceneColour(seed, 10, 220, 230));
    p.setBrush(sun);
    p.drawEllipse(sunCentre, 56, 56);

    // Hills.
    const int horizon = int(height * 0.62);
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hills;
        hills.moveTo(0, height);
        // 31 divides the width of 496 exactly, so the last point lands on the right edge. The
        // horizon is at 238, which puts the first layer's peaks at 169 to 218 and the second's at
        // 175 to 204.
        for (int x = 0; x <= width; x += 31)
            hills.lineTo(x, horizon - 20 - layer * 14 - random.bounded(50 - layer * 20));
        hills.lineTo(width, height);
        hills.closeSubpath();
        p.setBrush(SceneColour(seed, 150 + layer * 30, 150, 70 + layer * 40));
        p.drawPath(hills);
    }

    // Grid floor.
    p.fillRect(QRect(0, horizon, width, height - horizon), SceneColour(seed, 280, 180, 35));
    p.setPen(QPen(SceneColour(seed, 300, 200, 230), 1.5));
    for (int i = 0; i < 9; ++i) {
        // Squaring i crowds the lines near the horizon for depth: i = 4 gives 238 + 36 = 274, and
        // i = 8 reaches the bottom at 384.
        const int y = horizon + int((height - horizon) * (i * i) / 64.0);
        p.drawLine(0, y, width, y);
    }
    for (int i = -8; i <= 8; ++i)
        p.drawLine(QPointF(width / 2.0 + i * 14, horizon), QPointF(width / 2.0 + i * 90, height));

    // A player craft.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 250));
    const QPointF craft(width / 2.0 + random.bounded(120) - 60, height - 70);
    p.drawPolygon(QPolygonF{craft + QPointF(0, -22), craft + QPointF(26, 14), craft + QPointF(0, 6),
                            craft + QPointF(-26, 14)});

    // Score line and title.
    QFont small(QStringLiteral("DejaVu Sans Mono"));
    small.setPixelSize(14);
    small.setBold(true);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(12, 8, width - 24, 20), Qt::AlignLeft,
               QStringLiteral("1UP %1").arg(random.bounded(100000), 6, 10, QLatin1Char('0')));
    p.drawText(QRect(12, 8, width - 24, 20), Qt::AlignHCenter, QStringLiteral("HI 050000"));
    p.drawText(QRect(12, 8, width - 24, 20), Qt::AlignRight, QStringLiteral("CREDIT 0"));

    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(title.size() > 14 ? 34 : 42);
    big.setBold(true);
    p.setFont(big);
    const QRect titleBox(0, 150, width, 60);
    p.setPen(QColor(0, 0, 0, 170));
    // The shadow goes first, 3 pixels down and right, so that the coloured title covers it.
    p.drawText(titleBox.translated(3, 3), Qt::AlignCenter, title.toUpper());
    p.setPen(SceneColour(seed, 60, 90, 255));
    p.drawText(titleBox, Qt::AlignCenter, title.toUpper());

    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRect(0, 214, width, 24), Qt::AlignCenter, QStringLiteral("INSERT COIN"));
    // Painting ends here so that no painter is active on the image when it is returned.
    p.end();
    return image;
}

QImage DrawIcon(const QString& title, int seed)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this the corners outside the rounded square
    // would show them.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, SceneColour(seed, 30, 170, 250));
    fill.setColorAt(1, SceneColour(seed, 0, 230, 150));
    p.setPen(QPen(QColor(20, 20, 30), 1));
    p.setBrush(fill);
    // The 1.5 inset leaves room for the 1-pixel outline, which then covers 1 to 31 and isn't cut
    // off.
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, Initials(title));
    p.end();
    return image;
}

} // namespace qvx::demo
