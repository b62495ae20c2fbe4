/*
 * Runs both tables of the music screen, the song preview and the ways of leaving. The table
 * callbacks serve the categories and the songs alike and tell them apart by comparing the table
 * with musicTable. Tapping a category fills musicArray and slides the panel up; tapping a song
 * starts the one player and records selectedSong. Done sends that choice to the delegate, while a
 * song from the library is sent only after the picker and this screen have been dismissed.
 */
#include "MusicCatViewController.h"

#include "ItemCells.h"
#include "MusicCatalogue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/media/SongTags.h"
#include "platform/media/player/Player.h"
#include "platform/ui/Alert.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/SongPickerViewController.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewAnimation.h"

#include <QFileInfo>

namespace {
constexpr double categoryRowHeight = 190;
constexpr double songRowHeight = 60;
constexpr int firstListedCategory = 1; // "Birthday"; 0 is the user's own music
const QColor missingSongColour(150, 146, 160);

// Reads one file's tags for the picker. A file whose tags cannot be read gives no song, and a
// duration that is not numeric becomes -1.
std::optional<SongPickerViewController::Song> songOf(const Url& file) {
    const Result<SongTags> tags = SongTags::read(file);
    if (!tags) return std::nullopt;
    SongPickerViewController::Song song{file, tags->title, tags->artist,
                                        tags->duration.isNumeric() ? tags->duration.seconds() : -1};
    // An untitled file is listed by its name without the last suffix: "My.Song.mp3" becomes
    // "My.Song".
    if (song.title.isEmpty()) song.title = QFileInfo(file.path()).completeBaseName();
    return song;
}
} // namespace

MusicCatViewController::MusicCatViewController()
    : musicCat(MusicCatalogue::categories()), music2DArray(MusicCatalogue::songs()) {}

MusicCatViewController::~MusicCatViewController() = default;

void MusicCatViewController::viewDidLoad() {
    catTable->setDataSource(this);
    catTable->setDelegate(this);
    catTable->reloadData();
    // The panel gets a list and a title before any tile is tapped, and musicArray must be filled
    // before musicTable reloads, since the row count comes from it.
    musicArray = music2DArray[firstListedCategory];
    topLabel->setText(musicCat[firstListedCategory]);
    musicTable->setDataSource(this);
    musicTable->setDelegate(this);
    musicTable->reloadData();
}

void MusicCatViewController::viewWillDisappear(bool) {
    stopPreview();
    if (songPanelKeys) songPanelKeys->setActive(false);
}

void MusicCatViewController::viewCoveredChanged(bool covered) {
    coveredPlayback.coveredChanged(covered, player.get());
}

void MusicCatViewController::stopPreview() {
    if (!player) return;
    // Resetting drops only this screen's reference, so the pause comes first to silence the
    // preview even if the player is held elsewhere.
    player->pause();
    player.reset();
}

void MusicCatViewController::slideMusicPanel(double constant) {
    // Opening passes 0, which is above panelHidden and turns the key handling on; closing passes
    // panelHidden itself, which turns it off.
    if (songPanelKeys) songPanelKeys->setActive(constant > panelHidden);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    ViewAnimation::animateLayout(
        view(), ViewAnimation::panelMs,
        [this, constant] {
            musicViewBottomConstraint.setConstant(constant);
            static_cast<LayoutView*>(view())->layoutIfNeeded();
        },
        [weakSelf] {
            // The panel is hidden only after the slide, or it would vanish without moving. The
            // weak reference lets the screen go before the animation ends.
            if (auto self = std::static_pointer_cast<MusicCatViewController>(weakSelf.lock()))
                self->hideRestingPanel();
        });
}

void MusicCatViewController::hideRestingPanel() {
    // The position decides, not the last request. In a view 800 high the panel is 624 high:
    // constant 0 puts it at y 176 and it stays visible, while -900 puts it at y 1076 and it is
    // hidden.
    if (musicView && musicView->y() >= view()->height()) musicView->hide();
}

qint64 MusicCatViewController::numberOfRowsInSection(TableView* tableView, qint64) {
    return tableView == musicTable ? musicArray.size() : musicCat.size();
}

double MusicCatViewController::heightForRowAtIndexPath(TableView* tableView, qint64) {
    return tableView == musicTable ? songRowHeight : categoryRowHeight;
}

