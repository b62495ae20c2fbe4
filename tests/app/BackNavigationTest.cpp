// Going back from the share screen with a quick second tap: while the share
// screen slides away, the tap must neither reach the editor's Back coming in
// underneath nor pop again through the leaving screen's own Back.
#include "editor/VideoViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QAbstractButton* backButton(ViewController& screen) {
    return screen.view()->findChild<QAbstractButton*>("backBtn");
}

// Where the second tap lands.
enum class SecondTap { OnTheLeavingBack, UnderThePointer };
} // namespace

TEST(BackNavigation, ADoubleClickOnTheShareScreensBackKeepsTheEditor) {
    for (SecondTap secondTap : {SecondTap::OnTheLeavingBack, SecondTap::UnderThePointer}) {
        for (int gapMs : {20, 150, 280}) {
            SCOPED_TRACE(testing::Message()
                         << (secondTap == SecondTap::UnderThePointer ? "under the pointer"
                                                                     : "on the leaving Back")
                         << ", " << gapMs << " ms later");
            auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
            Window window(nav);
            window.show();
            auto editor = std::make_shared<VideoViewController>();
            editor->isFirst = true;
            nav->pushViewController(editor, false);
            auto share = std::make_shared<ShareViewController>();
            share->isVideo = true;
            nav->pushViewController(share, false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->view()->isVisible(); }));

            QAbstractButton* shareBack = backButton(*share);
            const QPoint pointer = shareBack->mapTo(&window, shareBack->rect().center());
            QTest::mouseClick(shareBack, Qt::LeftButton);
            ASSERT_EQ(nav->viewControllers().size(), 2u);
            QTest::qWait(gapMs);
            if (secondTap == SecondTap::OnTheLeavingBack) {
                QTest::mouseClick(shareBack, Qt::LeftButton); // where the button is by now
            } else {
                QWidget* under = window.childAt(pointer);
                ASSERT_NE(under, nullptr);
                QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window, pointer));
            }
            QTest::qWait(ViewAnimation::slideMs + 200);

            ASSERT_EQ(nav->viewControllers().size(), 2u);
            EXPECT_EQ(nav->topViewController(), editor.get());
            EXPECT_TRUE(editor->view()->isVisible());

            // Once the slide has ended, the editor's Back answers again.
            QTest::mouseClick(backButton(*editor), Qt::LeftButton);
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            QTest::qWait(ViewAnimation::slideMs + 200); // the editor slides away before its window goes
        }
    }
}
