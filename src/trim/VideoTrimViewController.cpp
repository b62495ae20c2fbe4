/*
 * Carries a picked movie through checking, preview, choice of a range and export. A pick that
 * passes the checks becomes the current movie, whose length in whole seconds sets the frame times
 * and the slider's range. Slider changes are written into the two time fields and seek the player;
 * the export reads the fields, not the slider, so typed times count as well. The two export steps
 * run one after the other in the same job slot, each started from the main queue after the step
 * before it has completed. Frames and picker answers that come late reach the screen through weak
 * pointers, and frames also carry a generation number that tells an old pick from the current one.
 */
#include "VideoTrimViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/MovieTrim.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/MoviePickerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RangeSlider.h"
#include "platform/ui/Storyboard.h"
#include "share/ShareViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {
// The first frame and length of a movie, for the picker's list.
MoviePickerViewController::Description describeMovie(const QString& path) {
    // Given to the picker as a callback. What cannot be read stays at its default: a file without
    // a video track returns an empty description, and a failed first frame still lets the length
    // be filled in.
    MoviePickerViewController::Description description;
    const auto movie = UrlAsset::assetWithURL(Url::fileURLWithPath(path));
    if (movie->tracksWithMediaType(MediaType::Video).empty()) return description;
    AssetImageGenerator generator(movie);
    // Turns the picture as the track's display matrix asks, so a movie recorded sideways is listed
    // upright.
    generator.appliesPreferredTrackTransform = true;
    if (const Result<QImage> first = generator.copyImageAtTime(MediaTime::zero()))
        description.firstFrame = *first;
    if (movie->duration() > MediaTime::zero()) description.seconds = movie->duration().seconds();
    return description;
}
// The clockwise turn, in degrees, a display matrix asks for (0 for anything but quarter turns).
int quarterTurnsOf(const AffineTransform& t) {
    // Rounding lets a matrix with small errors match, so 0.9999 counts as 1. The identity (1, 0,
    // 0, 1) and mirrored matrices such as (-1, 0, 0, 1) match none of the three cases and give 0.
    const auto is = [&](double a, double b, double c, double d) {
        return std::lround(t.a) == a && std::lround(t.b) == b && std::lround(t.c) == c &&
               std::lround(t.d) == d;
    };
    if (is(0, 1, -1, 0)) return 90;
    if (is(-1, 0, 0, -1)) return 180;
    if (is(0, -1, 1, 0)) return 270;
    return 0;
}
} // namespace

VideoTrimViewController::VideoTrimViewController() = default;

// Jobs go first: their work may still hold the movie.
VideoTrimViewController::~VideoTrimViewController() {
    exportJob_.reset();
    framesJob_.reset();
}

void VideoTrimViewController::backBtn() {
    dismissViewControllerAnimated(true);
}

void VideoTrimViewController::selectVideoUrl() {
    auto picker = std::make_shared<MoviePickerViewController>(describeMovie);
    // Held weakly so that the picker does not keep this screen alive; if the screen has gone by
    // the time of the answer, the picker is still dismissed and the path is dropped.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    picker->delegate = [weakSelf](MoviePickerViewController* p, std::optional<QString> path) {
        p->dismissViewControllerAnimated(true);
        if (auto self = std::static_pointer_cast<VideoTrimViewController>(weakSelf.lock()))
            self->imagePickerControllerDidFinishPicking(path);
    };
    picker->modalPresentationStyle = ModalPresentationCurrentContext;
    presentViewController(picker, true);
}

// takeMovie relies on these checks: it takes the first video track without testing for one, and
// turns the length into an int.
std::optional<QString> VideoTrimViewController::refusalOf(const UrlAsset& movie) {
    if (!movie.error().isEmpty()) return "This file cannot be played.";
    if (movie.tracksWithMediaType(MediaType::Video).empty()) return "This file has no pictures to trim.";
    const MediaTime length = movie.duration();
    if (!length.isNumeric() || !std::isfinite(length.seconds()) || !(length > MediaTime::zero()))
        return "The length of this video cannot be read.";
    // The first number is the count and the second the units per second, so this is one second.
    // With at least that much, the length cut to whole seconds is 1 or more, and the slider's
    // range is never empty.
    if (length < MediaTime(1, 1)) return "This video is shorter than one second; pick a longer one.";
    return std::nullopt;
}

