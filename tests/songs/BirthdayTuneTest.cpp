// Every birthday song carries the birthday tune on top of its mix: a pitch tracker following the
// rendered audio hears the notes the recipe's tune plays, where it plays them.

#include "Arranger.h"
#include "AudioFile.h"
#include "PitchTracker.h"
#include "Recipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace {

constexpr double pi = 3.14159265358979323846;

// One note of the tune on the song's clock. Keys count semitones, with 72 the C at pitch class 0,
// so key % 12 gives the pitch class.
struct TuneNote {
    double start, end; // seconds
    int key;
};

// The notes of the voices that play the tune, one per onset (doublings share it).
std::vector<TuneNote> tuneOf(const songs::Recipe& recipe) {
    const songs::Score score = songs::arrange(recipe);
    std::set<int> channels;
    // The arranged score lists its channels in the order of the recipe's voices, so index i means
    // the same voice in both. Notes carry only a channel, which is why the channels are gathered
    // first.
    for (size_t i = 0; i < recipe.voices.size(); ++i)
        if (recipe.voices[i].play == songs::Play::Melody ||
            recipe.voices[i].play == songs::Play::MelodyOctave)
            channels.insert(score.channels[i].channel);
    // Keyed by tick, the map puts the notes in order of time, and try_emplace keeps the first note
    // of an onset and drops the others. An octave doubling that is dropped or kept makes no
    // difference to the pitch class.
    std::map<int64_t, TuneNote> byOnset;
    for (const songs::Note& note : score.notes)
        if (channels.contains(note.channel))
            byOnset.try_emplace(note.tick, TuneNote{score.secondsAt(note.tick),
                                                    score.secondsAt(note.tick + note.length), note.key});
    std::vector<TuneNote> tune;
    for (const auto& [tick, note] : byOnset)
        tune.push_back(note);
    return tune;
}

// Share of the frames inside the tune's notes whose tracked pitch class is the note's.
double shareHeard(const songs::StereoAudio& audio, const std::vector<TuneNote>& tune) {
    // The tune must not be empty, as both iterators are read on the next line; the caller checks
    // its size first. The tracker listens from one semitone below the lowest note to one above the
    // highest.
    const auto [lowest, highest] = std::minmax_element(
        tune.begin(), tune.end(), [](const TuneNote& a, const TuneNote& b) { return a.key < b.key; });
    const PitchTracker tracker(audio, frequencyOf(lowest->key - 1), frequencyOf(highest->key + 1));
    int frames = 0, heard = 0;
    // Frames keep clear of a note's edges: from 30 ms after its start, every 20 ms, to 40 ms
    // before its end. A note from 1.00 to 1.12 s is heard at 1.03, 1.05 and 1.07; one shorter than
    // 70 ms adds no frame.
    for (const TuneNote& note : tune)
        for (double at = note.start + 0.03; at + 0.04 <= note.end; at += 0.02) {
            ++frames;
            const std::optional<double> pitch = tracker.pitchAt(at);
            // A frame without a pitch counts as a miss. Only the pitch class is compared, so keys
            // 69 and 81, both class 9, are equally right.
            heard += pitch && pitchClassOf(*pitch) == note.key % 12;
            fprintf(stderr, "%.2f key %d want %d got %.1f (%d)\n", at, note.key, note.key % 12,
                    pitch ? *pitch : 0.0, pitch ? pitchClassOf(*pitch) : -1);
        }
    // No frames at all gives 0, which fails the caller's limit rather than dividing by zero.
    return frames ? double(heard) / frames : 0.0;
}

// Adds up one sine for each pair of frequency and level, the same in both channels. With no pairs
// it gives silence of the asked length, which the noise case then fills.
songs::StereoAudio tone(const std::vector<std::pair<double, double>>& partials, double seconds) {
    songs::StereoAudio audio;
    for (size_t i = 0; i < size_t(seconds * songs::sampleRate); ++i) {
        float sample = 0;
        for (const auto& [hz, level] : partials)
            sample += float(level * std::sin(2 * pi * hz * double(i) / songs::sampleRate));
        audio.left.push_back(sample);
        audio.right.push_back(sample);
    }
    return audio;
}

// Checks the tracker on sounds whose pitch is known before the songs rely on it. In the F sharp
// case the bass at key 40 is louder, but it and its overtone lie below the register's 300 Hz, so
// class 6 (78 % 12) must win.
TEST(PitchTracker, FollowsTheLoudestToneOfItsRegister) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> partials;
        double lowest, highest; // the register tracked
        int pitchClass;
    };
    const double a4 = 440, c5 = frequencyOf(72), fSharp5 = frequencyOf(78), e2 = frequencyOf(40);
    const std::vector<Case> cases{
        {"a bare A", {{a4, 0.5}}, 200, 1200, 9},
        {"C with its overtones", {{c5, 0.5}, {2 * c5, 0.3}, {3 * c5, 0.2}}, 200, 1200, 0},
        {"F sharp over a loud bass",
         {{fSharp5, 0.3}, {2 * fSharp5, 0.1}, {e2, 0.6}, {2 * e2, 0.3}},
         300,
         1500,
         6},
        {"C over a quieter A", {{c5, 0.4}, {2 * c5, 0.2}, {a4, 0.15}}, 300, 1200, 0},
    };
    for (const Case& test : cases) {
        const PitchTracker tracker(tone(test.partials, 1.0), test.lowest, test.highest);
        // Near the start, the middle and the end of the one-second tone.
        for (double at : {0.1, 0.45, 0.8}) {
            const std::optional<double> pitch = tracker.pitchAt(at);
            ASSERT_TRUE(pitch) << test.what;
            EXPECT_EQ(pitchClassOf(*pitch), test.pitchClass) << test.what << " at " << at << " s: " << *pitch;
        }
    }
    // Noise has no pitch.
    songs::StereoAudio noise = tone({}, 1.0);
    // A fixed seed makes the same noise on each run. The unsigned product wraps by design; 15 of
    // its bits, divided by 32768 and less 0.5, give samples from -0.5 to just under 0.5.
    unsigned state = 1;
    for (float& sample : noise.left)
        sample = float((state = state * 1103515245u + 12345u) >> 16 & 0x7fff) / 32768.0f - 0.5f;
    noise.right = noise.left;
    EXPECT_FALSE(PitchTracker(noise, 200, 1200).pitchAt(0.5));
}

TEST(BirthdayTune, IsHeardOnTopOfEveryBirthdaySong) {
    const char* folder = std::getenv("WISHREEL_RESOURCES");
    ASSERT_TRUE(folder) << "WISHREEL_RESOURCES is not set";
    int birthdaySongs = 0;
    for (const songs::Recipe& recipe : songs::catalogue()) {
        if (recipe.tune != songs::Tune::HappyBirthday) continue;
        ++birthdaySongs;
        const std::optional<songs::DecodedAudio> decoded =
            songs::readAudioFile((std::filesystem::path(folder) / (recipe.name + ".mp3")).string());
        ASSERT_TRUE(decoded) << recipe.name;
        const std::vector<TuneNote> tune = tuneOf(recipe);
        // Also keeps shareHeard() from being given an empty tune.
        ASSERT_GT(tune.size(), 20u) << recipe.name;
        // The other instruments may hide the tune in up to 40 % of its frames.
        EXPECT_GE(shareHeard(decoded->audio, tune), 0.6) << recipe.name;
    }
    // Without this count, a catalogue with no birthday songs would pass with nothing checked.
    EXPECT_EQ(birthdaySongs, 20);
}

} // namespace
