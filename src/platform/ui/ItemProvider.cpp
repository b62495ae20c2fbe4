#include "ItemProvider.h"

#include "PhotoLoader.h"
#include "platform/foundation/Dispatch.h"

void FileItemProvider::loadImage(Completion completion) {
    dispatch::global(dispatch::Qos::UserInitiated, [path = path_, completion = std::move(completion)] {
        completion(PhotoLoader::load(path));
    });
}
