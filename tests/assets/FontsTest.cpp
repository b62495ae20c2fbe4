// Every font name of the catalogues resolves to a bundled font that really
// loads (not a fallback), in the weight and slant the table promises; other
// names resolve to nothing.
#include "platform/ui/Fonts.h"
#include "FontFills.h"
#include "platform/ui/CaptionDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QStringList>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Passes the length along because a string_view need not end in a zero byte. The text is read as
// Latin-1, which suits the plain names in the table.
QString toQString(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Listed separately from Fonts::aliases, so a name dropped from the table is noticed. A name added
// or removed here also changes the count that the first test asserts.
const QStringList catalogueFonts = {"Aurelig-Regular",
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

// The letters of `text` that some subset of the font's package or a face lending it letters covers,
// read from the pinned package and the lenders themselves: what the bundled face has to draw.
QString lettersTheSourcesCover(const Fonts::FontAlias& alias, const QString& text) {
    // The bundled file's name carries both parts needed to find its sources:
    // "abc-latin-400-normal.ttf" splits into the package "abc" and the face "400-normal.ttf".
    const QString file = Fonts::fileName(alias);
    const qsizetype latin = file.indexOf("-latin-");
    // sizeof counts the closing zero byte, so 8 - 1 = 7 characters are skipped after the position
    // where "-latin-" was found.
    const QString package = file.left(latin), face = file.mid(latin + qsizetype(sizeof("-latin-")) - 1);
    QDir files(QStringLiteral(WISHREEL_FONT_SOURCES) + "/" + package + "/files");
    std::vector<QRawFont> subsets;
    // The star stands for the subset, so the same weight and slant is loaded for each script the
    // package has a file for. The size of 20 does not matter, since only coverage is asked.
    for (const QString& name : files.entryList({package + "-*-" + face}, QDir::Files))
        subsets.emplace_back(files.filePath(name), 20);
    // Lenders join the same list: a letter counts as covered whether the package or a lending face
    // has it.
    for (const QString& lender : FontFills::facesFor(file))
        subsets.emplace_back(lender, 20);
    // Keeps the order of the text and leaves out what no source has, so neighbouring letters stay
    // neighbours when both are covered. The caller relies on this when it looks for "ukasz".
    QString covered;
    for (QChar letter : text) {
        if (std::any_of(subsets.begin(), subsets.end(),
                        [&](const QRawFont& subset) { return subset.supportsCharacter(letter); }))
            covered += letter;
    }
    return covered;
}

// The letters of `text` that `font` leaves to another face, each with that face's family.
QString lettersFromOtherFaces(const QString& text, const QFont& font) {
    // The family is read from the raw font, as it is for the glyph runs below, so that both sides
    // of the comparison come from the same kind of source.
    const QString own = QRawFont::fromFont(font).familyName();
    QString others;
    for (QChar letter : text) {
        // Each letter gets a layout of its own, so Qt chooses a face for it without regard to its
        // neighbours. Glyph runs exist only after a line has been created between beginLayout and
        // endLayout.
        QTextLayout layout(letter, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A run names the face that really supplies the glyph, which differs from the requested
        // font when Qt falls back. Such a letter is reported in the form "Ł (Other Sans) ", and an
        // empty result means the font drew everything itself.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            if (run.rawFont().familyName() != own)
                others += QString(letter) + " (" + run.rawFont().familyName() + ") ";
        }
    }
    return others;
}

} // namespace

TEST(Fonts, EveryCatalogueNameIsInTheTable) {
    ASSERT_EQ(catalogueFonts.size(), 64);
    QStringList tableNames;
    for (const Fonts::FontAlias& alias : Fonts::aliases)
        tableNames << toQString(alias.name);
    // Two names outside the list above must be in the table as well.
    for (const QString& name : catalogueFonts + QStringList{"Poppins-Medium", "Helvetica Neue"})
        EXPECT_TRUE(tableNames.contains(name)) << name.toStdString();
    // The set drops repeats, so the sizes agree only if each name occurs once.
    EXPECT_EQ(tableNames.size(), QSet<QString>(tableNames.begin(), tableNames.end()).size())
        << "a name twice";
}

TEST(Fonts, EachAliasLoadsItsBundledFaceNotAFallback) {
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        SCOPED_TRACE(std::string(alias.name));
        std::optional<QFont> font = Fonts::fontWithName(toQString(alias.name), 25);
        ASSERT_TRUE(font.has_value());
        // QFont holds what was asked for and QFontInfo what was matched, so a fallback shows up
        // only by comparing the two.
        QFontInfo info(*font);
        // a family found twice (bundled and installed) is shown with its foundry: "Family [Foundry]"
        EXPECT_TRUE(info.family() == font->family() || info.family().startsWith(font->family() + " ["))
            << info.family().toStdString() << " is a fallback for " << font->family().toStdString();
        EXPECT_EQ(info.italic(), alias.italic);
        EXPECT_EQ(int(info.weight()), alias.weight);
        EXPECT_DOUBLE_EQ(font->pointSizeF(), 25.0);
        // Ties the loaded face to the table too; the comparison above would also pass if the font
        // asked for a wrong family that happens to be installed.
        EXPECT_TRUE(info.family().startsWith(toQString(alias.family)))
            << info.family().toStdString() << " is not " << alias.family;
    }
}

