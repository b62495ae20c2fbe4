/*
 * Passes on the temporary folder's path, unless a problem with the folder is reported, which
 * becomes the error.
 */
#include "TemporaryFolder.h"

#include "platform/foundation/Paths.h"

namespace cli {
Result<QString> temporaryFolder() {
    const QString folder = Paths::temporaryDirectory();
    if (const QString problem = Paths::temporaryDirectoryProblem(); !problem.isEmpty())
        return failure(problem);
    return folder;
}
} // namespace cli
