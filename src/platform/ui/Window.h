#pragma once
// The app's one window: phone-shaped, showing its root screen. When the app
// supports portrait only, the window keeps a fixed portrait shape.
#include "ViewController.h"

#include <QWidget>
#include <memory>

class Window : public QWidget {
  public:
    static constexpr int OrientationMaskPortrait = 2;

    explicit Window(std::shared_ptr<ViewController> root);
    ~Window() override;

    ViewController* rootViewController() const { return root_.get(); }
    // Applies the app's supported-orientation mask to the window's shape.
    void setSupportedOrientations(int mask);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    std::shared_ptr<ViewController> root_;
};
