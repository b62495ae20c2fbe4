#pragma once
// The music screen: the song categories as a column of picture tiles, the
// chosen category's songs in a panel that slides up, a preview of the tapped
// song (one at a time), and Done, which hands the song's name to the editor.
// The first tile opens the user's own Music folder instead of a list.
#include "MyDataSendingDelegateProtocol.h"
#include "platform/foundation/Url.h"
#include "platform/media/player/CoveredPlayback.h"
#include "platform/ui/FocusTrap.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QAbstractButton;
class SongPickerViewController;

class MusicCatViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
  public:
    MusicCatViewController();
    ~MusicCatViewController() override;

    Url audioUrl; // the file of the song last tapped in a list
    QPointer<TableView> catTable;
    QPointer<TableView> musicTable;
    QPointer<QWidget> musicView; // the song panel
    // While the song panel is open, Tab stays in it and Escape closes it.
    QPointer<FocusTrap> songPanelKeys;
    // 0 shows the song panel; panelHidden keeps it below the screen.
    static constexpr double panelHidden = -900;
    LayoutConstraint musicViewBottomConstraint{panelHidden};
    QStringList musicArray;          // the songs on show
    QString selectedSong;            // the song last tapped in a list
    std::shared_ptr<Player> player;  // the preview
    CoveredPlayback coveredPlayback; // paused under the song picker
    QString topText;                 // the category on show
    QPointer<QLabel> topLabel;
    // The screen that presented this one.
    std::weak_ptr<MyDataSendingDelegateProtocol> delegate;
    // The "Cut to the beat" switch in the header: the song handed back is cut to with it.
    bool cutToBeat = false;      // set before the screen shows; follows the switch
    bool cutToBeatShown = false; // as the screen showed it: leaving with another tells the delegate
    QPointer<QAbstractButton> beatSwitch;
    const QStringList musicCat;
    const std::vector<QStringList> music2DArray;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewCoveredChanged(bool covered) override;

    void backBtn();
    void musicCross();
    void musicDone();

    qint64 numberOfRowsInSection(TableView* tableView, qint64 section) override;
    double heightForRowAtIndexPath(TableView* tableView, qint64 row) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, qint64 row) override;
    void didSelectRowAtIndexPath(TableView* tableView, qint64 row) override;

    // The library picker's answers.
    void mediaPickerDidPickSong(SongPickerViewController* picker, const Url& song);
    void mediaPickerDidCancel(SongPickerViewController* picker);

  private:
    void stopPreview();
    void slideMusicPanel(double constant);
    // Hides the song panel while it rests below the screen, so neither focus nor a screen reader reaches it.
    void hideRestingPanel();
    void tapSong(qint64 row);
    void showSongLibrary();
    // Says why a song cannot be chosen.
    void showMessage(const QString& message);
};
