// Renders the application's launcher icons from a picture of the resource
// bundle: the picture is centred on a transparent square and scaled to each
// size, written as <out>/<N>x<N>/apps/<name>.png (the hicolor theme's layout).
// The same picture always gives the same files.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int fail(const QString& reason) {
    std::fprintf(stderr, "wishreel-icons: %s\n", qPrintable(reason));
    return 1;
}

// The picture on a transparent square with a small margin, so no side touches the edge.
QImage squared(const QImage& picture) {
    const int side = std::max(picture.width(), picture.height()) * 17 / 16;
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    return square;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) return fail("usage: wishreel-icons PICTURE OUT_DIR NAME SIZE...");
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage picture = reader.read();
    if (picture.isNull()) return fail(QString("cannot read %1: %2").arg(argv[1], reader.errorString()));
    const QImage square = squared(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > square.width()) return fail(QString("unusable icon size %1").arg(argv[i]));
        const QString folder = QString("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)) return fail("cannot create " + out.filePath(folder));
        const QImage icon = square.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
        const QString file = out.filePath(folder + '/' + name + ".png");
        if (!icon.save(file, "PNG")) return fail("cannot write " + file);
    }
    return 0;
}
