#include "EditorHistory.h"

#include <QUndoCommand>

namespace {
class GreetingStep : public QUndoCommand {
  public:
    GreetingStep(Greeting before, Greeting after, const EditorHistory::Show& show)
        : before_(std::move(before)), after_(std::move(after)), show_(show) {}

    // The first redo is the push: the change is on screen already.
    void redo() override {
        if (pushed_) show_(after_);
        pushed_ = true;
    }
    void undo() override { show_(before_); }

  private:
    const Greeting before_, after_;
    const EditorHistory::Show& show_;
    bool pushed_ = false;
};
} // namespace

EditorHistory::EditorHistory(Show show) : show_(std::move(show)) {}

// The stack tells of its last change while it is destroyed: nobody listens any more.
EditorHistory::~EditorHistory() {
    QObject::disconnect(&stack_, nullptr, nullptr, nullptr);
}

void EditorHistory::record(const Greeting& before, const Greeting& after) {
    if (before == after) return;
    stack_.push(new GreetingStep(before, after, show_));
}

void EditorHistory::undo() {
    stack_.undo();
}

void EditorHistory::redo() {
    stack_.redo();
}

void EditorHistory::onChanged(std::function<void()> changed) {
    QObject::connect(&stack_, &QUndoStack::indexChanged, &stack_, [changed] { changed(); });
}
