#pragma once
// The slideshow editor. All editor state lives here; creating the controller
// only fills memory (views are built when the screen loads).
#include "EditorCatalogues.h"
#include "MyDataSendingDelegateProtocol.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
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
#include <memory>
#include <optional>

class AssetExportSession;
class MediaJob;
class MovieMaker;
class MoviePictureCache;
class OverlayProcessor;
class Player;
class PlayerViewController;

class CaptionLabel;
class ColorPickerView;
class QLabel;
class QTextEdit;
class ValueSlider;

class VideoViewController : public ViewController,
                            public CollectionViewDataSource,
                            public CollectionViewDelegate,
                            public StickerViewDelegate,
                            public MyDataSendingDelegateProtocol {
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
    QPointer<QAbstractButton> doneBtn; // hidden while the transition, frame or theme panel is open
    QList<Image> imgArray;             // the square photos, in order; never changed here
    qint64 currentSlideIndex = 0;      // transition catalogue index; 8 once the view has loaded
    Url mutableVideoURL;               // silent copy made while the soundtrack is replaced
    Url videoURL;                      // the current movie (preview, share)
    Url urlWithFrame;                  // working movie of the filter and glitter panels
    Url audioUrl;                      // soundtrack of the next slideshow render
    QString selectedSong = "Ravello Happy Birthday";
    QString selectedGif;
    std::shared_ptr<MovieMaker> movieMaker;           // of the last slideshow render
    std::shared_ptr<MoviePictureCache> moviePictures; // the photos as movie pictures, for re-renders
    std::unique_ptr<PlayerViewController> vcPlayer;   // shows the movie; built with the screen
    std::shared_ptr<Player> player;                   // created by the first render

    // Menu and panels. A panel's bottom constraint is 0 when it shows; a
    // positive constant pushes it below the screen.
    QPointer<CollectionView> mainCollection;
    qint64 mainCollectBtnIndex = 0;
    std::optional<bool> isFirst; // YES until the first menu tap; must be set before the menu draws
    QPointer<QWidget> transitionView;
    LayoutConstraint transitionViewBottomConstraint{transitionPanelHidden};
    QPointer<ScrollStrip> transScrollView;
    qint64 transScrollViewCount = 0;
    QPointer<QWidget> frameView;
    LayoutConstraint frameViewBottomConstraint{framePanelHidden};
    qint64 frameScrollViewCount = 0;
    QPointer<QWidget> themeView;
    LayoutConstraint themeViewBottomConstraint{framePanelHidden};
    qint64 themeScrollViewCount = 0;
    QPointer<QWidget> stickerCatView;
    LayoutConstraint stickerViewBottomConstraint{toolPanelHidden};
    QPointer<CollectionView> stickerCollection;
    qint64 stickerScrollViewCount = 0;
    QStringList stickerArray; // the sticker grid's images; first category once loaded
    QPointer<QWidget> filterView;
    LayoutConstraint filterViewBottomConstraint{toolPanelHidden};
    qint64 filterScrollViewCount = 0;
    QPointer<QWidget> glitterView;
    LayoutConstraint glitterViewBottomConstraint{toolPanelHidden};

    // Where panels rest when hidden, and the preview's offsets.
    static constexpr double transitionPanelHidden = 300;
    static constexpr double toolPanelHidden = 300;
    static constexpr double framePanelHidden = 400;
    static constexpr double panelOpenOffset = -80;
    static constexpr double stickerClosedOffset = -35;

    // Text captions: the entry screen and the adjust panel.
    QPointer<QWidget> textView;
    QPointer<QTextEdit> textBox;
    QPointer<QWidget> textAdjustView;
    LayoutConstraint textAdjustViewBottomConstraint{framePanelHidden};
    bool isTextNew = false;
    qint64 catBtnTag = 0;
    qint64 strokeWidth = 0;
    QColor strokeColor = Qt::white;
    QColor txtColor = Qt::white;
    QColor lblBgColor = Qt::black;
    double bgcolorOpacity = 1.0;
    QFont selectedFont;
    qint64 chosenFontTag = -1; // the font strip item tapped last
    qint64 txtCatScrollViewCount = 0;
    qint64 fontScrollViewCount = 0;
    // Text captions: the adjust panel's views (built with the screen) and the
    // caption sticker views, in the order they were added.
    QPointer<QWidget> textCatView, colorOpacityView, colorView, alignView, spacingView, fontView;
    QPointer<ScrollStrip> txtCatScrollView, fontScrollView;
    QPointer<ColorPickerView> colorPickerView;
    QPointer<ValueSlider> mainSlider, characterSpacingSlider, lineSpacingSlider;
    QPointer<QLabel> sliderLbl;
    QPointer<QAbstractButton> leftAlignBtn, centerAlignBtn, rightAlignBtn;
    QList<QPointer<QWidget>> allTxtStickerView;

    // Stickers and captions on the overlay, in the order they were added, and
    // the tag of the next one (never reused).
    QList<QPointer<QWidget>> allStickerView;
    qint64 count = 1;

    // Set when the soundtrack came from the device library; this editor's own flag.
    bool musicChanged = false;

    // Decorations: frames, themes, stickers and the final composition.
    QPointer<ScrollStrip> frameScrollView;
    QPointer<ScrollStrip> themeScrollView;
    QPointer<ScrollStrip> stickerScrollView;
    void framebuttonTapped(QAbstractButton* sender);
    void themebuttonTapped(QAbstractButton* sender);
    // Burns the theme named by selectedGif into `movie`; the result becomes current.
    void applyThemeToMovie(const Url& movie);
    // Makes a movie with the theme burnt in current (an empty Url changes nothing).
    void adoptThemedMovie(const Url& movie);
    void stickCatTapped(QAbstractButton* sender);
    void stickerCellSelected(qint64 item);
    // A picture sticker showing `image`; `name` (its catalogue name) goes with the view for the greeting.
    void addSticker(const QImage& image, const QString& name = {});
    // Wraps `content` in a sticker view at the preview's centre, tags it with
    // `count`, selects it and lists it in allStickerView (pictures and captions alike).
    StickerView* placeSticker(QWidget* content);
    StickerView* selectedStickerView() const { return selectedSticker_; }
    // At most one sticker shows its handles: the selected one, in front of its siblings.
    void setSelectedStickerView(StickerView* sticker);
    void bringStickersToFront();
    void stickerViewDidTap(StickerView* sticker) override;
    void stickerViewDidBeginMoving(StickerView* sticker) override;
    void stickerViewDidEndMoving(StickerView* sticker) override;
    // The overlay as one transparent picture at the screen's scale, handles and outline left out.
    QImage overlaySnapshot();
    // Lays the overlay snapshot over the whole picture of videoURL in a new
    // movie, shown under the progress indicator; the completion gets the new
    // movie (empty when the job failed or was cancelled). Fails when it cannot start.
    Done composeOverlaySnapshot(std::function<void(const Url& composed, const MediaJob& job)> completion);

  private:
    void buildFrameStrip();
    void buildThemeStrip();
    void buildStickerCategoryStrip();
    void rememberFrameOnOpen();
    void showFrame(qint64 index);
    void clearThemePreview();
    void sendOverlayBackUnlessDecorated();
    qint64 shownFrame = -1;      // index of the frame in frameImgView; -1: none
    qint64 frameWhenOpened = -1; // the frame shown when the frame panel opened
    bool frameChangedWhenOpened = false;
    QString confirmedGif; // the theme last burnt into the movie
    QPointer<StickerView> selectedSticker_;
    std::shared_ptr<AssetExportSession> themeExport; // the last theme bake
    std::unique_ptr<OverlayProcessor> overlayProcessor;
    void finishThemeExport(const Url& exported, const MediaJob& job);
    void finishComposition(const Url& composed, const MediaJob& job, bool frameWasChanged,
                           bool stickersWereChanged);
    void pushShareScreen();
    // Tells the user that an edit could not be made; the editor keeps what it had.
    void alertUser(const QString& title, const QString& message);

  private:
    // A sliding panel and the constraint that places it.
    using PanelCard = std::pair<QWidget*, const LayoutConstraint*>;
    std::vector<PanelCard> buildPanels(QWidget* root);
    std::vector<PanelCard> panelCards;
    // Hides the panels resting below the screen, so neither focus nor a screen reader reaches them.
    void hideRestingPanels();
    void setupOverlayViews();
    void buildTransitionStrip();
    // Slides a panel out, returns the preview to the centre, optionally replays the movie, and shows Done.
    void closePanel(LayoutConstraint& panel, double hiddenConstant, bool replay = false);
    void playFromStart(const Url& movie);
    void replayVideo();
    void renderSlideshow(qint64 index, bool first);
    void finishRender(const Url& movie, const MediaJob& job, bool first);
    // Makes `movie` the current movie and plays it (in a new player for the first render).
    void playMovie(const Url& movie, bool first);
    void observeEndOfCurrentItem();
    void showPlayback(bool playing);
    // Text captions: the adjust panel's views, its strips, and the styling steps shared by its controls.
    void buildTextAdjustViews();
    void buildTextStrips();
    void applyColorChoice(const QColor& color);
    void syncMainSliderToCaption();
    void slideTextAdjustPanel(bool open);

    // Colour filters and glitter (VideoViewControllerFilters.cpp, VideoViewControllerGlitter.cpp).
  public:
    QPointer<ScrollStrip> filterScrollView;
    QPointer<ScrollStrip> glitterScrollView;
    qint64 glitterScrollViewCount = 0;
    void FilterButtonTapped(QAbstractButton* sender);
    void applyFilter(qint64 index);
    void glitterButtonTapped(QWidget* sender);
    void applyGlitter(QWidget* item);
    void finishGlitter(const Url& movie);
    // Opens the glitter panel from the filter panel, keeping the look chosen there.
    void openGlitterPanel();

  private:
    void buildFilterStrip();
    void buildGlitterStrip();
    // Leaves the preview of the filter or glitter panel: the current movie plays again.
    void discardPreview();
    // Tells the user that a decoration (a frame, theme, sticker, font, look or glitter) could not be used.
    void reportPreviewFailure(const QString& what, const QString& reason);
    std::unique_ptr<MediaJob> filterJob;
    std::unique_ptr<MediaJob> filterThumbnailJob;
    std::vector<QImage> filterThumbnails; // the sample picture in each look, once made
    std::unique_ptr<OverlayProcessor> glitterProcessor;

  public:
    // Constant catalogues.
    const EditorCatalogues catalogues;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backBtn();
    // Flattens a pending frame and stickers into the movie, then opens the share screen with it.
    void doneBtnTapped();

    // Main menu and sticker grid.
    qint64 numberOfItemsInSection(CollectionView* collectionView, qint64 section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, qint64 item) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, qint64 item) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewFlowLayout* layout,
                                  qint64 item) override;
    double minimumLineSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*, qint64) override;
    double minimumInteritemSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*,
                                                    qint64) override;
    QMarginsF insetForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*, qint64) override;

    // Sets a panel's bottom constant and the preview offset, and lays the screen out at once.
    void movePanel(LayoutConstraint& panel, double constant, double previewOffset);
    // The same, animated as panels slide.
    void animateMovePanel(LayoutConstraint& panel, double constant, double previewOffset);

    // Panel buttons.
    void transButtonTapped(QAbstractButton* sender);
    void transitionCancel();
    void transitionDone();
    void frameCloseBtn();
    void frameCancelBtn();
    void themeDone();
    void themeCancel();
    void stickCancelBtn();
    void stickerCross();
    void filterDoneBtn();
    void filterCancel();
    void glitterDone();
    void glitterCancel();

    // Text captions.
    void setupTextBox();
    void textviewdoneBtn();
    void textviewcrossBtn();
    void addTextSticker(const QString& text);
    // The height `text` takes in `font`, wrapped at word boundaries to `width`.
    static double measureTextHeight(const QString& text, const QFont& font, double width);
    void doubleTapped(QWidget* caption);
    void txtCatbuttonTapped(QAbstractButton* sender);
    void fontbuttonTapped(QAbstractButton* sender);
    void mainSliderChanged();
    void characterSPSlider();
    void lineSPSlider();
    void alignButtonTapped(QAbstractButton* sender);
    void colorPickerButton();
    void colorPickerViewDidSelectItemAt(qint64 index);
    void colorPickerViewControllerDidFinish(const QColor& color);
    void txtAdjustDone();
    void txtAdjustCross();
    void finishTextBurnIn(const Url& composed, const MediaJob& job);
    // The label of the selected caption; none when the selected sticker holds a picture.
    CaptionLabel* selectedCaptionLabel() const;

    // Slideshow rendering.
    static constexpr qint64 firstTransitionIndex = 8;
    void createVideoFromImages(qint64 index);   // first render: builds the player
    void recreateVideoFromImages(qint64 index); // later renders: swaps the movie in the player
    void setupPlayer(const Url& movie);
    // The play/pause button's action (named apart from the outlet of the same name).
    void playPauseBtnTapped(QAbstractButton* sender);
    // The effect codes handed to the movie maker: one per gap between photos.
    std::vector<int> effectListForIndex(qint64 index) const;
    // The soundtrack of the next render (catalogue song unless the user chose their own).
    void chooseSoundtrack();
    static Url slideshowMovieURL();

    // Music: the music screen, the song it hands back, and the chain that lays a
    // song of the user's own under the current movie (song → M4A, silent copy, merge).
    void showMusicScreen();
    void sendSelectedSong(const QString& song) override;
    void sendLibrarySong(const Url& song) override;
    void replaceMovieAudio(const Url& song);

  private:
    void songExported();
    void silentCopyMade();
    void songMerged();
    // Runs `job` as the chain's current step, shown by the progress indicator; `next` follows a success.
    void runMusicStep(std::unique_ptr<MediaJob> job, void (VideoViewController::*next)());
    // Takes the indicator down and, unless the user cancelled, tells them why the song could not
    // be used; the movie stays.
    void musicFailed(const QString& reason, bool cancelled = false);
    std::shared_ptr<AssetExportSession> songExport;
    std::unique_ptr<MediaJob> musicJob;
};
