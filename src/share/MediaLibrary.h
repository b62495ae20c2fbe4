#pragma once
// The photo library role on this desktop: movies are saved as new files in the
// user's Videos folder, images in the Pictures folder. Every save makes a new
// file with a name of its own, reserved by creating it exclusively, so saves
// running at the same time never pick the same name; an existing file is
// never overwritten, and a save that fails leaves no file.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace MediaLibrary {
// Copies the movie into the Videos folder as a media job that runs to its end
// even when the caller goes away (quitting the app cancels it). `finished`
// runs on the calling thread with the finished job: Completed, or Failed with
// the reason.
void saveMovie(const Url& movie, std::function<void(const MediaJob& job)> finished);
// Writes the image into the Pictures folder as PNG.
Done saveImage(const QImage& image);
// A media job, not yet started, that copies `file` into `folder` under a name
// not yet taken there: Completed, or Failed with the reason. A copy that is
// cancelled or fails leaves no file.
std::unique_ptr<MediaJob> copyIntoFolder(const Url& file, const QString& folder);
} // namespace MediaLibrary
