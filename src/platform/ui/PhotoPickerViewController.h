#pragma once
// The photo picker: a grid of the photos in the Pictures folder (or a folder
// the user browses to), multi-select up to `selectionLimit`, in the order of
// selection. A folder of more photos than the grid holds ends in a tile
// "N more — Browse…" that opens a file dialog on it, whose photos are added to
// the selection. Finishing hands the delegate one result per selected photo;
// cancelling hands it none. The folder is listed and the thumbnails of the
// rows in view are loaded in the background; closing stops both.
#include "ItemProvider.h"
#include "PhotoGridLoader.h"
#include "ViewController.h"

#include <QHash>
#include <QStringList>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QLabel;
class QPushButton;

class PhotoPickerViewController : public ViewController {
  public:
    struct Configuration {
        int selectionLimit = 0; // 0 = no limit
        bool imagesOnly = true;
    };
    using Delegate =
        std::function<void(PhotoPickerViewController* picker, std::vector<PickerResult> results)>;

    explicit PhotoPickerViewController(Configuration configuration);

    Delegate delegate;
    const Configuration& configuration() const { return configuration_; }

    static constexpr int maxListed = 600;

    // Shows the photos directly in `folder` (the Pictures folder at first), once listed.
    void showFolder(const QString& folder);
    // Whether the folder is still being listed or thumbnails are still loading.
    bool isLoading() const { return loader_.isBusy(); }
    const QStringList& selectedPaths() const { return selectedOrder_; }
    // Selects or deselects the photo at `path`; beyond the limit nothing happens.
    void toggle(const QString& path);
    void finish();
    void cancel();

    void loadView() override;
    void viewDidAppear(bool animated) override;

  private:
    void showPhotos(const QStringList& paths, qsizetype more);
    // A photo's tile toggles it; the tile of more photos browses the folder.
    void choose(QListWidgetItem* item);
    void browseMore();
    void loadVisibleThumbnails();
    void refreshHeader();
    Configuration configuration_;
    QString folder_;
    QStringList selectedOrder_;
    QListWidget* grid_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QHash<QString, QListWidgetItem*> items_; // by path
    PhotoGridLoader loader_;
};
