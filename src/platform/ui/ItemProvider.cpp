#include "ItemProvider.h"

#include "PhotoLoader.h"
#include "platform/foundation/Dispatch.h"

void FileItemProvider::loadImage(Completion completion) {
    dispatch::global(dispatch::Qos::UserInitiated, [path = path_, completion = std::move(completion)] {
        PhotoLoader::Result result = PhotoLoader::load(path);
        completion(std::move(result.image), result.error);
    });
}
