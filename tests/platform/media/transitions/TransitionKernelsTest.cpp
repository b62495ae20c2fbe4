// Every kernel, on every vector path the processor offers, against the kernels as they were before
// vectorisation (kept frozen under reference/): at most one level apart per channel.
#include "platform/media/transitions/Simd.h"
#include "platform/media/transitions/Transitions.h"

#include "KernelPictures.h"
#include "reference/Reference.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdlib>
#include <string>

using kernel_pictures::checksum;
using kernel_pictures::noisyGradient;
using transitions::SimdPath;

namespace {

// Two pictures of one size, the start and the end of a transition. The name appears only in
// failure messages.
struct PicturePair {
    const char* name;
    QImage from, to;
};

// Built on the first call and kept for the rest of the run, so the tests can share the pictures
// and hold pointers to the pair. An odd seed reverses the red and green ramps, so they run in
// opposite directions in the two pictures.
const PicturePair& squarePair() {
    static const PicturePair pair{"360 x 360", noisyGradient(360, 360, 1), noisyGradient(360, 360, 2)};
    return pair;
}

// Neither square nor a multiple of eight in either direction: a row of 257 pixels leaves one over
// after 32 groups of eight, which exercises the row tails.
const PicturePair& oddPair() {
    static const PicturePair pair{"257 x 191", noisyGradient(257, 191, 3), noisyGradient(257, 191, 4)};
    return pair;
}

// Checksums of the frames of the kernels before vectorisation, for both picture pairs.
struct Golden {
    // The effect code, as passed to the renderers; it is not the catalogue index.
    int code;
    double progress;
    // Checksums for squarePair() and oddPair(), in that order. They include the alpha bytes,
    // unlike largestDifference.
    uint64_t square, odd;
};

// Three rows for each effect, at progress 0.2, 0.5 and 0.8; code 11 does not exist. The values
// depend on every pixel of the inputs, so a change to noisyGradient, to the seeds or to the sizes
// of the two pairs invalidates the whole table. The same value may appear in several rows, where
// effects or steps give the same frame.
constexpr Golden kGolden[] = {
    {0, 0.2, 0xddf2c5b4a5aef3d3ull, 0x7f12e6b3d5e65679ull},
    {0, 0.5, 0x66e7028a0fe70188ull, 0x5b0236b469db1cc7ull},
    {0, 0.8, 0x66e7028a0fe70188ull, 0x5b0236b469db1cc7ull},
    {1, 0.2, 0xcf2b70f581a267e0ull, 0xa0319e3dcb26c7a5ull},
    {1, 0.5, 0xd293dd7d31aaf2f7ull, 0xb41fa0065638cef8ull},
    {1, 0.8, 0x58f8845db1a130d0ull, 0x7f0f295e59ef0859ull},
    {2, 0.2, 0xb7f232e51838d393ull, 0x634ec53d42cd2672ull},
    {2, 0.5, 0xd176d0180fa84579ull, 0x544f746c173ad40aull},
    {2, 0.8, 0x3566111703622002ull, 0x9c8529985a23295dull},
    {3, 0.2, 0x4f5038fe46b6bfa7ull, 0xfcd663e1556b5070ull},
    {3, 0.5, 0x798949174903846dull, 0xe341d4e05ea8fb9full},
    {3, 0.8, 0xec71b2bd22bcbb22ull, 0x2398c6d4861ea62cull},
    {4, 0.2, 0x426b2a428aaa2f07ull, 0x1748b86a70586796ull},
    {4, 0.5, 0xb48a6f1503dcb86aull, 0x5af4f53c21b58996ull},
    {4, 0.8, 0xd28b0cf3cc4b04e4ull, 0xbac53ece179421e2ull},
    {5, 0.2, 0xda3548041574e328ull, 0xd4d611f8ae1f5527ull},
    {5, 0.5, 0x0e1f7fcdc37b8d82ull, 0x7dbcd7d8dabe8038ull},
    {5, 0.8, 0x1f59d46895e2ce1aull, 0x1c2c33a8644b85d0ull},
    {6, 0.2, 0xfe85321ffdb165ceull, 0x16c9530b7af046ceull},
    {6, 0.5, 0x62d542b8ef4adeeaull, 0x6527a0ed9e9275c8ull},
    {6, 0.8, 0xbcd6f2847e6b5b60ull, 0xf302c612b91a1b4dull},
    {7, 0.2, 0xd94d43b888ce60d5ull, 0xdeca8db1f29fef37ull},
    {7, 0.5, 0x4f2917fc130802d5ull, 0x72cd9539563f5901ull},
    {7, 0.8, 0x8ad23749cac7361cull, 0x9c8fe17cfd59de92ull},
    {8, 0.2, 0xddf2c5b4a5aef3d3ull, 0x7f12e6b3d5e65679ull},
    {8, 0.5, 0x9cf4d56947293025ull, 0x323c54982f6e02a3ull},
    {8, 0.8, 0x66e7028a0fe70188ull, 0x5b0236b469db1cc7ull},
    {9, 0.2, 0x5a42e5c8392aae73ull, 0xd9fbbbf9fb29811dull},
    {9, 0.5, 0xbd3778fe93d07d25ull, 0x27298a4691b337a8ull},
    {9, 0.8, 0xf566cc4d7eea2becull, 0xf5f3b518c6112ef6ull},
    {10, 0.2, 0xe54b42377086355eull, 0xc565d0523685ef50ull},
    {10, 0.5, 0x91607b34ef4975eaull, 0xb43e90896d91f773ull},
    {10, 0.8, 0x44b285343ad5d9d6ull, 0x2e958a6ed4635c7eull},
    {12, 0.2, 0xa6778bd8227a7512ull, 0x45273f4d4867bac3ull},
    {12, 0.5, 0x1cb673b56641af99ull, 0x6afe9fd4c697f094ull},
    {12, 0.8, 0x81eac2c8504e7764ull, 0x0c5e51e0a0184512ull},
    {13, 0.2, 0x716452c3800809e5ull, 0x918bbafa84b7e1bdull},
    {13, 0.5, 0x2fda2daa4923ecf3ull, 0xc28502663022f957ull},
    {13, 0.8, 0xd81e645a1424e8a7ull, 0x82b87006fb943ad7ull},
    {14, 0.2, 0x070ad9f973f3b05bull, 0x6bd09a605f1f0e97ull},
    {14, 0.5, 0xcb1c2f4acd0be273ull, 0xaff382c9f3cd0ed6ull},
    {14, 0.8, 0x1993f7df5b10fe9full, 0x4492587381a6a977ull},
    {15, 0.2, 0xf7469e8a3a2aa503ull, 0x048a3b531cdf7de2ull},
    {15, 0.5, 0x780660e8e0addabaull, 0x904bef6ce1f32cb8ull},
    {15, 0.8, 0x33e987215be442a9ull, 0xc4cf81c95ab9bff9ull},
    {16, 0.2, 0xdd908144e7b6011bull, 0xe49d95a702ecd485ull},
    {16, 0.5, 0xd914143075cb918cull, 0xde2a66995d8a46aeull},
    {16, 0.8, 0xad81a6748d4f01e8ull, 0x5d34a3fa42051cafull},
    {17, 0.2, 0x17700b7c4c75543bull, 0x88cdcd0849184babull},
    {17, 0.5, 0x8c33280a7e4202a9ull, 0xcb1fb18e11ee754aull},
    {17, 0.8, 0x026120a58e9c6c77ull, 0x16fa6d9fba49d063ull},
    {18, 0.2, 0xf9f3652492898186ull, 0x81bc7744695e61baull},
    {18, 0.5, 0x30bb0b5273537469ull, 0xd9ff0e68bff46720ull},
    {18, 0.8, 0x36f9bf90fae041ebull, 0x3f41ee195c7172afull},
    {19, 0.2, 0x14508f22c0e85c39ull, 0xf1837c9975b2346eull},
    {19, 0.5, 0xe2ca4d15dbf852f7ull, 0xb4144f13bec221a5ull},
    {19, 0.8, 0x787183c5a9733264ull, 0xf38fec3097ff1982ull},
    {20, 0.2, 0x0e5e3ac8617a8951ull, 0x1c19f3a5c3f2368eull},
    {20, 0.5, 0x42af3f55fbbb744aull, 0x87df0a3bbd627084ull},
    {20, 0.8, 0xb745a6c9307d9203ull, 0xab2c515ba230ebf0ull},
    {21, 0.2, 0x25022243c1e629a6ull, 0xe9bc172f93809fa5ull},
    {21, 0.5, 0xd29ceb977cad2de4ull, 0x20e2ab93dc3b8932ull},
    {21, 0.8, 0x50a10ccd24701addull, 0x94c0a467e02de9b8ull},
    {22, 0.2, 0x4312f52b9f4be982ull, 0x7aba553aa9613bd3ull},
    {22, 0.5, 0xcd27c5bf58f3a01bull, 0xafc339eed7641c5eull},
    {22, 0.8, 0x8ab6336361f688bdull, 0x12fc5beb5e2980e2ull},
    {23, 0.2, 0x2dce9b929c44b9b1ull, 0x3bcb6d1aee8c34b6ull},
    {23, 0.5, 0x66e7028a0fe70188ull, 0x5b0236b469db1cc7ull},
    {23, 0.8, 0x66e7028a0fe70188ull, 0x5b0236b469db1cc7ull},
    {24, 0.2, 0x96ea8c3fd84fe508ull, 0x77dc9fbc2f5cfb39ull},
    {24, 0.5, 0x2b49406028a806a8ull, 0xbceeea2b7b5ba2b5ull},
    {24, 0.8, 0xbf3ac924a95d1ca8ull, 0xb784370e76e7d205ull},
    {25, 0.2, 0x3b2aa699a87e383full, 0x8053e39e22b3bfeaull},
    {25, 0.5, 0x89c813b82f256f62ull, 0x9dbfa0054b6c2744ull},
    {25, 0.8, 0xdb9cf14679275eb8ull, 0x1001f27fc35c94e0ull},
    {26, 0.2, 0xed2cc8b0e514c9faull, 0x91d4e2f75e2aa5ccull},
    {26, 0.5, 0xd8fbec0b4c8fb3efull, 0x736db170c79a2203ull},
    {26, 0.8, 0x938ab43da880c926ull, 0x26a94b0e59608b27ull},
    {27, 0.2, 0x043d539978643891ull, 0xfc6fc9bb49874386ull},
    {27, 0.5, 0x71c17e2c2c1bc8c7ull, 0xc45ca1fa9364113eull},
    {27, 0.8, 0xaed2ad5bf051967cull, 0xa5efd8d53e1b1188ull},
    {28, 0.2, 0x8f716de3e2b625c9ull, 0xa9737db1328bd04bull},
    {28, 0.5, 0xefb7e888a6333a96ull, 0x8adccb99506433e5ull},
    {28, 0.8, 0x369e061cad376adeull, 0xec5f0046c904b92full},
    {29, 0.2, 0x8831097b7b23b39bull, 0xc567d3f9b09452e2ull},
    {29, 0.5, 0x926ce971b31a45d9ull, 0x12f58663eefde10cull},
    {29, 0.8, 0xabe3f8029cbfe894ull, 0xae7d5066d2fdf5d0ull},
    {30, 0.2, 0xd759e4aae0876421ull, 0x095955fa96bb20ecull},
    {30, 0.5, 0x8d180a1510b7467dull, 0xb49dd1d08c5871f2ull},
    {30, 0.8, 0xd14cad777dd2061bull, 0xd9c278eef892bcb8ull},
    {31, 0.2, 0xe1bffca96ebda268ull, 0x0dbae6149948ae3eull},
    {31, 0.5, 0xe509a57438c208bfull, 0xd89f14e02d9330a1ull},
    {31, 0.8, 0x7bcc26f370addd2full, 0x9779945dd2717d8eull},
    {32, 0.2, 0xd6a0d8d34644ae70ull, 0x22220cdc13b6d052ull},
    {32, 0.5, 0x635d10a0d479a560ull, 0xd2257b4737cf2a24ull},
    {32, 0.8, 0xe3cebc23cb3fbef8ull, 0x181522bc01c24da9ull},
    {33, 0.2, 0x5c13aba93a3c6d13ull, 0xe5f056e7aecae2e8ull},
    {33, 0.5, 0x2baa9644864527a5ull, 0x5f80a3c1daacb6fdull},
    {33, 0.8, 0xcce63751568655a3ull, 0x59fa0719174d1afcull},
    {34, 0.2, 0x7102fa59f38b8bd3ull, 0xfd9589fb543b79e6ull},
    {34, 0.5, 0x8f77c874edcf6f81ull, 0x2592f807c98340a3ull},
    {34, 0.8, 0xa4e248d5188ffde6ull, 0xc9742af3bf91cbefull},
    {35, 0.2, 0xca09fb3d4e3597efull, 0x8e5d0e9837e6eb98ull},
    {35, 0.5, 0xf8b15cf97f800a1eull, 0x294c5073e2734ff9ull},
    {35, 0.8, 0xa9c176a82a50bffaull, 0x330edb78f584d319ull},
    {36, 0.2, 0x9fe8232e00d9197eull, 0x1b06f9273ecf4ce9ull},
    {36, 0.5, 0x15c43493078dfd59ull, 0xa0da224465e19696ull},
    {36, 0.8, 0x634f3c73cc15ea4eull, 0xced8722f1aaa0d1cull},
    {37, 0.2, 0x3462b8b6915f68a4ull, 0x35f0d7f60cc70f3dull},
    {37, 0.5, 0x4ac060594f8bf674ull, 0x4f2b3fdda949188full},
    {37, 0.8, 0xb1cfad9bcb84bf1aull, 0x3be5e0ecd56989e3ull},
    {38, 0.2, 0x58c4ac7ebe641d3cull, 0x21b4ecb58cdf1805ull},
    {38, 0.5, 0x4310d15cf27c0878ull, 0x0fac697ce6672e49ull},
    {38, 0.8, 0x8c8e96678f3c9692ull, 0x04782f521901ba43ull},
    {39, 0.2, 0x14a468828b2a50c5ull, 0xb24d0e9d7b4c7dacull},
    {39, 0.5, 0x729a005d631a8510ull, 0xb47844f84e1f5223ull},
    {39, 0.8, 0x6142c961f790a7a1ull, 0xdbe86a30ed0027e9ull},
    {40, 0.2, 0x8302bf8607cb148cull, 0xa4b2fc08ff2aa264ull},
    {40, 0.5, 0xadaa60933ca380efull, 0x4ab6405d38fdf75bull},
    {40, 0.8, 0xaf0fd174809ac0e9ull, 0x733e7405174de816ull},
    {41, 0.2, 0x9835dbc52a6b4c74ull, 0x2f187ba126e44de0ull},
    {41, 0.5, 0xd2668e8246f437e2ull, 0x77c2bb2c00416eafull},
    {41, 0.8, 0xb69e5d85ede77b20ull, 0xd70424c1ef052ae1ull},
};

// Largest difference of any colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // The loops take their bounds from the first picture, so the second must be at least as large.
    // Rows are fetched one at a time because a picture's stride may include padding.
    int largest = 0;
    for (int j = 0; j < a.height(); ++j) {
        const uint8_t* x = a.constScanLine(j);
        const uint8_t* y = b.constScanLine(j);
        // Every fourth byte is alpha and is skipped; only red, green and blue count.
        for (int k = 0; k < 4 * a.width(); ++k)
            if (k % 4 != 3) largest = std::max(largest, std::abs(int(x[k]) - int(y[k])));
    }
    return largest;
}

