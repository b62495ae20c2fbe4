#pragma once
// Output containers: MPEG-4 (".mp4", ".m4v"), QuickTime (".mov") and M4A audio.
#include <QString>
#include <optional>

enum class FileType { MPEG4, QuickTimeMovie, AppleM4A };

// The FFmpeg muxer that writes the container.
const char* muxerName(FileType type);
// The container a file name's extension stands for; none for other extensions.
std::optional<FileType> fileTypeForExtension(const QString& extension);
