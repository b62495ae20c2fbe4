#include "platform/media/BeatTracker.h"

#include "platform/media/AudioFileDecoder.h"

#include <QtGlobal>
#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

constexpr int window = 1024;
constexpr int hop = 512;
constexpr double hopSeconds = double(hop) / BeatTracker::sampleRate;

// What the tracker learns of the sound, hop by hop.
class Analysis {
  public:
    Analysis()
        : spectrum_(new_aubio_pvoc(window, hop)), flux_(new_aubio_specdesc("specflux", window)),
          in_(new_fvec(hop)), odf_(new_fvec(1)), bins_(new_cvec(window)) {}
    ~Analysis() {
        del_aubio_pvoc(spectrum_);
        del_aubio_specdesc(flux_);
        del_fvec(in_);
        del_fvec(odf_);
        del_cvec(bins_);
    }
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    // One hop of sound (`hop` samples).
    void add(const float* samples) {
        std::copy_n(samples, hop, in_->data);
        aubio_pvoc_do(spectrum_, in_, bins_);
        aubio_specdesc_do(flux_, bins_, odf_);
        onsets_.push_back(odf_->data[0]);
        // The low end's rise (kick drums, bass notes): below about 190 Hz.
        double low = 0;
        for (int bin = 1; bin <= 4; ++bin)
            low += bins_->norm[bin];
        lowRise_.push_back(float(std::max(0.0, low - lastLow_)));
        lastLow_ = low;
    }

    const std::vector<float>& onsets() const { return onsets_; }
    const std::vector<float>& lowRise() const { return lowRise_; }

  private:
    aubio_pvoc_t* spectrum_;
    aubio_specdesc_t* flux_;
    fvec_t* in_;
    fvec_t* odf_;
    cvec_t* bins_;
    std::vector<float> onsets_;
    std::vector<float> lowRise_;
    double lastLow_ = 0;
};

constexpr double minimumPeriodicity = 0.3;
constexpr double minimumSalience = 1.6;

double mean(const std::vector<float>& values) {
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// The strongest value of `curve` within `reach` hops of `seconds`.
double peakNear(const std::vector<float>& curve, double seconds, int reach) {
    const long centre = std::lround(seconds / hopSeconds);
    double peak = 0;
    for (long i = centre - reach; i <= centre + reach; ++i)
        if (i >= 0 && i < long(curve.size())) peak = std::max(peak, double(curve[size_t(i)]));
    return peak;
}

// How much stronger the onsets are on the beats than anywhere: 1 when they do not follow the beats.
double salience(const std::vector<float>& onsets, const std::vector<double>& beats) {
    std::vector<float> peaks(onsets.size());
    for (size_t i = 0; i < onsets.size(); ++i)
        peaks[i] = float(peakNear(onsets, double(i) * hopSeconds, 2));
    const double everywhere = mean(peaks);
    if (everywhere <= 0) return 0;
    double onBeats = 0;
    for (const double beat : beats)
        onBeats += peakNear(onsets, beat, 2);
    return onBeats / double(beats.size()) / everywhere;
}

// The tracked beats with their gaps filled at the beat period.
std::vector<double> regular(const std::vector<double>& tracked, double period) {
    std::vector<double> beats;
    for (size_t i = 0; i < tracked.size(); ++i) {
        beats.push_back(tracked[i]);
        if (i + 1 == tracked.size()) break;
        const double gap = tracked[i + 1] - tracked[i];
        const int missing = int(std::lround(gap / period)) - 1;
        for (int k = 1; k <= missing; ++k)
            beats.push_back(tracked[i] + gap * k / (missing + 1));
    }
    return beats;
}

} // namespace