// Forces a vector path for the kernels while alive.
class ForcedPath {
  public:
    // renderImage takes no path argument, so the choice goes through the environment variable that
    // simdPath() obeys. This affects the whole process, not just the current scope.
    explicit ForcedPath(SimdPath path) { qputenv("WISHREEL_SIMD", transitions::simdPathName(path)); }
    // Removes the variable instead of putting back an earlier value, so two of these must not be
    // nested: the end of the inner one would also end the outer one's choice.
    ~ForcedPath() { qunsetenv("WISHREEL_SIMD"); }
    // A copy would remove the variable when destroyed while the original still counted on it.
    ForcedPath(const ForcedPath&) = delete;
    ForcedPath& operator=(const ForcedPath&) = delete;
};

} // namespace

// An effect added to the engine without recorded frames fails here. The other tests take their
// list of effects from the table and would pass over it silently.
TEST(TransitionKernels, GoldenTableCoversEveryEffect) {
    for (int code : transitions::allEffectCodes()) {
        int rows = 0;
        for (const Golden& golden : kGolden)
            rows += golden.code == code;
        // Exactly three, so a duplicated row or an extra progress value fails just as a missing
        // row does.
        EXPECT_EQ(rows, 3) << "effect " << code;
    }
}

// The frozen kernels still make exactly the frames they made when they were in use. They were
// recorded on a processor with AVX2 and FMA, whose fused multiply-adds Zoom used.
TEST(TransitionKernels, ReferenceKernelsMatchTheirRecordedFrames) {
    constexpr int kZoom = 16;
#if defined(__x86_64__)
    // A fused multiply-add rounds once where a separate multiplication and addition round twice.
    // The last bits can therefore differ, and an exact checksum does not forgive even one changed
    // byte.
    const bool zoomAsRecorded = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    const bool zoomAsRecorded = false;
#endif
    for (const Golden& golden : kGolden) {
        // Leaves out only the Zoom rows on such machines; the other effects are still compared.
        if (golden.code == kZoom && !zoomAsRecorded) continue;
        // The comparison is exact, without the one level of tolerance used elsewhere: the other
        // tests measure against these reference kernels, so any drift in them would shift the
        // standard itself.
        EXPECT_EQ(checksum(reference_transitions::render(golden.code, squarePair().from, squarePair().to,
                                                         golden.progress)),
                  golden.square)
            << "effect " << golden.code << " at " << golden.progress << ", " << squarePair().name;
        EXPECT_EQ(checksum(reference_transitions::render(golden.code, oddPair().from, oddPair().to,
                                                         golden.progress)),
                  golden.odd)
            << "effect " << golden.code << " at " << golden.progress << ", " << oddPair().name;
    }
}

