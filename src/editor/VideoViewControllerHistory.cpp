// The editor's history: every kept change is one undo step and is written to the
// autosave at once; undo and redo show the greeting of the step at once.
#include "EditorHistory.h"
#include "OverlayItems.h"
#include "VideoViewController.h"
#include "greeting/GreetingAutosave.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ViewTags.h"

#include <QAbstractButton>
#include <algorithm>

void VideoViewController::commit(const Greeting& changed) {
    const Greeting before = greeting;
    greeting = changed;
    history->record(before, changed);
    if (const Done saved = GreetingAutosave::save(greeting); !saved)
        Log::line("The greeting could not be kept for later: " + saved.error());
}

void VideoViewController::commitOverlayItems() {
    if (!overlayView) return;
    OverlayItems::Items items = OverlayItems::read(*overlayView);
    Greeting changed = greeting;
    changed.stickers = std::move(items.stickers);
    changed.captions = std::move(items.captions);
    if (changed != greeting) commit(changed);
}

void VideoViewController::undo() {
    if (panelOpen()) return;
    leaveCaptionStyling();
    if (history->canUndo()) history->undo();
}

void VideoViewController::redo() {
    if (panelOpen()) return;
    leaveCaptionStyling();
    if (history->canRedo()) history->redo();
}

// The caption style panel changes the caption as it goes: what it changed becomes a step of its
// own before an undo or redo, and the panel closes (its caption may be replaced).
void VideoViewController::leaveCaptionStyling() {
    if (!textStylePanel->isOpen()) return;
    commitOverlayItems();
    closePanel(textStylePanel->bottom(), framePanelHidden);
}

// The sticker and caption style panels change the overlay at once: they hold nothing pending.
std::vector<EditorPanel*> VideoViewController::choicePanels() const {
    return {transitionPanel.get(), framePanel.get(), themePanel.get(), filterPanel.get(), glitterPanel.get()};
}

bool VideoViewController::panelOpen() const {
    if (textPanel->isOpen()) return true;
    const auto panels = choicePanels();
    return std::any_of(panels.begin(), panels.end(),
                       [](const EditorPanel* panel) { return panel->isOpen(); });
}

void VideoViewController::updateHistoryButtons() {
    const bool offered = !panelOpen();
    if (undoBtn) undoBtn->setEnabled(offered && history->canUndo());
    if (redoBtn) redoBtn->setEnabled(offered && history->canRedo());
}

void VideoViewController::showGreeting(const Greeting& shown) {
    const Greeting before = greeting;
    greeting = shown;
    for (EditorPanel* panel : choicePanels())
        panel->show(shown);
    if (overlayView) {
        const OverlayItems::Items items = OverlayItems::read(*overlayView);
        if (items.stickers != shown.stickers || items.captions != shown.captions) rebuildOverlayItems(shown);
        if (shown.hasDecorations()) ViewTags::bringSubviewToFront(overlayView);
        sendOverlayBackUnlessDecorated();
    }
    if (!before.sameSlideshow(shown) || currentSlideIndex != shown.transition) replaceSlideshow(shown);
    if (const Done saved = GreetingAutosave::save(greeting); !saved)
        Log::line("The greeting could not be kept for later: " + saved.error());
}

void VideoViewController::rebuildOverlayItems(const Greeting& shown) {
    setSelectedStickerView(nullptr);
    for (const QPointer<QWidget>& view : allStickerView)
        delete view.data();
    allStickerView.clear();
    allTxtStickerView.clear();
    // Bottom to top across both lists, as the greeting orders them.
    const size_t items = shown.stickers.size() + shown.captions.size();
    for (int order = 0; order < int(items); ++order) {
        for (const Greeting::Sticker& sticker : shown.stickers) {
            if (sticker.order != order) continue;
            Result<StickerView*> view = OverlayItems::makeSticker(sticker, overlayView);
            if (!view) {
                reportPreviewFailure("The sticker", view.error());
                continue;
            }
            OverlayItems::setStickerName(**view, sticker.name);
            adoptStickerView(*view, false);
        }
        for (const Greeting::Caption& caption : shown.captions) {
            if (caption.order != order) continue;
            adoptStickerView(OverlayItems::makeCaption(caption, overlayView,
                                                       [this](const QString& problem) {
                                                           reportPreviewFailure("The font", problem);
                                                       }),
                             true);
        }
    }
}