namespace BeatTracker {

BeatMap track(const std::vector<float>& mono) {
    const double seconds = double(mono.size()) / sampleRate;
    Analysis analysis;
    for (size_t at = 0; at + hop <= mono.size(); at += hop)
        analysis.add(mono.data() + at);
    const std::vector<float>& onsets = analysis.onsets();
    const size_t n = onsets.size();
    if (seconds < 6 || n < 64) return BeatMap::noClearBeat(seconds);

    // The onsets' regularity: their autocorrelation over the lags of 50 to 220 beats a minute, mildly
    // preferring the beat rates of most songs (around 120) over their halves and doubles.
    const double level = mean(onsets);
    std::vector<double> centred(n);
    for (size_t i = 0; i < n; ++i)
        centred[i] = onsets[i] - level;
    const int shortest = int(60.0 / 220 / hopSeconds), longest = int(60.0 / 50 / hopSeconds);
    std::vector<double> correlation(size_t(longest) + 2, 0.0);
    double energy = 0;
    for (size_t i = 0; i < n; ++i)
        energy += centred[i] * centred[i];
    if (energy <= 0) return BeatMap::noClearBeat(seconds);
    for (int lag = 1; lag <= longest + 1; ++lag) {
        double sum = 0;
        for (size_t i = size_t(lag); i < n; ++i)
            sum += centred[i] * centred[i - size_t(lag)];
        correlation[size_t(lag)] = sum / energy;
    }
    int bestLag = shortest;
    double bestWeighted = -1e9;
    for (int lag = shortest; lag <= longest; ++lag) {
        const double bpm = 60.0 / (lag * hopSeconds), octaves = std::log2(bpm / 120);
        const double weighted = correlation[size_t(lag)] * std::exp(-0.5 * octaves * octaves);
        if (weighted > bestWeighted) bestWeighted = weighted, bestLag = lag;
    }
    // Between hops: the parabola through the peak and its neighbours.
    const double a = correlation[size_t(bestLag - 1)], b = correlation[size_t(bestLag)],
                 c = correlation[size_t(bestLag + 1)];
    const double curve = a - 2 * b + c;
    const double period = bestLag + (curve < 0 ? std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) : 0.0);
    const double periodicity = b;

    // The beats: the path through the onsets that keeps closest to the period (dynamic programming,
    // as in Ellis's beat tracker).
    std::vector<double> score(n);
    std::vector<long> previous(n, -1);
    const double onsetScale = std::max(1e-9, std::sqrt(energy / double(n)));
    for (size_t t = 0; t < n; ++t) {
        const double here = onsets[t] / onsetScale;
        double best = 0;
        long from = -1;
        for (long u = long(t) - long(2 * period); u <= long(t) - long(period / 2); ++u) {
            if (u < 0) continue;
            const double stretch = std::log((double(t) - double(u)) / period);
            const double candidate = score[size_t(u)] - 100 * stretch * stretch;
            if (from < 0 || candidate > best) best = candidate, from = u;
        }
        // A path that would only lose by going back starts here.
        if (from >= 0 && best < 0) from = -1;
        score[t] = here + (from >= 0 ? best : 0);
        previous[t] = from;
    }
    // The path ends at the best score within the last period.
    size_t end = n - 1;
    for (size_t t = n - 1; t + size_t(period) >= n - 1 && t > 0; --t)
        if (score[t] > score[end]) end = t;
    std::vector<double> tracked;
    for (long t = long(end); t >= 0; t = previous[size_t(t)])
        tracked.insert(tracked.begin(), double(t) * hopSeconds);
    // The path's ends may run on past the music (a lead-in, the last chord ringing): only beats with
    // an onset count there.
    std::vector<double> strengths;
    for (const double beat : tracked)
        strengths.push_back(peakNear(onsets, beat, 1));
    std::vector<double> sorted = strengths;
    std::sort(sorted.begin(), sorted.end());
    const double weak = sorted.empty() ? 0 : 0.25 * sorted[sorted.size() / 2];
    size_t first = 0, last = tracked.size();
    while (first < last && strengths[first] < weak)
        ++first;
    while (last > first && strengths[last - 1] < weak)
        --last;
    tracked = std::vector<double>(tracked.begin() + ptrdiff_t(first), tracked.begin() + ptrdiff_t(last));
    // A frame's onset lies within its last hop: its middle is the best guess.
    for (double& beat : tracked)
        beat += 0.5 * hopSeconds;
    const double beatSeconds = period * hopSeconds;
    const double salient = tracked.size() > 1 ? salience(onsets, tracked) : 0;
    std::vector<double> intervals;
    for (size_t i = 1; i < tracked.size(); ++i)
        intervals.push_back(tracked[i] - tracked[i - 1]);
    const auto steady = std::count_if(intervals.begin(), intervals.end(), [&](double gap) {
        return std::abs(gap - beatSeconds) < 0.1 * beatSeconds;
    });
    const double steadiness = intervals.empty() ? 0 : double(steady) / double(intervals.size());
    if (qEnvironmentVariableIsSet("WISHREEL_BEAT_DEBUG"))
        qInfo("beats %zu bpm %.2f periodicity %.3f steady %.2f salience %.2f", tracked.size(),
              60 / beatSeconds, periodicity, steadiness, salient);
    if (tracked.size() < 8 || periodicity < minimumPeriodicity || steadiness < 0.8 ||
        salient < minimumSalience)
        return BeatMap::noClearBeat(seconds);

