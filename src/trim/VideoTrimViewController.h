#pragma once
// The trim tool: the user picks one of their movies, sees six frames of it
// under a two-thumb range slider with the movie playing above, chooses the
// start and end (by dragging or typing), and exports that range: first cut to
// "output/1.mp4" in the documents folder, then made an upright centred square
// clip, which the share screen opens with. Presented over the home screen.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/media/player/CoveredPlayback.h"
#include "platform/ui/ViewController.h"

#ifndef Q_MOC_RUN
#include "platform/foundation/MediaTime.h"
#endif

#include <QImage>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class PlayerView;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RangeSlider;
class UrlAsset;

class VideoTrimViewController : public ViewController {
  public:
    // The movie pauses under the movie picker and the share screen.
    void viewCoveredChanged(bool covered) override { coveredPlayback.coveredChanged(covered, player.get()); }
    CoveredPlayback coveredPlayback;
    static constexpr int frameCount = 6;

    VideoTrimViewController();
    ~VideoTrimViewController() override;

    // true: the next tap plays; false: it pauses.
    bool isPlaying = true;
    // true until the first slider change after a pick sets the slider's range.
    bool isSliderEnd = true;
    std::shared_ptr<Player> player;
    QPointer<PlayerView> playerLayer;
    std::shared_ptr<UrlAsset> asset;
    Url url;
    MediaTime thumbTime = MediaTime::invalid();
    std::optional<int> thumbtimeSeconds;
    double videoPlaybackPosition = 0;
    QPointer<RangeSlider> rangeSlider;

    QPointer<QWidget> layoutContainer;
    QPointer<QPushButton> selectButton;
    QPointer<QPushButton> videoLayer;
    QPointer<QPushButton> cropButton;
    QPointer<QWidget> frameContainerView;
    QPointer<QWidget> imageFrameView;
    QPointer<QWidget> startView;
    QPointer<QWidget> endView;
    QPointer<QLineEdit> startTimeText;
    QPointer<QLineEdit> endTimeText;

    void loadView() override;
    void viewDidLoad() override;

    void selectVideoUrl();
    // The picker's answer: a movie's path, or none when it was cancelled.
    void imagePickerControllerDidFinishPicking(const std::optional<QString>& path);
    void tapOnVideoLayerWithTap();
    void rangeSliderValueChanged();
    // Whether a time field may take an edit that leaves `text` in it.
    static bool textFieldShouldChangeCharacters(const QString& text);
    void cropVideo();
    void backBtn();

    // The times, in whole seconds, of the six frames of a movie lasting `wholeSeconds`.
    static std::array<int, frameCount> frameTimes(int wholeSeconds);
    // The shortest text that reads back as `value`, with ".0" for whole numbers.
    static QString textOfDouble(double value);
    // A time field's text by strtof's rules in the C locale: the whole text, no
    // leading blank, a finite number; none otherwise.
    static std::optional<float> readTime(const QString& text);

    // The frames shown in the strip (null until each arrives).
    const std::array<QImage, frameCount>& frames() const { return frames_; }
    // Whether the frames of the current movie are still being made.
    bool isMakingFrames() const { return !framesMade_; }
    // The running export, trim or square; null when none runs.
    MediaJob* exportJob() const { return exportJob_.get(); }

  private:
    // Refuses a movie the tool cannot trim; the reason, or nothing when it can.
    static std::optional<QString> refusalOf(const UrlAsset& movie);
    void takeMovie(const Url& movieUrl, std::shared_ptr<UrlAsset> movie);
    void prepareStrip();
    void makeFrames();
    void showFrame(int index, const QImage& image);
    void createSlider();
    void exportSquare(const Url& trimmed);
    void exportEnded(const QString& message);
    void openShare(const Url& movie);
    void tell(const QString& message);

    std::array<QImage, frameCount> frames_;
    std::array<QPointer<QLabel>, frameCount> cells_;
    std::unique_ptr<MediaJob> framesJob_;
    int framesGeneration_ = 0;
    bool framesMade_ = true;
    std::unique_ptr<MediaJob> exportJob_;
};
