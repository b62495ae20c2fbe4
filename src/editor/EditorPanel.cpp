/*
 * Builds a tool panel's card and slides it in and out of the editor's view. Opening builds the
 * card on first use, then has the editor animate bottom_ to 0, where the card is up; closing sends
 * it back to the resting constant. Derived classes fill the body and decide what Cancel and Done
 * do. makeCard() is static and takes its callbacks as arguments, so it works without a panel
 * object.
 */
#include "EditorPanel.h"

#include "VideoViewController.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int panelHeaderHeight = 48;
constexpr int panelFooter = 14;
} // namespace

QWidget* EditorPanel::whiteCard(QWidget* parent, const QString& name) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the background and round corners off the card's children.
    w->setStyleSheet(
        QString("#%1 { background: white; border-top-left-radius: 22px; border-top-right-radius: 22px; }")
            .arg(name));
    return w;
}

EditorPanel::EditorPanel(VideoViewController& editor, Design design, double restingConstant, bool hidesDone)
    : editor(editor), design_(std::move(design)), restingConstant_(restingConstant), hidesDone_(hidesDone),
      bottom_(restingConstant) {}

EditorPanel::~EditorPanel() = default;

void EditorPanel::open() {
    open(VideoViewController::panelOpenOffset);
}

void EditorPanel::open(double previewOffset) {
    // Built here and not in the constructor, where the derived buildBody() can't be reached yet.
    build();
    editor.animateMovePanel(bottom_, 0, previewOffset);
    if (hidesDone_) editor.doneBtn->hide();
}

void EditorPanel::close(bool replay) {
    editor.closePanel(bottom_, restingConstant_, replay);
}

bool EditorPanel::isOpen() const {
    // The resting constant has to be at least the card's height, or a resting card counts as open:
    // at height 202, 0 is open and 202 is not.
    return card_ && bottom_.constant() < card_->height();
}

void EditorPanel::build() {
    // card_ is a QPointer: once the card is destroyed it reads null, and the next open builds a
    // new one.
    if (card_) return;
    // The callbacks hold this, so the panel has to outlive the card's buttons.
    QWidget* body = makeCard(
        editor.view(), design_, [this] { cancel(); }, [this] { done(); });
    card_ = body->parentWidget();
    editor.placePanelCard(card_, bottom_);
    buildBody(body);
}

QWidget* EditorPanel::makeCard(QWidget* root, const Design& design, std::function<void()> cancel,
                               std::function<void()> done) {
    const int width = root->width();
    QWidget* panel = whiteCard(root, design.name);
    // A body of 140 gives 48 + 140 + 14 = 202.
    panel->resize(width, panelHeaderHeight + design.bodyHeight + panelFooter);
    auto* title = new QLabel(design.title, panel);
    title->setFont(Theme::uiFont(12, true));
    title->setStyleSheet(QString("color: %1;").arg(Theme::ink().name()));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 8, width, panelHeaderHeight - 8);
    if (!design.cancelName.isEmpty())
        textButton(panel, design.cancelName, "Cancel", QColor(120, 114, 140), std::move(cancel))
            ->setGeometry(6, 10, 90, 36);
    if (!design.doneName.isEmpty())
        textButton(panel, design.doneName, "Done", Theme::highlight(), std::move(done))
            ->setGeometry(width - 96, 10, 90, 36);
    auto* body = new QWidget(panel);
    body->setObjectName(design.name + "Body");
    body->setGeometry(0, panelHeaderHeight, width, design.bodyHeight);
    panel->hide(); // every panel starts below the screen
    return body;
}

QPushButton* EditorPanel::textButton(QWidget* parent, const QString& name, const QString& title,
                                     QColor colour, std::function<void()> action) {
    auto* button = AppButton::make(title, AppButton::Look::Plain,
                                   {.pointSize = 11, .padding = "6px 14px", .titleColour = colour});
    button->setParent(parent);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}
