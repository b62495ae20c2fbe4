// Inputs the fuzz targets found to crash, leak or hang a reader are kept in
// tests/fuzz-regressions/KIND/ (KIND: photo, gif, lookup, movie, song, project). Each
// must now be read, or refused with a reason, in well under the fuzzers' 10 s.
#include "InputReaders.h"
#include "platform/ui/PhotoCompleteness.h"
#include "platform/ui/PhotoLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FuzzRegressions, EveryKeptInputIsReadOrRefusedWithAReason) {
    PhotoLoader::setUpDecoders();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir kept(WISHREEL_FUZZ_REGRESSIONS);
    ASSERT_TRUE(kept.exists());
    // Every folder there names a reader.
    for (const QString& folder : kept.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(inputreaders::kinds().contains(folder)) << folder.toStdString();
    for (const QString& kind : inputreaders::kinds())
        for (const QFileInfo& input : QDir(kept.filePath(kind)).entryInfoList(QDir::Files)) {
            SCOPED_TRACE((kind + "/" + input.fileName()).toStdString());
            QFile file(input.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QElapsedTimer clock;
            clock.start();
            const Done outcome = inputreaders::read(kind, file.readAll(), QDir(work.path()));
            EXPECT_LT(clock.elapsed(), 5000);
            EXPECT_TRUE(outcome.ok() || !outcome.error().isEmpty());
        }
}

// A BMP header may announce any width and height; rows × height once overflowed
// and let such a file pass as complete.
TEST(FuzzRegressions, BmpAnnouncingMoreRowsThanItHoldsIsIncomplete) {
    QTemporaryDir work;
    constexpr qint32 widest = std::numeric_limits<qint32>::max(), lowest = std::numeric_limits<qint32>::min();
    for (const auto& [width, height] : {std::pair{widest, widest}, {widest, lowest}, {1 << 16, -(1 << 20)}}) {
        QByteArray bmp(64, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(54, bmp.data() + 10); // where the pixels start
        qToLittleEndian<quint32>(40, bmp.data() + 14); // the info header's size
        qToLittleEndian<qint32>(width, bmp.data() + 18);
        qToLittleEndian<qint32>(height, bmp.data() + 22);
        qToLittleEndian<quint16>(32, bmp.data() + 28); // bits per pixel, uncompressed
        const QString path = work.filePath(QString("header-%1x%2.bmp").arg(width).arg(height));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bmp) == bmp.size());
        file.close();
        EXPECT_FALSE(PhotoCompleteness::isComplete(path, "bmp")) << width << " × " << height;
    }
}

} // namespace
