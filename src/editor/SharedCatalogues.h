#pragma once
// Catalogues shared by every editor, built once on first use.
#include <QStringList>

namespace SharedCatalogues {
const QStringList& glitterArray();      // "glitter1" … "glitter16"
const QStringList& glitterThumbArray(); // "glitterThumbs1" … "glitterThumbs16"
const QStringList& filterLookupArray(); // "BD1" … "BD32"
} // namespace SharedCatalogues
