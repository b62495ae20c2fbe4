/*
 * Checks the catalogue's lookups by index and by name, and that its entries agree with the
 * engine's effects. Index and effect code are different numbers: they are equal up to 10, and from
 * index 11 on the code is one higher because no entry uses code 11.
 */
#include "platform/media/transitions/TransitionCatalogue.h"
#include "platform/media/transitions/Transitions.h"

#include <gtest/gtest.h>

namespace {

using transitions::catalogueEntry;
using transitions::catalogueIndexOf;

TEST(TransitionCatalogue, EntriesByIndexSkipCodeEleven) {
    struct Case {
        int index;
        const char* name;
        const char* thumbnail;
        int code;
    } cases[] = {{0, "None", "None", 0},          {10, "Circle Open", "trans10", 10},
                 {11, "Distance", "trans11", 12}, {14, "Warp", "trans14", 15},
                 {19, "Warp", "trans19", 20},     {40, "Morph", "trans40", 41}};
    for (const Case& c : cases) {
        const transitions::CatalogueEntry* entry = catalogueEntry(c.index);
        ASSERT_NE(entry, nullptr) << c.index;
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->thumbnail, c.thumbnail);
        EXPECT_EQ(entry->code, c.code);
    }
    EXPECT_EQ(catalogueEntry(-1), nullptr);
    // Index 40 is the last entry, although 41 is a valid effect code.
    EXPECT_EQ(catalogueEntry(41), nullptr);
}

TEST(TransitionCatalogue, FindsDisplayNamesIgnoringCase) {
    struct Case {
        const char* name;
        // Empty when no entry matches. Warp is the name of entries 14 and 19, and the lookup
        // returns the first. Only case is ignored: a trailing space or a missing one prevents a
        // match.
        std::optional<int> index;
    } cases[] = {{"Circle Open", 10}, {"circle open", 10}, {"FADE", 27},       {"Fade Gray", 26},
                 {"warp", 14},        {"Fade ", {}},       {"CircleOpen", {}}, {"", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(catalogueIndexOf(c.name), c.index) << c.name;
}

// The engine's kernel table and the catalogue describe the same effects.
TEST(TransitionCatalogue, EveryEntryNamesAnEffectTheEngineRenders) {
    for (const transitions::CatalogueEntry& entry : transitions::catalogue()) {
        EXPECT_TRUE(transitions::isKnownEffect(entry.code)) << entry.code;
        EXPECT_EQ(transitions::effectName(entry.code), entry.name);
    }
    EXPECT_EQ(transitions::effectName(11), "");
}

} // namespace
