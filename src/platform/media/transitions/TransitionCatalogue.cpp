/*
 * Builds the table of entries from a list of names, deriving each code and thumbnail from the
 * position in that list, and looks entries up by index or name. Moving a name therefore pairs it
 * with another effect and picture.
 */
#include "platform/media/transitions/TransitionCatalogue.h"

namespace transitions {

namespace {

constexpr std::array<std::string_view, kCatalogueSize> kNames = {
    "None",           "Angular",    "Bounce",    "BowTie H",     "BowTie V",    "Burn",
    "Butterfly",      "Leaf",       "Circle",    "Circle Crop",  "Circle Open", "Distance",
    "Parametric",     "Hatch",      "Warp",      "Zoom",         "Cube",        "Directional",
    "Easing",         "Warp",       "Wipe",      "Displacement", "Doom Screen", "Doorway",
    "Dreamy",         "FadeColor",  "Fade Gray", "Fade",         "Flyeye",      "Glitch Displace",
    "GlitchMemories", "GridFlip",   "Heart",     "Hexagonal",    "Inverted",    "Kaleido",
    "LeftRight",      "LinearBlur", "Luma",      "Melt",         "Morph"};

// Code 11 has no effect: from index 11 on the code is the index plus one.
constexpr int codeAt(int index) {
    // Index 10 is code 10, but index 11 is code 12 and index 40 is code 41.
    return index < 11 ? index : index + 1;
}

// Numbered by index, not by code: the entry with code 12 uses "trans11".
QString thumbnailAt(int index) {
    return index == 0 ? QString("None") : "trans" + QString::number(index);
}

} // namespace

const std::array<CatalogueEntry, kCatalogueSize>& catalogue() {
    // Built once, on the first call, even if several threads arrive together; pointers from
    // catalogueEntry() stay valid because the table never changes afterwards.
    static const std::array<CatalogueEntry, kCatalogueSize> entries = [] {
        std::array<CatalogueEntry, kCatalogueSize> list;
        for (int i = 0; i < kCatalogueSize; ++i)
            list[std::size_t(i)] = {codeAt(i), kNames[std::size_t(i)], thumbnailAt(i)};
        return list;
    }();
    return entries;
}

const CatalogueEntry* catalogueEntry(int index) {
    return index >= 0 && index < kCatalogueSize ? &catalogue()[std::size_t(index)] : nullptr;
}

// Searches the names directly, without building the table. "warp" gives index 14; the second Warp,
// at 19, can only be reached by index.
std::optional<int> catalogueIndexOf(const QString& name) {
    for (int i = 0; i < kCatalogueSize; ++i) {
        const std::string_view entry = kNames[std::size_t(i)];
        if (QLatin1StringView(entry.data(), qsizetype(entry.size())).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

} // namespace transitions
