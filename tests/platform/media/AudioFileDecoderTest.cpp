#include "platform/media/AudioFileDecoder.h"
#include "MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// What a decoder reads from a whole file.
struct Decoded {
    int64_t samples = 0;
    float peak = 0;
    QString error;
};

Decoded decodeWhole(const Url& url) {
    AudioFileDecoder decoder(url);
    Decoded decoded;
    std::vector<float> left(4096), right(4096);
    while (const int got = decoder.read(left.data(), right.data(), int(left.size()))) {
        decoded.samples += got;
        for (int i = 0; i < got; ++i)
            decoded.peak = std::max({decoded.peak, std::abs(left[i]), std::abs(right[i])});
    }
    decoded.error = decoder.error();
    return decoded;
}

TEST(AudioFileDecoder, MixesEveryLayoutToStereoEvenWhenItChangesMidStream) {
    QTemporaryDir dir;
    const auto joined = [&] {
        // Two MP3s end to end: the stream turns from two channels to one halfway.
        QFile file(dir.filePath("joined.mp3"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const auto& [name, channels] : {std::pair{"stereo.mp3", 2}, {"mono.mp3", 1}}) {
            QFile part(fixtures::makeSound(dir.filePath(name), "mp3", "libmp3lame", channels, 1.0).path());
            EXPECT_TRUE(part.open(QIODevice::ReadOnly));
            file.write(part.readAll());
        }
        return Url::fileURLWithPath(file.fileName());
    };
    struct Case {
        const char* name;
        Url url;
        double seconds;
        double tolerance; // MP3 frames and encoder delay round the length
    };
    for (const Case& c : {
             // Sixteen planar channels: more planes than a frame's fixed plane array.
             Case{"sixteen channels",
                  fixtures::makeSound(dir.filePath("sixteen.nut"), "nut", "pcm_s16le_planar", 16, 1.0), 1.0,
                  0.0},
             Case{"joined MP3s", joined(), 2.0, 0.1},
         }) {
        const Decoded decoded = decodeWhole(c.url);
        EXPECT_TRUE(decoded.error.isEmpty()) << c.name << ": " << decoded.error.toStdString();
        EXPECT_NEAR(double(decoded.samples) / AudioSource::sampleRate, c.seconds, c.tolerance) << c.name;
        EXPECT_GT(decoded.peak, 0.1f) << c.name;
    }
}

} // namespace
