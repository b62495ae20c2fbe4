#pragma once
// The editor's undo and redo: a stack of steps, each the greeting before and after
// one change (a panel's Done, a song, a sticker or caption added, moved, turned,
// resized, flipped, restyled or closed). Undo and redo hand the greeting to show.
#include "greeting/Greeting.h"

#include <QUndoStack>
#include <functional>

class EditorHistory {
  public:
    using Show = std::function<void(const Greeting&)>;
    explicit EditorHistory(Show show);
    ~EditorHistory();

    // One step from `before` to `after`, which is already shown; nothing when they are equal.
    void record(const Greeting& before, const Greeting& after);
    void undo();
    void redo();
    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    // Told after every change of the stack (to enable the buttons).
    void onChanged(std::function<void()> changed);

  private:
    QUndoStack stack_;
    Show show_;
};
