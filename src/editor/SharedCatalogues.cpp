#include "SharedCatalogues.h"

namespace {
QStringList numbered(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << prefix + QString::number(i);
    return names;
}
} // namespace

namespace SharedCatalogues {
const QStringList& glitterArray() {
    static const QStringList names = numbered("glitter", 16);
    return names;
}
const QStringList& glitterThumbArray() {
    static const QStringList names = numbered("glitterThumbs", 16);
    return names;
}
const QStringList& filterLookupArray() {
    static const QStringList names = numbered("BD", 32);
    return names;
}
} // namespace SharedCatalogues