TEST(Fonts, LooksAlikeDifferBetweenStyles) {
    // a script face and a condensed display face give the same text different widths
    QFontMetricsF script(*Fonts::fontWithName("Sacramento-Regular", 40));
    // If both names ended in the same fallback face, the two widths would be equal and the
    // difference 0.
    QFontMetricsF display(*Fonts::fontWithName("BebasNeue-Regular", 40));
    EXPECT_GT(
        std::abs(script.horizontalAdvance("Happy Birthday") - display.horizontalAdvance("Happy Birthday")),
        5);
}

// The lookup has to be exact: "yellowtail" does not stand for "Yellowtail", nor "Poppins" for
// "Poppins-Medium", nor "Comic Sans MS" for "ComicSansMS".
TEST(Fonts, NamesOutsideTheTableResolveToNothing) {
    for (const char* name : {"", "Comic Sans MS", "yellowtail", "Arial", "Poppins", "Helvetica"})
        EXPECT_FALSE(Fonts::fontWithName(name, 12).has_value()) << name;
}

TEST(Fonts, NamesInEveryScriptTheSourcesHaveAreSetInTheFontItself) {
    // Polish, Turkish, Hungarian, Cyrillic and Vietnamese letters: a font drawing
    // only its Latin letters would hand these to another face mid-word.
    const QString names = QString::fromUtf8("Łukasz Şükrü Ő Жанна Việt").remove(' ');
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        SCOPED_TRACE(std::string(alias.name));
        // A font is held only to letters its sources contain, so one without Cyrillic anywhere is
        // not blamed for "Жанна".
        const QString letters = lettersTheSourcesCover(alias, names);
        // With no source files found, the covered text would be empty and the final comparison
        // would pass without testing anything.
        ASSERT_TRUE(letters.contains("ukasz")) << "the font package was not found";
        for (const QString& lender : FontFills::facesFor(Fonts::fileName(alias)))
            ASSERT_TRUE(QFileInfo::exists(lender))
                << lender.toStdString() << " (run scripts/install-deps.sh)";
        std::optional<QFont> font = Fonts::fontWithName(toQString(alias.name), 30);
        ASSERT_TRUE(font.has_value());
        // Compared as strings rather than by emptiness, so a failure prints the letters and the
        // faces that drew them.
        EXPECT_EQ(lettersFromOtherFaces(letters, *font).toStdString(), "") << "in " << letters.toStdString();
    }
}

// The pixels of `ink` (white on black) that are background and cannot be reached from the
// border without crossing ink: holes inside the letters.
int enclosedBackground(const QImage& ink) {
    // Marks the background reached so far: 0 is unvisited, white is visited.
    QImage reached(ink.size(), QImage::Format_Grayscale8);
    reached.fill(0);
    std::vector<QPoint> todo;
    // The fill starts from all four borders, so background cut in two by a letter that spans the
    // picture is still reached from both sides.
    for (int x = 0; x < ink.width(); ++x)
        todo.insert(todo.end(), {QPoint(x, 0), QPoint(x, ink.height() - 1)});
    for (int y = 0; y < ink.height(); ++y)
        todo.insert(todo.end(), {QPoint(0, y), QPoint(ink.width() - 1, y)});
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        // The bounds test comes first because neighbours are pushed unchecked and may lie outside
        // the image. Visited pixels are skipped so that the loop ends, and anything brighter than
        // 64 stops the fill as ink.
        if (!ink.rect().contains(p) || reached.pixelColor(p).value() || qGray(ink.pixel(p)) > 64) continue;
        reached.setPixelColor(p, Qt::white);
        // Only the four direct neighbours are followed, so the fill does not slip diagonally
        // through a thin stroke.
        todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    int holes = 0;
    // Counting is stricter than filling: the fill passes values up to 64, but only those below 32
    // count as holes. Soft edge pixels between the two are therefore never holes, even when ink
    // surrounds them.
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            holes += qGray(ink.pixel(x, y)) < 32 && !reached.pixelColor(x, y).value();
    return holes;
}

// If the area shared by two overlapping contours were left unpainted, it would be background shut
// in by ink, which is what enclosedBackground counts. A letter such as O would count its own
// inside, so it cannot be used here.
TEST(Fonts, LentLettersAreDrawnWholeInCaptions) {
    // Letters without counters; a lent Ł is an L crossed by a stroke, two contours that overlap.
    CaptionStyle style;
    style.font = *Fonts::fontWithName("browniescake", 40);
    for (const char* letters : {"Ł", "ł", "Ж"}) {
        // The caption's rectangle leaves 50 pixels free on each side, giving the fill open
        // background to start from.
        QImage ink(400, 400, QImage::Format_RGB32);
        ink.fill(Qt::black);
        QPainter painter(&ink);
        CaptionDrawing::draw(painter, QRectF(50, 50, 300, 300), QString::fromUtf8(letters), style);
        painter.end();
        EXPECT_EQ(enclosedBackground(ink), 0) << letters << " has a hole";
    }
}
