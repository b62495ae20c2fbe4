#pragma once
// The song picker: the sound files of the user's Music folder and its
// subfolders (MP3, M4A/AAC, OGG/Opus, FLAC, WAV), each shown with the title,
// artist and length its tags give; one song is picked, or the picker is
// cancelled. A folder of more songs than the list holds ends in a row
// "N more — Browse…" that opens a file dialog on it. The folder is read in the
// background; closing the picker stops that.
#include "ViewController.h"
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;

class SongPickerViewController : public ViewController {
  public:
    struct Song {
        Url url;
        QString title;       // the tag, else the file name without its extension
        QString artist;      // empty when unknown
        double seconds = -1; // negative when unknown
    };
    // Reads a file's tags; none when the file is not sound. Runs off the GUI thread.
    using TagReader = std::function<std::optional<Song>(const Url& file)>;

    explicit SongPickerViewController(TagReader readTags);
    ~SongPickerViewController() override;

    QString prompt = "Pick a Song";
    // The picker's answers; each is given once and the picker leaves itself open for the caller to dismiss.
    std::function<void(SongPickerViewController* picker, const Url& song)> didPickSong;
    std::function<void(SongPickerViewController* picker)> didCancel;

    static constexpr int maxListed = 2000;

    static bool isSoundFileName(const QString& fileName);
    // Lists the songs under `folder` (the Music folder once the picker's view is loaded).
    void showFolder(const QString& folder);
    bool isLoading() const { return loading_; }
    const QList<Song>& songs() const { return songs_; }
    // A song's row picks it; the row after the songs browses the folder.
    void pick(qint64 row);
    void cancel();

    void loadView() override;
    void viewDidLoad() override;

  private:
    void showSongs(QList<Song> songs, qsizetype more);
    void pickFile(const Url& song);
    void browseMore();
    TagReader readTags_;
    QString folder_;
    QList<Song> songs_;
    std::unique_ptr<MediaJob> listing_;
    bool loading_ = false;
    bool answered_ = false; // a double click also activates its row, and Enter may come twice
    QListWidget* list_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
};
