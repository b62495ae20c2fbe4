#pragma once
// The home screen: makes a slideshow from picked photos, continues the greeting
// left unfinished, or opens the trim tool.
#include "greeting/Greeting.h"
#include "platform/ui/ItemProvider.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class PhotoPickerViewController;

class HomeViewController : public ViewController {
  public:
    static constexpr int maxPhotos = 15;

    HomeViewController();

    QPointer<QLabel> homeBg;
    QPointer<QAbstractButton> continueButton; // shown while a greeting is unfinished
    qint64 btnTag = 0;
    double height; // points; chooses the background picture

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void pickPhotos();
    // An unfinished greeting that cannot be read is set aside and told, once, at start.
    void checkUnfinishedGreeting();

  public:
    // A new slideshow: asks first when it would replace an unfinished greeting.
    void slideShowBtn();
    void trimBtn();
    // Opens the editor with the unfinished greeting; photos gone since are named and left out.
    void continueBtn();
    void pickerDidFinishPicking(PhotoPickerViewController* picker, std::vector<PickerResult> results);

    // Loads every result in parallel, then opens the editor with the squares.
    void loadPickedPhotos(std::vector<PickerResult> results);
    // Loads the photos in parallel, then opens the editor on `greeting` with those that
    // loaded, in their order; `gone` (files named but missing) is told with what failed.
    void openEditor(std::vector<std::shared_ptr<ItemProvider>> photos, Greeting greeting,
                    QStringList gone = {});
    // How long the progress indicator stays after the last photo has loaded.
    static constexpr double settleSeconds = 1.0;
};
