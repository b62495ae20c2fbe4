/*
 * Shows a folder's photos as a grid of square tiles, lets the user pick several in order, and
 * hands the picks to the delegate. showFolder() empties the grid and asks the loader for a
 * listing, showPhotos() turns that into tiles, and thumbnails are then requested for the tiles in
 * view as the grid scrolls or resizes. Clicks and keys lead to toggle(), which keeps
 * selectedOrder_, the single record of what is picked; badges, spoken names and the header are
 * derived from it. Finishing and cancelling both stop the loader before the delegate is called.
 */
#include "PhotoPickerViewController.h"

#include "AppButton.h"
#include "MoreFiles.h"
#include "PhotoLoader.h"
#include "Theme.h"
#include "platform/foundation/Paths.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
constexpr int thumbSide = 116;
constexpr int PathRole = Qt::UserRole + 1; // empty on the tile of more photos
constexpr int OrderRole = Qt::UserRole + 2;

// Square thumbnail with a numbered badge when selected.
class ThumbDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // The 4 extra points leave a margin of 2 on each side of the thumbnail, which paint()
        // takes off again; the focus ring is drawn in that margin.
        return {thumbSide + 4, thumbSide + 4};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRectF r = QRectF(option.rect).adjusted(2, 2, -2, -2);
        QPainterPath clip;
        clip.addRoundedRect(r, 8, 8);
        p->setClipPath(clip);
        QPixmap pix = index.data(Qt::DecorationRole).value<QPixmap>();
        // The tile of more photos has no picture, so its accessible text doubles as the visible
        // label.
        if (index.data(PathRole).toString().isEmpty()) {
            p->fillRect(r, QColor(236, 233, 245));
            p->setPen(Theme::ink());
            p->setFont(Theme::uiFont(12, true));
            p->drawText(r.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                        index.data(Qt::AccessibleTextRole).toString());
        } else if (pix.isNull()) {
            // Shown until the thumbnail arrives, and for good when the photo cannot be decoded, as
            // the loader delivers nothing for it.
            p->fillRect(r, QColor(236, 233, 245));
        } else {
            // Covers the square and lets the clip cut the overhang: a 348 × 232 thumbnail becomes
            // 174 × 116 in a 116-point square, losing 29 points at the left and right.
            QSizeF s = pix.size().scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(), s);
            target.moveCenter(r.center());
            p->drawPixmap(target, pix, pix.rect());
        }
        // The focus ring lies outside the rounded clip, so clipping has to end before it is drawn.
        p->setClipping(false);
        // Where the keyboard is, when the keyboard is in use.
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
            p->setPen(QPen(Theme::ink(), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 9, 9);
        }
        // Picks are numbered from 1; a tile whose role was never set reads as 0 and gets no badge.
        int order = index.data(OrderRole).toInt();
        if (order > 0) {
            p->setPen(QPen(Theme::highlight(), 4));
            p->drawRoundedRect(r.adjusted(2, 2, -2, -2), 7, 7);
            QRectF badge(r.right() - 30, r.top() + 6, 24, 24);
            p->setPen(QPen(Qt::white, 2));
            p->setBrush(Theme::highlight());
            p->drawEllipse(badge);
            p->setPen(Qt::white);
            p->setFont(Theme::uiFont(10, true));
            p->drawText(badge, Qt::AlignCenter, QString::number(order));
        }
        p->restore();
    }
};

// Hands the watched widget's events to `handle` first; it returns true for those it consumes.
class EventHook : public QObject {
  public:
    // The hook is a child of the widget it watches and is deleted with it, so callers create one
    // and keep no pointer.
    EventHook(QWidget* watched, std::function<bool(QEvent*)> handle)
        : QObject(watched), handle_(std::move(handle)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override { return handle_(event); }

  private:
    std::function<bool(QEvent*)> handle_;
};

// What a screen reader says for a photo: its file name and whether (and as which) it is picked.
QString spokenName(const QString& path, int order) {
    const QString file = QFileInfo(path).fileName();
    return order > 0 ? QString("%1, selected %2").arg(file).arg(order) : file + ", not selected";
}

QPushButton* barButton(const QString& title, bool prominent) {
    if (prominent)
        return AppButton::make(title, AppButton::Look::Filled, {.minimumHeight = 34, .cornerRadius = 17});
    return AppButton::make(title, AppButton::Look::Plain,
                           {.bold = false, .minimumHeight = 34, .padding = "0 8px"});
}
} // namespace

// Thumbnails are requested at 232 pixels, twice the side they are drawn at, which keeps detail on
// screens with two pixels to a point.
PhotoPickerViewController::PhotoPickerViewController(Configuration configuration)
    : configuration_(configuration), loader_(thumbSide * 2) {}

