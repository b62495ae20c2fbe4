#include "InputReaders.h"

#include "cli/MediaInput.h"
#include "greeting/GreetingFile.h"
#include "platform/foundation/ProgrammingError.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/AudioFileDecoder.h"
#include "platform/media/GifAnimation.h"
#include "platform/media/LookupFilter.h"
#include "platform/media/StreamFormat.h"
#include "platform/ui/PhotoLoader.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>
#include <vector>

namespace inputreaders {
namespace {

// The app tells HEIC from the other photo formats by the file name; everything
// else it recognises from the contents.
QString photoSuffix(const QByteArray& bytes) {
    return bytes.mid(4, 4) == "ftyp" ? "heic" : "jpg";
}

Done readPhoto(const QString& path) {
    const Result<Image> photo = PhotoLoader::load(path);
    // The picker's grid reads the same file for its thumbnail.
    const QImage thumbnail = PhotoLoader::thumbnail(path, 96);
    if (!photo) return failure(photo.error());
    return {};
}

Done readGif(const QString& path) {
    const auto animation = makeGifAnimation(Url::fileURLWithPath(path));
    if (!animation) return failure("not a usable GIF");
    if (animation->values.empty() || animation->values.size() != animation->keyTimes.size())
        return failure("GIF animation without matching frames and times");
    return {};
}

Done readLookup(const QString& path) {
    const Result<LookupFilter> filter = LookupFilter::fromFile(path);
    if (!filter) return failure(filter.error());
    QImage picture(16, 16, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 120, 40, 255));
    if (filter->filteredImage(picture).size() != picture.size())
        return failure("the look changed the picture's size");
    return {};
}

// What `wishreel-cli probe` reads of a movie, and the first frame the movie picker shows.
Done readMovie(const QString& path) {
    const Result<std::shared_ptr<UrlAsset>> asset = cli::openMedia(path);
    if (!asset) return failure(asset.error());
    const Result<FileFormat> format = readFileFormat((*asset)->url());
    if (!format) return failure(format.error());
    if ((*asset)->tracksWithMediaType(MediaType::Video).empty()) return {};
    AssetImageGenerator generator(*asset);
    generator.appliesPreferredTrackTransform = true;
    const Result<QImage> first = generator.copyImageAtTime(MediaTime::zero());
    if (!first) return failure(first.error());
    return {};
}

// Decodes the first seconds of the song, then again from a later point.
Done readSong(const QString& path) {
    constexpr int chunk = 4096;
    constexpr int mostFrames = 10 * 48'000;
    AudioFileDecoder decoder(Url::fileURLWithPath(path));
    if (!decoder.isOpen()) return failure(decoder.error());
    std::vector<float> left(chunk), right(chunk);
    for (int frames = 0; frames < mostFrames;) {
        const int got = decoder.read(left.data(), right.data(), chunk);
        if (got <= 0) break;
        frames += got;
    }
    if (decoder.seek(MediaTime::fromSeconds(0.5, 48'000))) decoder.read(left.data(), right.data(), chunk);
    if (!decoder.error().isEmpty()) return failure(decoder.error());
    return {};
}

// A greeting's project file, as the app opens it. What it accepts must also survive
// being written and read again unchanged; a greeting that does not is a fault of the
// writer or the reader, not of the input, and is raised as one.
Done readProject(const QString& path) {
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& name : projectNeighbours()) {
        const QString neighbour = folder.filePath(name);
        if (QFileInfo::exists(neighbour)) continue;
        folder.mkpath(QFileInfo(neighbour).path());
        QFile file(neighbour);
        if (!file.open(QIODevice::WriteOnly)) return failure("cannot write " + neighbour);
    }
    const Result<Greeting> greeting = GreetingFile::load(path);
    // A refusal is one line, whatever the file holds (names and keys in it are shown).
    if (!greeting && (greeting.error().contains('\n') || greeting.error().contains('\r')))
        throw ProgrammingError("GreetingFile", "a refusal of more than one line: " + greeting.error());
    if (!greeting) return failure(greeting.error());
    const QByteArray written = GreetingFile::toJson(*greeting);
    const Result<Greeting> again = GreetingFile::fromJson(written, folder);
    if (!again)
        throw ProgrammingError(
            "GreetingFile", "a greeting read is written so that it cannot be read again: " + again.error());
    if (*again != *greeting)
        throw ProgrammingError("GreetingFile", "a greeting read, written and read again changed");
    return {};
}

struct Reader {
    std::function<QString(const QByteArray&)> suffix;
    std::function<Done(const QString&)> read;
};

auto fixed(const char* suffix) {
    return [suffix](const QByteArray&) { return QString(suffix); };
}

const std::map<QString, Reader>& readers() {
    static const std::map<QString, Reader> all = {
        {"photo", {photoSuffix, readPhoto}},    {"gif", {fixed("gif"), readGif}},
        {"lookup", {fixed("png"), readLookup}}, {"movie", {fixed("mp4"), readMovie}},
        {"song", {fixed("m4a"), readSong}},     {"project", {fixed("json"), readProject}},
    };
    return all;
}

} // namespace

const QStringList& projectNeighbours() {
    static const QStringList names = {"photo1.jpg", "photo2.jpg", "photo3.png", "photos/photo4.heic",
                                      "song.mp3"};
    return names;
}

QStringList kinds() {
    QStringList names;
    for (const auto& [name, reader] : readers())
        names << name;
    return names;
}

Done read(const QString& kind, const QByteArray& bytes, const QDir& folder) {
    const auto found = readers().find(kind);
    if (found == readers().end()) return failure("no reader for " + kind);
    const Reader& reader = found->second;
    const QString path = folder.filePath("input." + reader.suffix(bytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return failure("cannot write " + path);
    file.close();
    return reader.read(path);
}

} // namespace inputreaders
