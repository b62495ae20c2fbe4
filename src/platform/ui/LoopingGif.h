#pragma once
// Plays a GIF resource of the bundle in a loop and hands each frame to a
// picture setter. It runs only while its host widget is visible, so hidden
// panels cost nothing.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QMovie;
class QWidget;

class LoopingGif : public QObject {
  public:
    using FrameSetter = std::function<void(const QImage&)>;
    // `host` owns this player; `show` receives every frame (a null image when stopped).
    LoopingGif(QWidget* host, FrameSetter show);
    ~LoopingGif() override;

    // Starts the GIF resource `name` from its first frame. An empty name or one
    // with no readable GIF stops and shows nothing; answers whether it plays.
    bool play(const QString& name);
    void stop();
    QString name() const { return name_; }
    bool hasGif() const { return movie_ != nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followHost();

    QWidget* host_;
    FrameSetter show_;
    std::unique_ptr<QMovie> movie_;
    QString name_;
};