TEST(TransitionKernels, ForcingAPathNeverPicksOneTheProcessorLacks) {
    // Has to be read before the loop sets the variable, since simdPath() then answers with the
    // forced choice.
    const SimdPath best = transitions::simdPath();
    const struct {
        const char* requested;
        // The path expected after the request. Asking for avx2 expects best rather than Avx2,
        // because on a processor without it the answer must stay Baseline. An unknown word also
        // gives best, as if nothing had been requested.
        SimdPath path;
    } cases[] = {
        {"scalar", SimdPath::Baseline}, {"sse2", SimdPath::Baseline}, {"avx2", best}, {"bogus", best}};
    for (const auto& c : cases) {
        // The variable is changed between calls in one process, so simdPath() has to look at it
        // afresh each time; a result remembered from the first call would fail here.
        qputenv("WISHREEL_SIMD", c.requested);
        EXPECT_EQ(transitions::simdPath(), c.path) << c.requested;
    }
    // Without this the last request would stay in force for the tests that run afterwards.
    qunsetenv("WISHREEL_SIMD");
}

// Uses the table only for its effects and progress values, not for its checksums: a vector path
// may round differently by one level, which a checksum cannot express. With 41 effects, three
// steps and two picture pairs, that is 246 comparisons for each path.
TEST(TransitionKernels, EveryPathStaysWithinOneLevelOfTheReference) {
    const SimdPath best = transitions::simdPath();
    for (SimdPath path : {SimdPath::Baseline, SimdPath::Avx2}) {
        // Relies on the order of the enumerators, with Baseline below Avx2. Without this check, a
        // processor lacking AVX2 would run Baseline twice and report the second run as Avx2.
        if (path > best) continue; // not on this processor
        // Must come after best has been read and before the first render. It lasts for one turn of
        // the loop, so the variable is removed before the next path is set.
        ForcedPath forced(path);
        for (const Golden& golden : kGolden)
            for (const PicturePair* pair : {&squarePair(), &oddPair()}) {
                // Both renderers get the same pictures and the same progress, so the vector
                // kernels are the only thing that differs.
                const QImage want =
                    reference_transitions::render(golden.code, pair->from, pair->to, golden.progress);
                const QImage got =
                    transitions::renderImage(golden.code, pair->from, pair->to, golden.progress);
                // An expectation rather than an assertion, so a single run lists all the effects
                // and sizes that are off.
                EXPECT_LE(largestDifference(got, want), 1)
                    << "effect " << golden.code << " at " << golden.progress << ", " << pair->name << ", "
                    << transitions::simdPathName(path) << " path";
            }
    }
}