void VideoTrimViewController::imagePickerControllerDidFinishPicking(const std::optional<QString>& path) {
    if (!path) return; // cancelled: the screen stays as it was
    const Url picked = Url::fileURLWithPath(*path);
    auto movie = UrlAsset::assetWithURL(picked);
    // A refused movie changes nothing: the earlier pick, its frames and its slider stay in use.
    if (const auto refusal = refusalOf(*movie)) {
        Log::line("Refused " + *path + ": " + movie->error());
        return tell(*refusal);
    }
    takeMovie(picked, std::move(movie));
}

// Call only with a movie that refusalOf accepted. The asset and its whole seconds have to be set
// before prepareStrip, which reads both.
void VideoTrimViewController::takeMovie(const Url& movieUrl, std::shared_ptr<UrlAsset> movie) {
    url = movieUrl;
    asset = std::move(movie);
    thumbTime = asset->duration();
    // Cut, not rounded: a movie of 12.9 seconds gives 12, so the slider's range never reaches past
    // the end.
    thumbtimeSeconds = int(std::trunc(thumbTime.seconds()));
    prepareStrip();

    auto item = PlayerItem::create(url);
    // The player item gets its turn as degrees taken from the track's matrix, while the strip's
    // frames are turned by the image generator.
    item->rotationDegrees =
        quarterTurnsOf(asset->tracksWithMediaType(MediaType::Video).front()->preferredTransform());
    player->replaceCurrentItem(item);
    player->setActionAtItemEnd(Player::ActionAtItemEnd::Pause); // stops at the end, no loop
    tapOnVideoLayerWithTap();
    player->play();
}

void VideoTrimViewController::prepareStrip() {
    makeFrames();
    cropButton->show();
    startView->show();
    endView->show();
    frameContainerView->show();
    // Each pick gets a new slider that starts in its own units, so the switch to seconds has to be
    // armed again.
    isSliderEnd = true;
    startTimeText->setText(textOfDouble(0));
    endTimeText->setText(QString::number(*thumbtimeSeconds));
    createSlider();
}

// Whole-number division sets the step, and the first frame is at second 1. For 20 seconds the step
// is 3 and the times are 1, 4, 7, 10, 13 and 16; below 6 seconds the step is 0 and all six are 1.
std::array<int, VideoTrimViewController::frameCount> VideoTrimViewController::frameTimes(int wholeSeconds) {
    std::array<int, frameCount> times{};
    const int step = wholeSeconds / frameCount;
    for (int i = 0; i < frameCount; ++i)
        times[size_t(i)] = 1 + i * step;
    return times;
}

void VideoTrimViewController::makeFrames() {
    framesJob_.reset(); // the frames of an earlier pick stop here
    frames_ = {};
    for (auto& cell : cells_)
        if (cell) cell->clear();
    // Pictures that the earlier job had already posted to the main queue can still arrive after
    // its reset; their older number makes them be ignored instead of landing in the new strip.
    const int generation = ++framesGeneration_;
    framesMade_ = false;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    framesJob_ = std::make_unique<MediaJob>(
        "Making the frames",
        [movie = asset, times = frameTimes(*thumbtimeSeconds), weakSelf,
         generation](MediaJob::Context& context) -> Done {
            AssetImageGenerator generator(movie);
            generator.appliesPreferredTrackTransform = true;
            // No tolerance on either side asks for the frame at the given second, not for a nearby
            // one.
            generator.requestedTimeToleranceBefore = MediaTime::zero();
            generator.requestedTimeToleranceAfter = MediaTime::zero();
            for (int i = 0; i < frameCount; ++i) {
                // Checked before each frame, so a cancelled job does not begin another one.
                if (context.isCancelled()) return failure("Cancelled");
                const Result<QImage> image = generator.copyImageAtTime(MediaTime(times[size_t(i)], 1));
                if (!image) {
                    Log::line("Image generation failed with error " + image.error());
                    // One failed frame leaves its cell empty and the others still get made; the
                    // job does not count as failed for it.
                    continue;
                }
                // Widgets may only be touched on the main thread, so the picture is handed over
                // together with its cell's index.
                dispatch::main([weakSelf, generation, i, picture = *image] {
                    auto self = std::static_pointer_cast<VideoTrimViewController>(weakSelf.lock());
                    if (self && self->framesGeneration_ == generation) self->showFrame(i, picture);
                });
            }
            return {};
        });
    // Set before start so that the end cannot be missed. The status is not looked at: a job that
    // failed also ends the wait. The raw `this` relies on the screen owning the job and dropping
    // it in the destructor.
    framesJob_->onFinished = [this, generation](const MediaJob&) {
        if (framesGeneration_ == generation) framesMade_ = true;
    };
    framesJob_->start();
}

