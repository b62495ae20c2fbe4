// Every catalogue song's beat map (beside it in the bundle) is where its music beats: written from
// the recipe, it starts at the song's first sample with a bar, steps at the recipe's tempo, ends
// within the song; the rendered audio's onsets gather on the mapped bar lines, and its notes sound
// on the map's clock.
#include "Arranger.h"
#include "AudioFile.h"
#include "Recipe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path resources() {
    const char* folder = std::getenv("WISHREEL_RESOURCES");
    return folder ? folder : "";
}

std::vector<double> times(const QJsonObject& map, const char* key) {
    std::vector<double> list;
    for (const QJsonValue& value : map.value(key).toArray())
        list.push_back(value.toDouble());
    return list;
}

// How sharply the sound grows in each 5 ms: the rise of its log energy (an onset strength).
struct Onsets {
    static constexpr double step = 0.005;
    std::vector<double> strength;

    explicit Onsets(const songs::DecodedAudio& decoded) {
        const size_t frame = size_t(decoded.sampleRate * step);
        double last = 0;
        for (size_t at = 0; at + frame <= decoded.audio.frames(); at += frame) {
            double energy = 1e-9;
            for (size_t i = at; i < at + frame; ++i) {
                // The difference of neighbours: the high end, where attacks show.
                const double l = i > 0 ? decoded.audio.left[i] - decoded.audio.left[i - 1] : 0;
                const double r = i > 0 ? decoded.audio.right[i] - decoded.audio.right[i - 1] : 0;
                energy += l * l + r * r;
            }
            const double level = std::log(energy);
            strength.push_back(std::max(0.0, level - last));
            last = level;
        }
    }
    // The strongest onset from 20 ms before `seconds` to 110 ms after: a sound font's instruments
    // take some tens of milliseconds to swell from their note's start to their sharpest rise.
    double near(double seconds) const {
        const long centre = std::lround(seconds / step);
        double peak = 0;
        for (long i = centre - 4; i <= centre + 22; ++i)
            if (i >= 0 && i < long(strength.size())) peak = std::max(peak, strength[size_t(i)]);
        return peak;
    }
    double on(const std::vector<double>& beats, double shift) const {
        double sum = 0;
        for (const double beat : beats)
            sum += near(beat + shift);
        return sum / double(beats.size());
    }
};

} // namespace

TEST(BeatMapTest, EveryCatalogueSongsMapFollowsItsRecipeAndItsSound) {
    ASSERT_FALSE(resources().empty()) << "WISHREEL_RESOURCES is not set";
    std::vector<double> ratios; // onsets on the bar lines against anywhere, per song
    std::vector<double> leads;  // from the first note's mapped time to the first sound, per song
    for (const songs::Recipe& recipe : songs::catalogue()) {
        SCOPED_TRACE(recipe.name);
        QFile file(QString::fromStdString((resources() / (recipe.name + ".beats.json")).string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no beat map";
        const QJsonObject map = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(map.value("format").toString(), "wishreel-beats");
        EXPECT_TRUE(map.value("clear").toBool());
        EXPECT_EQ(map.value("beatsPerBar").toInt(), recipe.beatsPerBar);
        EXPECT_DOUBLE_EQ(map.value("beatsPerMinute").toDouble(), recipe.beatsPerMinute);
        const std::vector<double> beats = times(map, "beats"), bars = times(map, "bars");
        ASSERT_GT(beats.size(), 16u);
        const std::optional<songs::DecodedAudio> decoded =
            songs::readAudioFile((resources() / (recipe.name + ".mp3")).string());
        ASSERT_TRUE(decoded);
        const double seconds = double(decoded->audio.frames()) / decoded->sampleRate;
        EXPECT_NEAR(map.value("seconds").toDouble(), seconds, 0.05);
        EXPECT_EQ(beats.front(), 0.0);
        EXPECT_LT(beats.back(), seconds);
        // Every bar is a beat, one every beatsPerBar beats; before the ending slows, beats are even.
        const double period = 60.0 / recipe.beatsPerMinute;
        EXPECT_NEAR(beats[1] - beats[0], period, 1e-5);
        for (size_t i = 0; i < bars.size(); ++i)
            EXPECT_EQ(bars[i], beats[i * size_t(recipe.beatsPerBar)]);
        for (size_t i = 1; i < beats.size(); ++i)
            EXPECT_GE(beats[i] - beats[i - 1], period - 1e-5);

        // The map's clock is the sound's: the first note sounds where the map puts it, so no start
        // padding or trimming moved the song against its map (the mastering's fade-in and the
        // instrument's attack may delay it by some milliseconds).
        const songs::Score score = songs::arrange(recipe);
        const int64_t firstTick =
            std::min_element(score.notes.begin(), score.notes.end(), [](const auto& x, const auto& y) {
                return x.tick < y.tick;
            })->tick;
        size_t audible = 0;
        while (audible < decoded->audio.frames() && std::abs(decoded->audio.left[audible]) < 0.003 &&
               std::abs(decoded->audio.right[audible]) < 0.003)
            ++audible;
        const double firstSound = double(audible) / decoded->sampleRate;
        leads.push_back(firstSound - score.secondsAt(firstTick));
        EXPECT_GE(firstSound, score.secondsAt(firstTick) - 0.005);
        EXPECT_LE(firstSound, score.secondsAt(firstTick) + 0.06);

        // The sound's onsets gather on the mapped bar lines (the downbeats): compared with their
        // average strength anywhere.
        const Onsets onsets(*decoded);
        double anywhere = 0;
        int count = 0;
        for (double t = 0; t < seconds; t += 0.05, ++count)
            anywhere += onsets.near(t);
        ratios.push_back(onsets.on(bars, 0) / (anywhere / count));
    }
    // Syncopated styles may hit just before the bar as hard as on it; across the catalogue the bar
    // lines stand out.
    ASSERT_FALSE(ratios.empty());
    // Songs whose first note is sharp sound at once: nothing delays every song.
    EXPECT_LE(*std::min_element(leads.begin(), leads.end()), 0.005);
    std::sort(ratios.begin(), ratios.end());
    EXPECT_GE(ratios[ratios.size() / 2], 1.3) << "the median song";
    const auto weak = std::count_if(ratios.begin(), ratios.end(), [](double r) { return r <= 1.0; });
    EXPECT_LE(double(weak), 0.1 * double(ratios.size())) << "songs whose bar lines do not stand out";
}
