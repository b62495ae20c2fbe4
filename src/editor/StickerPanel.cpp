/*
 * Fills a strip of categories and a grid of stickers from the editor's catalogues, and turns a
 * grid tap into a sticker on the preview. stickerArray joins the two halves: a category tap
 * replaces it and reloads the grid, whose item count, cells and taps are all looked up in it by
 * index. A tap on a sticker commits at once, so both closing buttons just slide the panel out.
 */
#include "StickerPanel.h"

#include "ItemCells.h"
#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

namespace {
// What a screen reader calls each category, by catalogue index.
const QStringList categoryNames = {"Birthday", "Cards", "Crackers", "Love", "Quotes", "Summer"};
constexpr double categoryCornerRadius = 18;
constexpr int categoryBarHeight = 50;

// A sticker's picture name as a screen reader says it: "Bday4" → "Bday 4", "crackers12" → "Crackers 12".
QString spokenStickerName(const QString& picture) {
    // Walks back over the trailing digits: "Bday4" has size 5 and stops at 4, so left(4) is "Bday"
    // and mid(4) is "4". Without trailing digits the name comes back whole, with its first letter
    // raised.
    qsizetype digits = picture.size();
    while (digits > 0 && picture[digits - 1].isDigit())
        --digits;
    QString words = picture.left(digits);
    if (!words.isEmpty()) words[0] = words[0].toUpper();
    return digits < picture.size() ? words + ' ' + picture.mid(digits) : words;
}
} // namespace

StickerPanel::StickerPanel(VideoViewController& editor)
    : EditorPanel(editor, {"stickerPanel", "Stickers", 150, "stickCancelBtn", "stickerCross"},
                  VideoViewController::toolPanelHidden, false) {}

void StickerPanel::buildBody(QWidget* body) {
    // front() needs a non-empty list; with no catalogue the grid starts empty.
    if (!editor.catalogues.sticker2DArray.empty()) stickerArray = editor.catalogues.sticker2DArray.front();
    // The categories take the top of the panel, above the sticker grid.
    auto* categoryBar = new QWidget(body);
    categoryBar->setGeometry(0, 0, body->width(), categoryBarHeight);
    buildCategoryStrip(categoryBar);
    // One row fits the height of 88: a 78-point cell plus the delegate's insets of 2 above and 5
    // below make 85.
    stickerCollection =
        RowList::make<StickerCell>(body, "stickerCollection", "Stickers", QRect(0, 60, body->width(), 88));
    // Both roles are set before the reload, so that it can ask this panel for the counts, sizes
    // and cells.
    stickerCollection->setDataSource(this);
    stickerCollection->setDelegate(this);
    stickerCollection->reloadData();
}

void StickerPanel::buildCategoryStrip(QWidget* bar) {
    stickerScrollView = new ScrollStrip(bar);
    stickerScrollView->setObjectName("stickerScrollView");
    stickerScrollView->setAccessibleName("Sticker categories");
    const QStringList& pictures = editor.catalogues.stickCatArr;
    PanelStrip::fill(
        stickerScrollView, bar, PanelStrips::stickerCategories, pictures.size(),
        [this, &pictures](qint64 index, const QRectF&) {
            // A category beyond the named ones still gets a spoken name, counted from 1: index 6
            // becomes "Category 7".
            const QString name = index < categoryNames.size() ? categoryNames.at(index)
                                                              : QString("Category %1").arg(index + 1);
            ThumbnailButton* button = PanelStrip::thumbnail(Bundle::imageNamed(pictures.at(index)),
                                                            categoryCornerRadius, name + " stickers");
            button->setObjectName("stickerCategory" + QString::number(index));
            // The strip is the connection's context, so the handler goes when the strip is
            // destroyed.
            QObject::connect(button, &QAbstractButton::clicked, stickerScrollView,
                             [this, button] { stickCatTapped(button); });
            return button;
        },
        &stickerScrollViewCount);
}

CollectionViewCell* StickerPanel::cellForItemAtIndexPath(CollectionView* collectionView, qint64 item) {
    auto* cell =
        static_cast<StickerCell*>(collectionView->dequeueReusableCell(StickerCell::cellIdentifier, item));
    // A dequeued cell may have shown another sticker, so both its picture and its spoken name are
    // set here.
    const QString& name = stickerArray.at(item);
    cell->stickerImageView->setImageNamed(name);
    cell->setAccessibleName("Sticker " + spokenStickerName(name));
    return cell;
}

void StickerPanel::stickCatTapped(QAbstractButton* sender) {
    // The tag must be the category's catalogue index: sticker2DArray has to follow the order of
    // stickCatArr.
    const qint64 index = ViewTags::tag(sender);
    PanelStrip::markSelected(stickerScrollView, index);
    stickerArray = editor.catalogues.sticker2DArray.at(index);
    stickerCollection->reloadData();
}

void StickerPanel::stickerCellSelected(qint64 item) {
    if (item < 0 || item >= stickerArray.size()) return;
    if (editor.player) editor.player->pause();
    ViewTags::bringSubviewToFront(editor.overlayView);
    const QString& picture = stickerArray.at(item);
    // The picture is checked before anything is added, so a missing one is reported and leaves no
    // sticker and no commit.
    const QImage image = Bundle::imageNamed(picture);
    if (image.isNull())
        return editor.reportPreviewFailure("The sticker", "The sticker picture " + picture + " is missing.");
    // The name goes along with the image because the picture itself does not carry it.
    editor.addSticker(image, picture);
    editor.commitOverlayItems();
}

void StickerPanel::stickCancelBtn() {
    slideOut();
}

void StickerPanel::stickerCross() {
    slideOut();
}

// The preview rests a little higher once the stickers are placed, out of the menu's way.
void StickerPanel::slideOut() {
    editor.animateMovePanel(bottom(), VideoViewController::toolPanelHidden,
                            VideoViewController::stickerClosedOffset);
}