void VideoTrimViewController::showFrame(int index, const QImage& image) {
    frames_[size_t(index)] = image;
    QLabel* cell = cells_[size_t(index)];
    if (!cell) return;
    // Fills the cell, cut at its sides or its top and bottom.
    const QSize size = cell->size() * cell->devicePixelRatioF();
    const QImage filled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap pixmap =
        QPixmap::fromImage(filled.copy((filled.width() - size.width()) / 2,
                                       (filled.height() - size.height()) / 2, size.width(), size.height()));
    // Without the ratio the pixmap would be drawn at its pixel count, twice too large on a screen
    // with a ratio of 2.
    pixmap.setDevicePixelRatio(cell->devicePixelRatioF());
    cell->setPixmap(pixmap);
}

void VideoTrimViewController::createSlider() {
    delete rangeSlider; // the slider of an earlier pick
    rangeSlider = new RangeSlider(frameContainerView);
    rangeSlider->setGeometry(frameContainerView->rect());
    rangeSlider->show();
    // The slider is its own receiver, so replacing it on the next pick also removes this
    // connection.
    QObject::connect(rangeSlider, &RangeSlider::valueChanged, rangeSlider,
                     [this] { rangeSliderValueChanged(); });
    // Bound to the slider: if another pick deletes it within the second, the call is dropped and
    // the captured pointer is not used.
    QTimer::singleShot(1000, rangeSlider, [slider = rangeSlider] {
        slider->setTrackHighlightTintColor(Qt::transparent);
        slider->setCurvaceousness(1.0);
        slider->redrawLayers();
    });
}

void VideoTrimViewController::tapOnVideoLayerWithTap() {
    if (!player) return;
    if (isPlaying)
        player->play();
    else
        player->pause();
    isPlaying = !isPlaying;
}

