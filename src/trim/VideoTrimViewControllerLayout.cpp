// The trim screen's views: the movie above, the strip of frames with the
// slider over it, the two time fields, and the pick and export buttons.
#include "VideoTrimViewController.h"

#include "platform/media/player/PlayerView.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A time field: a typed edit that would break the screen's length rule is taken
// back; texts the screen sets are not checked.
class TimeField : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // The field first applies the edit and the result is judged afterwards, so typing over a
    // selection counts by the text it leaves. Typing 5 after "120" gives "1205", which is too
    // long, and the field goes back to "120".
    bool event(QEvent* event) override {
        const bool edit = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod ||
                          event->type() == QEvent::Drop;
        if (!edit) return QLineEdit::event(event);
        const QString before = text();
        const int cursor = cursorPosition();
        const bool handled = QLineEdit::event(event);
        if (text() != before && !VideoTrimViewController::textFieldShouldChangeCharacters(text())) {
            setText(before);
            // setText moves the cursor to the end, so the place it had before the edit is put
            // back.
            setCursorPosition(cursor);
        }
        // The base class's answer is kept even when the edit was taken back, so a refused key does
        // not travel on to the parent as unhandled.
        return handled;
    }
};

// `field` is an output: the caller's member is pointed at the new line edit, while the returned
// box is what goes into the layout.
QWidget* timeBox(const QString& title, QPointer<QLineEdit>& field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, box);
    label->setFont(Theme::uiFont(13));
    label->setStyleSheet("color: white;");
    field = new TimeField(box);
    // The menu's own paste and cut would change the text without passing through the events the
    // field checks.
    field->setContextMenuPolicy(Qt::NoContextMenu); // edits come only through typing
    field->setAccessibleName(title + " time in seconds");
    field->setFixedWidth(120);
    field->setAlignment(Qt::AlignCenter);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    return box;
}
} // namespace

// Creates the widgets that viewDidLoad styles and hides and that a pick later fills, so it has to
// run before both.
void VideoTrimViewController::loadView() {
    QWidget* root = ScreenChrome::darkRoot("trim");
    setView(root);

    layoutContainer = new QWidget(root);
    layoutContainer->setObjectName("layoutContainer");
    // Lets a plain QWidget paint the border that viewDidLoad gives it through a style sheet.
    layoutContainer->setAttribute(Qt::WA_StyledBackground);

    videoLayer = new QPushButton(layoutContainer);
    videoLayer->setObjectName("videoLayer");
    videoLayer->setAccessibleName("Play or pause the video");
    videoLayer->setFlat(true);
    videoLayer->setStyleSheet("#videoLayer { background: black; border: none; }");
    // A push button keeps a fixed height by default; this lets the video area grow with the
    // stretch it gets below.
    videoLayer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    playerLayer = new PlayerView(videoLayer);
    playerLayer->setVideoGravity(VideoGravity::ResizeAspectFill);
    // The player view covers the whole button, so it has to let clicks through or the button would
    // not see them.
    playerLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* videoFill = new QVBoxLayout(videoLayer);
    videoFill->setContentsMargins(0, 0, 0, 0);
    videoFill->addWidget(playerLayer);
    QObject::connect(videoLayer, &QPushButton::clicked, root, [this] { tapOnVideoLayerWithTap(); });

    // The frames and the slider share one cell, the slider on top.
    auto* strip = new QWidget(layoutContainer);
    strip->setFixedHeight(56);
    imageFrameView = new QWidget(strip);
    imageFrameView->setObjectName("imageFrameView");
    imageFrameView->setAttribute(Qt::WA_StyledBackground);
    // The margin of 1 leaves room for the strip's border, so cells in the 56-high strip are 54
    // high.
    auto* cells = new QHBoxLayout(imageFrameView);
    cells->setContentsMargins(1, 1, 1, 1);
    cells->setSpacing(0);
    for (size_t i = 0; i < cells_.size(); ++i) {
        cells_[i] = new QLabel(imageFrameView);
        cells_[i]->setAccessibleName(QString("Frame %1").arg(i + 1));
        // A label asks for the size of its pixmap, so arriving frames would push the strip wider.
        // Ignoring that request lets the six cells share the width evenly: 302 less the margins
        // gives 50 each.
        cells_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        cells->addWidget(cells_[i]);
    }
    // Made after imageFrameView under the same parent, so it lies above it. createSlider later
    // fills it with the range slider, and hiding it leaves the frames and the strip's height as
    // they are.
    frameContainerView = new QWidget(strip);
    auto* stack = new QGridLayout(strip);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(imageFrameView, 0, 0);
    stack->addWidget(frameContainerView, 0, 0);

    startView = timeBox("Start", startTimeText, layoutContainer);
    endView = timeBox("End", endTimeText, layoutContainer);
    auto* times = new QHBoxLayout;
    times->addWidget(startView);
    times->addStretch();
    times->addWidget(endView);

    auto* work = new QVBoxLayout(layoutContainer);
    work->setContentsMargins(10, 10, 10, 10);
    work->setSpacing(12);
    // The only item here with a stretch, so spare height goes to the movie and the strip and time
    // fields keep theirs.
    work->addWidget(videoLayer, 1);
    work->addWidget(strip);
    work->addLayout(times);

    selectButton = AppButton::make("Select video", AppButton::Look::Outlined, {.minimumHeight = 44});
    selectButton->setObjectName("selectButton");
    cropButton = AppButton::make("Export", AppButton::Look::Filled, {.minimumHeight = 44});
    cropButton->setAccessibleName("Export square clip");
    cropButton->setObjectName("cropButton");
    // The root is the receiver, so these connections end with the view whose buttons they serve.
    QObject::connect(selectButton, &QPushButton::clicked, root, [this] { selectVideoUrl(); });
    QObject::connect(cropButton, &QPushButton::clicked, root, [this] { cropVideo(); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(selectButton);
    buttons->addWidget(cropButton);

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(ScreenChrome::header(root, "Trim a video", [this] { backBtn(); }));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 24);
    body->setSpacing(16);
    body->addWidget(layoutContainer, 1);
    body->addLayout(buttons);
    // Joining the root's column gives the two buttons their parent, as they were made without one.
    column->addLayout(body, 1);
}

void VideoTrimViewController::viewDidLoad() {
    // Borders and corners; the export button and the range controls wait for a movie.
    layoutContainer->setStyleSheet("#layoutContainer { border: 1px solid white; }");
    // Added to the sheet the button already has, so the look from AppButton stays; a rule by
    // object name outranks one by type.
    selectButton->setStyleSheet(selectButton->styleSheet() +
                                "#selectButton { border-radius: 5px; border: 1px solid white; }");
    cropButton->setStyleSheet(cropButton->styleSheet() +
                              "#cropButton { border-radius: 5px; border: 1px solid black; }");
    // Hidden here together with the time boxes and the slider's container; prepareStrip shows all
    // four after each accepted pick.
    cropButton->hide();
    startView->hide();
    endView->hide();
    frameContainerView->hide();
    const QString field = "QLineEdit { border-radius: 5px; border: 1px solid white; color: white;"
                          " background: transparent; padding: 4px; }";
    startTimeText->setStyleSheet(field);
    endTimeText->setStyleSheet(field);
    // A styled widget clips its children to its bounds.
    imageFrameView->setStyleSheet("#imageFrameView { border-radius: 5px; border: 1px solid white; }");
    // Starts without a movie; takeMovie puts an item in later. The view and the screen share this
    // one player, so seeking or pausing it shows in the video area.
    player = std::make_shared<Player>();
    playerLayer->setPlayer(player);
}
