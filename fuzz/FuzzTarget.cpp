// One libFuzzer target per kind of input; the build names the kind in
// WISHREEL_FUZZ_KIND. Each input is written to a file in a private folder and
// read through the app's reader for that kind.
#include "InputReaders.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PhotoLoader.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
std::unique_ptr<QCoreApplication> application;
std::unique_ptr<QTemporaryDir> folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Image plugins (WebP, TIFF) are found through the application.
    application = std::make_unique<QCoreApplication>(*argc, *argv);
    PhotoLoader::setUpDecoders();
    Log::setSink([](const QString&) {}); // every refused input would log a line
    folder = std::make_unique<QTemporaryDir>();
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Done outcome = inputreaders::read(WISHREEL_FUZZ_KIND, bytes, QDir(folder->path()));
    // A refusal must say why.
    if (!outcome && outcome.error().isEmpty()) __builtin_trap();
    return 0;
}
