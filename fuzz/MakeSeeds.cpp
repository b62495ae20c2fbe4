// Writes the seeds of the fuzz corpora that the ffmpeg program cannot make:
// photos in the formats Qt and libheif read, lookup images, and greeting project
// files naming the files the project reader puts beside them.
//   fuzz_make_seeds SEED_FOLDER   (writes SEED_FOLDER/photo/, lookup/ and project/)
#include "InputReaders.h"
#include "greeting/GreetingFile.h"
#include "platform/media/LookupFilter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A small picture with colour, edges and a transparent corner.
QImage samplePicture(int width, int height) {
    // The format carries alpha, which the transparent corner needs.
    QImage picture(width, height, QImage::Format_ARGB32);
    // Red rises with x and green with y, and integer division keeps both under 255: at width 48
    // the last column gets 47 * 255 / 48 = 249. The xor gives blue its hard edges.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y, qRgba(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF, x < 8 && y < 8 ? 0 : 255));
    return picture;
}

// The lookup image that leaves every colour as it is.
QImage identityLookup() {
    const int side = LookupFilter::imageSide, tile = LookupFilter::tileSide;
    QImage lookup(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Tiles are numbered along each row and then down, and the number is the blue level.
            // Dividing by 63 below counts on 64 tiles, so tile 0 gives 0, tile 9 gives 36 and tile
            // 63 gives 255.
            const int blue = (y / tile) * LookupFilter::tilesPerRow + x / tile;
            // Within a tile red grows to the right and green downwards. Dividing by tile - 1 lets
            // the last column and row reach the full 255.
            lookup.setPixel(
                x, y, qRgb((x % tile) * 255 / (tile - 1), (y % tile) * 255 / (tile - 1), blue * 255 / 63));
        }
    return lookup;
}

// Encodes through libheif step by step and returns false at the first step that fails. The owners
// below release the encoder, the context and the image in that order on every way out.
bool writeHeic(const QImage& picture, const QString& path) {
    // This format stores the bytes as R, G, B, A in memory, the order of libheif's interleaved
    // RGBA. ARGB32 keeps a native-endian word, so copying its rows would mix up the channels.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    heif_image* raw = nullptr;
    if (heif_image_create(rgba.width(), rgba.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                          &raw)
            .code != heif_error_Ok)
        return false;
    // Ownership starts only after the creation succeeded; raw stays usable as a plain pointer.
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(raw, heif_image_release);
    if (heif_image_add_plane(raw, heif_channel_interleaved, rgba.width(), rgba.height(), 8).code !=
        heif_error_Ok)
        return false;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
    // Copied row by row because libheif may pad its rows: a picture 48 wide has 192 bytes of
    // pixels a row, while stride may be larger.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(plane + y * stride, rgba.constScanLine(y), size_t(rgba.width()) * 4);
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    // This fails where libheif has no HEVC encoder; the program then ends with status 1, though
    // the other seeds are still written.
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code !=
        heif_error_Ok)
        return false;
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(rawEncoder, 60);
    // The file is written only once the encoding has succeeded.
    return heif_context_encode_image(context.get(), raw, rawEncoder, nullptr, nullptr).code ==
               heif_error_Ok &&
           heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()).code ==
               heif_error_Ok;
}

// Greetings from the plainest to one with every decoration, their paths relative.
std::vector<std::pair<QString, Greeting>> sampleGreetings() {
    // The last neighbour is taken as the song and those before it as photos, so the order of that
    // list matters here.
    const QStringList& files = inputreaders::projectNeighbours();
    const QString song = files.back();
    Greeting plain;
    plain.photos = {{files[0], {}}};
    plain.transition = 0;
    plain.song.clear();

    Greeting named;
    // Stops one short of the end to leave out the song. Photos at odd places get a crop of the
    // middle 80% of the width, the others a null rectangle.
    for (qsizetype i = 0; i + 1 < files.size(); ++i)
        named.photos.push_back({files[i], i % 2 ? QRectF(0.1, 0, 0.8, 1) : QRectF()});
    named.frame = "frame3";
    named.look = "BD7";

    // Starts as a copy, so it keeps the photos, frame and look; the song's name is cleared because
    // this greeting names a song file instead.
    Greeting rich = named;
    rich.transition = 40;
    rich.song.clear();
    rich.songFile = song;
    rich.theme = "Rain";
    rich.glitter = "glitter2";
    Greeting::Sticker sticker;
    sticker.name = "Bday4";
    sticker.placement = {{0.3, 0.7}, -15, true};
    sticker.order = 1;
    // Both stickers share one placement and the same order value, so the seed also holds a tie.
    rich.stickers = {sticker, sticker};
    rich.stickers[1].name = "summer18";
    Greeting::Caption caption;
    caption.text = "Happy birthday!\nFrom all of us";
    caption.font = "Sacramento-Regular";
    caption.textColor = QColor(255, 200, 0);
    caption.outlineWidth = -4;
    caption.shadowOpacity = 0.6;
    caption.backgroundColor = QColor(255, 255, 255, 80);
    caption.alignment = Qt::AlignLeft;
    caption.opacity = 0.9;
    caption.placement = {{0.5, 0.15}, 5, false};
    rich.captions = {caption};
    return {{"plain.json", plain}, {"named-song.json", named}, {"rich.json", rich}};
}

} // namespace

int main(int argc, char** argv) {
    // Made before the count is checked, because Qt takes the options it knows out of argc and
    // argv.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir seeds(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parents, so SEED_FOLDER need not exist yet.
    seeds.mkpath("photo");
    seeds.mkpath("lookup");
    seeds.mkpath("project");
    const QImage picture = samplePicture(48, 32);
    // Gathered with &= so that one failed seed doesn't keep the later ones from being tried.
    bool ok = true;
    for (const char* format : {"jpg", "png", "webp", "bmp", "tif"})
        ok &= picture.save(seeds.filePath(QString("photo/small.") + format), format);
    // A large photo is decoded at a reduced size: one seed (plain, so it stays small) takes that path.
    QImage large(2600, 2200, QImage::Format_RGB32);
    large.fill(QColor(40, 140, 160));
    ok &= large.save(seeds.filePath("photo/large.jpg"), "jpg", 30);
    ok &= writeHeic(picture, seeds.filePath("photo/small.heic"));
    const QImage lookup = identityLookup();
    // The PNG keeps the table exactly; the JPEG at quality 50 only comes near it.
    ok &= lookup.save(seeds.filePath("lookup/identity.png"));
    ok &= lookup.save(seeds.filePath("lookup/identity.jpg"), "jpg", 50);
    for (const auto& [name, greeting] : sampleGreetings())
        ok &= GreetingFile::save(greeting, seeds.filePath("project/" + name)).ok();
    if (!ok) std::fprintf(stderr, "some seeds could not be written\n");
    return ok ? 0 : 1;
}
