#pragma once
// Writes an asset (a file or a composition) to a new movie or M4A file with a
// preset, optionally a time range and a video composition. The export is a
// MediaJob: it runs on the pool, and the completion runs on the thread that
// started it, once the status is final. Destroying the session cancels a
// running export and waits for it.
//
// An existing file at the output location fails the export (callers delete it
// first). The file is written under a temporary name beside its destination and
// renamed into place on success; a failed or cancelled export leaves nothing.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/media/Asset.h"
#include "platform/media/EncoderSettings.h"
#include "platform/media/FileType.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/VideoComposition.h"

#include <functional>
#include <memory>
#include <optional>

class VideoCompositor;

enum class AssetExportSessionStatus : int {
    Unknown = 0,
    Waiting = 1,
    Exporting = 2,
    Completed = 3,
    Failed = 4,
    Cancelled = 5,
};

class AssetExportSession {
  public:
    // None when the preset cannot serve the asset: M4A needs sound, a movie needs pictures or sound.
    static std::shared_ptr<AssetExportSession> exportSessionWithAsset(std::shared_ptr<Asset> asset,
                                                                      ExportPreset preset);

    void setOutputURL(const Url& url) { outputURL_ = url; }
    // An existing file at the output URL fails the export, unless it is to be replaced (only once
    // the new file is complete).
    void setReplacesExistingFile(bool replace) { replaceExisting_ = replace; }
    const Url& outputURL() const { return outputURL_; }
    // Without a file type the output URL's extension chooses one.
    void setOutputFileType(FileType type) { outputFileType_ = type; }
    // Without a range (or with an invalid one) the whole asset is exported.
    void setTimeRange(const MediaTimeRange& range) { timeRange_ = range; }
    void setVideoComposition(const VideoComposition& composition) { videoComposition_ = composition; }
    // The network-use flag: puts the file's index in front of the media (the
    // default, so the movie starts playing before it has fully loaded).
    void setShouldOptimizeForNetworkUse(bool optimize) { indexAtFront_ = optimize; }
    // Work done on the export's own thread before anything is read, such as decoding
    // the pictures of an animation the layers show; a failure fails the export.
    void setPreparation(std::function<Done()> prepare) { prepare_ = std::move(prepare); }

    // Starts the export; a session exports once.
    void exportAsynchronously(std::function<void()> completion);
    void cancelExport();

    AssetExportSessionStatus status() const;
    // Why the export failed or stopped; empty otherwise.
    QString error() const;
    // 0…1 while exporting.
    float progress() const;
    // The running or finished export, for progress displays; null before it starts.
    MediaJob* job() const { return job_.get(); }

  private:
    AssetExportSession(std::shared_ptr<Asset> asset, ExportPreset preset)
        : asset_(std::move(asset)), preset_(preset) {}
    // The whole export, on a pool thread.
    Done run(MediaJob::Context& context) const;
    // The pictures of `range`, drawn through the compositor when there is one.
    Done writeMovie(MovieFileWriter& writer, const MovieFileWriter::Options& options,
                    const MediaTimeRange& range, const AssetTrack& video, VideoCompositor* compositor,
                    MediaJob::Context& context) const;

    std::shared_ptr<Asset> asset_;
    ExportPreset preset_;
    Url outputURL_;
    std::optional<FileType> outputFileType_;
    MediaTimeRange timeRange_;
    std::optional<VideoComposition> videoComposition_;
    std::function<Done()> prepare_;
    bool indexAtFront_ = true;
    bool replaceExisting_ = false;
    bool cancelledEarly_ = false;
    std::unique_ptr<MediaJob> job_;
};
