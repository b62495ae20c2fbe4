// wishreel-songs: composes the song catalogue and writes every song as "<name>.mp3".
//
//   wishreel-songs --out DIR [--sound-font FILE] [NAME…]
//
// With names, only those songs are made. Songs are rendered on two threads, each with its own
// synthesiser.

#include "Arranger.h"
#include "Mastering.h"
#include "Mp3Writer.h"
#include "Recipe.h"
#include "Synthesizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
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
                songs::master(audio, ringOutSeconds);
                songs::writeMp3(
                    audio, recipe.name,
                    (std::filesystem::path(options.outputDirectory) / (recipe.name + ".mp3")).string());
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
