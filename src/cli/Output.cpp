/*
 * Prints a command's one-line error, with line breaks folded into spaces, to standard error and
 * its JSON result to standard output.
 */
#include "Commands.h"

#include <QJsonDocument>
#include <cstdio>

namespace cli {

int fail(const QString& reason, int code) {
    std::fprintf(stderr, "wishreel-cli: %s\n", reason.simplified().toUtf8().constData());
    return code;
}

void printJson(const QJsonObject& result) {
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
}

} // namespace cli
