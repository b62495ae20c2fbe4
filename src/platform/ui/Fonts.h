#pragma once
// Fonts read by name. The catalogues name fonts by their PostScript names; each
// name resolves through the alias table below to a free font bundled in the
// resource folder "fonts" (the exact family where a free one exists, otherwise
// a free font of similar style).
//
// | Catalogue name(s)                                   | Bundled family        | Kind        |
// |-----------------------------------------------------|-----------------------|-------------|
// | Poppins-Medium                                      | Poppins 500           | exact       |
// | Helvetica Neue                                      | Inter                 | look-alike  |
// | Aurelig-Regular                                     | Great Vibes           | look-alike  |
// | BaliSunriseScript-Regular                           | Dancing Script        | look-alike  |
// | BalooTammudu-Regular                                | Baloo 2               | same design |
// | bastian-Regular                                     | Satisfy               | look-alike  |
// | BebasNeue-Regular                                   | Bebas Neue            | exact       |
// | BerkshireSwash-Regular                              | Berkshire Swash       | exact       |
// | BillionDreams                                       | Allura                | look-alike  |
// | BlackJackRegular                                    | Kaushan Script        | look-alike  |
// | BlossomHeart-Regular                                | Pacifico              | look-alike  |
// | BowlbyOneSC-Regular                                 | Bowlby One SC         | exact       |
// | BreeSerif-Regular                                   | Bree Serif            | exact       |
// | browniescake                                        | Chewy                 | look-alike  |
// | ComicSansMS (-Bold, -Italic, -BoldItalic)           | Comic Neue            | look-alike  |
// | Corbel, CorbelLight (+ -Bold, -Italic, …)           | Source Sans 3         | look-alike  |
// | Createland                                          | Caveat Brush          | look-alike  |
// | FashionFetishSmallCaps                              | Cinzel                | look-alike  |
// | Fiore-Title                                         | Cinzel Decorative     | look-alike  |
// | FlowerForRosalline-Regular                          | Parisienne            | look-alike  |
// | FreestyleScript-Regular                             | Damion                | look-alike  |
// | FrenchScriptMT                                      | Pinyon Script         | look-alike  |
// | GoudyStout                                          | Ultra                 | look-alike  |
// | GreenTeratai-Regular                                | Cookie                | look-alike  |
// | HarlowSolid                                         | Lobster               | look-alike  |
// | Hitterlove-Script                                   | Alex Brush            | look-alike  |
// | InkLine-Regular                                     | Shadows Into Light    | look-alike  |
// | KunstlerScript                                      | Monsieur La Doulaise  | look-alike  |
// | Lisalovely-Regular                                  | Grand Hotel           | look-alike  |
// | Nathan-Regular                                      | Indie Flower          | look-alike  |
// | NexaRustScriptL-0                                   | Marck Script          | look-alike  |
// | Onyx                                                | Playfair Display      | look-alike  |
// | Pristina-Regular                                    | Tangerine             | look-alike  |
// | QuicksandDash-Regular                               | Quicksand             | same design |
// | Sacramento-Regular                                  | Sacramento            | exact       |
// | SitkaBanner (-Bold, -Italic, -BoldItalic)           | Crimson Pro           | look-alike  |
// | Sofia-Regular                                       | Sofia                 | exact       |
// | SouthAustralia-Regular                              | Norican               | look-alike  |
// | SpringateRegular                                    | Rouge Script          | look-alike  |
// | Sunshine                                            | Patrick Hand          | look-alike  |
// | Symphony-Regular                                    | Italianno             | look-alike  |
// | Tahoma, Tahoma-Bold                                 | PT Sans               | look-alike  |
// | TwCenMT-Regular (-Italic, -Bold, -BoldItalic)       | Jost                  | look-alike  |
// | TwCenMT-Condensed (-Bold, -ExtraBold)               | Barlow Condensed      | look-alike  |
// | TrashHand                                           | Permanent Marker      | look-alike  |
// | TypoFormalShadowedDemo                              | Petit Formal Script   | look-alike  |
// | TypoGraphica                                        | Josefin Sans          | look-alike  |
// | VinerHandITC                                        | Gloria Hallelujah     | look-alike  |
// | Yellowtail                                          | Yellowtail            | exact       |
#include <QFont>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace Fonts {

// One catalogue name and the bundled face it stands for.
struct FontAlias {
    std::string_view name;   // the name the catalogues use
    std::string_view family; // the bundled family
    int weight;              // CSS weight, 100…900
    bool italic;
};

