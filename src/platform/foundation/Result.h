#pragma once
// The outcome of an operation that can fail: a value, or the reason it could
// not be made (one line a person can read). Failures that come from input or
// the machine travel as results; exceptions are for programming errors only.
#include <QString>
#include <utility>
#include <variant>

// The reason of a failure. Built with `failure("…")` so that a result can be
// returned straight from it.
struct Failure {
    QString message;
};

inline Failure failure(QString message) {
    return Failure{std::move(message)};
}

template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const& { return value(); }

    // The reason; empty when ok().
    QString error() const { return ok() ? QString() : std::get<1>(state_); }

  private:
    std::variant<T, QString> state_;
};

// An operation that makes nothing: done, or the reason it failed.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_; }

  private:
    QString error_;
    bool failed_ = false;
};

using Done = Result<void>;

// Engine objects whose calls answer true or false keep the reason of the first
// failure here; every failing call returns `fail("…")`.
class Fallible {
  public:
    const QString& error() const { return error_; }

  protected:
    bool fail(const QString& message) {
        if (error_.isEmpty()) error_ = message;
        return false;
    }

  private:
    QString error_;
};
