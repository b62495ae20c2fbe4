// The transition panel: a strip of the 41 transitions; a tap plays the slideshow
// with that effect between every pair of photos (rendered unless it was before),
// Done makes it the greeting's. Under the strip, the slideshow's switches ("Keep faces in the
// picture", "Motion") render the slideshow again at once and are the greeting's as soon as it plays.
#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QCheckBox>

void VideoViewController::buildTransitionStrip() {
    transScrollView = new ScrollStrip(transitionView);
    transScrollView->setObjectName("transScrollView");
    transScrollView->setAccessibleName("Transitions");
    PanelStrip::fill(
        transScrollView, transitionView, PanelStrips::transitions, catalogues.transitions.size(),
        [this](qint64 index, const QRectF& frame) {
            const QString& name = catalogues.transitions.at(index);
            ThumbnailButton* button = PanelStrip::thumbnail(
                Bundle::imageNamed(catalogues.transImgs.at(index)), PanelStrips::thumbnailCornerRadius, name);
            button->setObjectName("transition" + QString::number(index));
            // A name the catalogue gives twice is told apart by its number for a screen reader.
            const qsizetype earlier = catalogues.transitions.mid(0, index).count(name);
            if (earlier > 0) button->setAccessibleName(name + ' ' + QString::number(earlier + 1));
            QObject::connect(button, &QAbstractButton::clicked, transScrollView,
                             [this, button] { transButtonTapped(button); });
            PanelStrip::addCaption(transScrollView, name, PanelStrips::captionFrame(frame.x()), index);
            return button;
        },
        &transScrollViewCount);
}

void VideoViewController::transButtonTapped(QAbstractButton* sender) {
    const QSize strip = transScrollView->size();
    transScrollView->scrollRectToVisible(
        QRectF(sender->x() - (strip.width() * 0.5 - sender->width() * 0.5), 0, strip.width(), strip.height()),
        true);
    const qint64 index = ViewTags::tag(sender);
    PanelStrip::markSelected(transScrollView, index);
    recreateVideoFromImages(index);
    bringStickersToFront();
}

// Cancel plays the greeting's own transition again (its movie is kept, so nothing renders).
void VideoViewController::transitionCancel() {
    if (currentSlideIndex != greeting.transition)
        recreateVideoFromImages(greeting.transition);
    else
        playFromStart(videoURL);
    PanelStrip::markSelected(transScrollView, greeting.transition);
    closePanel(transitionViewBottomConstraint, transitionPanelHidden);
}

void VideoViewController::transitionDone() {
    Greeting changed = greeting;
    changed.transition = int(currentSlideIndex);
    commit(changed);
    closePanel(transitionViewBottomConstraint, transitionPanelHidden);
}

void VideoViewController::buildSlideshowSwitches(QWidget* card, int top) {
    const auto make = [&](const QString& name, const char* objectName, int x, int width) {
        auto* box = new QCheckBox(name, card);
        box->setObjectName(objectName);
        box->setAccessibleName(name);
        box->setFont(Theme::uiFont(11, false));
        box->setStyleSheet(QString("color: %1;").arg(Theme::ink().name()));
        box->setGeometry(x, top, width, slideshowSwitchesHeight - 6);
        QObject::connect(box, &QCheckBox::toggled, card, [this] { slideshowSwitchToggled(); });
        return box;
    };
    const int half = card->width() / 2;
    keepFacesSwitch = make("Keep faces in the picture", "keepFacesSwitch", 16, half + 24);
    motionSwitch = make("Motion", "motionSwitch", half + 48, half - 64);
    showSlideshowSwitches();
}

void VideoViewController::showSlideshowSwitches() {
    if (keepFacesSwitch) {
        const QSignalBlocker quiet(keepFacesSwitch);
        keepFacesSwitch->setChecked(greeting.keepFaces);
    }
    if (motionSwitch) {
        const QSignalBlocker quiet(motionSwitch);
        motionSwitch->setChecked(greeting.motion);
    }
}

void VideoViewController::slideshowSwitchToggled() {
    Greeting candidate = greeting;
    candidate.transition = int(currentSlideIndex);
    if (keepFacesSwitch) candidate.keepFaces = keepFacesSwitch->isChecked();
    if (motionSwitch) candidate.motion = motionSwitch->isChecked();
    showSlideshow(candidate, false, "The movie could not be made");
}
