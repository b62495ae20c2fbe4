#pragma once
// The photo picker's background work: listing a folder and loading thumbnails,
// on two threads of its own so that the shared pool stays free for photo loads,
// rendering and playback. Each request of thumbnails runs ahead of the earlier
// ones (what is on screen now comes before what scrolled past). cancel() drops
// what is queued and waits for what runs; nothing is delivered after it.
// Results arrive on the GUI thread.
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <functional>

class PhotoGridLoader {
  public:
    // The first photos, and how many more the folder holds.
    using Listed = std::function<void(const QStringList& paths, qsizetype more)>;
    using Loaded = std::function<void(const QString& path, const QImage& thumbnail)>;

    explicit PhotoGridLoader(int thumbnailSide);
    ~PhotoGridLoader();
    PhotoGridLoader(const PhotoGridLoader&) = delete;
    PhotoGridLoader& operator=(const PhotoGridLoader&) = delete;

    // The photos directly in `folder` (not in its subfolders), sorted, at most `limit`.
    void list(const QString& folder, int limit, Listed listed);
    // Thumbnails covering thumbnailSide × thumbnailSide, upright; each path is loaded once.
    void loadThumbnails(const QStringList& paths, Loaded loaded);
    void cancel();
    // Whether a job is queued or running.
    bool isBusy() const { return outstanding_ > 0; }

  private:
    // Runs `work` on the pool; what it returns runs on the GUI thread unless cancelled meanwhile.
    void run(std::function<std::function<void()>()> work);

    const int side_;
    int generation_ = 0;
    int round_ = 0; // the pool's priority: later requests first
    QSet<QString> requested_;
    std::atomic<int> outstanding_ = 0;
    QObject receiver_; // delivers on the GUI thread
    QThreadPool pool_; // last, so that it is stopped first
};
