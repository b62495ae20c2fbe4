#pragma once
// An alert: a title, a message and buttons, shown over the presenting screen.
// A button dismisses the alert, then runs its handler.
#include "ViewController.h"

#include <QString>
#include <functional>
#include <vector>

class Alert : public ViewController {
  public:
    enum class Style { Default, Cancel, Destructive };
    struct Action {
        QString title;
        Style style = Style::Default;
        std::function<void()> handler;
    };

    static std::shared_ptr<Alert> alertWithTitle(const QString& title, const QString& message);

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    const QString& title() const { return title_; }
    const QString& message() const { return message_; }
    const std::vector<Action>& actions() const { return actions_; }
    // What a tap on button `index` does.
    void triggerAction(size_t index);

    void loadView() override;
    bool presentsWithSlide() const override { return false; }

  private:
    QString title_, message_;
    std::vector<Action> actions_;
};
