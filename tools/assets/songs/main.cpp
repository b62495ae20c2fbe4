// wishreel-songs: composes the song catalogue and writes every song as "<name>.mp3", with its beat
// map beside it as "<name>.beats.json": every beat and every bar start, in seconds from the song's
// first sample, as the recipe places them (the ritardando of the ending included), up to where the
// mastered song ends.
//
//   wishreel-songs --out DIR [--sound-font FILE] [NAME…]
//
// With names, only those songs are made. Songs are rendered on two threads, each with its own
// synthesiser.

#include "Arranger.h"
#include "AudioFile.h"
#include "Mastering.h"
#include "Meters.h"
#include "Mp3Writer.h"
#include "Recipe.h"
#include "Synthesizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double ringOutSeconds = 3.0;
constexpr int threadCount = 2;

struct Options {
    std::string outputDirectory;
    std::string soundFont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
    std::vector<std::string> names;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc)
            options.outputDirectory = argv[++i];
        else if (argument == "--sound-font" && i + 1 < argc)
            options.soundFont = argv[++i];
        else if (argument.starts_with("--"))
            return false;
        else
            options.names.push_back(argument);
    }
    return !options.outputDirectory.empty();
}

std::vector<const songs::Recipe*> selectRecipes(const std::vector<std::string>& names) {
    std::vector<const songs::Recipe*> selected;
    for (const songs::Recipe& recipe : songs::catalogue())
        if (names.empty() || std::find(names.begin(), names.end(), recipe.name) != names.end())
            selected.push_back(&recipe);
    return selected;
}

// Writes the song and checks its true peak as a player decodes it: the encoder can push peaks a few
// tenths of a decibel above the mastered ones, so the song is turned down and written again until it
// stays under −1 dBTP.
void writeWithHeadroom(songs::StereoAudio& audio, const std::string& title, const std::string& path) {
    constexpr double mostDb = -1.0, aimDb = -1.3;
    for (int attempt = 0; attempt < 4; ++attempt) {
        songs::writeMp3(audio, title, path);
        const std::optional<songs::DecodedAudio> decoded = songs::readAudioFile(path);
        if (!decoded) throw std::runtime_error("cannot read back " + path);
        const double peakDb = songs::gainToDecibels(songs::truePeak(decoded->audio));
        if (peakDb <= mostDb) return;
        const float gain = float(songs::decibelsToGain(aimDb - peakDb));
        for (size_t i = 0; i < audio.frames(); ++i)
            audio.left[i] *= gain, audio.right[i] *= gain;
    }
    throw std::runtime_error("the true peak stays above -1 dBTP in " + path);
}

// The beats (quarter notes) and bar starts of the score, up to `seconds`, as a JSON beat map.
void writeBeatMap(const songs::Score& score, int beatsPerBar, double seconds, const std::string& path) {
    std::string beats, bars;
    char number[32];
    for (int64_t beat = 0;; ++beat) {
        const double at = score.secondsAt(beat * songs::ticksPerQuarter);
        if (at >= seconds) break;
        std::snprintf(number, sizeof number, "%.6f", at);
        const auto append = [&number](std::string& list) {
            if (!list.empty()) list += ',';
            list += number;
        };
        append(beats);
        if (beat % beatsPerBar == 0) append(bars);
    }
    std::snprintf(number, sizeof number, "%.6f", seconds);
    char tempo[32];
    std::snprintf(tempo, sizeof tempo, "%.6f", score.beatsPerMinute);
    const std::string json =
        "{\"format\":\"wishreel-beats\",\"version\":1,\"clear\":true,\"beatsPerMinute\":" +
        std::string(tempo) + ",\"beatsPerBar\":" + std::to_string(beatsPerBar) + ",\"seconds\":" + number +
        ",\"beats\":[" + beats + "],\"bars\":[" + bars + "]}\n";
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << json;
        if (!file.flush()) throw std::runtime_error("cannot write " + path);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: wishreel-songs --out DIR [--sound-font FILE] [NAME...]\n");
        return 2;
    }
    const std::vector<const songs::Recipe*> recipes = selectRecipes(options.names);
    if (recipes.size() != (options.names.empty() ? songs::catalogue().size() : options.names.size())) {
        std::fprintf(stderr, "wishreel-songs: unknown song name\n");
        return 2;
    }
    std::filesystem::create_directories(options.outputDirectory);

    std::atomic<size_t> nextSong{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    const auto began = std::chrono::steady_clock::now();
    auto work = [&] {
        try {
            songs::Synthesizer synthesizer(options.soundFont);
            for (size_t index; !failed && (index = nextSong++) < recipes.size();) {
                const songs::Recipe& recipe = *recipes[index];
                const songs::Score score = songs::arrange(recipe);
                songs::StereoAudio audio = synthesizer.render(score, ringOutSeconds);
                songs::master(audio, recipe.lowEnd);
                const std::filesystem::path folder(options.outputDirectory);
                writeWithHeadroom(audio, recipe.name, (folder / (recipe.name + ".mp3")).string());
                writeBeatMap(score, recipe.beatsPerBar, double(audio.frames()) / songs::sampleRate,
                             (folder / (recipe.name + ".beats.json")).string());
                const std::lock_guard lock(logMutex);
                std::printf("[%zu/%zu] %s (%.1f s)\n", index + 1, recipes.size(), recipe.name.c_str(),
                            double(audio.frames()) / songs::sampleRate);
                std::fflush(stdout);
            }
        } catch (const std::exception& error) {
            const std::lock_guard lock(logMutex);
            std::fprintf(stderr, "wishreel-songs: %s\n", error.what());
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    if (failed) return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("wishreel-songs: %zu songs in %.0f s\n", recipes.size(), seconds);
    return 0;
}
