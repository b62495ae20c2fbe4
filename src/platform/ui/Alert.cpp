/*
 * Builds the alert's card with its row of buttons and hands the screen from one alert to the next.
 * present climbs to the topmost presented controller and either queues the new alert there or
 * presents it. triggerAction moves that queue into the dismissal's completion, which runs the
 * handler and sends the waiting alerts back through present. Actions must be added before loadView
 * runs, since it makes one button for each action it finds.
 */
#include "Alert.h"

#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class Scrim : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::scrim()); }
};
} // namespace

std::shared_ptr<Alert> Alert::alertWithTitle(const QString& title, const QString& message) {
    auto alert = std::make_shared<Alert>();
    alert->title_ = title;
    alert->message_ = message;
    return alert;
}

void Alert::present(ViewController& host, std::shared_ptr<Alert> alert) {
    ViewController* top = &host;
    // If the host shows a screen and that screen shows an alert, the climb ends at the alert, so
    // the new one joins its queue.
    while (top->presentedViewController())
        top = top->presentedViewController();
    if (auto* shown = dynamic_cast<Alert*>(top))
        shown->waiting_.push_back(std::move(alert));
    else
        top->presentViewController(std::move(alert), true);
}

void Alert::triggerAction(size_t index) {
    if (index >= actions_.size()) return;
    auto handler = actions_[index].handler;
    // Holds the alert until this method returns, even if the dismissal drops other references;
    // shared_from_this needs the alert to be owned by a shared_ptr, as alertWithTitle arranges.
    auto keepAlive = shared_from_this();
    std::weak_ptr<ViewController> host;
    if (presentingViewController()) host = presentingViewController()->weak_from_this();
    // The handler runs first, so anything it presents comes ahead of the queue. With B and C
    // waiting, B goes up and C then finds B on top and moves to B's queue. If the presenter is
    // gone by then, the waiting alerts are dropped.
    dismissViewControllerAnimated(true, [handler, host, waiting = std::move(waiting_)] {
        if (handler) handler();
        if (auto presenter = host.lock())
            for (const auto& next : waiting)
                present(*presenter, next);
    });
}

void Alert::loadView() {
    auto* scrim = new Scrim;
    scrim->setAttribute(Qt::WA_NoSystemBackground);
    setView(scrim);
    scrim->setAutoFillBackground(false);

    auto* card = new QWidget;
    card->setObjectName("alertCard");
    // The object name in the selector keeps the white background and rounded corners off the
    // labels and buttons inside the card.
    card->setStyleSheet(
        QString("#alertCard { background: white; border-radius: %1px; }").arg(Theme::cornerRadius));
    card->setFixedWidth(280);
    card->setAccessibleName(title_);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 14);
    column->setSpacing(8);
    auto* titleLabel = new QLabel(title_);
    titleLabel->setFont(Theme::uiFont(15, true));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    auto* messageLabel = new QLabel(message_);
    messageLabel->setFont(Theme::uiFont(12));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setVisible(!message_.isEmpty());
    column->addWidget(titleLabel);
    column->addWidget(messageLabel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (size_t i = 0; i < actions_.size(); ++i) {
        auto* button = new QPushButton(actions_[i].title);
        button->setAccessibleName(actions_[i].title);
        button->setFont(Theme::uiFont(13, actions_[i].style == Style::Cancel));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(38);
        QColor fg = actions_[i].style == Style::Destructive ? QColor(214, 48, 49) : Theme::highlight();
        button->setStyleSheet(
            QString("QPushButton { border: none; border-radius: 10px; background: #F1EDFD; color: %1; }"
                    "QPushButton:pressed { background: #E2D9FB; }")
                .arg(fg.name()));
        // The index is captured by value and stays right because actions are only appended.
        QObject::connect(button, &QPushButton::clicked, button, [this, i] { triggerAction(i); });
        buttons->addWidget(button);
    }
    column->addSpacing(6);
    column->addLayout(buttons);

    auto* outer = new QVBoxLayout(scrim);
    outer->addStretch();
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch();
}
