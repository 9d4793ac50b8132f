#include "app/core/GamePictures.h"

#include "platform/core/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace qvx {

QImage DecodeSnapshot(const QString& path, const QSize& size)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    // A file of usual size is read in one go and decoded from memory: the reader tells the format
    // from the contents, and each image plugin it asks would otherwise seek back and read the file's
    // start again.
    constexpr qint64 kReadWholeBytes = 8 << 20;
    QBuffer buffer;
    QIODevice* source = &file;
    if (file.size() <= kReadWholeBytes) {
        buffer.setData(file.readAll());
        file.close();
        buffer.open(QIODevice::ReadOnly);
        source = &buffer;
    }
    QImageReader reader(source);
    reader.setScaledSize(size);
    return reader.read();
}

QImage DecodeIcon(const QString& path)
{
    QImage picture;
    QFile file;
    if (OpenRegularFile(file, path))
        picture = QImageReader(&file).read();
    if (picture.width() > kIconBox || picture.height() > kIconBox)
        picture = picture.scaled(kIconBox, kIconBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace qvx
