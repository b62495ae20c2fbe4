#pragma once
// The transitions the editor's strip and the command line offer, in the order
// shown: 41 entries, each with its display name, the thumbnail resource that
// pictures it and the effect code the movie maker receives.
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace transitions {

struct CatalogueEntry {
    int code = 0;          // effect code: 0–41, without 11
    std::string_view name; // display name under the thumbnail; two entries are both "Warp"
    QString thumbnail;     // resource name: "None", then "trans1" … "trans40"
};

constexpr int kCatalogueSize = 41;

// Every entry in catalogue order; the codes ascend.
const std::array<CatalogueEntry, kCatalogueSize>& catalogue();

// The entry at a catalogue index; null outside 0…40.
const CatalogueEntry* catalogueEntry(int index);

// The index of the first entry with this display name, ignoring case.
std::optional<int> catalogueIndexOf(const QString& name);

} // namespace transitions
