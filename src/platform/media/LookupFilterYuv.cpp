/*
 * Applies a colour look to a YUV 4:2:0 picture by way of RGB. Work is split into pairs of rows,
 * since two luma rows share one chroma row; each pair is decoded into a scratch buffer, recoloured
 * there and encoded into the output. Input is decoded with the matrix chosen from its colour space
 * and height, while output is written as BT.709 whatever the input was. The output frame needs
 * writable planes at least as large as the input's.
 */
#include "platform/media/LookupFilterYuv.h"

#include "platform/media/transitions/RowPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kOne = 1 << 16; // fixed point 16.16

int32_t fixed(double v) {
    return int32_t(std::lround(v * kOne));
}

uint8_t clampByte(int32_t v) {
    return uint8_t(std::clamp(v, 0, 255));
}

// Limited-range YUV (luma 16…235, chroma 16…240) and full-range RGB, for the
// luma weights kr, kb of a colour matrix, in 16.16 fixed point.
struct YuvMatrix {
    int32_t yToRgb, vToR, uToG, vToG, uToB;
    int32_t rToY, gToY, bToY, rToU, gToU, bToU, rToV, gToV, bToV;

    static YuvMatrix of(double kr, double kb) {
        // The three luma weights sum to 1, so greys keep equal red, green and blue.
        const double kg = 1 - kr - kb;
        YuvMatrix m;
        m.yToRgb = fixed(255.0 / 219.0);
        m.vToR = fixed(255.0 / 224.0 * 2 * (1 - kr));
        m.uToB = fixed(255.0 / 224.0 * 2 * (1 - kb));
        m.uToG = fixed(255.0 / 224.0 * 2 * (1 - kb) * kb / kg);
        m.vToG = fixed(255.0 / 224.0 * 2 * (1 - kr) * kr / kg);
        m.rToY = fixed(219.0 / 255.0 * kr);
        m.gToY = fixed(219.0 / 255.0 * kg);
        m.bToY = fixed(219.0 / 255.0 * kb);
        // Scales the colour differences so that chroma reaches 112 either side of 128: for full
        // blue, 255 × (1 - kb) × pb = 112.
        const double pb = 224.0 / 255.0 / (2 * (1 - kb)), pr = 224.0 / 255.0 / (2 * (1 - kr));
        m.rToU = fixed(-kr * pb);
        m.gToU = fixed(-kg * pb);
        m.bToU = fixed((1 - kb) * pb);
        m.rToV = fixed((1 - kr) * pr);
        m.gToV = fixed(-kg * pr);
        m.bToV = fixed(-kb * pr);
        return m;
    }
    // BT.709 for BT.709 pictures and for HD pictures that do not say; BT.601 otherwise.
    static YuvMatrix forSpace(AVColorSpace space, int height) {
        // A tag other than these three counts as unsaid, so height decides: 720 rows gives BT.709,
        // 480 gives BT.601. A picture tagged BT.601 keeps it at any height.
        const bool hd = space == AVCOL_SPC_BT709 ||
                        (height > 576 && space != AVCOL_SPC_BT470BG && space != AVCOL_SPC_SMPTE170M);
        return hd ? of(0.2126, 0.0722) : of(0.299, 0.114);
    }
};

// One or two rows (`rows`) starting at the even row `y`, through `rgba` (room for two rows).
void filterRowPair(const LookupFilter& look, const AVFrame* in, const YuvMatrix& from, const YuvMatrix& to,
                   AVFrame* out, int y, int rows, uint8_t* rgba) {
    const int width = in->width;
    const uint8_t* u = in->data[1] + ptrdiff_t(y / 2) * in->linesize[1];
    const uint8_t* v = in->data[2] + ptrdiff_t(y / 2) * in->linesize[2];
    for (int r = 0; r < rows; ++r) {
        const uint8_t* luma = in->data[0] + ptrdiff_t(y + r) * in->linesize[0];
        uint8_t* p = rgba + ptrdiff_t(r) * width * 4;
        for (int x = 0; x < width; ++x) {
            // The half added here rounds all three channels, which share this term. Luma 235 gives
            // 219 × 76309 plus the half, shifted down to 255.
            const int32_t c = (luma[x] - 16) * from.yToRgb + kOne / 2;
            // Each chroma sample is repeated over its 2 × 2 block, without interpolation.
            const int32_t d = u[x / 2] - 128, e = v[x / 2] - 128;
            p[x * 4] = clampByte((c + from.vToR * e) >> 16);
            p[x * 4 + 1] = clampByte((c - from.uToG * d - from.vToG * e) >> 16);
            p[x * 4 + 2] = clampByte((c + from.uToB * d) >> 16);
            p[x * 4 + 3] = 255;
        }
    }
    look.filterRows(rgba, width * 4, width, rows);
    for (int r = 0; r < rows; ++r) {
        uint8_t* luma = out->data[0] + ptrdiff_t(y + r) * out->linesize[0];
        const uint8_t* p = rgba + ptrdiff_t(r) * width * 4;
        for (int x = 0; x < width; ++x)
            luma[x] = clampByte(
                16 +
                ((to.rToY * p[x * 4] + to.gToY * p[x * 4 + 1] + to.bToY * p[x * 4 + 2] + kOne / 2) >> 16));
    }
    uint8_t* outU = out->data[1] + ptrdiff_t(y / 2) * out->linesize[1];
    uint8_t* outV = out->data[2] + ptrdiff_t(y / 2) * out->linesize[2];
    // An odd height leaves a last row with no partner; it then stands in for the row below, so the
    // sums still hold four pixels.
    const uint8_t* below = rgba + (rows == 2 ? ptrdiff_t(width) * 4 : 0);
    for (int x = 0; x < (width + 1) / 2; ++x) {
        // At an odd width the last column is likewise counted twice instead of reading past the
        // row.
        const int right = std::min(2 * x + 1, width - 1) * 4, left = 2 * x * 4;
        int32_t sum[3];
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] =
                rgba[left + channel] + rgba[right + channel] + below[left + channel] + below[right + channel];
        // The sums are four pixels' worth: a quarter of each weight.
        outU[x] =
            clampByte(128 + ((to.rToU * sum[0] + to.gToU * sum[1] + to.bToU * sum[2] + 2 * kOne) >> 18));
        outV[x] =
            clampByte(128 + ((to.rToV * sum[0] + to.gToV * sum[1] + to.bToV * sum[2] + 2 * kOne) >> 18));
    }
}

} // namespace

void filterYuv420(const LookupFilter& look, const AVFrame* in, AVColorSpace inSpace, AVFrame* out) {
    const YuvMatrix from = YuvMatrix::forSpace(inSpace, in->height);
    const YuvMatrix to = YuvMatrix::of(0.2126, 0.0722);
    // Splitting by pairs keeps each chroma row with one thread. A height of 5 gives three pairs,
    // the last of a single row.
    transitions::parallelRows((in->height + 1) / 2, [&](int begin, int end) {
        // Allocated per range, so threads never share scratch rows and the pairs within a range
        // reuse it.
        std::vector<uint8_t> rgba(size_t(in->width) * 2 * 4);
        for (int pair = begin; pair < end; ++pair)
            filterRowPair(look, in, from, to, out, pair * 2, std::min(2, in->height - pair * 2), rgba.data());
    });
}
