// Every effect on pictures one or two pixels wide or tall, and on rows shorter than a vector, where
// the kernels fall back from pixel pairs and eight-wide loops: on every vector path, within one level
// per channel of the kernels as they were before vectorisation.
#include "platform/media/transitions/Simd.h"
#include "platform/media/transitions/Transitions.h"

#include "reference/Reference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace {

QImage noise(QSize size, uint32_t seed) {
    QImage image(size, QImage::Format_RGBA8888);
    for (int j = 0; j < size.height(); ++j)
        for (int k = 0; k < 4 * size.width(); ++k) {
            seed = seed * 1664525u + 1013904223u;
            image.scanLine(j)[k] = uint8_t(seed >> 24);
        }
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int k = 0; k < 4 * a.width(); ++k)
            if (k % 4 != 3)
                largest =
                    std::max(largest, std::abs(int(a.constScanLine(j)[k]) - int(b.constScanLine(j)[k])));
    return largest;
}

} // namespace

TEST(TinyPictures, EveryEffectStaysWithinOneLevelOfTheReference) {
    const transitions::SimdPath best = transitions::simdPath();
    for (transitions::SimdPath path : {transitions::SimdPath::Baseline, transitions::SimdPath::Avx2}) {
        if (path > best) continue; // not on this processor
        qputenv("WISHREEL_SIMD", transitions::simdPathName(path));
        for (const QSize size : {QSize(1, 1), QSize(1, 5), QSize(5, 1), QSize(2, 9), QSize(17, 3)}) {
            const QImage from = noise(size, 7), to = noise(size, 8);
            for (int code : transitions::allEffectCodes())
                for (double progress : {0.2, 0.5, 0.8})
                    EXPECT_LE(largestDifference(transitions::renderImage(code, from, to, progress),
                                                reference_transitions::render(code, from, to, progress)),
                              1)
                        << "effect " << code << " at " << progress << ", " << size.width() << " x "
                        << size.height() << ", " << transitions::simdPathName(path) << " path";
        }
    }
    qunsetenv("WISHREEL_SIMD");
}
