/*
 * Covers flow layout geometry, cell reuse and keyboard use in the collection view, scrolling of a
 * strip, and the chip behind an icon. The layout is tested as plain arithmetic, without a widget.
 * The collection tests use one Letters object as both data source and delegate: they change its
 * string, call reloadData() and look at the cells, the focus and the recorded selections.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollStrip.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(FlowLayout, FillsLinesAcrossAndWrapsAlongTheScrollAxis) {
    struct Case {
        const char* name;
        CollectionViewFlowLayout::ScrollDirection direction;
        QSizeF bounds;
        int items;
        QList<QRectF> expected; // the first frames
        QSizeF content;
    } cases[] = {
        // One row that scrolls sideways: items step by size + line spacing.
        {"horizontal strip",
         CollectionViewFlowLayout::Horizontal,
         {390, 72},
         7,
         {{5, 2, 72, 65}, {92, 2, 72, 65}, {179, 2, 72, 65}},
         {5 + 7 * 72 + 6 * 15 + 5, 72}},
        // A grid: 4 items of 78 fit in 380; the full row spreads them out, the last row keeps the minimum.
        {"vertical grid",
         CollectionViewFlowLayout::Vertical,
         {390, 300},
         6,
         {{5, 2, 78, 78},
          {5 + 78 + 68.0 / 3, 2, 78, 78},
          {5 + 2 * (78 + 68.0 / 3), 2, 78, 78},
          {307, 2, 78, 78},
          {5, 95, 78, 78},
          {98, 95, 78, 78}},
         {390, 2 + 78 + 15 + 78 + 5}},
    };
    // In the strip x steps by 72 + 15 = 87, giving 5, 92, 179. In the grid 4 * 78 + 3 * 15 = 357
    // fits in 380 but a fifth item does not; the 68 left beside the four items is split over three
    // gaps, which puts the last at 307. The short row keeps gaps of 15, so its second item is at
    // 98.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionViewFlowLayout layout;
        layout.scrollDirection = c.direction;
        const QSizeF size =
            c.direction == CollectionViewFlowLayout::Horizontal ? QSizeF(72, 65) : QSizeF(78, 78);
        // The margins are in the order left, top, right, bottom, so only the top one is 2.
        const auto placement =
            layout.place(QList<QSizeF>(c.items, size), c.bounds, QMarginsF(5, 2, 5, 5), 15, 15);
        ASSERT_EQ(placement.frames.size(), c.items);
        for (int i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(placement.frames[i].x(), c.expected[i].x(), 1e-9) << i;
            EXPECT_NEAR(placement.frames[i].y(), c.expected[i].y(), 1e-9) << i;
            EXPECT_EQ(placement.frames[i].size(), c.expected[i].size()) << i;
        }
        EXPECT_EQ(placement.contentSize, c.content);
    }
}

namespace {
// Counts how its collection asks and answers: one item per letter.
class Letters : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    QString letters = "abc";
    QList<qint64> selected;
    // Raised by the factory a test registers, not by this class, so it counts new cells and leaves
    // out reused ones.
    int created = 0;
    qint64 numberOfItemsInSection(CollectionView*, qint64) override { return letters.size(); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, qint64 item) override {
        CollectionViewCell* cell = view->dequeueReusableCell("Letter", item);
        // Set on every request, because a reused cell may have shown another letter before.
        cell->setText(letters.mid(int(item), 1));
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView*, qint64 item) override { selected << item; }
};
} // namespace

TEST(CollectionView, ReloadReusesCellsAndTapsSelectTheirItem) {
    Letters letters;
    CollectionView view(std::make_unique<CollectionViewFlowLayout>());
    view.resize(200, 200);
    view.registerCell("Letter", [&](const QString& id) {
        ++letters.created;
        return new CollectionViewCell(id);
    });
    view.setDataSource(&letters);
    view.setDelegate(&letters);
    view.reloadData();
    ASSERT_EQ(view.numberOfItems(), 3);
    EXPECT_EQ(letters.created, 3);

    letters.letters = "wxyz";
    view.reloadData();
    // Four in total, not seven: the second load makes just the one cell it lacks.
    EXPECT_EQ(letters.created, 4) << "three cells come back for reuse";
    EXPECT_EQ(view.cellForItem(3)->text(), "z");
    EXPECT_EQ(view.cellForItem(4), nullptr);

    letters.letters = "q";
    view.reloadData();
    CollectionViewCell* kept = view.cellForItem(0);
    view.cellForItem(0)->click();
    EXPECT_EQ(letters.selected, QList<qint64>{0});
    int visible = 0;
    // Asks isHidden() rather than isVisible(), since the view itself is never shown and
    // isVisible() would be false for each cell.
    for (QWidget* w : view.subviews())
        visible += !w->isHidden();
    EXPECT_EQ(visible, 1) << "cells not in use are hidden";
    EXPECT_EQ(kept->item(), 0);
}

// Tab and the arrow keys walk the items in order (cells made at a later reload too),
// Enter and Space choose, a reload leaves the focus on its item, and the focused item wears a ring.
TEST(CollectionView, TheKeyboardWalksChoosesAndKeepsItsPlaceOnReload) {
    Letters letters;
    QWidget window;
    window.resize(400, 120);
    auto* view = new CollectionView(std::make_unique<CollectionViewFlowLayout>(), &window);
    view->setGeometry(0, 0, 400, 100);
    view->registerCell("Letter", [](const QString& id) { return new CollectionViewCell(id); });
    view->setDataSource(&letters);
    view->setDelegate(&letters);
    view->reloadData();
    // Qt's tab order follows creation, so cells made at a later reload would come after this
    // button unless the view puts them in place.
    auto* later = new QPushButton("Later", &window); // made after the first cells
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the checks below depend
    // on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    CollectionViewCell* b = view->cellForItem(1);
    b->setFocus(Qt::TabFocusReason);
    const QImage unfocused = view->cellForItem(2)->grab().toImage();
    const QImage focused = b->grab().toImage();
    // One pixel in from the left edge at half height, where the ring runs; the unfocused cell is
    // sampled at the same place.
    EXPECT_EQ(focused.pixelColor(1, focused.height() / 2), QColor(84, 37, 222)) << "the focus ring";
    EXPECT_NE(unfocused.pixelColor(1, unfocused.height() / 2), QColor(84, 37, 222));

    letters.letters = "abcde";
    view->reloadData();
    EXPECT_TRUE(b->hasFocus()) << "the reload moved the focus away";
    EXPECT_EQ(view->cellForItem(1), b);

    // Gives -1 when the focus is on something other than a cell.
    const auto focusedItem = [&] {
        auto* cell = dynamic_cast<CollectionViewCell*>(QApplication::focusWidget());
        return cell ? cell->item() : -1;
    };
    // From item 1, Right leads to 2 and Tab to 3, which Return chooses; Tab leads to 4, which
    // Space chooses. The last Tab leaves the view for the button. Each key goes to whichever
    // widget has the focus by then.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(focusedItem(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedItem(), 3) << "a cell made at the second reload comes after the first ones";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), later);
    EXPECT_EQ(letters.selected, (QList<qint64>{3, 4}));
}

TEST(ScrollStrip, ScrollsTheLeastDistanceInsideItsContent) {
    ScrollStrip strip;
    strip.resize(390, 140);
    strip.show();
    strip.setContentSize(QSizeF(4428, 1));
    struct Case {
        QRectF rect;
        int expected;
    } cases[] = {
        {{1047, 0, 390, 140}, 1047}, // a rect as large as the strip lands at its x
        {{-100, 0, 390, 140}, 0},    // clamped at the start
        {{4300, 0, 390, 140}, 4428 - 390}, {{4100, 0, 98, 98}, 4428 - 390}, // already in view: no move
        {{200, 0, 98, 98}, 200}, // left of the view: its left edge comes in
    };
    // The order of the cases matters, as each starts from the offset the one before left. After
    // the third the view spans 4038 to 4428, so 4100 to 4198 is already in view, while 200 lies to
    // its left.
    for (const Case& c : cases) {
        strip.scrollRectToVisible(c.rect, false);
        EXPECT_EQ(strip.contentOffset().x(), c.expected) << c.rect.x();
        EXPECT_EQ(strip.contentOffset().y(), 0);
    }
    // Items beyond the thin content height are still drawn.
    EXPECT_GE(strip.content()->height(), 140);
}

TEST(ImageView, ContrastBackingFollowsThePicturesLightness) {
    // Only 100 of the 400 pixels are white; counting the transparent ones as black would give an
    // average of about 64, which is dark.
    QImage white(20, 20, QImage::Format_ARGB32);
    white.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            white.setPixelColor(x, y, Qt::white);
    QImage purple(20, 20, QImage::Format_ARGB32);
    purple.fill(QColor(84, 37, 222));
    EXPECT_TRUE(ImageView::isLight(white)) << "transparent pixels do not count";
    EXPECT_FALSE(ImageView::isLight(purple));
    // A null picture counts as not light.
    EXPECT_FALSE(ImageView::isLight(QImage()));

    ImageView view;
    view.resize(40, 40);
    view.setContrastBacking(true, 0);
    view.setImage(white);
    const QImage onDark = view.grab().toImage();
    view.setImage(purple);
    const QImage onLight = view.grab().toImage();
    // Both samples are near the corner. The purple has a grey value of 82, so a value above 180
    // there must come from the chip and not from the picture.
    EXPECT_LT(qGray(onDark.pixel(1, 1)), 80) << "a white icon sits on a dark chip";
    EXPECT_GT(qGray(onLight.pixel(1, 1)), 180) << "a coloured icon sits on a light chip";
}
