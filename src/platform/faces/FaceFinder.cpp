/*
 * Looks for faces on a small grey copy of a photo and gives their boxes as fractions, so they fit
 * the full-size picture too. find() and analyse() share one path: shrunkGrey() makes the copy, and
 * detect() runs the calling thread's cascade from detector() over it. find() expects an upright
 * picture, while analyse() turns the small copy upright itself and stores the outcome in the
 * photo.
 */
#include "FaceFinder.h"

#include "platform/foundation/Log.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace FaceFinder {
namespace {

// The smallest face looked for, in pixels of the detection picture.
constexpr int smallestFace = 20;

// A grey copy of `picture` whose long side is at most detectionSide, as a picture of its own.
Result<QImage> shrunkGrey(const QImage& picture) {
    if (picture.isNull()) return failure("The picture is empty.");
    QImage source = picture;
    int conversion = cv::COLOR_BGRA2GRAY; // RGB32 and ARGB32 lie in memory as B, G, R, A
    switch (source.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        conversion = cv::COLOR_RGBA2GRAY;
        break;
    case QImage::Format_Grayscale8:
        conversion = -1;
        break;
    default:
        source = source.convertToFormat(QImage::Format_RGB32);
    }
    const bool grey = conversion < 0;
    // This wraps the pixels of `source` without copying them, so `source` has to outlive it. The
    // row length is passed because QImage may pad its rows; the const_cast is harmless as the
    // pixels are only read.
    const cv::Mat whole(source.height(), source.width(), grey ? CV_8UC1 : CV_8UC4,
                        const_cast<uchar*>(source.constBits()), size_t(source.bytesPerLine()));
    // The 1.0 keeps small pictures from being enlarged. A 4000 by 3000 photo gets 480 / 4000 =
    // 0.12 and becomes 480 by 360; a strip of 5000 by 3 would round to a height of 0, hence the
    // minimum of 1 below.
    const double scale =
        std::min(1.0, double(detectionSide) / double(std::max(source.width(), source.height())));
    const cv::Size small(std::max(1, int(std::lround(source.width() * scale))),
                         std::max(1, int(std::lround(source.height() * scale))));
    QImage result(small.width, small.height, QImage::Format_Grayscale8);
    if (result.isNull()) return failure("Out of memory for the face detection.");
    // `out` lies over the result's own pixels. OpenCV keeps a target buffer that already has the
    // right size and type, so the calls below write straight into `result`.
    cv::Mat out(small.height, small.width, CV_8UC1, result.bits(), size_t(result.bytesPerLine()));
    if (grey) {
        cv::resize(whole, out, small, 0, 0, cv::INTER_AREA);
    } else {
        cv::Mat shrunk;
        cv::resize(whole, shrunk, small, 0, 0, cv::INTER_AREA);
        cv::cvtColor(shrunk, out, conversion);
    }
    return result;
}

// Each thread's own detector (a cascade is not to be run by two threads at once).
Result<cv::CascadeClassifier*> detector() {
    thread_local std::unique_ptr<cv::CascadeClassifier> cascade;
    thread_local QString loaded;
    const QString path = cascadePath();
    if (!cascade || loaded != path) {
        // Dropped before loading, so after a failure no cascade of the old path is left and the
        // next call tries again.
        cascade.reset();
        if (!QFileInfo(path).isFile()) return failure("The face detector " + path + " is missing.");
        auto made = std::make_unique<cv::CascadeClassifier>();
        if (!made->load(path.toStdString())) return failure("The face detector " + path + " cannot be read.");
        cascade = std::move(made);
        loaded = path;
    }
    // The pointer belongs to this thread's cascade and must not be kept past a change of path or
    // handed to another thread.
    return cascade.get();
}

// The faces of a small grey upright picture, in fractions of it.
Result<std::vector<QRectF>> detect(const QImage& grey) {
    const Result<cv::CascadeClassifier*> cascade = detector();
    if (!cascade) return failure(cascade.error());
    std::vector<cv::Rect> found;
    const int w = grey.width(), h = grey.height();
    try {
        const cv::Mat view(h, w, CV_8UC1, const_cast<uchar*>(grey.constBits()), size_t(grey.bytesPerLine()));
        cv::Mat equalised;
        // Evens out the contrast for dim or pale photos, into a separate Mat because `view` lies
        // over the caller's const picture.
        cv::equalizeHist(view, equalised);
        (*cascade)->detectMultiScale(equalised, found, 1.1, 4, 0, cv::Size(smallestFace, smallestFace));
    } catch (const cv::Exception& e) {
        return failure(QString("The face detector failed: ") + e.what());
    }
    std::vector<QRectF> faces;
    // In a 480 by 360 copy, a box at (120, 90) of 60 by 60 becomes (0.25, 0.25, 0.125, 0.167).
    for (const cv::Rect& r : found)
        faces.emplace_back(double(r.x) / w, double(r.y) / h, double(r.width) / w, double(r.height) / h);
    return faces;
}

} // namespace

QString cascadePath() {
    const QString chosen = qEnvironmentVariable("WISHREEL_FACE_CASCADE");
    return chosen.isEmpty() ? QString(WISHREEL_FACE_CASCADE_FILE) : chosen;
}

Result<std::vector<QRectF>> find(const QImage& upright) {
    const Result<QImage> grey = shrunkGrey(upright);
    if (!grey) return failure(grey.error());
    return detect(*grey);
}

void analyse(Image& photo, const QString& name) {
    // Cleared first, so a failure leaves no value at all, which differs from an empty list: looked
    // at, and no face found.
    photo.faces.reset();
    // Shrunk first, then turned upright: the turn costs nothing at the detector's size.
    Result<QImage> grey = shrunkGrey(photo.bitmap);
    Result<std::vector<QRectF>> faces = grey ? detect(Image{*grey, photo.orientation, {}}.orientedBitmap())
                                             : Result<std::vector<QRectF>>(failure(grey.error()));
    if (!faces) {
        Log::line("Faces not looked for in " + name + ": " + faces.error() + " Its centre is shown.");
        return;
    }
    photo.faces = std::move(faces).value();
}
} // namespace FaceFinder
