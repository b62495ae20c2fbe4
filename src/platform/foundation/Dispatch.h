#pragma once
// Queues of work: the main queue is the Qt event loop of the GUI thread; the
// global queues are thread pools of four priorities.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace dispatch {

enum class Qos { Background, Utility, Default, UserInitiated };

// Runs fn on the GUI thread, after what is already queued there.
void main(std::function<void()> fn);
// Runs fn on a worker thread of the given priority.
void global(Qos qos, std::function<void()> fn);
// Runs fn on the GUI thread `seconds` from now.
void after(double seconds, std::function<void()> fn);
bool isMainThread();

// Tracks a set of tasks; notify runs once every entered task has left.
class Group {
  public:
    Group();
    void enter();
    void leave();
    // fn runs on the main queue when the group is (or becomes) empty.
    void notify(std::function<void()> fn);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace dispatch
