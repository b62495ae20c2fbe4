/*
 * Builds beat maps, stores them as compact JSON and reads them back. Reading is strict: fromJson()
 * checks the format, version and song length, and has timesOf() check both lists, before it
 * returns a map. ofCatalogueSong() finds the bundled file, passes its bytes through the same
 * checks and adds the song's name to any failure.
 */
#include "platform/media/BeatMap.h"

#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {

// Rounds to whole microseconds, which keeps the text short: 0.12345678 is written as 0.123457.
QJsonArray toArray(const std::vector<double>& times) {
    QJsonArray array;
    for (const double t : times)
        array.append(std::round(t * 1e6) / 1e6);
    return array;
}

Result<std::vector<double>> timesOf(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(key);
    if (!value.isArray()) return failure(QString(key) + ": not a list of times");
    std::vector<double> times;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isDouble() || !std::isfinite(item.toDouble()) || item.toDouble() < 0)
            return failure(QString(key) + ": not a time in seconds");
        // Equal times are refused too, so neighbouring entries always have a positive gap. An
        // empty list passes here; fromJson() decides whether that is allowed.
        if (!times.empty() && item.toDouble() <= times.back())
            return failure(QString(key) + ": the times do not ascend");
        times.push_back(item.toDouble());
    }
    return times;
}

} // namespace

QString BeatMap::noClearBeatMessage() {
    return "This song has no clear beat to cut to.";
}

// The clear flag and both lists keep their defaults: false and empty.
BeatMap BeatMap::noClearBeat(double seconds) {
    BeatMap map;
    map.seconds = seconds;
    map.message = noClearBeatMessage();
    return map;
}

double BeatMap::barSeconds() const {
    if (bars.size() < 2) return 0;
    std::vector<double> lengths;
    for (size_t i = 1; i < bars.size(); ++i)
        lengths.push_back(bars[i] - bars[i - 1]);
    // Only the middle element has to be in place, so a full sort is not needed. Bars at 0, 2, 4
    // and 8 give lengths 2, 2 and 4, hence 2: one long gap does not shift the result as a mean
    // would. With an even number of lengths the upper middle one is taken.
    std::nth_element(lengths.begin(), lengths.begin() + ptrdiff_t(lengths.size() / 2), lengths.end());
    return lengths[lengths.size() / 2];
}

QByteArray BeatMap::toJson() const {
    // The message is not stored; fromJson() sets it again from the clear flag.
    QJsonObject object{{"format", "wishreel-beats"},
                       {"version", 1},
                       {"clear", clear},
                       {"beatsPerMinute", beatsPerMinute},
                       {"beatsPerBar", beatsPerBar},
                       {"seconds", seconds},
                       {"beats", toArray(beats)},
                       {"bars", toArray(bars)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Result<BeatMap> BeatMap::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull()) return failure("not JSON: " + error.errorString());
    // JSON that is not an object gives an empty object here and so fails the format check below.
    const QJsonObject object = document.object();
    if (object.value("format").toString() != "wishreel-beats") return failure("not a beat map");
    if (object.value("version").toInt() != 1) return failure("a beat map of another version");
    BeatMap map;
    // A map without this field counts as clear, and must then have both beats and bars.
    map.clear = object.value("clear").toBool(true);
    map.beatsPerMinute = object.value("beatsPerMinute").toDouble();
    map.beatsPerBar = object.value("beatsPerBar").toInt();
    map.seconds = object.value("seconds").toDouble();
    if (!std::isfinite(map.seconds) || map.seconds <= 0) return failure("seconds: not a song length");
    Result<std::vector<double>> beats = timesOf(object, "beats");
    if (!beats) return failure(beats.error());
    Result<std::vector<double>> bars = timesOf(object, "bars");
    if (!bars) return failure(bars.error());
    map.beats = std::move(beats).value();
    map.bars = std::move(bars).value();
    if (!map.clear) map.message = noClearBeatMessage();
    if (map.clear && (map.beats.empty() || map.bars.empty())) return failure("a beat map without beats");
    return map;
}

Result<BeatMap> BeatMap::ofCatalogueSong(const QString& name) {
    const Url url = Bundle::urlForResource(name, "beats.json");
    if (url.isEmpty()) return failure("The beat map of the song " + name + " is missing.");
    QFile file(url.path());
    if (!file.open(QIODevice::ReadOnly))
        return failure("The beat map of the song " + name + " cannot be read.");
    Result<BeatMap> map = fromJson(file.readAll());
    if (!map) return failure("The beat map of the song " + name + " cannot be read: " + map.error());
    return map;
}