// More progress values for the effects that decide pixels by thresholds, among them those at
// which an edge runs through pixel centres (the diagonals and axes of Angular): there a decision
// taken differently from the reference flips whole pixels from one picture to the other.
TEST(TransitionKernels, ThresholdEffectsStayWithinOneLevelAtMoreProgressValues) {
    // Effect codes. A tolerance of one level is strict for these: a pixel that falls on the wrong
    // side of a threshold takes its colour from the other picture and can be off by far more than
    // that.
    const int codes[] = {1, 16, 17, 24, 30, 35};
    // The values 0.125, 0.25, 0.375 and 0.75 are exact in binary, and as parts of a full turn they
    // are 45, 90, 135 and 270 degrees, the diagonals and axes mentioned above. The other two lie
    // close to the start and the end. None of them is in the recorded table, so the reference is
    // rendered for each comparison.
    const double progresses[] = {0.05, 0.125, 0.25, 0.375, 0.75, 0.95};
    const SimdPath best = transitions::simdPath();
    for (SimdPath path : {SimdPath::Baseline, SimdPath::Avx2}) {
        if (path > best) continue; // not on this processor
        ForcedPath forced(path);
        for (int code : codes)
            for (double progress : progresses)
                for (const PicturePair* pair : {&squarePair(), &oddPair()}) {
                    const QImage want = reference_transitions::render(code, pair->from, pair->to, progress);
                    const QImage got = transitions::renderImage(code, pair->from, pair->to, progress);
                    EXPECT_LE(largestDifference(got, want), 1)
                        << "effect " << code << " at " << progress << ", " << pair->name << ", "
                        << transitions::simdPathName(path) << " path";
                }
    }
}

