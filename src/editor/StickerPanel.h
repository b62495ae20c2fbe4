#pragma once
// The sticker panel: a strip of six categories over a grid of their stickers; a grid tap drops
// a sticker in the middle of the preview (one step of the greeting at once, so the panel holds
// nothing pending and closes alike by Cancel and Done).
#include "EditorPanel.h"
#include "RowList.h"

#include <QStringList>

class QAbstractButton;
class ScrollStrip;

class StickerPanel : public EditorPanel, public CollectionViewDataSource, public RowList::Delegate {
  public:
    explicit StickerPanel(VideoViewController& editor);

    void show(const Greeting&) override {} // the stickers show on the preview, not here
    void stickCatTapped(QAbstractButton* sender);
    void stickerCellSelected(qint64 item);
    void stickCancelBtn();
    void stickerCross();
    // The pictures of the category shown in the grid.
    const QStringList& shownStickers() const { return stickerArray; }

    qint64 numberOfItemsInSection(CollectionView*, qint64) override { return stickerArray.size(); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, qint64 item) override;
    void didSelectItemAtIndexPath(CollectionView*, qint64 item) override { stickerCellSelected(item); }
    QSizeF sizeForItemAtIndexPath(CollectionView*, CollectionViewFlowLayout*, qint64) override {
        return {78, 78};
    }

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { stickCancelBtn(); }
    void done() override { stickerCross(); }

  private:
    void buildCategoryStrip(QWidget* bar);
    void slideOut();
    QPointer<ScrollStrip> stickerScrollView;
    qint64 stickerScrollViewCount = 0;
    QPointer<CollectionView> stickerCollection;
    QStringList stickerArray; // the grid's pictures: the first category until another is tapped
};