    BeatMap map;
    map.clear = true;
    map.seconds = seconds;
    map.beatsPerMinute = 60.0 / beatSeconds;
    map.beats = regular(tracked, beatSeconds);
    // Bars: the meter (four or three beats) and the beat that starts them where the beats are most
    // accented, the low end counted with the onsets.
    const double onsetLevel = std::max(1e-9, level), lowLevel = std::max(1e-9, mean(analysis.lowRise()));
    std::vector<double> accents;
    for (const double beat : map.beats)
        accents.push_back(peakNear(onsets, beat, 2) / onsetLevel +
                          peakNear(analysis.lowRise(), beat, 2) / lowLevel);
    int bestMeter = 4, bestPhase = 0;
    double bestScore = -1;
    for (const int meter : {4, 3}) {
        for (int phase = 0; phase < meter; ++phase) {
            double on = 0, off = 0;
            int onCount = 0, offCount = 0;
            for (size_t i = 0; i < accents.size(); ++i) {
                if (int(i) % meter == phase)
                    on += accents[i], ++onCount;
                else
                    off += accents[i], ++offCount;
            }
            if (onCount == 0 || offCount == 0) continue;
            // Three beats a bar only when clearly more accented than four.
            const double ratio = (on / onCount) / std::max(1e-9, off / offCount) * (meter == 3 ? 0.85 : 1.0);
            if (ratio > bestScore) bestScore = ratio, bestMeter = meter, bestPhase = phase;
        }
    }
    map.beatsPerBar = bestMeter;
    for (size_t i = size_t(bestPhase); i < map.beats.size(); i += size_t(bestMeter))
        map.bars.push_back(map.beats[i]);
    return map;
}

Result<BeatMap> track(const Url& song, const std::function<bool()>& cancelled) {
    AudioFileDecoder decoder(song);
    if (!decoder.isOpen()) return failure(decoder.error());
    std::vector<float> mono;
    std::vector<float> left(65536), right(65536);
    while (true) {
        if (cancelled && cancelled()) return failure("Cancelled");
        const int got = decoder.read(left.data(), right.data(), int(left.size()));
        if (got <= 0) break;
        for (int i = 0; i < got; ++i)
            mono.push_back(0.5f * (left[size_t(i)] + right[size_t(i)]));
    }
    if (!decoder.error().isEmpty()) return failure(decoder.error());
    if (mono.empty()) return failure("No sound could be decoded from " + song.path());
    if (cancelled && cancelled()) return failure("Cancelled");
    return track(mono);
}

} // namespace BeatTracker
