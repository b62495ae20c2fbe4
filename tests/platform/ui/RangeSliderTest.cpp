/*
 * Checks a two-thumb range slider through its values, its thumbs' geometry, the pixels it draws
 * and the signal it sends. The fixture puts the slider on a black widget, so that a clear track
 * shows as black in a grab. Most drags go through the tracking calls in the order begin, continue,
 * end, which is the order the slider expects; one test sends real mouse events and another sends
 * keys. Values put in by the setters are kept unchanged, while values reached by dragging are held
 * inside the range and apart from the other thumb.
 */
#include "platform/ui/RangeSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A 300 × 30 slider on a black backdrop, as the trim screen lays it over its strip.
class RangeSliderTest : public ::testing::Test {
  protected:
    RangeSliderTest() {
        backdrop.setStyleSheet("background: black");
        backdrop.resize(300, 60);
        // The backdrop is the parent and deletes the slider, so the plain pointer needs no
        // clean-up.
        slider = new RangeSlider(&backdrop);
        // The slider covers y 15 to 45 of the backdrop, so its middle line is y 30 in a grab but y
        // 15 in its own coordinates.
        slider->setGeometry(0, 15, 300, 30);
    }
    // A drag from the centre of the value's thumb by `dx` points in `steps` moves.
    void drag(double fromValue, double dx, int steps = 1) {
        QPointF at(slider->positionForValue(fromValue), 15);
        // A failed ASSERT leaves this helper only; the test that called it goes on with the
        // failure recorded.
        ASSERT_TRUE(slider->beginTracking(at));
        for (int i = 0; i < steps; ++i) {
            // The point moves on from its last place, so the steps add up to `dx`: drag(30, -500,
            // 7) makes seven moves of about -71.4 each.
            at.rx() += dx / steps;
            slider->continueTracking(at);
        }
        slider->endTracking();
    }
    QWidget backdrop;
    RangeSlider* slider;
};

TEST_F(RangeSliderTest, DefaultsShowOnlyTwoWhiteThumbs) {
    EXPECT_EQ(slider->minimumValue(), 0);
    EXPECT_EQ(slider->maximumValue(), 100);
    EXPECT_EQ(slider->lowerValue(), 0);
    EXPECT_EQ(slider->upperValue(), 100);
    EXPECT_FALSE(slider->lowerLayerSelected);
    EXPECT_EQ(slider->curvaceousness(), 1.0);
    EXPECT_EQ(slider->thumbTintColor(), QColor(Qt::white));
    EXPECT_EQ(slider->lowerThumbLayer()->strokeColor, QColor(Qt::gray));
    EXPECT_EQ(slider->upperThumbLayer()->lineWidth, 0.5);
    EXPECT_EQ(slider->trackTintColor().alpha(), 0);
    EXPECT_EQ(slider->trackHighlightTintColor().alpha(), 0);

    const QImage shot = backdrop.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 30), QColor(Qt::black)); // the clear track
    EXPECT_EQ(shot.pixelColor(6, 30), QColor(Qt::white));   // lower thumb, centred on 6.5
    EXPECT_EQ(shot.pixelColor(293, 30), QColor(Qt::white)); // upper thumb
    // Each thumb is 13 wide, so the lower one is centred on 6.5 and the upper one, ending at 287 +
    // 13 = 300, on 293.5.
    EXPECT_EQ(slider->lowerThumbLayer()->geometry(), QRect(0, -5, 13, 50));
    EXPECT_EQ(slider->upperThumbLayer()->geometry(), QRect(287, -5, 13, 50));
}

TEST_F(RangeSliderTest, TrackShowsItsColoursBetweenTheThumbs) {
    slider->setTrackTintColor(Qt::blue);
    slider->setTrackHighlightTintColor(Qt::red);
    // With the thumbs at a quarter and three quarters of the range, x 150 falls between them and x
    // 30 to the left of both.
    slider->setLowerValue(25);
    slider->setUpperValue(75);
    const QImage shot = backdrop.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 30), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(Qt::blue));
    // The slider's middle third is y 25 to 35 of the backdrop, and 17 is only two points below the
    // slider's top.
    EXPECT_EQ(shot.pixelColor(150, 17), QColor(Qt::black)); // above the middle third
}

TEST_F(RangeSliderTest, DraggingKeepsTheGap) {
    EXPECT_DOUBLE_EQ(slider->gap(), 2.6);
    // Far more than the whole width, so the lower thumb runs up against the upper one and stops a
    // gap short of it, at 100 - 2.6 = 97.4.
    drag(0, 1000);
    EXPECT_DOUBLE_EQ(slider->lowerValue(), 100 - 2.6);
    EXPECT_TRUE(slider->lowerLayerSelected);

    slider->setLowerValue(20);
    slider->setUpperValue(80);
    // The mirror case: the upper thumb is pushed down on the lower one at 20 and stops at 22.6.
    drag(80, -1000);
    EXPECT_DOUBLE_EQ(slider->upperValue(), 20 + 2.6);
    EXPECT_FALSE(slider->lowerLayerSelected);
}

TEST_F(RangeSliderTest, DragMovesByTheWidthLessTheHeight) {
    drag(0, 27); // 100 × 27 / (300 − 30)
    EXPECT_DOUBLE_EQ(slider->lowerValue(), 10);
    EXPECT_DOUBLE_EQ(slider->upperValue(), 100);
}

TEST_F(RangeSliderTest, DraggingStopsExactlyAtTheEnds) {
    slider->setLowerValue(30);
    slider->setUpperValue(60);
    drag(30, -500, 7);
    // Compared exactly, not with a tolerance: after seven uneven steps the clamp must give the end
    // itself, without a rounding remainder.
    EXPECT_EQ(slider->lowerValue(), 0);
    drag(60, 500, 7);
    EXPECT_EQ(slider->upperValue(), 100);
}

