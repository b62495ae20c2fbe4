/*
 * Fixed mappings from container to muxer name and from extension to container.
 */
#include "platform/media/FileType.h"

const char* muxerName(FileType type) {
    switch (type) {
    case FileType::MPEG4:
        return "mp4";
    case FileType::QuickTimeMovie:
        return "mov";
    case FileType::AppleM4A:
        return "ipod";
    }
    // Reached only by a value outside the enumerators.
    return "mp4";
}

std::optional<FileType> fileTypeForExtension(const QString& extension) {
    // Lowercased so "MOV" matches; a leading dot would not.
    const QString ext = extension.toLower();
    if (ext == "mp4" || ext == "m4v") return FileType::MPEG4;
    if (ext == "mov") return FileType::QuickTimeMovie;
    if (ext == "m4a") return FileType::AppleM4A;
    return std::nullopt;
}
