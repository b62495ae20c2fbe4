#include "SchemeHandlers.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <vector>

namespace {
// A look-up that takes longer counts as "no handler".
constexpr int lookUpTimeoutMs = 3000;

using Answer = std::function<void(bool canOpen)>;

// The answers known so far, and whoever waits for a scheme still being looked up.
QHash<QString, bool>& knownAnswers() {
    static QHash<QString, bool> known;
    return known;
}
QHash<QString, std::vector<Answer>>& waitingAnswers() {
    static QHash<QString, std::vector<Answer>> waiting;
    return waiting;
}

void settle(const QString& scheme, bool canOpen) {
    if (knownAnswers().contains(scheme)) return;
    knownAnswers().insert(scheme, canOpen);
    // Taken first: an answer may ask again, and finds the scheme known.
    for (const Answer& answer : waitingAnswers().take(scheme))
        answer(canOpen);
}

void lookUp(const QString& scheme) {
    // The application owns the process, so one still running when it quits ends with it.
    auto* query = new QProcess(QCoreApplication::instance());
    QObject::connect(query, &QProcess::finished, query,
                     [query, scheme](int exitCode, QProcess::ExitStatus exitStatus) {
                         settle(scheme, exitStatus == QProcess::NormalExit && exitCode == 0 &&
                                            !query->readAllStandardOutput().trimmed().isEmpty());
                         query->deleteLater();
                     });
    QObject::connect(query, &QProcess::errorOccurred, query, [query, scheme](QProcess::ProcessError error) {
        // Every other error ends in finished().
        if (error != QProcess::FailedToStart) return;
        settle(scheme, false);
        query->deleteLater();
    });
    QTimer::singleShot(lookUpTimeoutMs, query, [query] { query->kill(); });
    query->start("xdg-mime", {"query", "default", "x-scheme-handler/" + scheme});
}
} // namespace

namespace SchemeHandlers {
void canOpenURL(const QString& url, std::function<void(bool canOpen)> answer) {
    const QString scheme = url.section(':', 0, 0).toLower();
    static const QRegularExpression validScheme("^[a-z][a-z0-9+.-]*$");
    if (!validScheme.match(scheme).hasMatch()) {
        answer(false);
        return;
    }
    if (const auto known = knownAnswers().constFind(scheme); known != knownAnswers().constEnd()) {
        answer(*known);
        return;
    }
    const bool asked = waitingAnswers().contains(scheme);
    waitingAnswers()[scheme].push_back(std::move(answer));
    if (!asked) lookUp(scheme);
}
} // namespace SchemeHandlers
