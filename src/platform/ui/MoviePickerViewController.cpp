#include "MoviePickerViewController.h"

#include "AppButton.h"
#include "Theme.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int PathRole = Qt::UserRole + 1;
constexpr int thumbnailSide = 72;
constexpr int maxListed = 600;

// The endings of the movie files FFmpeg plays that phones and cameras write.
const QStringList movieFilters = {"*.mp4", "*.m4v", "*.mov",  "*.mkv", "*.webm", "*.avi",
                                  "*.3gp", "*.mts", "*.m2ts", "*.mpg", "*.mpeg", "*.ogv"};

QString lengthText(double seconds) {
    const int whole = int(seconds);
    return QString("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}
} // namespace

MoviePickerViewController::MoviePickerViewController(Describe describe) : describe_(std::move(describe)) {
    pool_.setMaxThreadCount(2);
}

MoviePickerViewController::~MoviePickerViewController() {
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
    QObject::connect(list_, &QListWidget::itemActivated, root, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled) pick(item->data(PathRole).toString());
    });
    QObject::connect(list_, &QListWidget::itemClicked, root, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled) pick(item->data(PathRole).toString());
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), root);
    QObject::connect(escape, &QShortcut::activated, root, [this] { cancel(); });
}

void MoviePickerViewController::viewDidAppear(bool) {
    if (folder_.isEmpty()) showFolder(Paths::videosDirectory());
    if (list_) list_->setFocus();
}

void MoviePickerViewController::viewWillDisappear(bool) {
    stopLoading();
}

void MoviePickerViewController::showFolder(const QString& folder) {
    view();
    stopLoading();
    folder_ = folder;
    list_->clear();
    run([this, folder] {
        QStringList paths;
        for (const QFileInfo& file :
             QDir(folder).entryInfoList(movieFilters, QDir::Files | QDir::Readable, QDir::Name)) {
            if (paths.size() == maxListed) break;
            paths << file.absoluteFilePath();
        }
        return std::function<void()>([this, paths] { showMovies(paths); });
    });
}

void MoviePickerViewController::showMovies(const QStringList& paths) {
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), list_);
        item->setData(PathRole, path);
        item->setSizeHint({0, thumbnailSide + 8});
        run([this, path] {
            const Description description = describe_(path);
            const QImage thumbnail =
                description.firstFrame.isNull()
                    ? QImage()
                    : description.firstFrame.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation);
            return std::function<void()>([this, path, thumbnail, seconds = description.seconds] {
                QListWidgetItem* item = itemFor(path);
                if (!item) return;
                const QString name = QFileInfo(path).fileName();
                if (!thumbnail.isNull()) item->setIcon(QPixmap::fromImage(thumbnail));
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
}

QListWidgetItem* MoviePickerViewController::itemFor(const QString& path) const {
    for (int row = 0; list_ && row < list_->count(); ++row)
        if (list_->item(row)->data(PathRole).toString() == path) return list_->item(row);
    return nullptr;
}

QStringList MoviePickerViewController::paths() const {
    QStringList result;
    for (int row = 0; list_ && row < list_->count(); ++row)
        result << list_->item(row)->data(PathRole).toString();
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
    if (answered_) return; // a click may also activate the row
    answered_ = true;
    stopLoading();
    if (delegate) delegate(this, path);
}

void MoviePickerViewController::run(std::function<std::function<void()>()> work) {
    const int generation = generation_;
    ++outstanding_;
    pool_.start([this, generation, work = std::move(work)] {
        std::function<void()> then = work();
        QMetaObject::invokeMethod(&receiver_, [this, generation, then = std::move(then)] {
            if (generation != generation_) return; // the picker moved on or closed
            --outstanding_;
            if (then) then();
        });
    });
}

void MoviePickerViewController::stopLoading() {
    ++generation_;
    pool_.clear();
    pool_.waitForDone();
    // What was dropped never reports, and what ran reports to a past generation.
    outstanding_ = 0;
}
