/*
 * Writes pictures as PNG files and makes the scaled previews that go with overlays.
 */
#include "Jobs.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

bool savePng(const QImage& image, const QString& outputDir, const QString& name) {
    QSaveFile file(outputDir + '/' + name + ".png");
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "png");
    // Leaving before commit discards the temporary data, so an existing file stays as it was.
    if (!writer.write(image)) return false;
    return file.commit();
}

QImage thumbnail(const QImage& image, int size) {
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool saveOverlayAndThumbnail(const QImage& overlay, QImage card, const QString& outputDir,
                             const QString& name, const QString& thumbnailName) {
    // The card is a by-value copy, so the caller's picture stays unchanged; the temporary painter
    // ends with this statement, before the card is scaled.
    QPainter(&card).drawImage(0, 0, overlay);
    return savePng(overlay, outputDir, name) &&
           savePng(thumbnail(card, thumbnailSize), outputDir, thumbnailName);
}
