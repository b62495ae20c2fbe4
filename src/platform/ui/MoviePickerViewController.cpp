/*
 * Lists a folder's movies, then fills in pictures and lengths as background work finishes.
 * showFolder stops earlier work and lists the files on the pool; showMovies then adds a row per
 * path at once and queues its description. Both go through run, which brings the result back to
 * the GUI thread and drops it if the generation has changed since. A pick, a file browsed for and
 * a cancel all end in answer, which calls the delegate at most once.
 */
#include "MoviePickerViewController.h"

#include "AppButton.h"
#include "MoreFiles.h"
#include "Theme.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int PathRole = Qt::UserRole + 1;
constexpr int thumbnailSide = 72;

// The endings of the movie files FFmpeg plays that phones and cameras write.
const QStringList movieFilters = {"*.mp4", "*.m4v", "*.mov",  "*.mkv", "*.webm", "*.avi",
                                  "*.3gp", "*.mts", "*.m2ts", "*.mpg", "*.mpeg", "*.ogv"};

// Drops fractions and pads the seconds: 125.7 becomes 125 and reads 2:05. Minutes are not split
// into hours, so 3725 reads 62:05.
QString lengthText(double seconds) {
    const int whole = int(seconds);
    return QString("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

// The picture centred in a square of the thumbnail's side, so that every row's text starts at the same
// place; an empty square without a picture. Made on the picker's threads.
QImage squareThumbnail(const QImage& picture) {
    QImage square(thumbnailSide, thumbnailSide, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    if (!picture.isNull()) {
        const QImage scaled =
            picture.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        // A 1440 × 720 picture scales to 72 × 36 and is drawn at (0, 18), leaving equal
        // transparent bands above and below.
        painter.drawImage((thumbnailSide - scaled.width()) / 2, (thumbnailSide - scaled.height()) / 2,
                          scaled);
    }
    return square;
}
} // namespace

MoviePickerViewController::MoviePickerViewController(Describe describe) : describe_(std::move(describe)) {
    // At most two pieces of work run at once; the others wait in the queue, where stopLoading can
    // still drop them.
    pool_.setMaxThreadCount(2);
}

MoviePickerViewController::~MoviePickerViewController() {
    // Running work uses this object, so it must end before the members go. Results already posted
    // are discarded along with receiver_.
    stopLoading();
}

void MoviePickerViewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName("moviePicker");
    root->setStyleSheet("#moviePicker { background: #FBFAFF; }");
    setView(root);

    auto* cancelButton = AppButton::make("Cancel", AppButton::Look::Plain,
                                         {.bold = false, .minimumHeight = 34, .padding = "0 8px"});
    auto* browseButton = AppButton::make("Browse…", AppButton::Look::Plain,
                                         {.bold = false, .minimumHeight = 34, .padding = "0 8px"});
    browseButton->setAccessibleName("Browse folders");
    auto* title = new QLabel("Videos");
    title->setFont(Theme::uiFont(15, true));
    title->setAlignment(Qt::AlignCenter);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 6);
    bar->addWidget(cancelButton);
    bar->addWidget(title, 1);
    bar->addWidget(browseButton);

    list_ = new QListWidget;
    list_->setAccessibleName("Videos");
    list_->setIconSize({thumbnailSide, thumbnailSide});
    list_->setFont(Theme::uiFont(13));
    list_->setStyleSheet("QListWidget { border: none; background: transparent; color: #222; }");

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(list_, 1);

    QObject::connect(cancelButton, &QPushButton::clicked, root, [this] { cancel(); });
    QObject::connect(browseButton, &QPushButton::clicked, root, [this] {
        const QString dir = QFileDialog::getExistingDirectory(view(), "Choose a folder of videos", folder_);
        if (!dir.isEmpty()) showFolder(dir);
    });
    const auto choose = [this](QListWidgetItem* item) {
        // showMovies disables the rows of movies that cannot be played. An empty path marks the
        // row for further files, which is added without a PathRole.
        if (!(item->flags() & Qt::ItemIsEnabled)) return;
        const QString path = item->data(PathRole).toString();
        if (path.isEmpty())
            browseMore();
        else
            pick(path);
    };
    QObject::connect(list_, &QListWidget::itemActivated, root, choose);
    QObject::connect(list_, &QListWidget::itemClicked, root, choose);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), root);
    QObject::connect(escape, &QShortcut::activated, root, [this] { cancel(); });
}

void MoviePickerViewController::viewDidAppear(bool) {
    // A folder chosen earlier through showFolder is kept, and so is the list when the picker
    // appears again.
    if (folder_.isEmpty()) showFolder(Paths::videosDirectory());
    if (list_) list_->setFocus();
}

void MoviePickerViewController::viewWillDisappear(bool) {
    stopLoading();
}

