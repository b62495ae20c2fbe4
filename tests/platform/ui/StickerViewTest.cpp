/*
 * Drives a sticker by mouse, keys and direct calls, then checks its state, the delegate's
 * callbacks and the pixels it draws. The fixture centres a 100 × 100 picture on (200, 200) of a
 * 400 × 400 stage, so the sticker starts out covering 150 to 250 both ways. drag() sends events in
 * stage coordinates, the recorder notes the callbacks they cause, and snapshot() with at() reads
 * colours back at stage points. The last test stands apart and checks how an animated GIF view
 * loads, plays and empties.
 */
#include "platform/ui/StickerView.h"
#include "platform/ui/GifImageView.h"
#include "platform/ui/ImageView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Red on the left half, blue on the right, so mirroring and turning show.
QImage halves() {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so the image is free to be
    // returned.
    QPainter(&image).fillRect(0, 0, 50, 100, Qt::red);
    return image;
}

// Records the delegate's callbacks in order.
struct Recorder : StickerViewDelegate {
    // Names in the order of the calls; a test clears the list before an action it wants to look at
    // alone.
    QStringList calls;
    void stickerViewDidTap(StickerView*) override { calls << "tap"; }
    void stickerViewDidBeginMoving(StickerView*) override { calls << "beginMove"; }
    void stickerViewDidChangeMoving(StickerView*) override { calls << "move"; }
    void stickerViewDidEndMoving(StickerView*) override { calls << "endMove"; }
    void stickerViewDidBeginRotating(StickerView*) override { calls << "beginRotate"; }
    void stickerViewDidChangeRotating(StickerView*) override { calls << "rotate"; }
    void stickerViewDidEndRotating(StickerView*) override { calls << "endRotate"; }
    void stickerViewDidClose(StickerView*) override { calls << "close"; }
};

class StickerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        stage.resize(400, 400);
        stage.setAttribute(Qt::WA_TranslucentBackground);
        auto* content = new ImageView;
        content->setGeometry(0, 0, 100, 100);
        content->setImage(halves());
        // Becomes a child of the stage, which deletes it. The point given is the sticker's centre
        // and not its corner.
        sticker = new StickerView(content, &stage, QPointF(200, 200));
        sticker->setDelegate(&recorder);
        stage.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    }
    // The stage as a transparent picture at three pixels per point.
    QImage snapshot() {
        // 1200 pixels for 400 points. With the pixel ratio set, the painter works in points and
        // at() has to multiply by 3: (170, 200) is read at pixel (510, 600).
        QImage image(1200, 1200, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(3);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Drawing the children without the window background leaves the stage itself out, so
        // points the sticker does not cover keep an alpha of 0.
        stage.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The colour at a stage point (in points) of a snapshot.
    static QColor at(const QImage& image, QPointF point) { return image.pixelColor((point * 3).toPoint()); }
    // A press at a stage point, moves and a release, all sent to the widget under the press as
    // the window system does while the button is held.
    void drag(QPoint from, QPoint to) {
        // The topmost child at the point, which is a handle when one is shown there and otherwise
        // part of the sticker.
        QWidget* target = stage.childAt(from);
        ASSERT_NE(target, nullptr);
        send(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // A stop halfway makes two moves, so an error that adds up from move to move would show in
        // the end position.
        send(target, QEvent::MouseMove, from + (to - from) / 2, Qt::LeftButton);
        send(target, QEvent::MouseMove, to, Qt::LeftButton);
        send(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void send(QWidget* target, QEvent::Type type, QPoint stagePoint, Qt::MouseButtons held) {
        // Worked out again for each event. The sticker moves or turns under the pointer during a
        // drag, so one stage point has a different local position each time.
        const QPointF global = stage.mapToGlobal(QPointF(stagePoint));
        QMouseEvent event(type, target->mapFromGlobal(global), global, Qt::LeftButton, held, {});
        QApplication::sendEvent(target, &event);
    }

    QWidget stage;
    StickerView* sticker = nullptr;
    Recorder recorder;
};
} // namespace

TEST_F(StickerFixture, DrawsTheContentTurnedScaledAndMirrored) {
    struct Case {
        const char* name;
        double angle, scale;
        bool flipped;
        // With red on the left, a quarter turn clockwise brings red to the top, (200, 170).
        // Doubled, the sticker covers 100 to 300, so 305 is just outside it.
        QPointF redAt, blueAt, clearAt; // stage points
    } cases[] = {
        {"as placed", 0, 1, false, {170, 200}, {230, 200}, {200, 260}},
        {"mirrored", 0, 1, true, {230, 200}, {170, 200}, {200, 260}},
        {"a quarter turn", 90, 1, false, {200, 170}, {200, 230}, {260, 200}},
        {"doubled", 0, 2, false, {120, 200}, {280, 200}, {200, 305}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sticker->setAngle(c.angle);
        sticker->setScale(c.scale);
        // flip() toggles and the sticker carries its state from case to case, so it is called only
        // when the state differs; the third case uses it to turn the mirroring off again.
        if (sticker->isFlipped() != c.flipped) sticker->flip();
        const QImage image = snapshot();
        EXPECT_EQ(at(image, c.redAt), QColor(Qt::red));
        EXPECT_EQ(at(image, c.blueAt), QColor(Qt::blue));
        EXPECT_EQ(at(image, c.clearAt).alpha(), 0);
    }
}

TEST_F(StickerFixture, HandlesAndOutlineShowOnlyWhileSelected) {
    const char* names[] = {"Close sticker", "Rotate sticker", "Flip sticker"};
    const QPointF corners[] = {{150, 150}, {250, 250}, {250, 150}}; // close, rotate, flip
    EXPECT_EQ(sticker->accessibleName(), "Sticker");
    for (int i = 0; i < 3; ++i) {
        // Handles are looked up by number, so the names and corners above have to stay in the
        // order of HandlePosition.
        QAbstractButton* handle = sticker->handle(StickerView::HandlePosition(i));
        EXPECT_EQ(handle->accessibleName(), names[i]);
        EXPECT_TRUE(handle->isHidden());
    }
    // Taken before the handles appear, to compare with them shown and again after they are hidden.
    const QImage plain = snapshot();
    sticker->setShowEditingHandles(true);
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* handle = sticker->handle(StickerView::HandlePosition(i));
        EXPECT_FALSE(handle->isHidden());
        // A handle's geometry is in the sticker's coordinates and is mapped to the stage. QRectF
        // gives the true middle, where QRect would round it to whole points.
        const QPointF centre = sticker->mapToParent(QRectF(handle->geometry()).center());
        EXPECT_NEAR(centre.x(), corners[i].x(), 1) << names[i];
        EXPECT_NEAR(centre.y(), corners[i].y(), 1) << names[i];
    }
    EXPECT_NE(snapshot(), plain) << "the outline and handles are drawn";
    sticker->setShowEditingHandles(false);
    EXPECT_EQ(snapshot(), plain);
}

TEST_F(StickerFixture, DraggingMovesAndATapIsReportedAsATap) {
    // Start and end are the same, so the moves in between cover no distance and must not start a
    // move.
    drag(QPoint(200, 200), QPoint(200, 200));
    EXPECT_EQ(recorder.calls, QStringList{"tap"});
    EXPECT_EQ(sticker->centre(), QPointF(200, 200));

    recorder.calls.clear();
    drag(QPoint(210, 190), QPoint(250, 230));
    // The drag goes 40 to the right and 40 down, so the centre goes from 200 to 240. Starting off
    // the centre shows that the sticker does not jump to the pointer.
    EXPECT_EQ(sticker->centre(), QPointF(240, 240));
    // The first and last callbacks are fixed, while the number of "move" calls between them is
    // left open.
    EXPECT_EQ(recorder.calls.first(), "beginMove");
    EXPECT_EQ(recorder.calls.last(), "endMove");
    EXPECT_FALSE(recorder.calls.contains("tap"));
    EXPECT_EQ(QRectF(sticker->geometry()).center(), QPointF(240, 240));
}

TEST_F(StickerFixture, TheRotateHandleTurnsAndScalesAboutTheCentre) {
    sticker->setShowEditingHandles(true);
    // From the bottom right corner (250, 250) to straight below the centre, twice as far: a turn of 45°.
    drag(QPoint(250, 250), QPoint(200, 200 + 141));
    // Seen from the centre, the pointer goes from the diagonal at 45° to straight down at 90°.
    EXPECT_NEAR(sticker->angle(), 45, 1);
    // The corner is 50 × √2 ≈ 70.7 from the centre and the end point is 141 away, so the scale is
    // about 1.99, within the 0.03 allowed.
    EXPECT_NEAR(sticker->scale(), 2, 0.03);
    EXPECT_EQ(sticker->centre(), QPointF(200, 200));
    EXPECT_EQ(recorder.calls.first(), "beginRotate");
    EXPECT_EQ(recorder.calls.last(), "endRotate");
    EXPECT_NEAR(sticker->angle(), 45, 1) << "the release does not turn again";
}

TEST_F(StickerFixture, KeysAndHandleButtonsServeKeyboardUsers) {
    sticker->setFocus();
    // The rows run one after another on the same sticker, so each expects the sum of the keys so
    // far: R turns to 15° and Shift+R back to 0°, then Right moves by 1 and Shift+Up by 10.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double angle;
        QPointF centre;
        bool flipped;
        // Null where the test asks for no callback, as for the flip key.
        const char* call;
    } cases[] = {
        {Qt::Key_Space, {}, 0, {200, 200}, false, "tap"},
        {Qt::Key_R, {}, 15, {200, 200}, false, "rotate"},
        {Qt::Key_R, Qt::ShiftModifier, 0, {200, 200}, false, "rotate"},
        {Qt::Key_F, {}, 0, {200, 200}, true, nullptr},
        {Qt::Key_Right, {}, 0, {201, 200}, true, "move"},
        {Qt::Key_Up, Qt::ShiftModifier, 0, {201, 190}, true, "move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        recorder.calls.clear();
        QTest::keyClick(sticker, c.key, c.modifiers);
        EXPECT_NEAR(sticker->angle(), c.angle, 1e-9);
        EXPECT_EQ(sticker->centre(), c.centre);
        EXPECT_EQ(sticker->isFlipped(), c.flipped);
        if (c.call) {
            // Looks for the one name in the list, so that begin and end callbacks may stand beside
            // it.
            EXPECT_TRUE(recorder.calls.contains(c.call));
        }
    }

    sticker->setShowEditingHandles(true);
    sticker->handle(StickerView::FlipHandle)->click();
    // The F key above left the sticker mirrored, so one click on the handle turns that off.
    EXPECT_FALSE(sticker->isFlipped());
    sticker->handle(StickerView::RotateHandle)->click();
    // A plain click on the rotate handle turns by 15° from the 0° the keys left, the same step as
    // the R key.
    EXPECT_NEAR(sticker->angle(), 15, 1e-9);
}

TEST_F(StickerFixture, CloseTakesItOffTheScreenButKeepsItAlive) {
    // A QPointer turns null when its object is deleted, so it can tell a sticker that was removed
    // from one that was destroyed.
    QPointer<StickerView> kept = sticker;
    sticker->setShowEditingHandles(true);
    sticker->handle(StickerView::CloseHandle)->click();
    EXPECT_EQ(recorder.calls, QStringList{"close"});
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isRemoved());
    EXPECT_FALSE(kept->isVisible());
    EXPECT_EQ(at(snapshot(), {200, 200}).alpha(), 0) << "not drawn any more";

    // Delete does the same from the keyboard.
    auto* other = new StickerView(new ImageView, &stage, QPointF(100, 100));
    // Needed because a child added to a window that is already showing stays hidden until it is
    // shown itself.
    other->show();
    QTest::keyClick(other, Qt::Key_Delete);
    EXPECT_TRUE(other->isRemoved());
}

TEST(GifImageView, ShowsABundleAnimationAndNothingForAMissingOne) {
    GifImageView view;
    view.resize(100, 100);
    view.show();
    ASSERT_TRUE(view.setGifNamed("Rain"));
    EXPECT_EQ(view.gifName(), "Rain");
    // Kept as the picture to compare with: the animation runs if a different one turns up within
    // three seconds.
    const QImage first = view.image();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.image() != first; }, 3000)) << "it animates";

    // A name that is not found does more than return false: it also clears the name and picture of
    // the animation shown before.
    EXPECT_FALSE(view.setGifNamed("No such theme"));
    EXPECT_TRUE(view.gifName().isEmpty());
    EXPECT_TRUE(view.image().isNull());
    // Loaded again so that the null name below has a picture to clear.
    ASSERT_TRUE(view.setGifNamed("Rain"));
    EXPECT_FALSE(view.setGifNamed(QString()));
    EXPECT_TRUE(view.image().isNull());
}
