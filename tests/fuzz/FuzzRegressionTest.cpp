// Inputs the fuzz targets found to crash, leak or hang a reader are kept in
// tests/fuzz-regressions/KIND/ (KIND: photo, gif, lookup, movie, song). Each
// must now be read, or refused with a reason, in well under the fuzzers' 10 s.
#include "InputReaders.h"
#include "platform/ui/PhotoLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
