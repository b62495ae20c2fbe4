/*
 * Previews slideshow transitions and sets the slideshow's switches. A tapped transition is
 * rendered or replayed by the editor, whose currentSlideIndex tells which one is playing; this
 * panel only reads it. Done commits that index to the greeting, while Cancel goes back to the
 * greeting's own. The switches take another path: a toggle builds a candidate greeting and hands
 * it to the editor at once, without waiting for Done.
 */
#include "TransitionPanel.h"

#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QCheckBox>

namespace {
constexpr int stripHeight = 132; // thumbnails and their captions
constexpr int switchRowHeight = 26;
// Room for two rows of switches and 4 points to spare: 2 * 26 + 4 = 56, which makes the body 188
// high. The three switches fill one row and half of the next; a fifth would need a higher area.
constexpr int switchesHeight = 2 * switchRowHeight + 4;
} // namespace

TransitionPanel::TransitionPanel(VideoViewController& editor)
    : EditorPanel(editor,
                  {"transitionPanel", "Transitions", stripHeight + switchesHeight, "transitionCancel",
                   "transitionDone"},
                  VideoViewController::transitionPanelHidden, true) {}

void TransitionPanel::buildBody(QWidget* body) {
    auto* strip = new QWidget(body);
    strip->setObjectName("transitionView");
    strip->setGeometry(0, 0, body->width(), stripHeight);
    buildStrip(strip);
    auto* switches = new QWidget(body);
    switches->setGeometry(0, stripHeight, body->width(), switchesHeight);
    buildSwitches(switches);
}

void TransitionPanel::buildStrip(QWidget* area) {
    transScrollView = new ScrollStrip(area);
    transScrollView->setObjectName("transScrollView");
    transScrollView->setAccessibleName("Transitions");
    const QStringList& names = editor.catalogues.transitions;
    PanelStrip::fill(
        transScrollView, area, PanelStrips::transitions, names.size(),
        [this, &names](qint64 index, const QRectF& frame) {
            const QString& name = names.at(index);
            ThumbnailButton* button =
                PanelStrip::thumbnail(Bundle::imageNamed(editor.catalogues.transImgs.at(index)),
                                      PanelStrips::thumbnailCornerRadius, name);
            button->setObjectName("transition" + QString::number(index));
            // A name the catalogue gives twice is told apart by its number for a screen reader.
            const qsizetype earlier = names.mid(0, index).count(name);
            if (earlier > 0) button->setAccessibleName(name + ' ' + QString::number(earlier + 1));
            // Marks the transition that is playing, which can differ from the greeting's while a
            // choice is still being tried.
            if (index == editor.currentSlideIndex) PanelStrip::markItem(button, true);
            QObject::connect(button, &QAbstractButton::clicked, transScrollView,
                             [this, button] { transButtonTapped(button); });
            PanelStrip::addCaption(transScrollView, name, PanelStrips::captionFrame(frame.x()), index);
            return button;
        },
        &transScrollViewCount);
}

void TransitionPanel::buildSwitches(QWidget* area) {
    // Two to a row: the left one wider, for the longer titles.
    const int half = area->width() / 2;
    // For an area 320 wide the left box runs from 16 to 200 and the right one from 208 to 304, so
    // both sides keep a margin of 16. Switch 2 starts the second row, at 26.
    const auto place = [&](size_t i) {
        const int top = int(i / 2) * switchRowHeight;
        return i % 2 == 0 ? QRect(16, top, half + 24, switchRowHeight)
                          : QRect(half + 48, top, half - 64, switchRowHeight);
    };
    for (size_t i = 0; i < std::size(slideshowSwitches); ++i) {
        const SlideshowSwitch& kind = slideshowSwitches[i];
        auto* box = new QCheckBox(kind.title, area);
        box->setObjectName(kind.objectName);
        box->setAccessibleName(kind.title);
        box->setFont(Theme::uiFont(11, false));
        box->setStyleSheet(QString("color: %1;").arg(Theme::ink().name()));
        box->setGeometry(place(i));
        QObject::connect(box, &QCheckBox::toggled, area, [this] { slideshowSwitchToggled(); });
        switches[i] = box;
    }
    // Runs after the loop because it fills the boxes through `switches`. The toggled signals are
    // already connected by then, and showSwitches keeps them quiet.
    showSwitches(editor.greeting);
}

void TransitionPanel::show(const Greeting& greeting) {
    // The greeting can be shown before the strip is built, so a missing strip is skipped;
    // showSwitches does the same for its boxes.
    if (transScrollView) PanelStrip::markSelected(transScrollView, greeting.transition);
    showSwitches(greeting);
}

void TransitionPanel::showSwitches(const Greeting& greeting) {
    for (size_t i = 0; i < std::size(slideshowSwitches); ++i)
        if (QAbstractButton* box = switches[i]) {
            // Without this, each box that changes would count as a toggle by the user and start a
            // render, with the later boxes still showing old choices.
            const QSignalBlocker quiet(box);
            box->setChecked(greeting.*slideshowSwitches[i].field);
        }
}

void TransitionPanel::transButtonTapped(QAbstractButton* sender) {
    const QSize strip = transScrollView->size();
    // Asks for a rectangle as wide as the strip with the button in its middle. In a strip 320
    // wide, a button 80 wide at 400 gives 400 - (160 - 40) = 280, so 280 to 600 is shown around
    // the button's centre at 440.
    transScrollView->scrollRectToVisible(
        QRectF(sender->x() - (strip.width() * 0.5 - sender->width() * 0.5), 0, strip.width(), strip.height()),
        true);
    const qint64 index = ViewTags::tag(sender);
    PanelStrip::markSelected(transScrollView, index);
    editor.recreateVideoFromImages(index);
    editor.bringStickersToFront();
}

// Cancel plays the greeting's own transition again (its movie is kept, so nothing renders).
void TransitionPanel::transitionCancel() {
    // A new movie is asked for only when another transition was being tried; otherwise the present
    // one just plays again.
    if (editor.currentSlideIndex != editor.greeting.transition)
        editor.recreateVideoFromImages(editor.greeting.transition);
    else
        editor.replayVideo();
    if (transScrollView) PanelStrip::markSelected(transScrollView, editor.greeting.transition);
    close();
}

void TransitionPanel::transitionDone() {
    Greeting changed = editor.greeting;
    // Takes the transition the editor is playing, not the item marked in the strip.
    changed.transition = int(editor.currentSlideIndex);
    editor.commit(changed);
    close();
}

void TransitionPanel::slideshowSwitchToggled() {
    Greeting candidate = editor.greeting;
    // Starts from the transition being tried, so that flipping a switch does not throw the preview
    // back to the greeting's own. The greeting itself is not changed here; only the candidate
    // carries the new choices.
    candidate.transition = int(editor.currentSlideIndex);
    for (size_t i = 0; i < std::size(slideshowSwitches); ++i)
        if (const QAbstractButton* box = switches[i])
            candidate.*slideshowSwitches[i].field = box->isChecked();
    editor.showSlideshow(candidate, false, "The movie could not be made");
}