TEST(TransitionKernels, CentredShapesMatchTheReferenceThroughoutOnEveryShape) {
    // Circle, Circle Crop and Circle Open copy or fill whole runs of each row and shade only the
    // edge between them: a run end one column off shows as a jump at the edge. Many steps, so that
    // the edge crosses rows and columns at every offset, on square, wide, tall and tiny pictures.
    const struct {
        int code;
        const char* name;
    } effects[] = {{8, "Circle"}, {9, "Circle Crop"}, {10, "Circle Open"}};
    const SimdPath best = transitions::simdPath();
    // The widths cover different row tails: 64 is a multiple of eight, 97 leaves one pixel, 30
    // leaves six, and 2 is shorter than any group of eight. No side may be 1, because
    // noisyGradient divides by width - 1 and height - 1.
    const PicturePair shapes[] = {
        {"64 x 64", noisyGradient(64, 64, 5), noisyGradient(64, 64, 6)},
        {"97 x 41", noisyGradient(97, 41, 7), noisyGradient(97, 41, 8)},
        {"30 x 75", noisyGradient(30, 75, 9), noisyGradient(30, 75, 10)},
        {"2 x 3", noisyGradient(2, 3, 11), noisyGradient(2, 3, 12)},
    };
    for (SimdPath path : {SimdPath::Baseline, SimdPath::Avx2}) {
        if (path > best) continue; // not on this processor
        ForcedPath forced(path);
        for (const auto& effect : effects)
            for (const PicturePair& pair : shapes)
                for (int step = 1; step < 100; ++step) {
                    // Derived from a whole number at each step, so rounding errors do not add up
                    // over the 99 steps. The ends 0 and 1 are left out; the values run from 0.01
                    // to 0.99.
                    const double progress = step / 100.0;
                    const QImage want =
                        reference_transitions::render(effect.code, pair.from, pair.to, progress);
                    const QImage got = transitions::renderImage(effect.code, pair.from, pair.to, progress);
                    // Stops at the first difference, since an edge that is off would otherwise be
                    // reported for step after step of the 1188 comparisons for each path. The
                    // assertion returns from the test, which still destroys the ForcedPath and so
                    // removes the variable.
                    ASSERT_LE(largestDifference(got, want), 1)
                        << effect.name << " at " << progress << ", " << pair.name << ", "
                        << transitions::simdPathName(path);
                }
    }
}
