// The song catalogue as the music screen lists it: every name must be a real MP3 in the resource
// folder, long enough for a 15-photo movie, at a sane level with headroom for the converter, ending
// softly without a gap before it loops, with a low end that suits its style, and unlike every other.

#include "Mp3Decoding.h"
#include "Recipe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace {

// Each name is also the file name without ".mp3", so the spelling here must match the file
// exactly, oddities included. The order matters too: LowEndSuitsTheStyle finds "A day to remember"
// and takes the eleven names from there as the acoustic group, so a song added to or removed from
// that group changes the count there as well as the 76 below.
const std::vector<std::string> catalogueNames{
    // Birthday
    "Best Happy Birthday To You Happy Birthday", "Birthday music", "Birthday wishess on gin slow motion",
    "Birthday celebration song with dhol sound", "Ravello Happy Birthday", "Funny Birthday song for kids",
    "Happy Birthday in English Female", "Happy Birthday in English Female2",
    "Happy Birthday to you female voice wishes", "Happy Birthday Party Version", "Happy Birthday Song",
    "Happy Birthday Orchestra", "Happy birthday short", "Happy Birthday To You Happy-Birthday",
    "Happy Birthday traditional", "HBD song", "I wish you happy happy birthday song",
    "Quillon Happy Birthday Remix", "Original happy Birthday song", "Marrowby Happy Birthday",
    // Acoustic
    "A day to remember", "Acoustic breeze", "Buddy", "Cute", "Happiness", "Small guitar", "Smile", "Sunny",
    "Sweet Folk", "Tenderness", "Ukulele",
    // Cinematic
    "Adventure", "Better days", "Birth of a hero", "Deepblue", "Enigmatic", "Epic", "Evolution", "Memories",
    "New dawn", "November", "Ofelias dream", "Once again", "Photo album", "Piano moment", "Slow motion",
    "The duel", "Tomorrow",
    // Electronica
    "Adventure pop", "Be straight", "Clap and yell", "Elevate", "Funday", "Funky element", "Happiness pop",
    "Inspire", "Perception", "Sweet",
    // Pop
    "Dance", "Dreams", "Dubstep", "Endless motion", "Erf", "House", "Moose", "Popdance", "Sci-fi",
    // Urban
    "All that", "Badass", "Downtown", "Funky suspense", "Funny song", "Groovy hip hop", "Hip jazz",
    "Retro soul", "Sexy"};

// The one song allowed to last 15 s instead of 45 s. Being short, it also serves as one of the two
// songs that are rendered afresh below.
const std::string shortSong = "Happy birthday short";

// The floor keeps the logarithm away from zero: silence reads −180 dB, an amplitude of 0.5 about
// −6 dB.
double decibels(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// An unset variable gives an empty path instead of a string built from a null pointer, and
// EveryNameIsAnMp3ThatDecodes reports that case by name.
std::filesystem::path resources() {
    const char* folder = std::getenv("WISHREEL_RESOURCES");
    return folder ? folder : "";
}

std::filesystem::path songFile(const std::filesystem::path& folder, const std::string& name) {
    return folder / (name + ".mp3");
}

// An unknown name throws, which GoogleTest reports as a failure of the running test, instead of
// reading past the end of the catalogue.
const songs::Recipe& recipeNamed(const std::string& name) {
    const auto& all = songs::catalogue();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const songs::Recipe& recipe) { return recipe.name == name; });
    if (found == all.end()) throw std::invalid_argument("no recipe named " + name);
    return *found;
}

// A file that cannot be opened reads as an empty string, so a caller comparing two files must also
// check the size.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Decodes the whole catalogue once for all the tests of the suite.
class SongCatalogue : public testing::Test {
  protected:
    // GoogleTest runs this once, before the first test of the suite. A song that does not decode
    // is kept as an empty entry, which is why each test asserts that the song is there before it
    // reads a measurement.
    static void SetUpTestSuite() {
        for (const std::string& name : catalogueNames)
            decoded_[name] = decodeSong(songFile(resources(), name));
    }
    // A name outside catalogueNames throws here, since only those names are decoded.
    static const std::optional<DecodedSong>& song(const std::string& name) { return decoded_.at(name); }

    static std::map<std::string, std::optional<DecodedSong>> decoded_;
};

std::map<std::string, std::optional<DecodedSong>> SongCatalogue::decoded_;

