#pragma once
// Where a song's beats and bars fall, in seconds of the song from its first sample, or that it has
// no clear beat (speech, ambient sound). Catalogue songs carry an exact map beside them in the
// bundle ("<name>.beats.json", written from their recipes); a song of the user's own is tracked
// (BeatTracker).
#include "platform/foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct BeatMap {
    // False: the song has no clear beat; beats and bars are empty and `message` says so.
    bool clear = false;
    std::vector<double> beats; // ascending
    std::vector<double> bars;  // the beats that start a bar (downbeats), ascending
    double beatsPerMinute = 0;
    int beatsPerBar = 0;
    double seconds = 0; // the song's length: a song shorter than the movie repeats after it
    QString message;    // when not clear: a short line the editor can show

    // The text shown for a song without a clear beat.
    static QString noClearBeatMessage();
    static BeatMap noClearBeat(double seconds);

    // The median time from one bar start to the next (0 when fewer than two bars).
    double barSeconds() const;

    // As the bundle stores it: {"format": "wishreel-beats", "version": 1, ...}.
    QByteArray toJson() const;
    static Result<BeatMap> fromJson(const QByteArray& json);
    // The map stored beside a catalogue song in the bundle.
    static Result<BeatMap> ofCatalogueSong(const QString& name);

    bool operator==(const BeatMap&) const = default;
};