// Builds the widgets, connects them and ends by listing the pictures folder. setView() comes early
// because showFolder() calls view(). Connections use root as their context, so they end when root
// is destroyed.
void PhotoPickerViewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName("photoPicker");
    root->setStyleSheet("#photoPicker { background: #FBFAFF; }");
    setView(root);

    auto* cancelButton = barButton("Cancel", false);
    auto* browseButton = barButton("Browse…", false);
    browseButton->setAccessibleName("Browse folders");
    addButton_ = barButton("Add", true);
    titleLabel_ = new QLabel;
    titleLabel_->setFont(Theme::uiFont(15, true));
    titleLabel_->setAlignment(Qt::AlignCenter);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 6);
    bar->addWidget(cancelButton);
    bar->addWidget(titleLabel_, 1);
    bar->addWidget(addButton_);

    grid_ = new QListWidget;
    grid_->setAccessibleName("Photos");
    grid_->setViewMode(QListView::IconMode);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setSpacing(2);
    grid_->setUniformItemSizes(true);
    grid_->setItemDelegate(new ThumbDelegate(grid_));
    grid_->setStyleSheet("QListWidget { border: none; background: transparent; }");

    auto* folderRow = new QHBoxLayout;
    folderRow->setContentsMargins(10, 0, 10, 4);
    folderRow->addStretch();
    folderRow->addWidget(browseButton);

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addLayout(folderRow);
    column->addWidget(grid_, 1);

    QObject::connect(cancelButton, &QPushButton::clicked, root, [this] { cancel(); });
    QObject::connect(addButton_, &QPushButton::clicked, root, [this] { finish(); });
    QObject::connect(browseButton, &QPushButton::clicked, root, [this] {
        QString dir = QFileDialog::getExistingDirectory(view(), "Choose a folder of photos", folder_);
        if (!dir.isEmpty()) showFolder(dir);
    });
    QObject::connect(grid_, &QListWidget::itemClicked, root, [this](QListWidgetItem* item) { choose(item); });
    QObject::connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, root,
                     [this] { loadVisibleThumbnails(); });
    // Scrolling is not the only way tiles come into view: a larger viewport uncovers more of them.
    // The hook only observes, and returns false so that the viewport still handles the event
    // itself.
    new EventHook(grid_->viewport(), [this](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) loadVisibleThumbnails();
        return false;
    });
    // The keyboard alone: arrows move between photos, Space picks or drops one, Enter adds the picks.
    new EventHook(grid_, [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
            if (QListWidgetItem* item = grid_->currentItem()) choose(item);
            // Consumed even with no current tile, so the list's own key handling never sees Space.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on the tile of more photos opens the browser even when photos are already
            // picked; elsewhere it does nothing until there is a pick.
            if (grid_->currentItem() && grid_->currentItem()->data(PathRole).toString().isEmpty())
                browseMore();
            else if (!selectedOrder_.isEmpty())
                finish();
            return true;
        default:
            return false;
        }
    });

    showFolder(Paths::picturesDirectory());
}

void PhotoPickerViewController::viewDidAppear(bool) {
    // The keyboard starts on the photos, not on Cancel.
    grid_->setFocus(Qt::OtherFocusReason);
}

// Starts over with another folder, dropping the current picks. The loader is cancelled first so
// that no listing or thumbnail of the old folder arrives among the new tiles; this also makes it
// forget which paths it has loaded, so reopening the same folder loads its thumbnails again.
// items_ holds plain pointers to tiles that grid_->clear() deletes, so the two must be emptied
// together.
void PhotoPickerViewController::showFolder(const QString& folder) {
    view();
    loader_.cancel();
    folder_ = folder;
    selectedOrder_.clear();
    items_.clear();
    grid_->clear();
    refreshHeader();
    loader_.list(folder, maxListed,
                 [this](const QStringList& paths, qsizetype more) { showPhotos(paths, more); });
}

void PhotoPickerViewController::showPhotos(const QStringList& paths, qsizetype more) {
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(grid_);
        item->setData(PathRole, path);
        item->setSizeHint({thumbSide + 4, thumbSide + 4});
        item->setToolTip(QFileInfo(path).fileName());
        item->setData(Qt::AccessibleTextRole, spokenName(path, 0));
        items_.insert(path, item);
    }
    // This tile gets no PathRole, and that absence is how painting, choosing and thumbnail loading
    // tell it from a photo. It is not entered in items_ either.
    if (more > 0) {
        auto* item = new QListWidgetItem(grid_);
        item->setSizeHint({thumbSide + 4, thumbSide + 4});
        item->setToolTip(MoreFiles::rowText(more));
        item->setData(Qt::AccessibleTextRole, MoreFiles::rowText(more));
    }
    // Gives the arrow keys and Space a tile to start from.
    if (!grid_->currentItem() && grid_->count() > 0) grid_->setCurrentRow(0);
    loadVisibleThumbnails();
}

