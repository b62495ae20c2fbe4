#pragma once
// The home screen: makes a slideshow from picked photos, or opens the trim tool.
#include "platform/ui/ItemProvider.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <vector>

class QLabel;
class PhotoPickerViewController;

class HomeViewController : public ViewController {
  public:
    static constexpr int maxPhotos = 15;

    HomeViewController();

    QPointer<QLabel> homeBg;
    qint64 btnTag = 0;
    double height; // points; chooses the background picture

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void slideShowBtn();
    void trimBtn();
    void pickerDidFinishPicking(PhotoPickerViewController* picker, std::vector<PickerResult> results);

    // Loads every result in parallel, then opens the editor with the squares.
    void loadPickedPhotos(std::vector<PickerResult> results);
    // How long the progress indicator stays after the last photo has loaded.
    static constexpr double settleSeconds = 1.0;
};
