// The home screen's layout: the festive background, the app's name and the two tools.
#include "HomeViewController.h"
#include "platform/ui/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Builds a two-line button from labels, because a button's own text has a single font. It is
// returned without a parent; the layout it is added to gives it one.
QPushButton* toolButton(const QString& title, const QString& subtitle, bool primary, double titleSize = 17) {
    auto* button = new QPushButton;
    // "Trim" becomes "trimBtn". Spaces in a title would stay in the name, which is why the
    // continue button is renamed after it is made.
    button->setObjectName(title.toLower() + "Btn");
    // The button has no text of its own, so assistive tools depend on this name and description.
    button->setAccessibleName(title);
    button->setAccessibleDescription(subtitle);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(72);
    const QString ink = primary ? "white" : "#5425DE";
    auto* name = new QLabel(title);
    name->setFont(Theme::uiFont(titleSize, true));
    auto* detail = new QLabel(subtitle);
    detail->setFont(Theme::uiFont(11));
    for (QLabel* label : {name, detail}) {
        label->setAlignment(Qt::AlignCenter);
        // Lets the mouse through to the button, so the words belong to its clickable area.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet("background: transparent; color: " + ink + ";");
    }
    // Setting the layout on the button makes the labels its children, to be destroyed with it.
    auto* lines = new QVBoxLayout(button);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(2);
    lines->addWidget(name);
    lines->addWidget(detail);
    button->setStyleSheet(
        primary ? "QPushButton { background: #5425DE; color: white; border: none; border-radius: 22px;"
                  " text-align: center; } QPushButton:pressed { background: #4318C0; }"
                : "QPushButton { background: rgba(255,255,255,235); color: #5425DE; border: none;"
                  " border-radius: 22px; } QPushButton:pressed { background: #EEE8FD; }");
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(20, 8, 60, 110));
    // The button takes ownership of the effect and can hold only one at a time.
    button->setGraphicsEffect(shadow);
    return button;
}
} // namespace

// Assigns homeBg and continueButton, which viewDidLoad and viewWillAppear then use; both skip what
// is null.
void HomeViewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName("home");
    // The gradient is what shows until the background picture has been read.
    root->setStyleSheet(
        "#home { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2A145F, stop:1 #D94F8A); }");
    setView(root);

    homeBg = new QLabel;
    homeBg->setAccessibleName("Background");
    homeBg->setScaledContents(true);
    // With its size hint ignored, the picture can't force the window to its own size; the label
    // takes the cell's size and stretches the picture to it.
    homeBg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* title = new QLabel("Wishreel");
    title->setFont(Theme::uiFont(34, true));
    title->setStyleSheet("color: white;");
    title->setAlignment(Qt::AlignCenter);
    auto* tagline = new QLabel("Birthday greetings made from your photos");
    tagline->setFont(Theme::uiFont(13));
    tagline->setStyleSheet("color: rgba(255,255,255,220);");
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);

    auto* slideshow = toolButton("Slideshow", "Photos, music and wishes", true);
    auto* trim = toolButton("Trim", "Cut a video to a square clip", false);
    // Using root as the context ends these connections when the view is destroyed.
    QObject::connect(slideshow, &QPushButton::clicked, root, [this] { slideShowBtn(); });
    QObject::connect(trim, &QPushButton::clicked, root, [this] { trimBtn(); });
    // A smaller title than the default 17 for the longer words.
    auto* continuing = toolButton("Continue your greeting", "Pick up where you left off", false, 15);
    continuing->setObjectName("continueBtn");
    QObject::connect(continuing, &QPushButton::clicked, root, [this] { continueBtn(); });
    continuing->hide(); // shown while a greeting is unfinished
    continueButton = continuing;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(36, 90, 36, 70);
    column->setSpacing(14);
    column->addWidget(title);
    column->addWidget(tagline);
    // Takes up the spare height, so the title stays at the top and the buttons at the bottom. A
    // hidden continue button takes no room in the column.
    column->addStretch(1);
    column->addWidget(continuing);
    column->addWidget(slideshow);
    column->addWidget(trim);

    // The background and the content share one cell, background behind.
    auto* stack = new QGridLayout(root);
    stack->setContentsMargins(0, 0, 0, 0);
    // Added before the content, because among widgets in one cell the later sibling is drawn on
    // top and gets the clicks.
    stack->addWidget(homeBg, 0, 0);
    stack->addWidget(content, 0, 0);
}
