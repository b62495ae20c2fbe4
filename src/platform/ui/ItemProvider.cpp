#include "ItemProvider.h"

#include "PhotoLoader.h"
#include "platform/faces/FaceFinder.h"
#include "platform/foundation/Dispatch.h"

void FileItemProvider::loadImage(Completion completion) {
    dispatch::global(dispatch::Qos::UserInitiated, [path = path_, completion = std::move(completion)] {
        // The faces are found here, on the pool, on the reduced decode, and kept with the photo.
        Result<Image> photo = PhotoLoader::load(path);
        if (photo) FaceFinder::analyse(photo.value(), path);
        completion(std::move(photo));
    });
}
