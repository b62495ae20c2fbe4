#pragma once
// The commands of wishreel-cli. Each takes the arguments after its name and
// returns the process's exit code.
#include <QJsonObject>
#include <QStringList>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;   // the job itself failed or was cancelled
constexpr int kExitBadInput = 2; // unusable arguments or input files

// Writes "wishreel-cli: <reason>" as one line to standard error and returns `code`.
int fail(const QString& reason, int code = kExitBadInput);

// Writes a command's result as JSON on standard output.
void printJson(const QJsonObject& result);

int probe(const QStringList& arguments);
int exportMovie(const QStringList& arguments);
int frame(const QStringList& arguments);
int render(const QStringList& arguments);
int filter(const QStringList& arguments);
int music(const QStringList& arguments);
int trim(const QStringList& arguments);

} // namespace cli
