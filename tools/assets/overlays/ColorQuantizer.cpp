/*
 * Builds a small palette from the pictures it is given, and a table that tells which palette entry
 * is nearest to each 15-bit colour bin. The constructor does all the work: it counts opaque pixels
 * per bin, splits the occupied bins into boxes, averages each box into a palette entry and then
 * fills the table. A lookup afterwards reads one table cell and measures no distances.
 */
#include "ColorQuantizer.h"

#include <algorithm>
#include <array>

namespace {

constexpr int binCount = 32 * 32 * 32;

struct Box {
    std::vector<int> bins;
    int64_t weight = 0;
};

// Undoes the packing of bin(): axis 0 shifts by 10 for red, axis 1 by 5 for green and axis 2 by 0
// for blue.
int channel(int bin, int axis) {
    return (bin >> (10 - 5 * axis)) & 31;
}

// The axis of the widest spread and its width.
std::pair<int, int> widestAxis(const Box& box) {
    int bestAxis = 0, bestWidth = -1;
    for (int axis = 0; axis < 3; ++axis) {
        int low = 31, high = 0;
        for (int b : box.bins) {
            low = std::min(low, channel(b, axis));
            high = std::max(high, channel(b, axis));
        }
        if (high - low > bestWidth) bestWidth = high - low, bestAxis = axis;
    }
    return {bestAxis, bestWidth};
}

} // namespace

ColorQuantizer::ColorQuantizer(const QList<QImage>& images, int paletteSize) : nearest_(binCount, 0) {
    std::vector<int64_t> histogram(binCount, 0);
    for (const QImage& source : images) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) >= opaqueAlpha) ++histogram[bin(line[x])];
        }
    }
    std::vector<Box> boxes(1);
    for (int b = 0; b < binCount; ++b)
        if (histogram[b]) boxes[0].bins.push_back(b), boxes[0].weight += histogram[b];
    // Without opaque pixels the palette is black alone; nearest_ still holds its initial zeros, so
    // indexOf gives 0, a valid entry.
    if (boxes[0].bins.empty()) {
        palette_.push_back(qRgb(0, 0, 0));
        return;
    }
    // Split the heaviest splittable box at its weighted median until the palette is full.
    while (int(boxes.size()) < paletteSize) {
        int chosen = -1;
        int64_t chosenScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            auto [axis, width] = widestAxis(boxes[i]);
            int64_t score = boxes[i].weight * (width + 1);
            if (boxes[i].bins.size() > 1 && width > 0 && score > chosenScore) chosen = i, chosenScore = score;
        }
        if (chosen < 0) break;
        Box& box = boxes[chosen];
        int axis = widestAxis(box).first;
        std::sort(box.bins.begin(), box.bins.end(),
                  [axis](int a, int b) { return channel(a, axis) < channel(b, axis); });
        int64_t half = box.weight / 2, running = 0;
        size_t split = 1;
        // The split stays between 1 and size - 1, so neither half is empty and both have a weight
        // above zero for the division below.
        for (; split < box.bins.size() - 1; ++split) {
            running += histogram[box.bins[split - 1]];
            if (running >= half) break;
        }
        Box upper;
        upper.bins.assign(box.bins.begin() + split, box.bins.end());
        box.bins.resize(split);
        box.weight = 0;
        for (int b : box.bins)
            box.weight += histogram[b];
        for (int b : upper.bins)
            upper.weight += histogram[b];
        // push_back may move the storage that box refers to, so it has to come after the last use
        // of box.
        boxes.push_back(std::move(upper));
    }
    for (const Box& box : boxes) {
        std::array<double, 3> sum{};
        for (int b : box.bins)
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] += double(histogram[b]) * (channel(b, axis) * 8 + 4);
        auto mean = [&](int axis) { return std::clamp(int(sum[axis] / double(box.weight) + 0.5), 0, 255); };
        palette_.push_back(qRgb(mean(0), mean(1), mean(2)));
    }
    for (int b = 0; b < binCount; ++b) {
        // A 5-bit step is represented by its middle: 0 becomes 4 and 31 becomes 252.
        int r = channel(b, 0) * 8 + 4, g = channel(b, 1) * 8 + 4, bl = channel(b, 2) * 8 + 4;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < int(palette_.size()); ++i) {
            int dr = r - qRed(palette_[i]), dg = g - qGreen(palette_[i]), db = bl - qBlue(palette_[i]);
            int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (distance < bestDistance) bestDistance = distance, best = i;
        }
        // The index is kept in one byte, so a palette may hold at most 256 entries.
        nearest_[b] = uint8_t(best);
    }
}
