/*
 * Fills the window with the root screen's view and resizes that view along with it, while the
 * screen keeps ownership of the view.
 */
#include "Window.h"

#include "ProgressHud.h"
#include "Screen.h"

#include <QResizeEvent>

Window::Window(std::shared_ptr<ViewController> root) : root_(std::move(root)) {
    setWindowTitle("Wishreel");
    setAccessibleName("Wishreel");
    const QSize size = Screen::bounds().toSize();
    resize(size);
    QWidget* content = root_->view();
    content->setParent(this);
    content->setGeometry(rect());
    ProgressHud::setHost(this);
}

Window::~Window() {
    // The screens own their views; take ours back from the widget tree first.
    if (root_ && root_->isViewLoaded()) root_->view()->setParent(nullptr);
}

void Window::setSupportedOrientations(int mask) {
    // Applies when the mask is exactly portrait; a mask that combines orientations leaves the
    // window resizable.
    if (mask == OrientationMaskPortrait) setFixedSize(Screen::bounds().toSize());
}

void Window::resizeEvent(QResizeEvent* e) {
    // view() would build a missing view, so the check keeps a resize from loading the screen.
    if (root_->isViewLoaded()) root_->view()->setGeometry(QRect(QPoint(), e->size()));
}
