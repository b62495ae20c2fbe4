#include "ShareFixture.h"

#include "platform/ui/Alert.h"
#include "share/ActivitySheetViewController.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {
using ActivitySheetTest = ShareFixture;

TEST_F(ActivitySheetTest, HandOffsCopyTheFileAndItsPath) {
    auto owner = std::make_shared<ViewController>();
    owner->view();
    const auto openSheet = [&] {
        auto sheet = std::make_shared<ActivitySheetViewController>(sampleMovie());
        owner->presentViewController(sheet, false);
        return sheet;
    };
    // The result shows over the sheet, and the sheet closes with the alert's button.
    const auto resultTitle = [&](ActivitySheetViewController& sheet) {
        auto* alert = dynamic_cast<Alert*>(sheet.presentedViewController());
        if (!alert) return QString("no alert");
        const QString title = alert->title();
        alert->triggerAction(0);
        return owner->presentedViewController() ? QString("sheet still open") : title;
    };

    QTemporaryDir folder;
    for (int copy = 1; copy <= 2; ++copy) {
        auto sheet = openSheet();
        sheet->saveCopyToFolder(folder.path());
        EXPECT_EQ(resultTitle(*sheet), "Saved !");
    }
    EXPECT_EQ(filesIn(folder.path()).size(), 2); // never overwrites an earlier copy

    auto failing = openSheet();
    failing->saveCopyToFolder("/proc/no-such-folder");
    EXPECT_EQ(resultTitle(*failing), "Error while saving !");

    auto sheet = openSheet();
    sheet->copyPath();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sampleMovie().path());
    EXPECT_EQ(owner->presentedViewController(), nullptr);
    settleAnimations();
}

TEST_F(ActivitySheetTest, EveryButtonHasAnAccessibleName) {
    ActivitySheetViewController sheet(sampleMovie());
    const auto buttons = sheet.view()->findChildren<QAbstractButton*>();
    EXPECT_EQ(buttons.size(), 5);
    for (const QAbstractButton* button : buttons)
        EXPECT_FALSE(button->accessibleName().isEmpty());
}
} // namespace
