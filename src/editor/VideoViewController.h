#pragma once
// The slideshow editor: the preview, the header, the menu and the tool panels, each panel
// handed the greeting. Creating the controller only fills memory (views are built when the
// screen loads, a panel's when it first opens).
#include "EditorCatalogues.h"
#include "FilterPanel.h"
#include "FramePanel.h"
#include "GlitterPanel.h"
#include "MusicPanel.h"
#include "RowList.h"
#include "StickerPanel.h"
#include "TextPanel.h"
#include "TextStylePanel.h"
#include "ThemePanel.h"
#include "TransitionPanel.h"
#include "greeting/Greeting.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/player/CoveredPlayback.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GifImageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollStrip.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class EditorHistory;
class GreetingRender;
class MediaJob;
class MoviePictureCache;
class Player;
class PlayerViewController;

class CaptionLabel;

class VideoViewController : public ViewController,
                            public CollectionViewDataSource,
                            public RowList::Delegate,
                            public StickerViewDelegate {
  public:
    VideoViewController();
    ~VideoViewController() override;

    // Preview and playback.
    qint64 btnTag = 0;                              // 1: opened for a slideshow, renders at load
    QPointer<QWidget> containerView;                // the preview area
    LayoutConstraint containerViewCenterConstraint; // its vertical offset from the screen's centre
    QPointer<QAbstractButton> playPauseBtn;         // "playBtn" / "pauseBtn"
    QPointer<QWidget> playerView;                   // hosts the player's view inside containerView
    QPointer<QWidget> overlayView;                  // frame, theme, stickers and captions over the movie
    QPointer<ImageView> frameImgView;               // the chosen frame picture
    QPointer<GifImageView> gifImgView;              // the chosen theme animation (tag 21)
    QPointer<ImageView> glitterImgView;             // the chosen glitter, at the bottom of the overlay
    QPointer<QAbstractButton> doneBtn; // hidden while the transition, frame or theme panel is open
    QList<Image> imgArray;             // the square photos, in order; never changed here
    // Every choice made and kept so far (Done or a song change); the photos' paths come
    // from the home screen, in the order of imgArray.
    Greeting greeting;
    qint64 currentSlideIndex = 0; // the transition of the slideshow playing; 8 once the view has loaded
    Url videoURL;                 // the slideshow movie playing
    std::shared_ptr<MoviePictureCache> moviePictures; // the photos as movie pictures, for re-renders
    std::unique_ptr<PlayerViewController> vcPlayer;   // shows the movie; built with the screen
    std::shared_ptr<Player> player;                   // created by the first render
    CoveredPlayback coveredPlayback;                  // paused under the music screen

    // Menu and panels. A panel's bottom constraint is 0 when it shows; a
    // positive constant pushes it below the screen.
    QPointer<CollectionView> mainCollection;
    // The main menu, left to right: each item's title, its icon (highlighted: the name with "1"
    // added) and what it opens.
    struct MenuItem {
        QString title, icon;
        std::function<void()> open;
    };
    const std::vector<MenuItem> menu;
    qint64 mainCollectBtnIndex = 0; // the menu item tapped last
    std::optional<bool> isFirst;    // YES until the first menu tap; must be set before the menu draws
    // Where panels rest when hidden, and the preview's offsets.
    static constexpr double transitionPanelHidden = 300;
    static constexpr double toolPanelHidden = 300;
    static constexpr double framePanelHidden = 400;
    static constexpr double panelOpenOffset = -80;
    static constexpr double stickerClosedOffset = -35;

    // The captions' sticker views, in the order they were added.
    QList<QPointer<QWidget>> allTxtStickerView;

    // Stickers and captions on the overlay, in the order they were added, and
    // the tag of the next one (never reused).
    QList<QPointer<QWidget>> allStickerView;
    qint64 count = 1;

    // The panels, built when first opened.
    const std::unique_ptr<FramePanel> framePanel;
    const std::unique_ptr<ThemePanel> themePanel;
    const std::unique_ptr<FilterPanel> filterPanel;
    const std::unique_ptr<GlitterPanel> glitterPanel; // opened from the filter panel
    const std::unique_ptr<TransitionPanel> transitionPanel;
    const std::unique_ptr<StickerPanel> stickerPanel;
    const std::unique_ptr<TextPanel> textPanel;
    const std::unique_ptr<TextStylePanel> textStylePanel; // opened by a caption's tap
    const std::shared_ptr<MusicPanel> musicPanel;         // the music screen's delegate

    // What the panels use of the editor.
    // Takes a panel's card (built on its first opening) into the screen's layout, placed by `bottom`.
    void placePanelCard(QWidget* card, LayoutConstraint& bottom);
    // Slides a panel out, returns the preview to the centre, optionally replays the movie, and shows Done.
    void closePanel(LayoutConstraint& panel, double hiddenConstant, bool replay = false);
    // Tells the user that a decoration (a frame, theme, sticker, font, look or glitter) could not be used.
    void reportPreviewFailure(const QString& what, const QString& reason);
    // Sends the overlay behind the player when nothing shows on it.
    void sendOverlayBackUnlessDecorated();
    // Plays the slideshow of `candidate` (its decorations aside): the movie made for it before,
    // else a new render. Once it plays, its transition is the one shown and its song the
    // greeting's; a failed or cancelled render changes nothing and tells the user under `failureTitle`.
    void showSlideshow(const Greeting& candidate, bool first, const QString& failureTitle);
    // Plays the movie playing from its start.
    void replayVideo();

    // Stickers and captions on the overlay.
    // A picture sticker showing `image`; `name` (its catalogue name) goes with the view for the greeting.
    void addSticker(const QImage& image, const QString& name = {});
    // Wraps `content` in a sticker view at the preview's centre, tags it with
    // `count`, selects it and lists it in allStickerView (and a caption in allTxtStickerView).
    StickerView* placeSticker(QWidget* content, bool caption = false);
    StickerView* selectedStickerView() const { return selectedSticker_; }
    // At most one sticker shows its handles: the selected one, in front of its siblings.
    void setSelectedStickerView(StickerView* sticker);
    void bringStickersToFront();
    void stickerViewDidTap(StickerView* sticker) override;
    void stickerViewDidBeginMoving(StickerView* sticker) override;
    void stickerViewDidEndMoving(StickerView* sticker) override;
    void stickerViewDidEndRotating(StickerView* sticker) override;
    void stickerViewDidFlip(StickerView* sticker) override;
    void stickerViewDidClose(StickerView* sticker) override;
    // A caption showing `text` at the top of the preview, selected.
    void addTextSticker(const QString& text);
    // The label of the selected caption; none when the selected sticker holds a picture.
    CaptionLabel* selectedCaptionLabel() const;

    // Undo, redo and autosave (VideoViewControllerHistory.cpp). Every kept change goes through
    // commit: one undo step, and the greeting written to the autosave.
    QPointer<QAbstractButton> undoBtn, redoBtn;
    void commit(const Greeting& changed);
    // Reads the stickers and captions on the overlay into the greeting, as one step when they changed.
    void commitOverlayItems();
    void undo();
    void redo();
    // Shows `shown` at once (decorations, stickers and captions), rendering the slideshow only
    // when its photos, transition or song differ from the one playing; it becomes the greeting.
    void showGreeting(const Greeting& shown);
    // Undo and redo are offered while no panel or caption entry is open.
    void updateHistoryButtons();

  private:
    std::unique_ptr<EditorHistory> history;
    // A panel with a choice pending (transition, frame, theme, filter, glitter) or the caption entry is open.
    bool panelOpen() const;
    // Panels that hold a choice until their Done or Cancel.
    std::vector<EditorPanel*> choicePanels() const;
    void leaveCaptionStyling();
    // Replaces the sticker and caption views with the greeting's.
    void rebuildOverlayItems(const Greeting& shown);
    // Takes a sticker view made elsewhere into the editor: delegate, handles, tag, lists.
    void adoptStickerView(StickerView* sticker, bool caption);
    // A caption's extras: its label's tag, its spoken name, the double tap that edits it.
    void adoptCaption(StickerView* sticker);
    QPointer<StickerView> selectedSticker_;
    std::unique_ptr<GreetingRender> finalRender; // the movie of the final Done
    // The last final movie and the greeting it shows, shared again while the greeting stays.
    Greeting finalGreeting;
    Url finalMovie;
    void finishFinalRender(const Greeting& rendered, const Url& movie, const MediaJob& job);
    void pushShareScreen(const Url& movie);
    // Tells the user that an edit could not be made; the editor keeps what it had.
    void alertUser(const QString& title, const QString& message);

  private:
    // The panels placed on the screen, to be laid out as their constraints say.
    std::vector<std::pair<QWidget*, const LayoutConstraint*>> panelCards;
    std::vector<MenuItem> makeMenu();
    // Hides the panels resting below the screen, so neither focus nor a screen reader reaches them.
    void hideRestingPanels();
    void setupOverlayViews();
    void playFromStart(const Url& movie);
    // A later slideshow (an undo, a redo): as showSlideshow, failures under the render's title.
    void replaceSlideshow(const Greeting& shown);
    void finishRender(const Greeting& candidate, const Url& movie, const MediaJob& job, bool first,
                      const QString& failureTitle);
    void adoptSlideshow(const Greeting& candidate, const Url& movie, bool first);
    // The slideshow movie already made for `greeting`; empty when there is none.
    Url knownSlideshowMovie(const Greeting& greeting) const;
    // A kept slideshow movie of the same pictures, whatever its song: its pictures serve any song.
    Url keptPicturesOf(const Greeting& slideshow) const;
    // Every slideshow movie rendered, with the slideshow it shows, kept for going back.
    std::vector<std::pair<Greeting, Url>> slideshowMovies;
    std::unique_ptr<GreetingRender> slideshowRender; // the last slideshow render
    // Makes `movie` the current movie and plays it (in a new player for the first render).
    void playMovie(const Url& movie, bool first);
    void observeEndOfCurrentItem();
    void showPlayback(bool playing);

  public:
    // Constant catalogues.
    const EditorCatalogues catalogues;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewCoveredChanged(bool covered) override;

    void backBtn();
    // Opens the share screen with the greeting's movie: the slideshow as it is when nothing
    // decorates it, else the whole greeting rendered once.
    void doneBtnTapped();

    // The main menu.
    qint64 numberOfItemsInSection(CollectionView* collectionView, qint64 section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, qint64 item) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, qint64 item) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewFlowLayout* layout,
                                  qint64 item) override;

    // Sets a panel's bottom constant and the preview offset, and lays the screen out at once.
    void movePanel(LayoutConstraint& panel, double constant, double previewOffset);
    // The same, animated as panels slide.
    void animateMovePanel(LayoutConstraint& panel, double constant, double previewOffset);

    // Slideshow rendering.
    void createVideoFromImages(qint64 index);   // first render: builds the player
    void recreateVideoFromImages(qint64 index); // later renders: swaps the movie in the player
    void setupPlayer(const Url& movie);
    // The play/pause button's action (named apart from the outlet of the same name).
    void playPauseBtnTapped(QAbstractButton* sender);
    static Url slideshowMovieURL();
    // A new movie name in the temporary folder.
    static Url newMovieURL();
};
