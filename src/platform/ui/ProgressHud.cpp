/*
 * Dims one window and draws a card on it with a turning ring, a status text and, if asked for, a
 * bar and a Cancel button. The free functions share one HudOverlay, which show and showJob create
 * when needed and build again when the target window changes. present sets the card up and starts
 * the timer that turns the ring; conceal stops it and keeps the widget for the next use. Until an
 * overlay exists, setProgress and dismiss do nothing and the queries answer -1, false or an empty
 * string.
 */
#include "ProgressHud.h"

#include "AppButton.h"
#include "Theme.h"
#include "platform/foundation/MediaJob.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {
// The child widget that covers the host. progress_ and cancel_ decide the height of the card, so
// whatever changes them must also repaint and, for the button, lay out again.
class HudOverlay : public QWidget {
  public:
    explicit HudOverlay(QWidget* host) : QWidget(host) {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName("Progress");
        // A child does not follow its parent's size by itself, so the overlay watches the host for
        // resizes.
        host->installEventFilter(this);
        cancelButton_ = AppButton::make("Cancel", AppButton::Look::Plain);
        cancelButton_->setParent(this);
        cancelButton_->hide();
        connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelJob(); });
        spin_.setInterval(40);
        connect(&spin_, &QTimer::timeout, this, [this] {
            // 12 degrees every 40 ms makes 30 steps, a full turn in 1.2 seconds.
            angle_ = (angle_ + 12) % 360;
            updateCard();
        });
    }

    // `bar`: a progress bar under the status; `cancel` empty: nothing to cancel, no button.
    void present(const QString& text, bool bar = false, std::function<void()> cancel = {}) {
        status_ = text;
        progress_ = bar ? 0 : -1;
        cancel_ = std::move(cancel);
        cancelButton_->setVisible(bool(cancel_));
        cancelButton_->setEnabled(true);
        setAccessibleDescription(text);
        setGeometry(parentWidget()->rect());
        // setGeometry sends no resize event when the size is unchanged, yet the card's height may
        // differ from the last use, so the button is placed here too. It needs progress_, cancel_
        // and the geometry set first.
        placeCancelButton();
        QWidget::show();
        raise();
        setFocus();
        // Keys come here even if the focus moves to another widget, such as the Cancel button;
        // conceal must release them again.
        grabKeyboard();
        spin_.start();
        update();
    }
    void conceal() {
        // Dropping the function also frees whatever it holds on to from the finished job.
        cancel_ = nullptr;
        cancelButton_->hide();
        spin_.stop();
        releaseKeyboard();
        hide();
    }
    // Values are stored as given, so fraction() can answer more than 1; only the drawing clamps
    // them. With no Cancel, going from 0.4 to -1 shrinks the card from 150 to 130, and the strip
    // left over needs the full repaint.
    void setFraction(double f) {
        // The card grows when a bar appears or goes.
        if ((f < 0) != (progress_ < 0)) update();
        progress_ = f;
        updateCard();
    }
    QString status() const { return status_; }
    double fraction() const { return progress_; }
    bool offersCancel() const { return bool(cancel_); }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // The host still has to handle its own resize, so the event is passed on.
        return false;
    }
    void resizeEvent(QResizeEvent*) override { placeCancelButton(); }
    // Everything aimed at the screen below stops here.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) cancelJob();
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyRelease:
        // Accepting this makes Qt deliver the key as a plain key press instead of firing a
        // shortcut of the window.
        case QEvent::ShortcutOverride:
            e->accept();
            return true;
        default:
            return QWidget::event(e);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Theme::scrim());
        const bool bar = progress_ >= 0;
        const QRectF card = cardRect();
        QPainterPath path;
        path.addRoundedRect(card, Theme::cornerRadius, Theme::cornerRadius);
        p.fillPath(path, Theme::card());
        QRectF ring(0, 0, 40, 40);
        ring.moveCenter(QPointF(card.center().x(), card.top() + 42));
        p.setPen(QPen(QColor(230, 226, 245), 5));
        p.drawEllipse(ring);
        p.setPen(QPen(Theme::highlight(), 5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes
        // the 100 degree arc turn clockwise.
        p.drawArc(ring, -angle_ * 16, 100 * 16);
        p.setPen(Theme::ink());
        p.setFont(Theme::uiFont(13));
        p.drawText(QRectF(card.left() + 10, card.top() + 74, card.width() - 20, 30), Qt::AlignCenter,
                   status_);
        if (bar) {
            QRectF track(card.left() + 24, card.top() + 116, card.width() - 48, 8);
            QPainterPath t;
            t.addRoundedRect(track, 4, 4);
            p.fillPath(t, QColor(230, 226, 245));
            QRectF fill = track;
            fill.setWidth(track.width() * std::clamp(progress_, 0.0, 1.0));
            QPainterPath f;
            f.addRoundedRect(fill, 4, 4);
            p.fillPath(f, Theme::highlight());
        }
    }

  private:
    // The scrim around the card never changes while shown: only the card is drawn again.
    void updateCard() { update(cardRect().toAlignedRect().adjusted(-1, -1, 1, 1)); }
    QRectF cardRect() const {
        // 130 without a bar, 150 with one, 186 with a bar and a Cancel button, which sits 140
        // below the top and is 34 high, leaving 12 beneath it.
        QRectF card(0, 0, 200, progress_ < 0 ? 130 : cancel_ ? 186 : 150);
        card.moveCenter(QRectF(rect()).center());
        return card;
    }
    void placeCancelButton() {
        const QRectF card = cardRect();
        cancelButton_->setGeometry(int(card.left() + 50), int(card.top() + 140), int(card.width() - 100), 34);
    }
    void cancelJob() {
        if (!cancel_) return;
        cancel_();
        // The overlay stays up after a cancel; the disabled button shows that the request was
        // taken until the caller dismisses it.
        cancelButton_->setEnabled(false);
    }

    QPushButton* cancelButton_;
    std::function<void()> cancel_;
    QString status_;
    double progress_ = -1;
    int angle_ = 0;
    QTimer spin_;
};