void MoviePickerViewController::showFolder(const QString& folder) {
    // Asks for the view first, because list_ is null until loadView has run.
    view();
    stopLoading();
    folder_ = folder;
    list_->clear();
    run([this, folder] {
        QStringList paths;
        const QFileInfoList files =
            QDir(folder).entryInfoList(movieFilters, QDir::Files | QDir::Readable, QDir::Name);
        // With 650 matching files, 600 paths are listed and `more` is 50.
        for (const QFileInfo& file : files.mid(0, maxListed))
            paths << file.absoluteFilePath();
        return std::function<void()>(
            [this, paths, more = files.size() - paths.size()] { showMovies(paths, more); });
    });
}

void MoviePickerViewController::showMovies(const QStringList& paths, qsizetype more) {
    const QPixmap noPicture = QPixmap::fromImage(squareThumbnail({}));
    const auto addRow = [this, &noPicture](const QString& text) {
        auto* item = new QListWidgetItem(noPicture, text, list_);
        // A fixed height of 72 + 8 = 80 keeps rows from changing size when the length arrives as a
        // second line.
        item->setSizeHint({0, thumbnailSide + 8});
        item->setData(Qt::AccessibleTextRole, text);
        return item;
    };
    for (const QString& path : paths) {
        addRow(QFileInfo(path).fileName())->setData(PathRole, path);
        run([this, path] {
            const Description description = describe_(path);
            const QImage thumbnail = squareThumbnail(description.firstFrame);
            return std::function<void()>([this, path, thumbnail, seconds = description.seconds] {
                // The row is looked up again by path when the result arrives, so no item pointer
                // has to outlive the work on the pool.
                QListWidgetItem* item = itemFor(path);
                if (!item) return;
                const QString name = QFileInfo(path).fileName();
                item->setIcon(QPixmap::fromImage(thumbnail));
                // Tests whether a length is present, not its value: a length of 0 still reads
                // 0:00.
                if (seconds) {
                    item->setText(name + "\n" + lengthText(*seconds));
                } else {
                    item->setText(name + "\ncannot be played");
                    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
                }
                item->setData(Qt::AccessibleTextRole, item->text().replace('\n', ", "));
            });
        });
    }
    if (more > 0) addRow(MoreFiles::rowText(more));
}

void MoviePickerViewController::browseMore() {
    MoreFiles::browse(view(), folder_, "Videos", movieFilters, false, [this](const QStringList& paths) {
        if (!paths.isEmpty()) pick(paths.first());
    });
}

// Scans the rows in order and answers null when none matches or the view is not loaded. An empty
// path would match the row for further files, which has no path of its own.
QListWidgetItem* MoviePickerViewController::itemFor(const QString& path) const {
    for (int row = 0; list_ && row < list_->count(); ++row)
        if (list_->item(row)->data(PathRole).toString() == path) return list_->item(row);
    return nullptr;
}

QStringList MoviePickerViewController::paths() const {
    QStringList result;
    for (int row = 0; list_ && row < list_->count(); ++row)
        if (const QString path = list_->item(row)->data(PathRole).toString(); !path.isEmpty()) result << path;
    return result;
}

QString MoviePickerViewController::rowText(const QString& path) const {
    const QListWidgetItem* item = itemFor(path);
    return item ? item->text() : QString();
}

void MoviePickerViewController::pick(const QString& path) {
    answer(path);
}

void MoviePickerViewController::cancel() {
    answer(std::nullopt);
}

void MoviePickerViewController::answer(const std::optional<QString>& path) {
    // The flag is set before the delegate runs, so a pick or cancel made from within it does
    // nothing. The delegate comes last, and the picker is not touched here after it.
    if (answered_) return; // a click may also activate the row
    answered_ = true;
    stopLoading();
    if (delegate) delegate(this, path);
}

// Call it on the GUI thread, where the generation is read and changed. `work` runs on the pool and
// must leave widgets alone; the function it returns may use them, since it is delivered through
// receiver_.
void MoviePickerViewController::run(std::function<std::function<void()>()> work) {
    const int generation = generation_;
    ++outstanding_;
    pool_.start([this, generation, work = std::move(work)] {
        std::function<void()> then = work();
        QMetaObject::invokeMethod(&receiver_, [this, generation, then = std::move(then)] {
            if (generation != generation_) return; // the picker moved on or closed
            // The count falls before `then` runs. For a listing of three movies it goes from 1 to
            // 0 and up to 3 within this one call, so isLoading stays true between events.
            --outstanding_;
            if (then) then();
        });
    });
}

void MoviePickerViewController::stopLoading() {
    ++generation_;
    // Clearing comes before waiting, otherwise the wait would last for the whole queue. The
    // calling thread still blocks until the work already running has ended.
    pool_.clear();
    pool_.waitForDone();
    // What was dropped never reports, and what ran reports to a past generation.
    outstanding_ = 0;
}
