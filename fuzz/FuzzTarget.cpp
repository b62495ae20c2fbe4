// One libFuzzer target per kind of input; the build names the kind in
// WISHREEL_FUZZ_KIND. Each input is written to a file in a private folder and
// read through the app's reader for that kind.
#include "InputReaders.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PhotoLoader.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// Image plugins (WebP, TIFF) are found through the application. The process
// owns it: libFuzzer leaves through exit(), after Qt's own globals are gone, so
// destroying it then would crash.
QCoreApplication* application = nullptr;

// Where each input is written; removed when the process ends.
struct InputFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wishreel-fuzz-" + std::to_string(getpid()));
    InputFolder() { std::filesystem::create_directories(path); }
    ~InputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
const InputFolder& inputFolder() {
    static const InputFolder folder;
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    application = new QCoreApplication(*argc, *argv);
    PhotoLoader::setUpDecoders();
    Log::setSink([](const QString&) {}); // every refused input would log a line
    return std::filesystem::is_directory(inputFolder().path) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDir folder(QString::fromStdString(inputFolder().path.string()));
    const Done outcome = inputreaders::read(WISHREEL_FUZZ_KIND, bytes, folder);
    // A refusal must say why.
    if (!outcome && outcome.error().isEmpty()) __builtin_trap();
    return 0;
}