TableViewCell* MusicCatViewController::cellForRowAtIndexPath(TableView* tableView, qint64 row) {
    if (tableView != musicTable) {
        // The cast relies on loadView registering MusicCatCell under this identifier.
        auto* cell =
            static_cast<MusicCatCell*>(tableView->dequeueReusableCell(MusicCatCell::cellIdentifier, row));
        const QString& category = musicCat.at(row);
        cell->catImageView->setImage(Bundle::imageNamed(category));
        cell->setAccessibleName(category);
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell(MusicCell::cellIdentifier, row);
    const QString& song = musicArray.at(row);
    // Cells are reused, so text, colour, picture and accessible texts are set for both cases. A
    // song without a file stays in the list, but in grey and announced as missing.
    const bool present = !Bundle::urlForResource(song, "mp3").isEmpty();
    QLabel* text = cell->textLabel();
    text->setText("  " + song + ".mp3");
    QFont font = Theme::uiFont(14);
    font.setWeight(QFont::Medium);
    text->setFont(font);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setStyleSheet(QString("color: %1;").arg(present ? "black" : missingSongColour.name()));
    cell->adjustsFontSizeToFitWidth = true;
    cell->imageView()->setImage(Bundle::imageNamed("playIcon"));
    cell->setAccessibleName(present ? song : song + " (missing)");
    cell->setAccessibleDescription(present ? "Plays a preview" : "This song's file is missing");
    return cell;
}

void MusicCatViewController::didSelectRowAtIndexPath(TableView* tableView, qint64 row) {
    if (tableView == musicTable) {
        tapSong(row);
        return;
    }
    // Row 0 is the user's own music, so its single catalogue entry is never put in the panel.
    // Other rows index musicCat and music2DArray alike: row 3 is "Cinematic" and its songs.
    if (row == 0) {
        showSongLibrary();
        return;
    }
    topText = musicCat.at(row);
    topLabel->setText(topText);
    musicArray = music2DArray[size_t(row)];
    musicTable->reloadData();
    slideMusicPanel(0);
}

void MusicCatViewController::tapSong(qint64 row) {
    // Stopped before the file check, so the earlier preview ends even when the tapped song is
    // missing. In that case audioUrl and selectedSong keep their former values.
    stopPreview();
    const QString& song = musicArray.at(row);
    const Url file = Bundle::urlForResource(song, "mp3");
    if (file.isEmpty()) {
        // Never chosen: the editor would render a movie without sound.
        showMessage(QString("The song \"%1\" is missing from this installation.").arg(song));
        return;
    }
    audioUrl = file;
    selectedSong = song;
    player = Player::create(audioUrl);
    player->play();
}

void MusicCatViewController::showSongLibrary() {
    auto picker = std::make_shared<SongPickerViewController>(songOf);
    picker->modalPresentationStyle = ModalPresentationCurrentContext;
    picker->prompt = "Pick a Song";
    picker->didPickSong = [this](SongPickerViewController* p, const Url& song) {
        mediaPickerDidPickSong(p, song);
    };
    picker->didCancel = [this](SongPickerViewController* p) { mediaPickerDidCancel(p); };
    presentViewController(std::move(picker), true);
}

void MusicCatViewController::mediaPickerDidCancel(SongPickerViewController*) {
    dismissViewControllerAnimated(true);
}

void MusicCatViewController::mediaPickerDidPickSong(SongPickerViewController*, const Url& song) {
    stopPreview();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The picker goes, then this screen, and the editor lays the song under its movie, so what
    // the editor shows (progress, the new movie, a message) is in sight.
    dismissViewControllerAnimated(true, [weakSelf, song] {
        auto self = std::static_pointer_cast<MusicCatViewController>(weakSelf.lock());
        if (!self) return;
        auto receiver = self->delegate.lock();
        if (!receiver) return;
        // The completion holds the receiver and its own copy of the song, so sending does not
        // depend on this screen still existing. If the delegate has already gone, the screen is
        // not dismissed.
        self->dismissViewControllerAnimated(true, [receiver, song] { receiver->sendLibrarySong(song); });
    });
}

void MusicCatViewController::musicCross() {
    // Closing the panel ends the preview but leaves selectedSong as it is, so a later Done still
    // sends that song.
    stopPreview();
    slideMusicPanel(panelHidden);
}

void MusicCatViewController::musicDone() {
    auto receiver = delegate.lock();
    if (!receiver) return;
    // Without a tapped song the editor keeps the song it has, rather than going silent.
    if (!selectedSong.isEmpty())
        receiver->sendSelectedSong(selectedSong);
    else if (cutToBeat != cutToBeatShown)
        receiver->sendCutToBeat(cutToBeat);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    dismissViewControllerAnimated(true, [weakSelf] {
        auto self = std::static_pointer_cast<MusicCatViewController>(weakSelf.lock());
        if (!self) return;
        // Returns the screen to its resting state without a slide, as it is already dismissed: no
        // preview, and the panel down and hidden.
        self->stopPreview();
        self->musicViewBottomConstraint.setConstant(panelHidden);
        self->hideRestingPanel();
    });
}

void MusicCatViewController::backBtn() {
    // Back discards a tapped song and reports only a switch that differs from the value loadView
    // recorded.
    if (auto receiver = delegate.lock(); receiver && cutToBeat != cutToBeatShown)
        receiver->sendCutToBeat(cutToBeat);
    dismissViewControllerAnimated(true);
}

void MusicCatViewController::showMessage(const QString& message) {
    Log::line(message);
    auto alert = Alert::alertWithTitle("Message !", message);
    alert->addAction({"OK", Alert::Style::Cancel, {}});
    Alert::present(*this, std::move(alert));
}
