#pragma once
// A mistake in the calling code, raised as an exception: a short name of what
// went wrong and the reason a developer reads. Failures the user can meet are
// Result/Fallible errors instead; this one means the caller broke a rule.
#include <QString>
#include <stdexcept>

class ProgrammingError : public std::logic_error {
  public:
    ProgrammingError(const QString& name, const QString& reason)
        : std::logic_error((name + ": " + reason).toStdString()), name_(name), reason_(reason) {}

    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }

  private:
    QString name_;
    QString reason_;
};