// Walks all rows and requests those whose rectangle meets the viewport, both in viewport
// coordinates. It may be called on every scroll step, because the loader skips paths it has
// already been asked for.
void PhotoPickerViewController::loadVisibleThumbnails() {
    const QRect visible = grid_->viewport()->rect();
    QStringList paths;
    for (int row = 0; row < grid_->count(); ++row) {
        QListWidgetItem* item = grid_->item(row);
        const QString path = item->data(PathRole).toString();
        if (!path.isEmpty() && grid_->visualItemRect(item).intersects(visible)) paths << path;
    }
    loader_.loadThumbnails(paths, [this](const QString& path, const QImage& thumbnail) {
        // The tile is looked up by path on arrival instead of being captured, so a path without a
        // tile is simply ignored.
        if (QListWidgetItem* item = items_.value(path))
            item->setData(Qt::DecorationRole, QPixmap::fromImage(thumbnail));
    });
}

void PhotoPickerViewController::choose(QListWidgetItem* item) {
    const QString path = item->data(PathRole).toString();
    if (path.isEmpty())
        browseMore();
    else
        toggle(path);
}

void PhotoPickerViewController::browseMore() {
    MoreFiles::browse(view(), folder_, "Photos", PhotoLoader::photoNamePatterns(), true,
                      [this](const QStringList& paths) {
                          // Paths already picked are skipped, since toggle() would drop them. A
                          // path from elsewhere needs no tile here: it joins the selection and is
                          // counted in the header, but no badge shows it.
                          for (const QString& path : paths)
                              if (!selectedOrder_.contains(path)) toggle(path);
                      });
}

// Drops a picked path or appends a new one, then renumbers every photo tile, because one removal
// shifts all later picks. With A, B and C picked, dropping A makes B 1 and C 2; A is no longer
// found, so its index of −1 plus 1 gives 0, which clears its badge.
void PhotoPickerViewController::toggle(const QString& path) {
    if (selectedOrder_.contains(path)) {
        selectedOrder_.removeAll(path);
    } else {
        // A limit of zero or less means no limit. At the limit a further pick is ignored, while
        // dropping one still works.
        if (configuration_.selectionLimit > 0 && selectedOrder_.size() >= configuration_.selectionLimit)
            return;
        selectedOrder_ << path;
    }
    for (int row = 0; row < grid_->count(); ++row) {
        QListWidgetItem* item = grid_->item(row);
        const QString itemPath = item->data(PathRole).toString();
        if (itemPath.isEmpty()) continue;
        const int order = int(selectedOrder_.indexOf(itemPath)) + 1;
        item->setData(OrderRole, order);
        item->setData(Qt::AccessibleTextRole, spokenName(itemPath, order));
    }
    refreshHeader();
}

// Derives the header from the selection, so it must run after each change to selectedOrder_. Two
// picks under a limit of 5 give "2 of 5" and "Add 2"; without a limit the title is "2 selected".
void PhotoPickerViewController::refreshHeader() {
    // Short enough to fit between the bar's buttons.
    const qsizetype picked = selectedOrder_.size();
    const QString title = picked == 0 ? QString("Photos")
                          : configuration_.selectionLimit > 0
                              ? QString("%1 of %2").arg(picked).arg(configuration_.selectionLimit)
                              : QString("%1 selected").arg(picked);
    titleLabel_->setText(title);
    addButton_->setEnabled(!selectedOrder_.isEmpty());
    addButton_->setText(selectedOrder_.isEmpty() ? QString("Add")
                                                 : QString("Add %1").arg(selectedOrder_.size()));
}

// Hands over one provider per pick, in the order picked. Both ways in require at least one pick,
// so the list is not empty here. The delegate is called last, and nothing touches the picker
// afterwards.
void PhotoPickerViewController::finish() {
    loader_.cancel();
    std::vector<PickerResult> results;
    for (const QString& path : selectedOrder_)
        results.push_back({std::make_shared<FileItemProvider>(path)});
    if (delegate) delegate(this, std::move(results));
}

void PhotoPickerViewController::cancel() {
    loader_.cancel();
    // An empty list is what tells the delegate that the user cancelled.
    if (delegate) delegate(this, {});
}
