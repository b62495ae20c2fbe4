/*
 * Loading the view builds an empty list and then starts a background job that walks the folder and
 * reads tags. The job fills a song list and a count held by shared pointers, and its finish
 * callback passes them to showSongs, which makes the rows. Row numbers double as indexes into
 * songs_, so both must keep the same order. Picking a row, choosing a file in the dialog and
 * cancelling all meet at answered_, which lets just one answer through.
 */
#include "SongPickerViewController.h"

#include "MoreFiles.h"
#include "ScreenChrome.h"
#include "Theme.h"
#include "platform/foundation/Paths.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
const QStringList soundNamePatterns = {"*.mp3", "*.m4a",  "*.aac",  "*.ogg",
                                       "*.oga", "*.opus", "*.flac", "*.wav"};

// Rounds to the nearest second: 185.6 becomes 186 and reads "3:06". Minutes do not turn into
// hours, so an hour reads "60:00". An unknown, negative length gives an empty text, which rowText
// leaves out.
QString lengthText(double seconds) {
    if (seconds < 0) return {};
    const int whole = int(seconds + 0.5);
    return QString("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

// The title stands on the first line and the artist and length share the second. Without an artist
// the length has the second line to itself.
QString rowText(const SongPickerViewController::Song& song) {
    QString text = song.title;
    if (!song.artist.isEmpty()) text += "\n" + song.artist;
    if (const QString length = lengthText(song.seconds); !length.isEmpty())
        text += (song.artist.isEmpty() ? "\n" : "  ·  ") + length;
    return text;
}
} // namespace

SongPickerViewController::SongPickerViewController(TagReader readTags) : readTags_(std::move(readTags)) {}

SongPickerViewController::~SongPickerViewController() = default;

// Goes by the name alone, without opening the file. QDir::match ignores case, so "Song.MP3" counts
// as well.
bool SongPickerViewController::isSoundFileName(const QString& fileName) {
    return QDir::match(soundNamePatterns, QFileInfo(fileName).fileName());
}

void SongPickerViewController::loadView() {
    LayoutView* root = ScreenChrome::darkRoot("songPicker");
    root->setAttribute(Qt::WA_StyledBackground); // covers the screen it is presented over
    setView(root);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(ScreenChrome::header(root, prompt, [this] { cancel(); }));
    list_ = new QListWidget(root);
    list_->setObjectName("songList");
    list_->setAccessibleName("Songs in your Music folder");
    list_->setWordWrap(true);
    list_->setSpacing(2);
    list_->setFont(Theme::uiFont(12));
    list_->setStyleSheet("QListWidget { background: white; border: none; color: #18141F; }"
                         "QListWidget::item { padding: 10px 16px; border-bottom: 1px solid #E8E4F0; }"
                         "QListWidget::item:selected { background: #E4DCFB; color: #18141F; }");
    QObject::connect(list_, &QListWidget::itemActivated, root,
                     [this](QListWidgetItem* item) { pick(list_->row(item)); });
    QObject::connect(list_, &QListWidget::itemClicked, root,
                     [this](QListWidgetItem* item) { pick(list_->row(item)); });
    column->addWidget(list_, 1);
    emptyLabel_ = new QLabel(root);
    emptyLabel_->setObjectName("emptyLabel");
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    emptyLabel_->setStyleSheet("color: white;");
    emptyLabel_->setFont(Theme::uiFont(12));
    column->addWidget(emptyLabel_);
}

void SongPickerViewController::viewDidLoad() {
    // The folder is read while the picker slides in.
    showFolder(Paths::musicDirectory());
}

void SongPickerViewController::showFolder(const QString& folder) {
    view(); // the list must exist to show the result
    folder_ = folder;
    listing_.reset(); // a listing still running stops here
    loading_ = true;
    emptyLabel_->setText("Reading your Music folder…");
    emptyLabel_->show();
    // The job and its finish callback both use these after this method has returned, so they share
    // ownership.
    auto found = std::make_shared<QList<Song>>();
    auto more = std::make_shared<qsizetype>(0);
    listing_ = std::make_unique<MediaJob>(
        "Reading the Music folder",
        [folder, found, more, readTags = readTags_](MediaJob::Context& context) -> Done {
            QDirIterator files(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                // Asked before each file, so a cancelled listing finishes at most the file whose
                // tags it is reading.
                if (context.isCancelled()) return failure("Cancelled");
                const QString path = files.next();
                if (!isSoundFileName(path)) continue;
                // Past the list's end the songs are only counted, by their names.
                if (found->size() == maxListed)
                    ++*more;
                else if (std::optional<Song> song = readTags(Url::fileURLWithPath(path)))
                    found->append(*song);
            }
            // Sorting comes after the limit was applied: a large folder shows the first songs the
            // walk came upon, in title order, not the first titles of the whole folder.
            std::sort(found->begin(), found->end(), [](const Song& a, const Song& b) {
                return QString::localeAwareCompare(a.title, b.title) < 0;
            });
            return {};
        });
    listing_->onFinished = [this, found, more](const MediaJob&) { showSongs(std::move(*found), *more); };
    listing_->start();
}

void SongPickerViewController::showSongs(QList<Song> songs, qsizetype more) {
    loading_ = false;
    songs_ = std::move(songs);
    list_->clear();
    for (const Song& song : songs_) {
        auto* item = new QListWidgetItem(rowText(song), list_);
        // The spoken text has a comma where the row has a line break.
        item->setData(Qt::AccessibleTextRole, rowText(song).replace('\n', ", "));
    }
    if (more > 0) {
        auto* item = new QListWidgetItem(MoreFiles::rowText(more), list_);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
    emptyLabel_->setText(QString("No songs in %1").arg(folder_));
    emptyLabel_->setVisible(songs_.isEmpty());
}

// With 2000 songs listed, rows 0 to 1999 pick a song and row 2000 browses. The count check makes
// sure that the extra row is really there; without it, that number would open the dialog on a
// shorter list too. Other rows, such as -1, do nothing.
void SongPickerViewController::pick(qint64 row) {
    if (row == songs_.size() && list_->count() > songs_.size())
        browseMore();
    else if (row >= 0 && row < songs_.size())
        pickFile(songs_[int(row)].url);
}

void SongPickerViewController::pickFile(const Url& song) {
    if (answered_) return;
    // Set before the callback runs, so a pick or cancel made from inside it gives no second
    // answer.
    answered_ = true;
    if (didPickSong) didPickSong(this, song);
}

void SongPickerViewController::browseMore() {
    if (answered_) return;
    // The chosen file goes through pickFile and so obeys the same single-answer rule. Closing the
    // dialog without a choice leaves the picker open and unanswered.
    MoreFiles::browse(view(), folder_, "Songs", soundNamePatterns, false, [this](const QStringList& paths) {
        if (!paths.isEmpty()) pickFile(Url::fileURLWithPath(paths.first()));
    });
}

void SongPickerViewController::cancel() {
    // The listing is dropped even when an answer was already given, so cancelling also ends work
    // that is still running.
    listing_.reset();
    loading_ = false;
    if (answered_) return;
    answered_ = true;
    if (didCancel) didCancel(this);
}
