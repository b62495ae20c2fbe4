// Bundle pictures shown by name: read off the GUI thread, and a view shows only
// what it was asked for last, however the reads finish.
#include "platform/ui/ImageView.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/BundleImageLoader.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Two pictures of the bundle, by name.
QStringList bundlePictures() {
    QStringList names;
    for (const QString& file :
         QDir(Bundle::resourcesDirectory()).entryList({"*.png"}, QDir::Files, QDir::Name))
        names << QFileInfo(file).completeBaseName();
    return names.mid(0, 2);
}

// Waits until the reads asked for so far have been handed over. A missing picture is never
// kept, so its read queues behind the others on the loader's one thread.
void waitForEarlierReads() {
    QObject context;
    bool done = false;
    BundleImageLoader::load("no picture of this name", &context, [&](const QImage& image) {
        EXPECT_TRUE(image.isNull());
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
}
} // namespace

TEST(ImageView, ShowsTheLastPictureAskedForByName) {
    const QStringList names = bundlePictures();
    ASSERT_EQ(names.size(), 2);
    ImageView view;
    view.setImageNamed(names[0]);
    view.setImageNamed(names[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.image().isNull(); }, 10000));
    waitForEarlierReads();
    EXPECT_EQ(view.image(), Bundle::imageNamed(names[1]));

    // A picture set directly wins over a read still under way.
    view.setImageNamed("another picture that is not there");
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    view.setImage(red);
    waitForEarlierReads();
    EXPECT_EQ(view.image(), red);
}
