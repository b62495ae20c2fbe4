#pragma once
// A picked photo for screen tests: answers after a delay on a worker thread,
// with a plain picture of the given colour or with an error.
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ItemProvider.h"

#include <QElapsedTimer>
#include <QThread>
#include <mutex>

class FakeProvider : public ItemProvider {
  public:
    FakeProvider(int delayMs, QColor colour, QSize size = {400, 300})
        : delayMs_(delayMs), colour_(colour), size_(size) {}
    static std::shared_ptr<FakeProvider> failing(int delayMs) {
        auto p = std::make_shared<FakeProvider>(delayMs, QColor());
        p->fails_ = true;
        return p;
    }
    void loadImage(Completion completion) override {
        // The caller may let go of the provider while the load runs.
        dispatch::global(dispatch::Qos::Default,
                         [delay = delayMs_, colour = colour_, size = size_, fails = fails_, completion] {
                             QThread::msleep(delay);
                             if (fails) {
                                 completion(failure("not an image"));
                             } else {
                                 QImage img(size, QImage::Format_RGB32);
                                 img.fill(colour);
                                 completion(Image{img, QImageIOHandler::TransformationNone, size});
                             }
                             std::lock_guard lock(timesMutex);
                             lastCompletion = clock.elapsed();
                         });
    }
    static inline std::mutex timesMutex;
    static inline qint64 lastCompletion = -1;
    static inline QElapsedTimer clock;

  private:
    int delayMs_;
    QColor colour_;
    QSize size_;
    bool fails_ = false;
};
