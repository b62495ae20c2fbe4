/*
 * Previews a sparkle picture over the slideshow and puts it into the greeting only on Done. A tap
 * in the strip reaches glitterButtonTapped, which calls showGlitter to change the overlay and then
 * moves the selection mark. shownGlitter_ is the state shared by these steps: showGlitter sets it,
 * buildBody marks its item, and glitterDone copies it into the greeting. Until then
 * editor.greeting is untouched, so Cancel can restore from it.
 */
#include "GlitterPanel.h"

#include "FilterPanel.h"
#include "PanelStrips.h"
#include "SharedCatalogues.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/GlitterFit.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

GlitterPanel::GlitterPanel(VideoViewController& editor, FilterPanel& filters)
    : EditorPanel(editor, {"glitterPanel", "Glitter", 140, "glitterCancel", "glitterDone"},
                  VideoViewController::toolPanelHidden, false),
      filters(filters) {}

void GlitterPanel::buildBody(QWidget* body) {
    glitterScrollView = new ScrollStrip(body);
    glitterScrollView->setObjectName("glitterScrollView");
    glitterScrollView->setAccessibleName("Glitters");
    // The strip takes its count from the thumbnails, while a tap looks up glitterArray by the same
    // index, so both catalogue lists must keep the same order.
    PanelStrip::fill(
        glitterScrollView, body, PanelStrips::filters, SharedCatalogues::glitterThumbArray().size(),
        [this](qint64 index, const QRectF&) {
            ThumbnailButton* button = PanelStrip::thumbnail(
                Bundle::imageNamed(SharedCatalogues::glitterThumbArray().at(index)),
                PanelStrips::thumbnailCornerRadius, QString("Glitter %1").arg(index + 1));
            button->setObjectName("glitter" + QString::number(index));
            // With no glitter shown the lookup normally gives -1, which matches no item. Otherwise
            // this marks a glitter that was shown before the strip existed.
            if (index == SharedCatalogues::glitterArray().indexOf(shownGlitter_))
                PanelStrip::markItem(button, true);
            QObject::connect(button, &QAbstractButton::clicked, glitterScrollView,
                             [this, button] { glitterButtonTapped(button); });
            return button;
        },
        &glitterScrollViewCount);
}

void GlitterPanel::glitterButtonTapped(QWidget* sender) {
    const QSize strip = glitterScrollView->size();
    // Centres the tapped thumbnail: in a strip 400 wide, a button 80 wide at x 500 gives a left
    // edge of 500 - (200 - 40) = 340, and 340 + 200 is the button's centre, 540.
    glitterScrollView->scrollRectToVisible(
        QRectF(sender->x() - (strip.width() / 2.0 - sender->width() / 2.0), 0, strip.width(), strip.height()),
        true);
    const qint64 index = ViewTags::tag(sender);
    const QStringList& glitters = SharedCatalogues::glitterArray();
    if (index < 0 || index >= glitters.size()) return;
    if (showGlitter(glitters[int(index)])) PanelStrip::markSelected(glitterScrollView, index);
    editor.bringStickersToFront();
}

void GlitterPanel::show(const Greeting& greeting) {
    showGlitter(greeting.glitter);
    // Before buildBody has run there is no strip to mark; the preview is changed all the same.
    if (glitterScrollView)
        PanelStrip::markSelected(glitterScrollView,
                                 SharedCatalogues::glitterArray().indexOf(greeting.glitter));
}

bool GlitterPanel::showGlitter(const QString& glitter) {
    ImageView* layer = editor.glitterImgView;
    if (!layer) return false; // the overlay is not set up yet
    // The old glitter is cleared first, so an empty name or a missing picture leaves none shown
    // and none for Done to store.
    shownGlitter_.clear();
    layer->setImage(QImage());
    layer->hide();
    if (glitter.isEmpty()) return true;
    const QImage picture = Bundle::imageNamed(glitter);
    if (picture.isNull()) {
        editor.reportPreviewFailure("The glitter", "The picture " + glitter + " is missing.");
        return false;
    }
    shownGlitter_ = glitter;
    const QSizeF size = glitterSize(QSizeF(editor.overlayView->size()), QSizeF(picture.size()));
    layer->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    layer->setImage(picture);
    layer->show();
    // Under the theme, the frame and the stickers, as in the movie.
    layer->lower();
    // The layer was just lowered below its siblings; raising the overlay keeps the stickers above
    // it.
    ViewTags::bringSubviewToFront(editor.overlayView);
    return true;
}

void GlitterPanel::glitterDone() {
    Greeting changed = editor.greeting;
    changed.look = filters.shownLook();
    changed.glitter = shownGlitter_;
    editor.commit(changed);
    close();
}

void GlitterPanel::glitterCancel() {
    filters.show(editor.greeting);
    show(editor.greeting);
    // Follows show, because showGlitter raises the overlay whenever it lays a picture.
    editor.sendOverlayBackUnlessDecorated();
    close(true);
}
