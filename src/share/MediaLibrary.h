#pragma once
// The photo library role on this desktop: movies are saved as new files in the
// user's Videos folder, images in the Pictures folder. Every save makes a new
// file with a name of its own; an existing file is never overwritten.
#include "platform/foundation/Url.h"

#include <QImage>
#include <QString>
#include <functional>

namespace MediaLibrary {
// Copies the movie into the Videos folder on a worker thread; `completion` runs on
// the main queue with an empty text on success, or the reason of the failure.
void saveMovie(const Url& movie, std::function<void(QString error)> completion);
// Writes the image into the Pictures folder as PNG; returns the reason of a failure, or an empty text.
QString saveImage(const QImage& image);
// Copies `file` into `folder` under a name not yet taken there; returns the reason of a failure, or an empty
// text.
QString copyIntoFolder(const Url& file, const QString& folder);
} // namespace MediaLibrary
