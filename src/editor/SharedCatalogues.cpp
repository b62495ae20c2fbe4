/*
 * Each getter holds its list in a function-local static and returns it by reference, so callers
 * share one list that lives until the program's statics are destroyed.
 */
#include "SharedCatalogues.h"

#include "NumberedNames.h"

namespace SharedCatalogues {
const QStringList& glitterArray() {
    static const QStringList names = numberedNames("glitter", 16);
    return names;
}
const QStringList& glitterThumbArray() {
    static const QStringList names = numberedNames("glitterThumbs", 16);
    return names;
}
const QStringList& filterLookupArray() {
    static const QStringList names = numberedNames("BD", 32);
    return names;
}
} // namespace SharedCatalogues
