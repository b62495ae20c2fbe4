#pragma once
// The greeting's project file: a Greeting as a JSON document a person can read.
//
//   {
//     "format": "wishreel-greeting", "version": 1,
//     "photos": [{"path": "/home/me/a.jpg", "crop": [0.1, 0, 0.8, 1]}, {"path": "b.jpg", "crop": null}],
//     "transition": 8, "keepFaces": true, "motion": false,
//     "song": {"name": "Ravello Happy Birthday"},       (or {"file": "/music/x.mp3"}, or null: silent)
//     "frame": "frame3", "theme": "Rain", "look": "BD7", "glitter": null,
//     "stickers": [{"name": "Bday4", "centre": [0.3, 0.7], "angle": 15, "flipped": false,
//                   "size": 0.25, "order": 0}],
//     "captions": [{"text": "Happy birthday!", "font": "Sacramento-Regular", "fontSize": 0.08,
//                   "textColor": "#FFFFFF", "outlineColor": "#FF000080", "outlineWidth": -4, …,
//                   "alignment": "centre", "centre": [0.5, 0.2], "box": [0.8, 0.15], …}]
//   }
//
// Writing puts in every field. Reading treats the document as outside input: every
// field is checked (type, range, catalogue name, that a photo or song file exists) and
// the first problem is the error, naming the field ("photos[2].path: no such file
// \"/x/y.jpg\""). Only these fields may be left out, each meaning the obvious: a photo's
// "crop" (the square the greeting's "keepFaces" chooses), "keepFaces" (true) and "motion"
// (false), a sticker's or caption's "angle" (0), "flipped" (false)
// and "order" (0), and the decorations "frame", "theme", "look", "glitter" (none),
// "stickers" and "captions" (none). A field the format does not know is an error too.
//
// Paths: relative paths are resolved against the folder given (the project file's);
// the greeting read holds absolute paths. Writing writes the paths as the value holds
// them. A greeting with both a song name and a song file is written with the file.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace GreetingFile {

constexpr const char* formatName = "wishreel-greeting";
constexpr int formatVersion = 1;

// Limits of what a project file may hold, beyond Greeting::maxPhotos.
constexpr int maxStickers = 200;
constexpr int maxCaptions = 100;
constexpr int maxCaptionLength = 5000;           // characters of one caption's text
constexpr qint64 maxFileBytes = 8 * 1024 * 1024; // a larger file is refused unread

// The greeting as an indented JSON document.
QByteArray toJson(const Greeting& greeting);

// The greeting a JSON document describes; relative paths resolve against `base`.
Result<Greeting> fromJson(const QByteArray& json, const QDir& base);

// Writes the file whole under a temporary name beside `path` and renames it into place;
// a failure leaves no file (and an existing one as it was).
Done save(const Greeting& greeting, const QString& path);

// Reads the file at `path`; relative paths in it resolve against its folder.
Result<Greeting> load(const QString& path);

} // namespace GreetingFile
