#include "Jobs.h"

#include <QImageWriter>
#include <QSaveFile>

bool savePng(const QImage& image, const QString& outputDir, const QString& name) {
    QSaveFile file(outputDir + '/' + name + ".png");
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) return false;
    return file.commit();
}

QImage thumbnail(const QImage& image, int size) {
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
