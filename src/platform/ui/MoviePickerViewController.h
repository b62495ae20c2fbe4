#pragma once
// The movie picker: a list of the movies in the user's Videos folder (or a
// folder given to showFolder), each with its first picture and its length.
// Tapping a movie picks it; Cancel (or Escape) picks none. A folder of more
// movies than the list holds ends in a row "N more — Browse…" that opens a file
// dialog on it. Every row's text starts at the same place, whatever the shape
// of its picture. The folder is listed
// and the movies are described on threads of the picker's own, so the screen
// stays responsive; closing the picker drops what is queued and waits for what
// runs, and nothing arrives afterwards.
#include "ViewController.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <optional>

class QListWidget;
class QListWidgetItem;

class MoviePickerViewController : public ViewController {
  public:
    // What the list shows of one movie; no duration when it cannot be played.
    struct Description {
        QImage firstFrame;
        std::optional<double> seconds;
    };
    // Reads a movie's description; runs on the picker's threads.
    using Describe = std::function<Description(const QString& path)>;
    // The picked movie's path, or none when the picker was cancelled.
    using Delegate = std::function<void(MoviePickerViewController* picker, std::optional<QString> path)>;

    explicit MoviePickerViewController(Describe describe);
    ~MoviePickerViewController() override;

    Delegate delegate;

    // Lists the movies directly in `folder` (the Videos folder at first).
    void showFolder(const QString& folder);
    // Whether the folder is being listed or movies are being described.
    bool isLoading() const { return outstanding_ > 0; }
    // The listed movies' paths, in the list's order (without the row of more).
    static constexpr int maxListed = 600;
    QStringList paths() const;
    // The text a row shows (file name and length), for `path`.
    QString rowText(const QString& path) const;
    // Each answers the delegate; the picker answers once.
    void pick(const QString& path);
    void cancel();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    // Runs `work` on the pool; what it returns runs on the GUI thread unless the picker closed meanwhile.
    void run(std::function<std::function<void()>()> work);
    void stopLoading();
    void answer(const std::optional<QString>& path);
    void showMovies(const QStringList& paths, qsizetype more);
    void browseMore();
    QListWidgetItem* itemFor(const QString& path) const;

    Describe describe_;
    QString folder_;
    QListWidget* list_ = nullptr;
    int generation_ = 0;
    std::atomic<int> outstanding_ = 0;
    bool answered_ = false;
    QObject receiver_; // delivers on the GUI thread
    QThreadPool pool_; // last, so that it is stopped first
};
