/*
 * Drives the share sheet through its hand-offs, saving a copy of the movie into a folder and
 * putting its path on the clipboard, then compares what it reports with what is on disk. The first
 * group presents sheets over a bare controller and counts their handedOff calls. The second puts a
 * sheet over a real share screen in a window and gives it a 64 MB file, so that the progress
 * indicator can be seen, cancelled or followed to the end. Both build on ShareFixture, whose
 * folders, captured log and sample movie they use.
 */
#include "SanitizedBuild.h"
#include "ShareFixture.h"

#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "share/ActivitySheetViewController.h"
#include "share/ShareViewController.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
using ActivitySheetTest = ShareFixture;

TEST_F(ActivitySheetTest, HandOffsCopyTheFileAndItsPath) {
    auto owner = std::make_shared<ViewController>();
    owner->view();
    int handedOff = 0; // what the sheet reports as gone somewhere
    // Each hand-off needs a new sheet, because a finished one has closed itself. All of them add
    // to the same counter, so the totals checked below run on from step to step.
    const auto openSheet = [&] {
        auto sheet = std::make_shared<ActivitySheetViewController>(sampleMovie());
        sheet->handedOff = [&] { ++handedOff; };
        owner->presentViewController(sheet, false);
        return sheet;
    };
    // The result shows over the sheet, and the sheet closes with the alert's button.
    const auto resultTitle = [&](ActivitySheetViewController& sheet) {
        // The wait's own result is not checked: after a timeout the cast yields null, and "no
        // alert" fails the caller's comparison.
        waitFor([&] { return sheet.presentedViewController() != nullptr; });
        auto* alert = dynamic_cast<Alert*>(sheet.presentedViewController());
        if (!alert) return QString("no alert");
        const QString title = alert->title();
        alert->triggerAction(0);
        // The title comes back only if answering the alert also left the owner with nothing
        // presented, so one comparison checks both the wording and the closing.
        return owner->presentedViewController() ? QString("sheet still open") : title;
    };

    QTemporaryDir folder;
    // Both rounds save the same movie into the same folder, so the second meets the name taken by
    // the first.
    for (int copy = 1; copy <= 2; ++copy) {
        auto sheet = openSheet();
        sheet->saveCopyToFolder(folder.path());
        EXPECT_EQ(resultTitle(*sheet), "Saved !");
    }
    EXPECT_EQ(filesIn(folder.path()).size(), 2); // never overwrites an earlier copy

    auto failing = openSheet();
    // No folder can be created under /proc, even by root, so this save fails whoever runs the
    // test.
    failing->saveCopyToFolder("/proc/no-such-folder");
    EXPECT_EQ(resultTitle(*failing), "Error while saving !");
    EXPECT_EQ(handedOff, 2) << "the two copies, not the failed one";

    auto sheet = openSheet();
    // Copying the path shows no alert, so its effects are checked straight after the call, with no
    // wait: the clipboard text, the third hand-off and the closed sheet.
    sheet->copyPath();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sampleMovie().path());
    EXPECT_EQ(handedOff, 3);
    EXPECT_EQ(owner->presentedViewController(), nullptr);
    settleAnimations();
}

// The share screen in the window, with the sheet offering a large file over it.
class ActivitySheetCopyTest : public ShareFixture {
  protected:
    // The big file must be complete before the sheet is given its address, and the screen must be
    // in a shown window before it presents the sheet.
    void SetUp() override {
        ShareFixture::SetUp();
        // 64 MB, every megabyte a different byte, so that a chunk out of place shows.
        QFile file(bigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int mb = 0; mb < 64; ++mb)
            ASSERT_EQ(file.write(QByteArray(1 << 20, char(mb))), 1 << 20);
        file.close();

        auto shared = std::make_shared<ShareViewController>();
        screen = shared.get(); // the window owns it, as its views die with the window
        screen->isVideo = true;
        screen->videoURL = sampleMovie();
        window = std::make_unique<Window>(std::make_shared<NavigationController>(std::move(shared)));
        window->setSupportedOrientations(Window::OrientationMaskPortrait);
        window->show();
        sheet = std::make_shared<ActivitySheetViewController>(Url::fileURLWithPath(bigFile()));
        screen->presentViewController(sheet, false);
    }
    // The order matters: the sheet and the window go before the file they refer to, and the base
    // fixture's hooks stay in place until the screen is gone. After window.reset() the screen
    // pointer dangles.
    void TearDown() override {
        sheet.reset();
        window.reset();
        QFile::remove(bigFile());
        ShareFixture::TearDown();
    }

