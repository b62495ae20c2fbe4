#pragma once
// The slideshow editor. All editor state lives here; creating the controller
// only fills memory (views are built when the screen loads).
#include "EditorCatalogues.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QFont>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class MovieMaker;
class Player;
class PlayerViewController;

class VideoViewController : public ViewController {
public:
    VideoViewController();
    ~VideoViewController() override;

    // Preview and playback.
    qint64 btnTag = 0;              // 1: opened for a slideshow, renders at load
    QPointer<QWidget> containerView;        // the preview area
    QPointer<QAbstractButton> playPauseBtn; // "playBtn" / "pauseBtn"
    QPointer<QWidget> playerView;           // hosts the player's view inside containerView
    QList<Image> imgArray;          // the square photos, in order; never changed here
    qint64 currentSlideIndex = 0;   // transition catalogue index; 8 once the view has loaded
    Url mutableVideoURL;            // silent copy made while the soundtrack is replaced
    Url videoURL;                   // the current movie (preview, share)
    Url urlWithFrame;               // working movie of the filter and glitter panels
    Url audioUrl;                   // soundtrack of the next slideshow render
    QString selectedSong = "Ravello Happy Birthday";
    QString selectedGif;
    std::shared_ptr<MovieMaker> movieMaker;          // of the last slideshow render
    std::unique_ptr<PlayerViewController> vcPlayer;  // shows the movie; built with the screen
    std::shared_ptr<Player> player;                  // created by the first render

    // Menu and panels.
    qint64 mainCollectBtnIndex = 0;
    std::optional<bool> isFirst;    // YES until the first menu tap; must be set before the menu draws
    qint64 transScrollViewCount = 0;
    qint64 frameScrollViewCount = 0;
    qint64 themeScrollViewCount = 0;
    qint64 stickerScrollViewCount = 0;
    qint64 filterScrollViewCount = 0;
    QStringList stickerArray;       // the sticker grid's images; first category once loaded

    // Text captions.
    bool isTextNew = false;
    qint64 catBtnTag = 0;
    qint64 strokeWidth = 0;
    QColor strokeColor = Qt::white;
    QColor txtColor = Qt::white;
    QColor lblBgColor = Qt::black;
    double bgcolorOpacity = 1.0;
    QFont selectedFont;
    qint64 txtCatScrollViewCount = 0;
    qint64 fontScrollViewCount = 0;

    // Stickers: the tag of the next sticker view (never reused).
    qint64 count = 1;

    // Set when the soundtrack came from the device library; this editor's own flag.
    bool musicChanged = false;

private:
    void renderSlideshow(qint64 index, bool first);
    void finishRender(const Url& movie, const QString& error, bool first);
    void observeEndOfCurrentItem();
    void showPlayback(bool playing);

public:
    // Constant catalogues.
    const EditorCatalogues catalogues;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backBtn();
    // Opens the share screen with the current movie.
    void doneBtn();

    // Slideshow rendering.
    static constexpr double photoSeconds = 2.0;
    static constexpr double transitionSeconds = 1.0;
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
};
