/*
 * Sets up the editor screen: it creates the panels, the history and the catalogues, and starts the
 * preview. Each panel keeps a reference to this controller and works on its greeting through it.
 * The history calls back into showGreeting when a greeting is to be shown, and into
 * updateHistoryButtons when it changes.
 */
#include "VideoViewController.h"

#include "EditorHistory.h"
#include "greeting/GreetingRender.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MediaJob.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"

// GlitterPanel is given *filterPanel, so filterPanel must be declared before it in the class:
// members are made in the order of declaration, not of this list. The panels receive the editor
// while it is still being built, so their constructors may keep the reference but should not read
// its state.
VideoViewController::VideoViewController()
    : menu(makeMenu()), framePanel(std::make_unique<FramePanel>(*this)),
      themePanel(std::make_unique<ThemePanel>(*this)), filterPanel(std::make_unique<FilterPanel>(*this)),
      glitterPanel(std::make_unique<GlitterPanel>(*this, *filterPanel)),
      transitionPanel(std::make_unique<TransitionPanel>(*this)),
      stickerPanel(std::make_unique<StickerPanel>(*this)), textPanel(std::make_unique<TextPanel>(*this)),
      textStylePanel(std::make_unique<TextStylePanel>(*this)),
      musicPanel(std::make_shared<MusicPanel>(*this)),
      history(std::make_unique<EditorHistory>([this](const Greeting& shown) { showGreeting(shown); })),
      catalogues(EditorCatalogues::make()) {
    history->onChanged([this] { updateHistoryButtons(); });
}

// Defined here because a unique_ptr needs the full type to delete it, and EditorHistory is
// included in this file.
VideoViewController::~VideoViewController() = default;

void VideoViewController::viewDidLoad() {
    // A new greeting starts with the first transition; a continued one with its own.
    currentSlideIndex = greeting.transition;
    if (btnTag == 1) createVideoFromImages(greeting.transition);
    // The overlay layers are set up once the screen has finished loading.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The screen may be closed before this block runs, so it holds only a weak pointer and does
    // nothing if the controller is gone. The overlay views have to exist before the greeting is
    // shown on them.
    dispatch::main([weakSelf] {
        auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
        if (!self) return;
        self->setupOverlayViews();
        // A continued greeting shows its decorations at once.
        if (self->greeting.hasDecorations()) self->showGreeting(self->greeting);
    });
    mainCollection->setDataSource(this);
    mainCollection->setDelegate(this);
    mainCollection->reloadData();
}

void VideoViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
}

// `what` starts both sentences, so it needs a capital and no verb: "The theme" gives "The theme
// could not be applied" as the title.
void VideoViewController::reportPreviewFailure(const QString& what, const QString& reason) {
    Log::line(what + " failed: " + reason);
    auto alert = Alert::alertWithTitle(what + " could not be applied", reason);
    alert->addAction({"OK", Alert::Style::Default, {}});
    Alert::present(*this, alert);
}

void VideoViewController::backBtn() {
    if (auto* nav = navigationController()) nav->popViewController(this, true);
}