TEST_F(SongCatalogue, ListsSeventySixSongsUnderDistinctNames) {
    std::vector<std::string> sorted = catalogueNames;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal names side by side, the only place where adjacent_find looks for them.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(catalogueNames.size(), 76u);
}

TEST_F(SongCatalogue, EveryNameIsAnMp3ThatDecodes) {
    ASSERT_FALSE(resources().empty()) << "WISHREEL_RESOURCES is not set";
    for (const std::string& name : catalogueNames) {
        // Existence is asserted apart from decoding, so that a missing file and a broken one give
        // different messages.
        ASSERT_TRUE(std::filesystem::exists(songFile(resources(), name))) << name;
        ASSERT_TRUE(song(name).has_value()) << name << " does not decode";
        EXPECT_EQ(song(name)->codec, "mp3") << name;
    }
    EXPECT_FALSE(std::filesystem::exists(songFile(resources(), "Select from Music Library")));
}

TEST_F(SongCatalogue, EverySongOutlastsAFifteenPhotoMovie) {
    for (const std::string& name : catalogueNames) {
        ASSERT_TRUE(song(name)) << name;
        EXPECT_GE(song(name)->seconds, name == shortSong ? 15.0 : 45.0) << name;
        EXPECT_LE(song(name)->seconds, 150.0) << name;
    }
}

