/*
 * Checks the conversion of 4-byte RGB pixels to planar YUV 4:2:0 against three references: known
 * levels for plain colours, FFmpeg's own scaler within a small tolerance, and a plain loop that
 * must match to the last bit. The converter works on a range of row pairs, since two picture rows
 * share one row of chroma, so a picture can be converted in parts. The helpers allocate the
 * frames, compute the exact reference and compare plane by plane.
 */
#include "platform/media/RgbaToYuv.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/FFmpegOwners.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
ffmpeg::FramePtr yuvFrame(int width, int height) {
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    // Format and size must be set before this call, which derives the planes from them. Rows may
    // be padded for alignment, which is why samples are addressed through linesize and not the
    // width.
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    return frame;
}

// The conversion pixel by pixel, in the same fixed point: luma per pixel, chroma from each 2 × 2 sum.
void convertPixelByPixel(const QImage& picture, AVFrame& yuv) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const uint8_t* p = picture.constScanLine(y) + 4 * x;
            // The weights are scaled by 65536, with 16 added as the black level and a half for
            // rounding. White gives 56284 × 255 / 65536 = 219, plus 16 makes 235.
            yuv.data[0][y * yuv.linesize[0] + x] =
                uint8_t((11966 * p[0] + 40254 * p[1] + 4064 * p[2] + (16 << 16) + (1 << 15)) >> 16);
        }
    for (int y = 0; y < picture.height() / 2; ++y)
        for (int x = 0; x < picture.width() / 2; ++x) {
            // Sums of four pixels are kept undivided and the division by 4 is left to the shift,
            // 18 bits in place of 16, so rounding happens once. In the loop k / 2 picks the row
            // and k % 2 the column.
            int sum[3] = {};
            for (int k = 0; k < 4; ++k)
                for (int c = 0; c < 3; ++c)
                    sum[c] += picture.constScanLine(2 * y + k / 2)[4 * (2 * x + k % 2) + c];
            // The three weights add up to 0, so any grey gives exactly 128. Adding 128 before the
            // shift also keeps the total positive: the lowest sum, -28784 × 1020, is about -29.4
            // million against 33.6 million.
            yuv.data[1][y * yuv.linesize[1] + x] =
                uint8_t((-6596 * sum[0] - 22188 * sum[1] + 28784 * sum[2] + (128 << 18) + (1 << 17)) >> 18);
            yuv.data[2][y * yuv.linesize[2] + x] =
                uint8_t((28784 * sum[0] - 26145 * sum[1] - 2639 * sum[2] + (128 << 18) + (1 << 17)) >> 18);
        }
}

// The largest difference between two frames' samples of one plane.
int largestDifference(const AVFrame& a, const AVFrame& b, int plane) {
    // Planes 1 and 2 have half the width and height. Only real samples are compared, as the
    // padding at the end of a row may hold anything.
    const int w = plane ? a.width / 2 : a.width, h = plane ? a.height / 2 : a.height;
    int largest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            largest = std::max(largest, std::abs(a.data[plane][y * a.linesize[plane] + x] -
                                                 b.data[plane][y * b.linesize[plane] + x]));
    return largest;
}
} // namespace

TEST(RgbaToYuv, GivesTheLimitedRangeBt709LevelsOfPlainColours) {
    struct Case {
        QRgb colour;
        int y, u, v;
    } cases[] = {
        {qRgb(255, 255, 255), 235, 128, 128}, {qRgb(0, 0, 0), 16, 128, 128},
        {qRgb(255, 0, 0), 63, 102, 240},      {qRgb(0, 255, 0), 173, 42, 26},
        {qRgb(0, 0, 255), 32, 240, 118},      {qRgb(128, 128, 128), 126, 128, 128},
    };
    for (const Case& c : cases) {
        QImage picture(8, 4, QImage::Format_RGBX8888);
        picture.fill(QColor(c.colour));
        ffmpeg::FramePtr yuv = yuvFrame(8, 4);
        // The last two arguments count row pairs, so 0 to 2 covers all four rows.
        rgbaToYuv420(picture.constBits(), int(picture.bytesPerLine()), *yuv, 0, 2);
        for (int plane = 0; plane < 3; ++plane) {
            const int expected[3] = {c.y, c.u, c.v};
            const int w = plane ? 4 : 8, h = plane ? 2 : 4;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(yuv->data[plane][y * yuv->linesize[plane] + x], expected[plane])
                        << std::hex << c.colour << std::dec << " plane " << plane << " at " << x << "," << y;
        }
    }
}

TEST(RgbaToYuv, MatchesTheGeneralConverterAndSplitsByRowPairs) {
    // Gradients in every direction (where the two converters' chroma siting cannot differ by
    // more than a level), converted in three parts.
    const int w = 322, h = 182;
    QImage picture(w, h, QImage::Format_RGBX8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixelColor(x, y, QColor(255 * x / w, 255 * y / h, 255 * (w - x + y) / (w + h)));
    ffmpeg::FramePtr ours = yuvFrame(w, h);
    const int stride = int(picture.bytesPerLine());
    // The ends are exclusive and the parts meet without a gap: 30 pairs, a single one, then the
    // remaining 60 of 91. Each call gets the start of the whole picture, so the converter itself
    // must step to its first row.
    for (auto [first, end] : {std::pair{0, 30}, {30, 31}, {31, h / 2}})
        rgbaToYuv420(picture.constBits(), stride, *ours, first, end);

    ffmpeg::FramePtr reference = yuvFrame(w, h);
    ffmpeg::SwsPtr sws(sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr));
    ASSERT_TRUE(sws);
    // The scaler assumes BT.601 unless told otherwise, which would shift the colours by far more
    // than the tolerance below.
    ffmpeg::setYuvMatrix(sws.get(), AVCOL_SPC_BT709, h, true);
    const uint8_t* source[1] = {picture.constBits()};
    sws_scale(sws.get(), source, &stride, 0, h, reference->data, reference->linesize);
    EXPECT_LE(largestDifference(*ours, *reference, 0), 1) << "luma";
    EXPECT_LE(largestDifference(*ours, *reference, 1), 2) << "blue difference";
    EXPECT_LE(largestDifference(*ours, *reference, 2), 2) << "red difference";
}

TEST(RgbaToYuv, EveryVectorPathGivesThePixelByPixelLevelsExactly) {
    // Noise covers every byte value in every channel; the width leaves a tail after the vector
    // loops' last full step.
    const int w = 138, h = 46;
    QImage picture(w, h, QImage::Format_RGBX8888);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < 4 * w; ++k) {
            // The fixed start value repeats the same noise on each run. The top byte is taken
            // because the low bits of such a generator repeat after short cycles. The unused
            // fourth byte is filled too, so a path that let it leak into the result would differ.
            state = state * 1664525u + 1013904223u;
            picture.scanLine(y)[k] = uint8_t(state >> 24);
        }
    ffmpeg::FramePtr expected = yuvFrame(w, h);
    convertPixelByPixel(picture, *expected);
    for (const char* path : {"scalar", "avx2"}) {
        qputenv("WISHREEL_SIMD", path);
        ffmpeg::FramePtr ours = yuvFrame(w, h);
        rgbaToYuv420(picture.constBits(), int(picture.bytesPerLine()), *ours, 0, h / 2);
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_EQ(largestDifference(*ours, *expected, plane), 0) << path << " path, plane " << plane;
    }
    // The variable belongs to the whole process and would otherwise force the last path on tests
    // that run later.
    qunsetenv("WISHREEL_SIMD");
}
