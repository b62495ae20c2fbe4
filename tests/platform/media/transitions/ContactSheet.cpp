// Writes contact sheets of every transition effect at progress 0.25, 0.5 and 0.75 between two
// photo-like pictures, a few effects per PNG, for checking the effects by eye.
#include "platform/media/transitions/Transitions.h"

#include "SamplePictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

constexpr int kThumb = 240, kLabel = 22, kPerSheet = 6;
constexpr double kProgress[] = {0.25, 0.5, 0.75};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QImage from = transitions::samples::seaside(kThumb);
    const QImage to = transitions::samples::birthdayTable(kThumb);
    const auto& codes = transitions::allEffectCodes();
    for (std::size_t first = 0; first < codes.size(); first += kPerSheet) {
        const std::size_t count = std::min<std::size_t>(kPerSheet, codes.size() - first);
        QImage sheet(3 * kThumb + 4, int(count) * (kThumb + kLabel), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (std::size_t row = 0; row < count; ++row) {
            const int code = codes[first + row];
            const std::string_view name = transitions::effectName(code);
            const int top = int(row) * (kThumb + kLabel);
            painter.setPen(Qt::black);
            painter.drawText(QRect(4, top, 3 * kThumb, kLabel), Qt::AlignVCenter,
                             QString("%1 %2  (p = 0.25, 0.5, 0.75)")
                                 .arg(code)
                                 .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
            for (int column = 0; column < 3; ++column)
                painter.drawImage(column * (kThumb + 2), top + kLabel,
                                  transitions::renderImage(code, from, to, kProgress[column]));
        }
        painter.end();
        const QString path = dir.filePath(QString("transitions-%1.png").arg(first / kPerSheet + 1));
        if (!sheet.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