TEST_F(SongCatalogue, LevelsAreNeitherSilentNorClippedAndMatchEachOther) {
    // Both start outside the range of −26 to −10 dB accepted below, so that the first song within
    // it replaces both.
    double quietest = 0, loudest = -100;
    for (const std::string& name : catalogueNames) {
        ASSERT_TRUE(song(name)) << name;
        const double peak = decibels(song(name)->peak), rms = decibels(song(name)->rms);
        EXPECT_LT(peak, -0.3) << name << " clips";
        EXPECT_GT(peak, -4.0) << name << " is not normalised";
        EXPECT_GT(rms, -26.0) << name << " is too quiet";
        EXPECT_LT(rms, -10.0) << name << " is too loud";
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    // The limit is on the spread of the whole catalogue: songs from −20 to −15 dB pass, songs from
    // −22 to −15 dB do not.
    EXPECT_LT(loudest - quietest, 6.0) << "songs differ too much in loudness";
}

TEST_F(SongCatalogue, EverySongEndsSoftlyInsteadOfStopping) {
    for (const std::string& name : catalogueNames) {
        ASSERT_TRUE(song(name)) << name;
        const std::vector<double>& seconds = song(name)->rmsPerSecond;
        // With four entries or more, back() is valid and the middle second (index 2 of 4) is not
        // the last one.
        ASSERT_GE(seconds.size(), 4u) << name;
        // The last full second is the tail of the fade; the music before it plays at full level.
        EXPECT_LT(seconds.back(), song(name)->rms * 0.25) << name;
        // A quarter of the rms lies about 12 dB below it. A song with an rms of 0.1 must end under
        // 0.025 and be above that in its middle second.
        EXPECT_GT(seconds[seconds.size() / 2], song(name)->rms * 0.25) << name;
    }
}

TEST_F(SongCatalogue, EverySongLoopsWithoutAGap) {
    for (const std::string& name : catalogueNames) {
        ASSERT_TRUE(song(name)) << name;
        // A fade may sink below −50 dBFS, but for no more than its last second; a longer quiet end
        // would be heard as a gap when the song repeats.
        EXPECT_LE(song(name)->quietEndSeconds, 1.0) << name << " ends with seconds below -50 dBFS";
    }
}

TEST_F(SongCatalogue, TruePeaksStayAtLeastOneDecibelBelowFullScale) {
    for (const std::string& name : catalogueNames) {
        ASSERT_TRUE(song(name)) << name;
        // −1 dB is an amplitude of about 0.891.
        EXPECT_LE(decibels(song(name)->truePeak), -1.0) << name << " (dBTP, 4x oversampled)";
    }
}

TEST_F(SongCatalogue, LowEndSuitsTheStyle) {
    struct Bounds {
        double least, most; // share of the energy below 120 Hz
    };
    // Shares are fractions of the whole energy, so 0.003 is 0.3 %. A LowEnd value without an entry
    // here makes bounds.at() throw in the loop below.
    const std::map<songs::LowEnd, Bounds> bounds{{songs::LowEnd::Light, {0.003, 0.15}},
                                                 {songs::LowEnd::Warm, {0.003, 0.25}},
                                                 {songs::LowEnd::Full, {0.02, 0.25}}};
    // This walks the recipes, not the names: a recipe whose name is not in catalogueNames has no
    // decoded song, so song() throws and the test fails.
    for (const songs::Recipe& recipe : songs::catalogue()) {
        ASSERT_TRUE(song(recipe.name)) << recipe.name;
        const Bounds& allowed = bounds.at(recipe.lowEnd);
        const double share = song(recipe.name)->lowEndShare;
        EXPECT_GE(share, allowed.least) << recipe.name << " sounds thin";
        EXPECT_LE(share, allowed.most) << recipe.name << " is too heavy below 120 Hz";
    }
    // Acoustic songs are all light, whatever their instruments.
    const auto acoustic = std::find(catalogueNames.begin(), catalogueNames.end(), "A day to remember");
    // Depends on the eleven acoustic names standing together in catalogueNames.
    for (auto name = acoustic; name != acoustic + 11; ++name)
        EXPECT_EQ(recipeNamed(*name).lowEnd, songs::LowEnd::Light) << *name;
}

TEST_F(SongCatalogue, NoTwoSongsSoundAlike) {
    // Starting j after i compares each pair once and never a song with itself: 76 songs make 2850
    // pairs.
    for (size_t i = 0; i < catalogueNames.size(); ++i)
        for (size_t j = i + 1; j < catalogueNames.size(); ++j) {
            ASSERT_TRUE(song(catalogueNames[i]) && song(catalogueNames[j]));
            const std::vector<double>& a = song(catalogueNames[i])->rmsPerSecond;
            const std::vector<double>& b = song(catalogueNames[j])->rmsPerSecond;
            // The two loudness curves are compared over the seconds both songs have. Level adds up
            // both songs, which makes the limit relative: at 0.1 rms each, a second adds 0.2 to
            // level, so the songs count as alike when they differ by less than 0.004 a second on
            // average.
            double difference = 0, level = 0;
            for (size_t k = 0; k < std::min(a.size(), b.size()); ++k)
                difference += std::abs(a[k] - b[k]), level += a[k] + b[k];
            const bool sameLength =
                std::abs(song(catalogueNames[i])->seconds - song(catalogueNames[j])->seconds) < 0.5;
            // Both signs are needed: songs with similar curves pass when their lengths differ by
            // half a second or more.
            EXPECT_FALSE(sameLength && difference < 0.02 * level)
                << catalogueNames[i] << " sounds like " << catalogueNames[j];
        }
}

// Renders two songs into two separate folders by running the composer program twice, then compares
// the files with each other and with those in the resource folder. A deliberate change to how
// these songs sound therefore needs the resource files rendered again.
TEST(SongComposer, WritesTheSameBytesEveryTime) {
    const std::vector<std::string> names{shortSong, "Smile"};
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    for (const QTemporaryDir* folder : {&first, &second}) {
        // The quotes keep paths and song names with spaces together as single arguments for the
        // shell.
        std::string command = std::string("\"") + WISHREEL_SONGS_EXECUTABLE + "\" --out \"" +
                              folder->path().toStdString() + "\"";
        for (const std::string& name : names)
            command += " \"" + name + "\"";
        // The redirection is added only for the call, so the failure message shows a command that
        // can be run by hand with its output visible.
        ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0) << command;
    }
    for (const std::string& name : names) {
        const std::string bytes = bytesOf(songFile(first.path().toStdString(), name));
        // Rules out two missing or empty files passing as equal.
        ASSERT_GT(bytes.size(), 100000u) << name;
        // Comparing inside EXPECT_TRUE keeps a failure from printing whole MP3 files, as EXPECT_EQ
        // would.
        EXPECT_TRUE(bytes == bytesOf(songFile(second.path().toStdString(), name)))
            << name << " differs between runs";
        // Rendered alone or after other songs, a song comes out the same.
        EXPECT_TRUE(bytes == bytesOf(songFile(resources(), name))) << name << " differs from the bundle's";
    }
}

TEST(SongComposer, RefusesAnUnknownSongAndWritesNothing) {
    QTemporaryDir folder;
    const std::string command = std::string("\"") + WISHREEL_SONGS_EXECUTABLE + "\" --out \"" +
                                folder.path().toStdString() + "\" \"No such song\" 2> /dev/null";
    // An unknown name must end in a non-zero exit status and leave no partly written file behind.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path().toStdString()));
}

} // namespace
