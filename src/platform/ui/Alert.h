#pragma once
// An alert: a title, a message and buttons, shown over the presenting screen.
// A button dismisses the alert, then runs its handler. Alerts shown while
// another is up wait for it and follow in turn.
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
    // Shows `alert` over `host` and whatever host presents; while an alert is
    // already up there, `alert` waits until that one has been answered.
    static void present(ViewController& host, std::shared_ptr<Alert> alert);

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
    // Alerts to show, in order, once this one has been answered.
    std::vector<std::shared_ptr<Alert>> waiting_;
};
