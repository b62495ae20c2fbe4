/*
 * Feeds damaged movie files to the asset, sound and picture readers and expects each to fail with
 * a message instead of crashing or inventing media. The first test damages the container, so
 * nothing opens. The second keeps the container whole and replaces only the media bytes, so
 * opening succeeds and the failure has to show up at the first read.
 */
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/AudioFileDecoder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const Url& url) {
    QFile file(url.path());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray randomBytes(int count) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Files that are not whole movies: every reader refuses them with a reason.
TEST(BrokenInput, EveryReaderRefusesWithAReason) {
    QTemporaryDir dir;
    fixtures::MovieSpec indexFirst;
    // With the index ahead of the media, cutting or overwriting the tail of the file leaves the
    // index intact.
    indexFirst.indexAtFront = true;
    const QByteArray movie = contents(fixtures::sharedFixture("colour.mp4"));
    const QByteArray streamable = contents(fixtures::makeMovie(dir.filePath("streamable.mp4"), indexFirst));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    for (const Case& c :
         {Case{"empty.mp4", {}}, Case{"random.mp4", randomBytes(64 * 1024)},
          Case{"half.mp4", movie.left(movie.size() / 2)}, Case{"header-only.mp4", movie.left(64)},
          // The index is whole; the pictures and sound it names are not.
          Case{"cut-media.mp4", streamable.left(streamable.size() * 2 / 3)}}) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the buffered bytes; the readers below open the file by its path and must
        // see all of it.
        file.close();
        const Url url = Url::fileURLWithPath(file.fileName());

        const auto asset = UrlAsset::assetWithURL(url);
        EXPECT_TRUE(asset->tracks().empty()) << c.name;
        EXPECT_FALSE(asset->error().isEmpty()) << c.name;

        AudioFileDecoder sound(url);
        EXPECT_FALSE(sound.isOpen()) << c.name;
        EXPECT_FALSE(sound.error().isEmpty()) << c.name;
        float left[64], right[64];
        // Reading after a failed open must be harmless and report the end at once.
        EXPECT_EQ(sound.read(left, right, 64), 0) << c.name;

        AssetImageGenerator pictures(asset);
        const Result<QImage> picture = pictures.copyImageAtTime(MediaTime::zero());
        EXPECT_FALSE(picture) << c.name;
        EXPECT_FALSE(picture.error().isEmpty()) << c.name;
    }
}

// A file whose index is whole but whose media is noise opens, and then every
// read says it cannot decode: no silent sound, no black pictures.
TEST(BrokenInput, MediaOfNoiseGivesErrorsNotSilenceOrBlack) {
    QTemporaryDir dir;
    fixtures::MovieSpec indexFirst;
    indexFirst.indexAtFront = true;
    QByteArray bytes = contents(fixtures::makeMovie(dir.filePath("streamable.mp4"), indexFirst));
    // Skips the four letters of the box type, so box size and type survive and only the payload is
    // replaced.
    const qsizetype media = bytes.indexOf("mdat") + 4;
    // A missing "mdat" gives -1 + 4 = 3, and one at the very start gives 4; both stop the test
    // here.
    ASSERT_GT(media, 4);
    // The noise is exactly as long as what it replaces, so the box size and the offsets in the
    // index still fit the file.
    bytes = bytes.left(media) + randomBytes(int(bytes.size() - media));
    QFile file(dir.filePath("noise.mp4"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const Url url = Url::fileURLWithPath(file.fileName());

    const auto asset = UrlAsset::assetWithURL(url);
    ASSERT_EQ(asset->tracks().size(), 2u) << asset->error().toStdString();

    AudioFileDecoder sound(url);
    ASSERT_TRUE(sound.isOpen()) << sound.error().toStdString();
    float left[64], right[64];
    // Zero alone would look like an ordinary end of the sound; the error text checked next tells
    // the two apart.
    EXPECT_EQ(sound.read(left, right, 64), 0);
    EXPECT_TRUE(sound.error().contains("No sound could be decoded")) << sound.error().toStdString();

    AssetImageGenerator pictures(asset);
    const Result<QImage> picture = pictures.copyImageAtTime(MediaTime(1, 1));
    EXPECT_FALSE(picture);
    EXPECT_TRUE(picture.error().contains("No picture could be decoded")) << picture.error().toStdString();
}

} // namespace
