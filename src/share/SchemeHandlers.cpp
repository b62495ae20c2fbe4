#include "SchemeHandlers.h"

#include <QProcess>
#include <QRegularExpression>

namespace SchemeHandlers {
bool canOpenURL(const QString& url) {
    const QString scheme = url.section(':', 0, 0);
    static const QRegularExpression validScheme("^[A-Za-z][A-Za-z0-9+.-]*$");
    if (!validScheme.match(scheme).hasMatch()) return false;

    // The desktop's MIME database names the default handler, if any.
    QProcess query;
    query.start("xdg-mime", {"query", "default", "x-scheme-handler/" + scheme});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace SchemeHandlers