inline constexpr std::array<FontAlias, 66> aliases{{
    {"Poppins-Medium", "Poppins", 500, false},
    {"Helvetica Neue", "Inter", 400, false},
    {"Aurelig-Regular", "Great Vibes", 400, false},
    {"BaliSunriseScript-Regular", "Dancing Script", 400, false},
    {"BalooTammudu-Regular", "Baloo 2", 400, false},
    {"bastian-Regular", "Satisfy", 400, false},
    {"BebasNeue-Regular", "Bebas Neue", 400, false},
    {"BerkshireSwash-Regular", "Berkshire Swash", 400, false},
    {"BillionDreams", "Allura", 400, false},
    {"BlackJackRegular", "Kaushan Script", 400, false},
    {"BlossomHeart-Regular", "Pacifico", 400, false},
    {"BowlbyOneSC-Regular", "Bowlby One SC", 400, false},
    {"BreeSerif-Regular", "Bree Serif", 400, false},
    {"browniescake", "Chewy", 400, false},
    {"ComicSansMS", "Comic Neue", 400, false},
    {"ComicSansMS-Bold", "Comic Neue", 700, false},
    {"ComicSansMS-Italic", "Comic Neue", 400, true},
    {"ComicSansMS-BoldItalic", "Comic Neue", 700, true},
    {"Corbel", "Source Sans 3", 400, false},
    {"Corbel-Bold", "Source Sans 3", 700, false},
    {"Corbel-Italic", "Source Sans 3", 400, true},
    {"CorbelLight", "Source Sans 3", 300, false},
    {"CorbelLight-Italic", "Source Sans 3", 300, true},
    {"Corbel-BoldItalic", "Source Sans 3", 700, true},
    {"Createland", "Caveat Brush", 400, false},
    {"FashionFetishSmallCaps", "Cinzel", 400, false},
    {"Fiore-Title", "Cinzel Decorative", 400, false},
    {"FlowerForRosalline-Regular", "Parisienne", 400, false},
    {"FreestyleScript-Regular", "Damion", 400, false},
    {"FrenchScriptMT", "Pinyon Script", 400, false},
    {"GoudyStout", "Ultra", 400, false},
    {"GreenTeratai-Regular", "Cookie", 400, false},
    {"HarlowSolid", "Lobster", 400, false},
    {"Hitterlove-Script", "Alex Brush", 400, false},
    {"InkLine-Regular", "Shadows Into Light", 400, false},
    {"KunstlerScript", "Monsieur La Doulaise", 400, false},
    {"Lisalovely-Regular", "Grand Hotel", 400, false},
    {"Nathan-Regular", "Indie Flower", 400, false},
    {"NexaRustScriptL-0", "Marck Script", 400, false},
    {"Onyx", "Playfair Display", 400, false},
    {"Pristina-Regular", "Tangerine", 400, false},
    {"QuicksandDash-Regular", "Quicksand", 400, false},
    {"Sacramento-Regular", "Sacramento", 400, false},
    {"SitkaBanner", "Crimson Pro", 400, false},
    {"SitkaBanner-Bold", "Crimson Pro", 700, false},
    {"SitkaBanner-Italic", "Crimson Pro", 400, true},
    {"SitkaBanner-BoldItalic", "Crimson Pro", 700, true},
    {"Sofia-Regular", "Sofia", 400, false},
    {"SouthAustralia-Regular", "Norican", 400, false},
    {"SpringateRegular", "Rouge Script", 400, false},
    {"Sunshine", "Patrick Hand", 400, false},
    {"Symphony-Regular", "Italianno", 400, false},
    {"Tahoma", "PT Sans", 400, false},
    {"Tahoma-Bold", "PT Sans", 700, false},
    {"TwCenMT-Bold", "Jost", 700, false},
    {"TwCenMT-BoldItalic", "Jost", 700, true},
    {"TwCenMT-CondensedBold", "Barlow Condensed", 700, false},
    {"TwCenMT-CondensedExtraBold", "Barlow Condensed", 800, false},
    {"TwCenMT-Condensed", "Barlow Condensed", 400, false},
    {"TwCenMT-Regular", "Jost", 400, false},
    {"TwCenMT-Italic", "Jost", 400, true},
    {"TrashHand", "Permanent Marker", 400, false},
    {"TypoFormalShadowedDemo", "Petit Formal Script", 400, false},
    {"TypoGraphica", "Josefin Sans", 400, false},
    {"VinerHandITC", "Gloria Hallelujah", 400, false},
    {"Yellowtail", "Yellowtail", 400, false},
}};

// The bundle's file of one face, in the "fonts" folder:
// "<family in lower case, blanks as dashes>-latin-<weight>-<normal|italic>.woff2".
QString fileName(const FontAlias& alias);

// The bundled font standing for `name` at `pointSize`; nothing for a name outside
// the table or when its font file is missing from the bundle. Each font file is
// registered with the application the first time one of its names is asked for,
// on the asking thread (or it waits while another thread registers it): for the
// command line, tools and worker threads, not for the GUI thread of a window.
std::optional<QFont> fontWithName(const QString& name, double pointSize);

// For the GUI thread: calls `use` with the bundled font standing for `name` at
// `pointSize` without ever waiting — at once when its file is registered, else
// through the event loop once a background thread has registered it, unless
// `context` is gone by then. For a name outside the table or a missing file,
// `missing` (when given) is called instead; the caller shows a stand-in until
// either answer comes.
void withFont(const QString& name, double pointSize, QObject* context, std::function<void(const QFont&)> use,
              std::function<void()> missing = {});

// Starts registering every bundled font file on a background thread and returns
// at once, so that the screens find the fonts ready.
void registerAllInBackground();

} // namespace Fonts
