/*
 * Runs folder listings and thumbnail decodes on a private thread pool and posts each outcome back
 * to the thread receiver_ lives on. A job carries the generation current when it was queued;
 * cancel() raises that number, so an outcome already posted but not yet delivered is dropped. The
 * round number serves as the pool priority, which puts a newer request ahead of older queued ones.
 */
#include "PhotoGridLoader.h"

#include "PhotoLoader.h"

#include <QDir>
#include <algorithm>

PhotoGridLoader::PhotoGridLoader(int thumbnailSide) : side_(thumbnailSide) {
    pool_.setMaxThreadCount(2);
}

PhotoGridLoader::~PhotoGridLoader() {
    cancel();
}

void PhotoGridLoader::run(std::function<std::function<void()>()> work) {
    ++outstanding_;
    pool_.start(
        [this, generation = generation_, work = std::move(work)] {
            // work() is evaluated here, on the pool thread, while the capture is built; only
            // deliver crosses over.
            QMetaObject::invokeMethod(
                &receiver_,
                [this, generation, deliver = work()] {
                    if (generation == generation_) deliver();
                },
                Qt::QueuedConnection);
            --outstanding_;
        },
        round_);
}

void PhotoGridLoader::list(const QString& folder, int limit, Listed listed) {
    ++round_;
    run([folder, limit, listed = std::move(listed)] {
        QStringList paths;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Readable))
            if (PhotoLoader::looksLikePhoto(entry.fileName())) paths << entry.filePath();
        paths.sort();
        const qsizetype more = std::max<qsizetype>(paths.size() - limit, 0);
        paths.resize(paths.size() - more);
        return [listed, paths, more] { listed(paths, more); };
    });
}

void PhotoGridLoader::loadThumbnails(const QStringList& paths, Loaded loaded) {
    ++round_;
    for (const QString& path : paths) {
        if (requested_.contains(path)) continue;
        requested_.insert(path);
        run([path, loaded, side = side_] {
            const QImage thumbnail = PhotoLoader::thumbnail(path, side);
            return [path, loaded, thumbnail] {
                if (!thumbnail.isNull()) loaded(path, thumbnail);
            };
        });
    }
}

void PhotoGridLoader::cancel() {
    ++generation_;
    requested_.clear();
    pool_.clear();
    // Running jobs still decrement outstanding_, so zeroing it before this wait could leave it
    // negative.
    pool_.waitForDone();
    outstanding_ = 0;
}
