/*
 * Each tick of the display timer runs handleDisplayLink on the GUI thread, which grabs the view,
 * fixes the picture's path and number and hands both to a one-thread pool. The job works on copies
 * and on the shared Writing record, so it touches no member of the recorder. The record is also
 * the way back: the job lowers the queue count and raises the failure flag, and the next tick
 * reads both to decide whether to go on, skip or stop.
 */
#include "Recorder.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProgrammingError.h"
#include "platform/foundation/Result.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QScreen>
#include <atomic>
#include <cmath>

// What the GUI thread and the writer thread share.
struct Recorder::Writing {
    std::atomic<int> queued{0};      // pictures handed to the writer and not yet done
    std::atomic<bool> failed{false}; // a write failed: nothing more is written until the next start
};

namespace {
constexpr int digits = 6;
constexpr int jpegQuality = 90;

// Writes under a temporary name and renames at the end, so a failed write leaves no broken picture.
Done writePicture(const QImage& picture, const QString& path, bool jpg) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return failure("The folder " + folder + " cannot be made.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failure(path + ": " + file.errorString());
    QImageWriter writer(&file, jpg ? "jpg" : "png");
    if (jpg) writer.setQuality(jpegQuality);
    if (!writer.write(picture)) return failure(path + ": " + writer.errorString());
    if (!file.commit()) return failure(path + ": " + file.errorString());
    return {};
}

// The time between ticks in whole milliseconds: 60 Hz gives 16.67, rounded to 17, and 144 Hz gives
// 7. The floor of 1 matters for very high rates, as an interval of 0 would fire on every pass of
// the event loop.
int refreshIntervalMs(const QWidget& view) {
    const QScreen* screen = view.screen();
    const double rate =
        screen && screen->refreshRate() > 0 ? screen->refreshRate() : Recorder::fallbackRefreshRate;
    return std::max(1, int(std::lround(1000.0 / rate)));
}
} // namespace

Recorder::Recorder() : writing_(std::make_shared<Writing>()) {
    displayLink_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&displayLink_, &QTimer::timeout, [this] { handleDisplayLink(); });
    writer_.setMaxThreadCount(1);
}

Recorder::~Recorder() {
    stop();
    waitForWrites();
}

void Recorder::start() {
    if (!view) throw ProgrammingError("No view set", "You must set a view before calling start.");
    // A failure of an earlier run would otherwise stop this one at its first tick.
    writing_->failed = false;
    displayLink_.setInterval(refreshIntervalMs(*view));
    displayLink_.start(); // restarts a running timer: there is only ever one
    referenceDate_ = QDateTime::currentDateTime();
}

void Recorder::stop() {
    displayLink_.stop();
}

bool Recorder::isRecording() const {
    return displayLink_.isActive();
}

void Recorder::waitForWrites() {
    writer_.waitForDone();
}

QString Recorder::applicationDocumentsDirectory() const {
    // Looked up on first use and kept, so later calls return the same folder.
    if (documentsDirectory_.isEmpty()) documentsDirectory_ = Paths::documentsDirectory();
    return documentsDirectory_;
}

QString Recorder::outputFolder() const {
    return outputPath.isEmpty() ? applicationDocumentsDirectory() : outputPath;
}

// Pads with zeros to six digits, so 7 becomes image000007.png under the default name; longer
// numbers are not cut.
QString Recorder::fileName(qint64 number) const {
    return name + QString("%1").arg(number, digits, 10, QChar('0')) + (outputJPG ? ".jpg" : ".png");
}

void Recorder::handleDisplayLink() {
    if (writing_->failed) {
        stop(); // the writer has logged why
        return;
    }
    if (!view) {
        Log::line("Recorder: the recorded view is gone; recording stops");
        stop();
        return;
    }
    // The count includes the picture being written. A dropped refresh takes no number, so drops
    // leave no gaps in the numbering.
    if (writing_->queued >= maxQueuedFrames) {
        ++droppedFrames_;
        return;
    }
    const QImage picture = view->grab().toImage();
    // The path is settled here, not in the job, so changing the name or folder affects later
    // pictures but not those already queued.
    const QString path = QDir(outputFolder()).filePath(fileName(imageCounter_++));
    ++writing_->queued;
    writer_.start([writing = writing_, picture, path, jpg = outputJPG] {
        if (!writing->failed) {
            const Done written = writePicture(picture, path, jpg);
            if (!written && !writing->failed.exchange(true))
                Log::line("Recorder: a picture could not be written; recording stops. " + written.error());
        }
        // Pictures skipped after a failure are counted down too, so the queue still empties.
        --writing->queued;
    });
}