    static QString bigFile() { return Paths::temporaryDirectory() + "big.mp4"; }
    // Gives an empty array when the file cannot be opened or read, which is why the copy's size is
    // checked before the digests are compared.
    static QByteArray digest(const QString& path) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
    }
    // Starts the copy and checks that it runs behind the indicator, not on the event loop.
    void startCopy(const QString& folder) {
        QElapsedTimer call;
        call.start();
        // No events are processed between this call and the checks below, so they see the state
        // just as the call left it, with the bar still at 0.
        sheet->saveCopyToFolder(folder);
        EXPECT_LT(call.elapsed(), timeBound(50));
        EXPECT_EQ(sheet->presentedViewController(), nullptr); // no result yet
        EXPECT_TRUE(ProgressHud::isVisible());
        EXPECT_EQ(ProgressHud::status(), "Please wait..");
        EXPECT_EQ(ProgressHud::progress(), 0); // a bar, which the copy's progress moves
    }
    // Looks for a visible Cancel whose parent is named "Progress", so that a Cancel button
    // elsewhere in the window is not taken for the indicator's. Gives null when the indicator
    // shows none.
    QPushButton* indicatorCancelButton() const {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == "Cancel" &&
                button->parentWidget()->accessibleName() == "Progress")
                return button;
        return nullptr;
    }

    std::unique_ptr<Window> window;
    ShareViewController* screen = nullptr;
    std::shared_ptr<ActivitySheetViewController> sheet;
};

TEST_F(ActivitySheetCopyTest, ACopyRunsBehindTheProgressIndicatorAndEndsWithTheSameBytes) {
    QTemporaryDir folder;
    startCopy(folder.path());
    ASSERT_NE(indicatorCancelButton(), nullptr);
    keepShot(window->grab().toImage(), "share-sheet-copying.png");

    // Waiting here runs the event loop until the result alert is presented over the sheet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->presentedViewController() != nullptr; }, 20000));
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::progress(), 1); // the bar followed the copy to its end

    auto* alert = dynamic_cast<Alert*>(sheet->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Saved !");
    EXPECT_EQ(alert->message(), "A copy was saved to " + folder.path() + ".");
    const QStringList copies = filesIn(folder.path());
    ASSERT_EQ(copies.size(), 1);
    // 64 << 20 is 67,108,864 bytes, the 64 blocks of 1 << 20 bytes written in SetUp.
    EXPECT_EQ(QFile(folder.filePath(copies[0])).size(), 64 << 20);
    EXPECT_EQ(digest(folder.filePath(copies[0])), digest(bigFile()));
    alert->triggerAction(0);
    settleAnimations();
}

TEST_F(ActivitySheetCopyTest, ACancelledCopyLeavesNoFileAndKeepsTheSheetOpen) {
    QTemporaryDir folder;
    startCopy(folder.path());
    QPushButton* cancel = indicatorCancelButton();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    // The click only asks for the cancellation; the folder is looked at once the indicator has
    // gone.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 20000));
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
    EXPECT_EQ(sheet->presentedViewController(), nullptr); // nothing to report
    EXPECT_EQ(screen->presentedViewController(), sheet.get());
    EXPECT_TRUE(loggedLines().contains("cancelled Copying big.mp4"))
        << loggedLines().join("\n").toStdString();
}

TEST_F(ActivitySheetTest, EveryButtonHasAnAccessibleName) {
    ActivitySheetViewController sheet(sampleMovie());
    const auto buttons = sheet.view()->findChildren<QAbstractButton*>();
    // The count keeps the loop from passing merely because no buttons were found.
    EXPECT_EQ(buttons.size(), 5);
    for (const QAbstractButton* button : buttons)
        EXPECT_FALSE(button->accessibleName().isEmpty());
}
} // namespace
