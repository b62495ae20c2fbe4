#pragma once
// Follows a view on every screen refresh, from start until stop, and writes
// its successive looks as numbered pictures: <name><counter>.png (or .jpg),
// the counter six digits or more, in outputPath or the documents folder.
//
// The view is grabbed on the GUI thread at each refresh; encoding and writing
// run on a writer thread of the recorder's own, one picture after another.
// When the disk falls behind, at most `maxQueuedFrames` pictures wait and
// further refreshes are dropped (and counted) until there is room again. A
// picture that cannot be written is logged once and stops the recorder.
// Numbering goes on across stop and start, so a second recording never
// overwrites the first.
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class Recorder {
  public:
    static constexpr int maxQueuedFrames = 8;
    static constexpr double fallbackRefreshRate = 60; // when the screen tells none

    Recorder();
    // Stops and waits for the pictures still queued.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    QPointer<QWidget> view; // followed, not owned
    QString name = "image";
    bool outputJPG = false;
    QString outputPath; // empty: the documents folder

    // Throws ProgrammingError "No view set" without a view, changing nothing.
    // Starting while recording restarts the one refresh timer, so none is left running.
    void start();
    // Does nothing when not recording.
    void stop();
    bool isRecording() const;

    // One refresh: grabs the view and queues its picture for writing.
    void handleDisplayLink();
    // Runs until every queued picture is written or given up (tests, shutdown).
    void waitForWrites();

    qint64 imageCounter() const { return imageCounter_; }
    std::optional<QDateTime> referenceDate() const { return referenceDate_; }
    qint64 droppedFrames() const { return droppedFrames_; }
    QString applicationDocumentsDirectory() const;
    // Where the next pictures go, and the name picture `number` gets there.
    QString outputFolder() const;
    QString fileName(qint64 number) const;

  private:
    struct Writing; // shared with the writer thread

    QTimer displayLink_; // the refresh source while recording
    qint64 imageCounter_ = 0;
    qint64 droppedFrames_ = 0;
    std::optional<QDateTime> referenceDate_;
    mutable QString documentsDirectory_;
    std::shared_ptr<Writing> writing_;
    QThreadPool writer_; // one thread: pictures are written in order
};