// Writes a period whatever the system's locale, which is what readTime expects. 3 becomes "3.0"
// and 2.5 stays "2.5"; a text with an exponent or a value that is not finite is left as it is.
QString VideoTrimViewController::textOfDouble(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

void VideoTrimViewController::rangeSliderValueChanged() {
    if (!rangeSlider || !thumbtimeSeconds) return;
    if (player) player->pause();
    if (isSliderEnd) {
        // The first step moved the thumb in the slider's initial 0…100 units; the
        // lower value is carried into seconds so the thumb stays under the finger
        // (taken as it is, it could lie past the movie's end).
        const double share = (rangeSlider->lowerValue() - rangeSlider->minimumValue()) /
                             (rangeSlider->maximumValue() - rangeSlider->minimumValue());
        rangeSlider->setMinimumValue(0);
        rangeSlider->setMaximumValue(*thumbtimeSeconds);
        rangeSlider->setUpperValue(*thumbtimeSeconds);
        rangeSlider->setLowerValue(share * *thumbtimeSeconds);
        isSliderEnd = false;
    }
    for (const auto& [field, value] : {std::pair{startTimeText, rangeSlider->lowerValue()},
                                       std::pair{endTimeText, rangeSlider->upperValue()}}) {
        field->setText(textOfDouble(value));
        field->home(false); // long texts show their beginning
    }

    // The picture follows the thumb being moved: the start while the lower one is selected,
    // otherwise the end.
    const double position =
        rangeSlider->lowerLayerSelected ? rangeSlider->lowerValue() : rangeSlider->upperValue();
    videoPlaybackPosition = position;
    if (!player) return;
    player->seekToTime(MediaTime::fromSeconds(position, 1000), MediaTime::zero(), MediaTime::zero());
    if (position == *thumbtimeSeconds) player->pause();
}

// Three units at most: "120" and "9.5" pass, "12.5" does not.
bool VideoTrimViewController::textFieldShouldChangeCharacters(const QString& text) {
    return text.size() < 4; // UTF-16 units, as typed
}

std::optional<float> VideoTrimViewController::readTime(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty()) return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes.front());
    // strtof would skip leading blanks without a word, so they are refused before it runs.
    if (std::isspace(first) || std::iscntrl(first)) return std::nullopt;
    // Made once and kept for the life of the program. Under a locale with a decimal comma, plain
    // strtof would stop at the period of "1.5".
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const float value = strtof_l(bytes.constData(), &end, cLocale);
    // The end pointer has to reach the last byte, which refuses "5s" and "abc"; a number too large
    // for a float comes back infinite and is refused too.
    if (end != bytes.constData() + bytes.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void VideoTrimViewController::cropVideo() {
    // A finished job stays in its slot until the next one replaces it, so the pointer alone does
    // not tell whether an export is running.
    if (exportJob_ && !exportJob_->isFinished()) return;
    if (!asset) return tell("Pick a video first.");
    const std::optional<float> start = readTime(startTimeText->text());
    const std::optional<float> end = readTime(endTimeText->text());
    if (!start) return tell("The start time is not a number of seconds.");
    if (!end) return tell("The end time is not a number of seconds.");
    if (*start < 0) return tell("The start time cannot be before the beginning of the video.");
    // Equal times are refused too, as they would leave a clip of no length.
    if (!(*end > *start)) return tell("The end time must come after the start time.");

    const QString documents = Paths::documentsDirectory();
    if (!QFileInfo(documents).isDir() || !QFileInfo(documents).isWritable())
        return tell("The documents folder is not available, so the video cannot be exported.");
    const QString outputFolder = QDir(documents).filePath("output");
    if (!QDir().mkpath(outputFolder)) return tell("The folder for exported videos cannot be made.");
    const Url trimmed = Url::fileURLWithPath(QDir(outputFolder).filePath("1.mp4"));

    // Times in milliseconds, so the clip lasts end − start at that resolution.
    const MediaTime from = MediaTime::fromSeconds(*start, 1000);
    // The range is a start and a length, not a start and an end: 1.5 to 4 seconds becomes 1500 and
    // 2500 thousandths.
    const MovieTrim trim{url, {from, MediaTime::fromSeconds(*end, 1000) - from}, false, trimmed};
    exportJob_ = trim.job("Trimming the video");
    exportJob_->onFinished = [this, trimmed](const MediaJob& job) {
        if (job.status() != MediaJob::Status::Completed) return exportEnded(job.error());
        if (player) player->pause();
        // exportSquare replaces exportJob_, which would destroy this job while its own handler is
        // still running, so the next step waits for a later turn of the main queue.
        dispatch::main([weakSelf = weak_from_this(), trimmed] {
            if (auto self = std::static_pointer_cast<VideoTrimViewController>(weakSelf.lock()))
                self->exportSquare(trimmed);
        });
    };
    ProgressHud::showJob("Please wait..", *exportJob_);
    exportJob_->start();
}

void VideoTrimViewController::exportSquare(const Url& trimmed) {
    // A new name for each clip, so a later export does not write over the movie a share screen was
    // given.
    const Url square = Url::fileURLWithPath(Paths::temporaryDirectory() + Uuid::string() + ".mp4");
    // Takes the trimmed file as input with an empty range; the flag that was false for the trim is
    // true here. The assignment releases the finished trim job.
    exportJob_ = MovieTrim{trimmed, {}, true, square}.job("Making the square clip");
    exportJob_->onFinished = [this, square](const MediaJob& job) {
        if (job.status() != MediaJob::Status::Completed) return exportEnded(job.error());
        ProgressHud::dismiss();
        dispatch::main([weakSelf = weak_from_this(), square] {
            if (auto self = std::static_pointer_cast<VideoTrimViewController>(weakSelf.lock()))
                self->openShare(square);
        });
    };
    ProgressHud::showJob("Please wait..", *exportJob_);
    exportJob_->start();
}

void VideoTrimViewController::exportEnded(const QString& error) {
    ProgressHud::dismiss();
    Log::line("Trim export ended: " + error);
    // Both export jobs end here when they do not complete, and exportJob_ still holds the one that
    // ended, so its status tells a cancel from a failure.
    const bool cancelled = exportJob_ && exportJob_->status() == MediaJob::Status::Cancelled;
    tell(cancelled ? "The export was cancelled." : "The video could not be exported: " + error);
}

void VideoTrimViewController::openShare(const Url& movie) {
    auto share = Storyboard::instantiateAs<ShareViewController>("ShareViewController");
    share->modalPresentationStyle = ModalPresentationCurrentContext;
    // Set before the screen is shown, because its loadView reads isVideo to choose between player
    // and picture.
    share->isVideo = true;
    share->videoURL = movie;
    if (auto* navigation = navigationController())
        navigation->pushViewController(share, true);
    else
        presentViewController(share, true);
}

void VideoTrimViewController::tell(const QString& message) {
    auto alert = Alert::alertWithTitle("Trim", message);
    alert->addAction({"OK", Alert::Style::Default, {}});
    Alert::present(*this, alert);
}
