// Odd and broken photos picked on the home screen, as the picker hands them
// over: a usable one opens the editor, a refused one keeps the home screen and
// says why. A photo too large to decode is refused from its header, so the
// process never comes near the memory its pixels would take.
#include "BadFiles.h"
#include "app/HomeViewController.h"
#include "app/MainStoryboard.h"
#include "editor/VideoViewController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ItemProvider.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

qint64 peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// The home screen in its window, with the photo picker opened by Slideshow.
struct HomeScreen {
    std::shared_ptr<HomeViewController> home = std::make_shared<HomeViewController>();
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(home);
    Window window{nav};

    HomeScreen() { window.show(); }

    // Hands `photo` over as the picker does; false when no picker opened.
    bool pick(const QString& photo) {
        home->slideShowBtn();
        auto* picker = dynamic_cast<PhotoPickerViewController*>(home->presentedViewController());
        if (!picker) return false;
        picker->delegate(picker, {{std::make_shared<FileItemProvider>(photo)}});
        return true;
    }
};

TEST(PickerInputs, UsedOrRefusedWithAReason) {
    MainStoryboard::registerAll();
    for (const badfiles::PhotoCase& row : badfiles::photoCases()) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString photo = row.make(dir.path());
        ASSERT_FALSE(photo.isEmpty());
        HomeScreen screen;
        const auto& home = screen.home;
        const auto& nav = screen.nav;
        ASSERT_TRUE(screen.pick(photo));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return nav->viewControllers().size() == 2 ||
                       dynamic_cast<Alert*>(home->presentedViewController());
            },
            20000));
        auto* editor = dynamic_cast<VideoViewController*>(nav->topViewController());
        auto* alert = dynamic_cast<Alert*>(home->presentedViewController());
        if (row.refusal) {
            EXPECT_EQ(editor, nullptr);
            EXPECT_FALSE(ProgressHud::isVisible());
            ASSERT_NE(alert, nullptr);
            EXPECT_TRUE(alert->message().contains(row.refusal)) << alert->message().toStdString();
        } else {
            ASSERT_NE(editor, nullptr) << (alert ? alert->message().toStdString() : "");
            ASSERT_EQ(editor->imgArray.size(), 1);
            EXPECT_FALSE(editor->imgArray.front().isNull());
            EXPECT_EQ(editor->imgArray.front().orientation != QImageIOHandler::TransformationNone,
                      row.turned);
        }
    }
    EXPECT_LT(peakResidentBytes(), qint64(1) << 30);
}

// With no temporary folder to be had (TMPDIR names a file), the editor opens on the picked photo
// and says why its movie cannot be made.
TEST(PickerInputs, ATemporaryFolderThatCannotBeMadeIsNamed) {
    MainStoryboard::registerAll();
    QTemporaryDir dir;
    const QString photo = badfiles::exifRotatedJpeg(dir.filePath("photo.jpg"), 64, 48);
    const QString notAFolder = badfiles::write(dir.filePath("file"), "a file, not a folder");
    const QByteArray tmpdir = qgetenv("TMPDIR"), runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", notAFolder.toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    {
        HomeScreen screen;
        ASSERT_TRUE(screen.pick(photo));
        const auto editor = [&] {
            return dynamic_cast<VideoViewController*>(screen.nav->topViewController());
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return editor() && dynamic_cast<Alert*>(editor()->presentedViewController()); }, 30000));
        const auto* alert = dynamic_cast<Alert*>(editor()->presentedViewController());
        EXPECT_EQ(alert->title(), "The movie could not be made");
        EXPECT_EQ(alert->message(), "No temporary folder can be made in " + notAFolder +
                                        " (TMPDIR names a writable folder to use instead).");
        EXPECT_FALSE(ProgressHud::isVisible());
        EXPECT_EQ(editor()->imgArray.size(), 1) << "the photo stays for another try";
    }
    qputenv("TMPDIR", tmpdir);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

} // namespace