QPointer<QWidget> host;
QPointer<HudOverlay> overlay;

// Picks the host, or else the first visible top-level window, and answers null when there is
// neither. An overlay on another window is deleted, as it covers only its own parent.
HudOverlay* ensureOverlay() {
    QWidget* target = host;
    if (!target) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops)
            if (w->isVisible()) {
                target = w;
                break;
            }
    }
    if (!target) return nullptr;
    if (!overlay || overlay->parentWidget() != target) {
        delete overlay;
        overlay = new HudOverlay(target);
    }
    return overlay;
}
} // namespace

namespace ProgressHud {
void setHost(QWidget* window) {
    // An overlay already showing stays where it is; the new host counts from the next show.
    host = window;
}

void show(const QString& text) {
    if (HudOverlay* o = ensureOverlay()) o->present(text);
}

void showJob(const QString& text, MediaJob& job, Cancel cancel) {
    // The function captures nothing and finds the overlay through the shared pointer, so a report
    // that comes after the overlay is gone is simply dropped.
    job.onProgress = [](double fraction) { setProgress(fraction); };
    if (HudOverlay* o = ensureOverlay())
        o->present(text, true, cancel == Cancel::Offered ? job.canceller() : std::function<void()>());
}

void setProgress(double fraction) {
    if (overlay) overlay->setFraction(fraction);
}

double progress() {
    return overlay ? overlay->fraction() : -1;
}

void dismiss() {
    if (overlay) overlay->conceal();
}

bool isVisible() {
    return overlay && overlay->isVisible();
}

QString status() {
    // The text outlives dismiss, so isVisible is what tells whether it is on screen.
    return overlay ? overlay->status() : QString();
}
} // namespace ProgressHud
