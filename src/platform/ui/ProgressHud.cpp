#include "ProgressHud.h"

#include "Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {
class HudOverlay : public QWidget {
  public:
    explicit HudOverlay(QWidget* host) : QWidget(host) {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName("Progress");
        host->installEventFilter(this);
        spin_.setInterval(40);
        connect(&spin_, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + 12) % 360;
            update();
        });
    }

    void present(const QString& text) {
        status_ = text;
        progress_ = -1;
        setAccessibleDescription(text);
        setGeometry(parentWidget()->rect());
        QWidget::show();
        raise();
        setFocus();
        grabKeyboard();
        spin_.start();
        update();
    }
    void conceal() {
        spin_.stop();
        releaseKeyboard();
        hide();
    }
    void setFraction(double f) {
        progress_ = f;
        update();
    }
    QString status() const { return status_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    // Everything aimed at the screen below stops here.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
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
        QRectF card(0, 0, 200, bar ? 150 : 130);
        card.moveCenter(QRectF(rect()).center());
        QPainterPath path;
        path.addRoundedRect(card, Theme::cornerRadius, Theme::cornerRadius);
        p.fillPath(path, Theme::card());
        QRectF ring(0, 0, 40, 40);
        ring.moveCenter(QPointF(card.center().x(), card.top() + 42));
        p.setPen(QPen(QColor(230, 226, 245), 5));
        p.drawEllipse(ring);
        p.setPen(QPen(Theme::highlight(), 5, Qt::SolidLine, Qt::RoundCap));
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
    QString status_;
    double progress_ = -1;
    int angle_ = 0;
    QTimer spin_;
};

QPointer<QWidget> host;
QPointer<HudOverlay> overlay;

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
    host = window;
}

void show(const QString& text) {
    if (HudOverlay* o = ensureOverlay()) o->present(text);
}

void setProgress(double fraction) {
    if (overlay) overlay->setFraction(fraction);
}

void dismiss() {
    if (overlay) overlay->conceal();
}

bool isVisible() {
    return overlay && overlay->isVisible();
}

QString status() {
    return overlay ? overlay->status() : QString();
}
} // namespace ProgressHud
