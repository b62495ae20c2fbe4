#pragma once
// A decoration placed over the preview: it hosts a content view (a picture, a
// caption) and draws it moved, turned, scaled and mirrored. While selected it
// shows a dashed outline and three handles at the corners: close (top left),
// flip (top right) and rotate (bottom right; dragging it turns and scales the
// sticker about its centre). Dragging the sticker itself moves it.
// Keyboard: Space selects (a tap), Delete closes, F flips, R and Shift+R turn,
// + and − scale, the arrows move (Shift: further); the handles are buttons.
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>
#include <array>
#include <functional>

class QAbstractButton;
class StickerView;

// What a sticker view reports while the user works with it.
class StickerViewDelegate {
  public:
    virtual ~StickerViewDelegate() = default;
    virtual void stickerViewDidTap(StickerView*) {}
    virtual void stickerViewDidBeginMoving(StickerView*) {}
    virtual void stickerViewDidChangeMoving(StickerView*) {}
    virtual void stickerViewDidEndMoving(StickerView*) {}
    virtual void stickerViewDidBeginRotating(StickerView*) {}
    virtual void stickerViewDidChangeRotating(StickerView*) {}
    virtual void stickerViewDidEndRotating(StickerView*) {}
    virtual void stickerViewDidClose(StickerView*) {}
    virtual void stickerViewDidFlip(StickerView*) {}
};

class StickerView : public QWidget {
  public:
    enum HandlePosition { CloseHandle = 0, RotateHandle = 1, FlipHandle = 2 };
    static constexpr double handleSide = 26;
    static constexpr double keyTurnDegrees = 15;
    static constexpr double minimumSide = 20; // the content is never scaled smaller than this

    // Takes over `content` and shows it at its own size, centred in `parent` at `centre`.
    StickerView(QWidget* content, QWidget* parent, QPointF centre);

    void setDelegate(StickerViewDelegate* delegate) { delegate_ = delegate; }
    void setImage(const QImage& image, HandlePosition position);
    void setShowEditingHandles(bool show);
    bool showsEditingHandles() const { return showHandles_; }
    QWidget* contentView() const { return content_; }
    QAbstractButton* handle(HandlePosition position) const { return handles_[position]; }

    // Placement in the parent's points: the content's centre, its turn
    // (degrees, clockwise), its scale and whether it is mirrored.
    QPointF centre() const { return centre_; }
    void setCentre(QPointF centre);
    double angle() const { return angle_; }
    void setAngle(double degrees);
    double scale() const { return scale_; }
    void setScale(double scale);
    bool isFlipped() const { return flipped_; }
    void flip();
    // The content's corners in the parent's points: top left, top right, bottom right, bottom left.
    QPolygonF outline() const;

    // Takes the sticker off the screen and tells the delegate. The view stays
    // alive (owned by its former parent), so lists that name it stay valid.
    void close();
    void removeFromSuperview();
    bool isRemoved() const { return removed_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTransform contentToParent() const;
    void relayout();
    void turnBy(double degrees);
    void moveBy(QPointF delta);
    // A keyboard step reported as one whole gesture (begin, change, end) of turning or moving.
    void stepGesture(bool rotating, const std::function<void()>& change);
    QPointF parentPoint(const QPointF& globalPosition) const;

    QWidget* content_;
    StickerViewDelegate* delegate_ = nullptr;
    std::array<QAbstractButton*, 3> handles_{};
    QPointF centre_;
    double angle_ = 0;
    double scale_ = 1;
    bool flipped_ = false;
    bool showHandles_ = false;
    bool removed_ = false;

    // A drag in progress: of the body (moving) or of the rotate handle (rotating).
    enum class Drag { None, Pressed, Moving, Rotating };
    Drag drag_ = Drag::None;
    QPointF dragStart_;   // the pointer where the drag began, parent points
    QPointF centreStart_; // the centre then
    double angleStart_ = 0, scaleStart_ = 1;
};
