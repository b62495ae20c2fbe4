// The editor's main menu, overlay layers and the sliding panels' common mechanics (show, hide,
// Done, Cancel).
#include "ItemCells.h"
#include "VideoViewController.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"

namespace {
const QSizeF menuCellSize(72, 65);
} // namespace

// Qt stacks a later child above its earlier siblings, so the order of creation here is the order
// of the layers. Moving one of these blocks changes what covers what.
void VideoViewController::setupOverlayViews() {
    overlayView = new QWidget(containerView);
    overlayView->setObjectName("overlayView");
    overlayView->setAttribute(Qt::WA_TranslucentBackground);
    overlayView->setGeometry(containerView->rect());
    overlayView->show();
    // The player view stays on top until there is something to show: placeSticker and showGreeting
    // bring the overlay forward.
    ViewTags::sendSubviewToBack(overlayView);

    // Bottom to top as in the movie: glitter, theme, frame; stickers and captions go over them.
    glitterImgView = new ImageView(overlayView);
    glitterImgView->setObjectName("glitterImgView");
    glitterImgView->setAccessibleName("Glitter");
    glitterImgView->hide();

    gifImgView = new GifImageView(overlayView);
    gifImgView->setGeometry(containerView->rect());
    ViewTags::setTag(gifImgView, 21);
    gifImgView->show();

    frameImgView = new ImageView(overlayView);
    frameImgView->setGeometry(overlayView->rect());
    frameImgView->show();

    ViewTags::sendSubviewToBack(overlayView);
}

std::vector<VideoViewController::MenuItem> VideoViewController::makeMenu() {
    // The position in this list is the item number the collection view hands back. Each icon also
    // needs a second image with "1" added to its name, such as "frames1", for the highlighted
    // state.
    return {
        {"SLIDESHOW", "slideshowBtn", [this] { transitionPanel->open(); }},
        {"FRAMES", "frames", [this] { framePanel->open(); }},
        {"THEMES", "theme", [this] { themePanel->open(); }},
        {"MUSIC", "music", [this] { musicPanel->showMusicScreen(); }},
        {"FILTERS", "filter", [this] { filterPanel->open(); }},
        {"STICKER", "sticker", [this] { stickerPanel->open(); }},
        {"TEXT", "text", [this] { textPanel->openForNewCaption(); }},
    };
}

qint64 VideoViewController::numberOfItemsInSection(CollectionView*, qint64) {
    return qint64(menu.size());
}

CollectionViewCell* VideoViewController::cellForItemAtIndexPath(CollectionView* collectionView, qint64 item) {
    // isFirst has no default, so it must be set before the menu is first drawn; otherwise the
    // program stops here.
    if (!isFirst.has_value()) qFatal("VideoViewController: the menu is drawn before isFirst was set");
    auto* cell =
        static_cast<MainBtnsCell*>(collectionView->dequeueReusableCell(MainBtnsCell::cellIdentifier, item));
    const MenuItem& entry = menu.at(size_t(item));
    QLabel* label = cell->btnTextLbl;
    Fonts::withFont("Poppins-Medium", label->font().pointSizeF(), label,
                    [label](const QFont& font) { label->setFont(font); });
    cell->btnTextLbl->setText(entry.title);
    cell->setAccessibleName(entry.title);
    // Until the first tap isFirst holds back the highlight, whatever mainCollectBtnIndex says.
    // After a tap on THEMES (item 2), only item 2 draws "theme1" and the highlight colour.
    const bool highlighted = item == mainCollectBtnIndex && !*isFirst;
    cell->btnImageView->setImageNamed(highlighted ? entry.icon + "1" : entry.icon);
    const QColor titleColour = highlighted ? Theme::highlight() : QColor(Qt::black);
    // The colour is set for the plain state too, because a reused cell would otherwise keep the
    // highlight of the item it showed before.
    cell->btnTextLbl->setStyleSheet(QString("color: %1;").arg(titleColour.name()));
    return cell;
}

QSizeF VideoViewController::sizeForItemAtIndexPath(CollectionView*, CollectionViewFlowLayout*, qint64) {
    return menuCellSize;
}

void VideoViewController::didSelectItemAtIndexPath(CollectionView*, qint64 item) {
    if (item < 0 || item >= qint64(menu.size())) return;
    isFirst = false;
    mainCollectBtnIndex = item;
    menu[size_t(item)].open();
    // The preview goes behind its siblings on the screen, so a panel's card slides over it and not
    // under it.
    ViewTags::sendSubviewToBack(containerView);
    mainCollection->reloadData();
}

void VideoViewController::placePanelCard(QWidget* card, LayoutConstraint& bottom) {
    if (QWidget* entry = textPanel->screen()) card->stackUnder(entry); // the caption entry screen covers them
    // Only the address of the constraint is kept, so it must live as long as panelCards. Its
    // constant is the distance below the resting place: on a screen 800 high, a card of 200 sits
    // at 600 with constant 0 and just out of sight at 800 with constant 200.
    panelCards.push_back({card, &bottom});
    auto* root = static_cast<LayoutView*>(view());
    bottom.setApply([root](double) { root->layoutIfNeeded(); });
}

// previewOffset moves the preview's centre away from the middle of the screen; a negative value
// lifts it, and 0 centres it again.
void VideoViewController::movePanel(LayoutConstraint& panel, double constant, double previewOffset) {
    panel.setConstant(constant);
    containerViewCenterConstraint.setConstant(previewOffset);
    static_cast<LayoutView*>(view())->layoutIfNeeded();
    updateHistoryButtons();
}

void VideoViewController::animateMovePanel(LayoutConstraint& panel, double constant, double previewOffset) {
    // The change captures this call's parameters by reference, so it must have run by the time
    // animateLayout returns.
    ViewAnimation::animateLayout(
        view(), ViewAnimation::panelMs, [&] { movePanel(panel, constant, previewOffset); },
        [weakSelf = weak_from_this()] {
            // The slide can outlast the screen, so the end of it holds only a weak pointer.
            if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
                self->hideRestingPanels();
        });
}

void VideoViewController::hideRestingPanels() {
    // This goes by where each panel is headed now, not by which slide ended: a panel reopened
    // during its closing slide already has a smaller constant and stays visible.
    for (const auto& [panel, bottom] : panelCards)
        if (bottom->constant() >= panel->height()) panel->hide();
}

void VideoViewController::playFromStart(const Url& movie) {
    if (!player || movie.isEmpty()) return;
    player->seekToTime(MediaTime::zero());
    player->replaceCurrentItem(PlayerItem::create(movie));
    player->play();
}

void VideoViewController::replayVideo() {
    // The check is repeated here so that the button does not turn to "pause" when nothing starts
    // playing.
    if (!player || videoURL.isEmpty()) return;
    playFromStart(videoURL);
    ButtonState::setImage(playPauseBtn, "pauseBtn");
}

void VideoViewController::closePanel(LayoutConstraint& panel, double hiddenConstant, bool replay) {
    animateMovePanel(panel, hiddenConstant, 0);
    if (replay) replayVideo();
    doneBtn->show();
}
