/*
 * Fills the editor's fixed lists in one call and returns them by value. Lists that describe the
 * same thing share one index: the frame panel takes an item's thumbnail from frameThumbs and, on a
 * tap, its picture from frameArray at the same position. An insertion, removal or reorder
 * therefore has to be made at the same place throughout a group. The transition lists are copied
 * from the transition catalogue; the others are written out here.
 */
#include "EditorCatalogues.h"

#include "NumberedNames.h"
#include "platform/media/transitions/TransitionCatalogue.h"

EditorCatalogues EditorCatalogues::make() {
    EditorCatalogues c;
    // Both counts have to stay equal: the frame strip gets its length from frameThumbs and uses
    // the item's position in frameArray.
    c.frameArray = numberedNames("frame", 33);
    c.frameThumbs = numberedNames("frameThumb", 33);

    // The three theme rows line up by column: index 4 is Cracker, its thumbnail Cracker1 and the
    // label Crackers.
    c.themeArray = {"None", "Rain", "Coffetti", "Comic", "Cracker", "Pixel polly", "Snowfall"};
    c.themeThumbs = {"None", "Rain1", "Confetti1", "Comic1", "Cracker1", "polly1", "Snowfall1"};
    c.themeText = {"None", "Rain", "Confetti", "Comic", "Crackers", "Polly", "Snowfall"};

    // One pass appends to three lists together, so position i is the same entry in each.
    for (const transitions::CatalogueEntry& entry : transitions::catalogue()) {
        // The length is passed along, so the name need not end in a zero byte.
        c.transitions << QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
        c.transImgs << entry.thumbnail;
        // The code is kept beside the name because the codes have a gap: a list position can't
        // serve as the effect code.
        c.effectss.push_back(entry.code);
    }

    c.stickCatArr = {"bdayThumbs", "cardThumb", "crackerThumb", "loveThumb", "quoteThumb", "summerThumb"};
    // One list per entry of stickCatArr, in the same order: index 3 is loveThumb there and the
    // Love stickers here.
    c.sticker2DArray = {numberedNames("Bday", 26), numberedNames("Cards", 13),  numberedNames("crackers", 29),
                        numberedNames("Love", 20), numberedNames("quotes", 20), numberedNames("summer", 18)};

    c.txtCatArr = {" TEXT ", " STROKE ", " SHADOW ", " BG ", " ALIGN ", " SPACING "};
    c.fontArr = {"Aurelig-Regular",
                 "BaliSunriseScript-Regular",
                 "BalooTammudu-Regular",
                 "bastian-Regular",
                 "BebasNeue-Regular",
                 "BerkshireSwash-Regular",
                 "BillionDreams",
                 "BlackJackRegular",
                 "BlossomHeart-Regular",
                 "BowlbyOneSC-Regular",
                 "BreeSerif-Regular",
                 "browniescake",
                 "ComicSansMS",
                 "ComicSansMS-Bold",
                 "ComicSansMS-Italic",
                 "ComicSansMS-BoldItalic",
                 "Corbel",
                 "Corbel-Bold",
                 "Corbel-Italic",
                 "CorbelLight",
                 "CorbelLight-Italic",
                 "Corbel-BoldItalic",
                 "Createland",
                 "FashionFetishSmallCaps",
                 "Fiore-Title",
                 "FlowerForRosalline-Regular",
                 "FreestyleScript-Regular",
                 "FrenchScriptMT",
                 "GoudyStout",
                 "GreenTeratai-Regular",
                 "HarlowSolid",
                 "Hitterlove-Script",
                 "InkLine-Regular",
                 "KunstlerScript",
                 "Lisalovely-Regular",
                 "Nathan-Regular",
                 "NexaRustScriptL-0",
                 "Onyx",
                 "Pristina-Regular",
                 "QuicksandDash-Regular",
                 "Sacramento-Regular",
                 "SitkaBanner",
                 "SitkaBanner-Bold",
                 "SitkaBanner-Italic",
                 "SitkaBanner-BoldItalic",
                 "Sofia-Regular",
                 "SouthAustralia-Regular",
                 "SpringateRegular",
                 "Sunshine",
                 "Symphony-Regular",
                 "Tahoma",
                 "Tahoma-Bold",
                 "TwCenMT-Bold",
                 "TwCenMT-BoldItalic",
                 "TwCenMT-CondensedBold",
                 "TwCenMT-CondensedExtraBold",
                 "TwCenMT-Condensed",
                 "TwCenMT-Regular",
                 "TwCenMT-Italic",
                 "TrashHand",
                 "TypoFormalShadowedDemo",
                 "TypoGraphica",
                 "VinerHandITC",
                 "Yellowtail"};
    return c;
}