TEST_F(RangeSliderTest, EqualValuesDragTheLowerThumb) {
    // Equal values are closer than the gap allows, which works because the setters do not apply
    // it. Both thumbs now lie on the same spot.
    slider->setLowerValue(50);
    slider->setUpperValue(50);
    // Cleared first, so that finding it true afterwards shows that the touch chose the lower
    // thumb.
    slider->lowerLayerSelected = false;
    drag(50, -27);
    EXPECT_TRUE(slider->lowerLayerSelected);
    EXPECT_DOUBLE_EQ(slider->lowerValue(), 40);
    EXPECT_EQ(slider->upperValue(), 50);
}

TEST_F(RangeSliderTest, CurvaceousnessIsClamped) {
    // Pairs of the value set and the value read back: outside 0 to 1 the nearer end is stored, and
    // both ends are themselves allowed.
    const struct { double set, stored; } cases[] = {{2, 1}, {-1, 0}, {0.25, 0.25}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        slider->setCurvaceousness(c.set);
        EXPECT_EQ(slider->curvaceousness(), c.stored) << c.set;
    }
}

TEST_F(RangeSliderTest, EveryTrackedMoveSendsOneEvent) {
    QSignalSpy changed(slider, &RangeSlider::valueChanged);
    // Three moves, the last two clamped at the left end: still three events.
    drag(0, 10);
    EXPECT_EQ(changed.count(), 1);
    // The first drag moved the thumb to about 3.7 (100 × 10 / 270), so the second has to take hold
    // of it there and not at 0.
    drag(slider->lowerValue(), -300, 2);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(slider->lowerValue(), 0);
    // A touch outside both thumbs is not tracked.
    EXPECT_FALSE(slider->beginTracking(QPointF(150, 15)));
}

TEST_F(RangeSliderTest, MouseDragsTheTouchedThumb) {
    QSignalSpy changed(slider, &RangeSlider::valueChanged);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // sendEvent delivers before it returns, so an event on the stack is enough. `buttons` are
        // those still held after the event, hence none for the release.
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    // The centre of the upper thumb at 100. The move 27 points to the left is worth 10, which
    // gives the 90 checked below.
    send(QEvent::MouseButtonPress, {293.5, 15}, Qt::LeftButton);
    send(QEvent::MouseMove, {266.5, 15}, Qt::LeftButton);
    EXPECT_TRUE(slider->upperThumbLayer()->highlighted);
    send(QEvent::MouseButtonRelease, {266.5, 15}, Qt::NoButton);
    EXPECT_DOUBLE_EQ(slider->upperValue(), 90);
    EXPECT_FALSE(slider->upperThumbLayer()->highlighted);
    EXPECT_FALSE(slider->lowerLayerSelected);
    // After the release, moves do nothing.
    send(QEvent::MouseMove, {100, 15}, Qt::NoButton);
    // One event for the one move under the button; the press, the release and the later move add
    // none.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(RangeSliderTest, OwnerValuesAreStoredAsTheyAre) {
    // Leaves lower above upper and the maximum below the minimum. The setters neither reorder nor
    // clamp, so an owner may set them one at a time in any order.
    slider->setLowerValue(70);
    slider->setUpperValue(30);
    slider->setMaximumValue(-5);
    EXPECT_EQ(slider->lowerValue(), 70);
    EXPECT_EQ(slider->upperValue(), 30);
    EXPECT_EQ(slider->maximumValue(), -5);
}

TEST_F(RangeSliderTest, EmptyRangeKeepsBothThumbsAtTheLeftEnd) {
    // Minimum and maximum are now both 0, where dividing by the size of the range would give
    // not-a-number.
    slider->setMaximumValue(0);
    slider->setUpperValue(0);
    EXPECT_EQ(slider->lowerThumbLayer()->geometry(), QRect(0, -5, 13, 50));
    EXPECT_EQ(slider->upperThumbLayer()->geometry(), QRect(0, -5, 13, 50));
    drag(0, 40);
    EXPECT_FALSE(std::isnan(slider->lowerValue()));
    EXPECT_EQ(slider->lowerValue(), 0);
    EXPECT_EQ(slider->lowerThumbLayer()->geometry(), QRect(0, -5, 13, 50));
    // Painting has to cope with the empty range as well.
    EXPECT_FALSE(backdrop.grab().isNull());
}

TEST_F(RangeSliderTest, ArrowKeysMoveTheFocusedThumb) {
    EXPECT_EQ(slider->lowerThumbLayer()->accessibleName(), "Start");
    EXPECT_EQ(slider->upperThumbLayer()->accessibleName(), "End");
    QSignalSpy changed(slider, &RangeSlider::valueChanged);
    // The slider hands out its thumbs as const, but a key click needs a widget that can be
    // changed.
    auto* upper = const_cast<RangeSliderThumbLayer*>(slider->upperThumbLayer());
    QTest::keyClick(upper, Qt::Key_Left);
    QTest::keyClick(upper, Qt::Key_Left);
    // Each arrow key moves by 1, so two steps down from 100 give 98, and the description follows
    // the value.
    EXPECT_DOUBLE_EQ(slider->upperValue(), 98);
    EXPECT_EQ(upper->accessibleDescription(), "98");
    EXPECT_FALSE(slider->lowerLayerSelected);
    auto* lower = const_cast<RangeSliderThumbLayer*>(slider->lowerThumbLayer());
    QTest::keyClick(lower, Qt::Key_Left); // already at the minimum
    QTest::keyClick(lower, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider->lowerValue(), 1);
    EXPECT_TRUE(slider->lowerLayerSelected);
    // Two events from each thumb. The Left key at the minimum counts too, although it changed no
    // value.
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
