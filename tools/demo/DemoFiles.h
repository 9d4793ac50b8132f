#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qvx::demo {

// A ZIP archive holding one stored (uncompressed) file, with a fixed date so reruns give equal bytes.
QByteArray MakeStoredZip(const QString& entryName, const QByteArray& content);

// An ICO file around the image: Qt's ico writer when it works, else a PNG payload in an ICO container.
QByteArray MakeIco(const QImage& image);

// A snapshot-like scene for the game, the same picture on every run.
QImage DrawSnapshot(const QString& title, int seed);

// A small square icon with the game's initials.
QImage DrawIcon(const QString& title, int seed);

} // namespace qvx::demo
