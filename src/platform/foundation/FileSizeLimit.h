#pragma once
// A process that writes past its file size limit (RLIMIT_FSIZE) is killed by
// SIGXFSZ unless it ignores that signal; ignored, the write fails with EFBIG
// like a full disk fails with ENOSPC, and the job that wrote ends with an error
// and removes its unfinished file. Both programs call this once at start-up.
namespace FileSizeLimit {
void reportAsWriteError();
} // namespace FileSizeLimit
