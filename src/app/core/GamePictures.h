#pragma once

#include "platform/core/FileLookup.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace qvx {

// Icons are shown no larger than this box.
constexpr int kIconBox = 64;

// A snapshot as decoded: its file, the size it was decoded at and the file's state then.
struct SnapshotKey {
    QString path;
    QSize size;
    FileState file;
    bool operator==(const SnapshotKey&) const = default;
};

// Decoded at the size shown, so a large snapshot costs no more than a small one; null when the
// file is no picture. Touches no widget: it may run on a worker thread.
QImage DecodeSnapshot(const QString& path, const QSize& size);

// The icon as the details panel shows it, no larger than its box; null when the file is no picture.
QImage DecodeIcon(const QString& path);

} // namespace qvx
