#pragma once
// Shows one picture, scaled by a content mode. With a contrast backing the
// view draws a rounded chip behind the picture, dark under a light picture and
// light under a dark one, so white and coloured icons both read on any screen.
#include <QImage>
#include <QWidget>

class ImageView : public QWidget {
  public:
    enum ContentMode { ScaleToFill, AspectFit, AspectFill };

    explicit ImageView(QWidget* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    // Shows the bundle's picture `name`, read off the GUI thread when it is not at hand; until
    // then the view shows nothing. A later setImage or setImageNamed wins over a pending read.
    void setImageNamed(const QString& name);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);
    void setContrastBacking(bool on, double cornerRadius = 0);

    // Where a picture of size `image` is drawn inside `bounds` in `mode`, centred.
    static QRectF placed(QSizeF image, const QRectF& bounds, ContentMode mode);
    // True when the picture's visible pixels are light on average.
    static bool isLight(const QImage& image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void showImage(const QImage& image);

    QImage image_;
    QString pendingName_;
    ContentMode mode_ = ScaleToFill;
    bool backing_ = false;
    double backingRadius_ = 0;
    bool lightImage_ = false;
};
