/*
 * Checks the square sizing of the image grid's layout and the basic behaviour of the editor's
 * cells, on bare widgets without an editor.
 */
#include "editor/ItemCells.h"
#include "editor/customImageLayout.h"
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

TEST(ItemCells, GridItemsAreSquareAndFollowTheCollectionWidth) {
    auto owned = std::make_unique<customImageLayout>();
    // Taken before the move, which leaves `owned` null; the grid then owns the layout, so this
    // pointer is good for as long as the grid lives.
    customImageLayout* layout = owned.get();
    EXPECT_EQ(layout->numberOfColumns, 3);
    EXPECT_EQ(layout->minimumInteritemSpacing, 5);
    EXPECT_EQ(layout->minimumLineSpacing, 5);
    EXPECT_EQ(layout->scrollDirection, CollectionViewFlowLayout::Vertical);

    CollectionView grid(std::move(owned));
    grid.resize(320, 500);
    EXPECT_EQ(layout->itemSize(), QSizeF(106, 106)) << "(320 - 2) / 3";
    layout->setItemSize(QSizeF(10, 40));
    EXPECT_EQ(layout->itemSize(), QSizeF(106, 106)) << "setting a size has no effect";
    grid.resize(404, 500);
    EXPECT_EQ(layout->itemSize(), QSizeF(134, 134));
    // One unit is left between neighbouring columns, whatever the spacing of 5 says: (404 - 3) / 4
    // = 100.25, and the fraction is kept.
    layout->numberOfColumns = 4;
    EXPECT_EQ(layout->itemSize(), QSizeF(100.25, 100.25));
}

TEST(ItemCells, CellsCarryTheirIdentifiersAndSelectingAStickerChangesNothing) {
    MainBtnsCell menu;
    StickerCell sticker;
    MusicCell song;
    EXPECT_EQ(menu.reuseIdentifier(), "MainBtnsCell");
    EXPECT_EQ(sticker.reuseIdentifier(), "StickerCell");
    EXPECT_EQ(song.reuseIdentifier(), "MusicCell");
    ASSERT_TRUE(menu.btnImageView && menu.btnTextLbl);

    sticker.resize(78, 78);
    QImage picture(60, 60, QImage::Format_ARGB32);
    picture.fill(QColor(250, 120, 30));
    sticker.stickerImageView->setImage(picture);
    // Taken before selecting, so that a highlight drawn on selection would show as a pixel
    // difference.
    const QImage before = sticker.grab().toImage();
    sticker.setSelected(true);
    EXPECT_TRUE(sticker.isSelected());
    EXPECT_EQ(sticker.grab().toImage(), before);
    sticker.prepareForReuse();
    EXPECT_EQ(sticker.stickerImageView->image(), picture) << "reuse resets nothing of its own";
}
