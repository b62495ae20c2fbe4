/*
 * Sets how the whole process, every thread included, treats one signal.
 */
#include "platform/foundation/FileSizeLimit.h"

#include <csignal>

namespace FileSizeLimit {
void reportAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
}
} // namespace FileSizeLimit
