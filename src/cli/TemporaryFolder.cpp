#include "TemporaryFolder.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace cli {
Result<QString> temporaryFolder() {
    const QString folder = Paths::temporaryDirectory();
    if (QFileInfo(folder).isDir()) return folder;
    return failure("no temporary folder can be made in " + QDir::tempPath() +
                   " (TMPDIR names a writable folder to use instead)");
}
} // namespace cli
