// The greeting's project file: every field written and read back, relative paths,
// each kind of bad document refused with the field named, and a save that fails
// leaving nothing behind.
#include "greeting/GreetingFile.h"
#include "platform/foundation/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Takes greetings through GreetingFile in both directions, in memory with toJson and fromJson and
// on disk with save and load, and compares the results with what went in. The reader refuses a
// path that names no file, so the fixture first creates small files for the documents to name;
// their content does not matter. Refusals are tested by making one edit at a time to a document
// known to be valid and comparing the start of the error. Failed saves are provoked with missing
// folders and a lowered file size limit for the process.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("not read by the project file");
}

class GreetingFileTest : public ::testing::Test {
  protected:
    // Makes the files that the greetings and documents below refer to. A name used there but not
    // created here is refused as "no such file", which is what gone.jpg and music/gone.mp3 are
    // for.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"a.jpg", "b.png", "c.heic", "photos/d.jpg", "music/own song.mp3"})
            touch(path(name));
    }
    // Gives the cleaned path, without "." or ".." parts, which is the form the reader returns; the
    // tests can then compare paths as plain strings.
    QString path(const QString& name) const { return QDir::cleanPath(folder.filePath(name)); }

    // Every field away from its default.
    Greeting rich() const {
        Greeting g;
        // Crops are fractions of the photo as x, y, width and height, and must lie within 0 to 1:
        // here 0.125 + 0.75 = 0.875. The empty rectangle of the second photo means no crop and is
        // written as null.
        g.photos = {{path("a.jpg"), QRectF(0.125, 0, 0.75, 1)},
                    {path("b.png"), QRectF()},
                    {path("photos/d.jpg"), QRectF(0, 0.2, 1, 0.8)}};
        g.transition = 17;
        g.keepFaces = false;
        g.motion = true;
        // A song is written either by name or by file, so the default name has to go before a file
        // is set; otherwise the greeting would not compare equal after reading.
        g.song.clear();
        g.songFile = path("music/own song.mp3");
        g.frame = "frame3";
        g.theme = "Rain";
        g.look = "BD7";
        g.glitter = "glitter2";
        Greeting::Sticker first;
        first.name = "Bday4";
        first.placement = {{0.3, 0.71}, -12.5, true};
        first.size = 0.33;
        first.order = 2;
        Greeting::Sticker second;
        second.name = "summer18";
        // The centre may lie outside the picture, between -1 and 2, and an angle past a full turn
        // has to come back as 370, not as 10.
        second.placement = {{-0.1, 1.2}, 370, false};
        // One third has no finite decimal form, so it comes back equal only if the number is
        // written with enough digits.
        second.size = 1.0 / 3;
        second.order = 5;
        g.stickers = {first, second};
        Greeting::Caption caption;
        // Covers quotes, a line break, a backslash, a tab, accented letters and a character that
        // takes two UTF-16 units.
        caption.text = "Happy birthday, \"Ana\"!\nFrom all of us \\ 🎂 \t ünïcode";
        caption.font = "Sacramento-Regular";
        caption.fontSize = 0.1;
        caption.textColor = QColor(255, 200, 0);
        // An alpha below 255 needs the eight-digit colour form; the opaque text colour above uses
        // the six-digit one.
        caption.outlineColor = QColor(10, 20, 30, 128);
        caption.outlineWidth = -4.5;
        caption.shadowColor = QColor(0, 0, 255, 200);
        caption.shadowOpacity = 0.6;
        caption.shadowOffset = {5.0 / 390, 5.0 / 390};
        caption.shadowBlur = 0.01;
        caption.backgroundColor = QColor(255, 255, 255, 77);
        caption.letterSpacing = -0.002;
        caption.lineSpacing = 0.02;
        caption.alignment = Qt::AlignLeft;
        caption.opacity = 0.8;
        caption.placement = {{0.5, 0.15}, 7.25, true};
        caption.box = {0.9, 0.2};
        caption.order = 3;
        // Copies the first caption and changes a few fields, so that left and right alignment are
        // both covered. Its order is lower than the first one's although it comes later in the
        // list, so a reader that renumbered captions by position would be noticed.
        Greeting::Caption right = caption;
        right.text = "Second";
        right.font = "BebasNeue-Regular";
        right.alignment = Qt::AlignRight;
        right.order = 1;
        g.captions = {caption, right};
        return g;
    }

    QTemporaryDir folder;
};

TEST_F(GreetingFileTest, ARichGreetingComesBackAsItWasSaved) {
    const Greeting greeting = rich();
    // Guards the comparison below: if rich() equalled a default greeting, a reader that dropped
    // everything would still pass.
    ASSERT_NE(greeting, Greeting());
    const QString file = path("greeting.wishreel");
    const Done saved = GreetingFile::save(greeting, file);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const Result<Greeting> loaded = GreetingFile::load(file);
    ASSERT_TRUE(loaded) << loaded.error().toStdString();
    EXPECT_EQ(*loaded, greeting);
    // Written again, the file is the same.
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compares bytes, not values, so the field order, the number format and the spacing must also
    // be the same on a second writing.
    EXPECT_EQ(written.readAll(), GreetingFile::toJson(*loaded));
}

TEST_F(GreetingFileTest, ACatalogueSongAndSilenceComeBack) {
    Greeting named = rich();
    named.songFile.clear();
    named.song = "Ravello Happy Birthday";
    Greeting silent = rich();
    // Silence is a greeting with neither a song name nor a song file. It must not come back as the
    // default song.
    silent.songFile.clear();
    silent.song.clear();
    for (const Greeting& greeting : {named, silent}) {
        const Result<Greeting> read =
            GreetingFile::fromJson(GreetingFile::toJson(greeting), QDir(folder.path()));
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(*read, greeting);
    }
}

// Control characters, characters beyond the first plane and even a lone half of a
// surrogate pair are written so that they read back.
TEST_F(GreetingFileTest, AnyCaptionTextComesBack) {
    Greeting greeting = rich();
    // The final 0 ends the string for fromUtf16, so a null character inside the text has to be
    // appended separately below. 0xD800 and 0xDC00 are lone halves because a "b" stands between
    // them, while 0xD83C and 0xDF82 form a proper pair. 0xFFFF is not a character at all.
    const char16_t odd[] = {u'a', 0x0001, 0x001F, 0x007F, 0xD800, u'b', 0xDC00, 0xD83C, 0xDF82, 0xFFFF, 0};
    greeting.captions[0].text = QString::fromUtf16(odd) + QChar(0) + "end";
    // These are the characters for which JSON has short escapes of its own, apart from the line
    // break and tab used in rich().
    greeting.captions[1].text = "\b\f\\\"/";
    const Result<Greeting> read = GreetingFile::fromJson(GreetingFile::toJson(greeting), QDir(folder.path()));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(*read, greeting);
}

TEST_F(GreetingFileTest, TheFileNamesEveryFieldInReadingOrder) {
    const QByteArray json = GreetingFile::toJson(rich());
    // Compared as text because parsing into a QJsonObject loses the order of the fields.
    EXPECT_TRUE(json.startsWith("{\n    \"format\": \"wishreel-greeting\",\n    \"version\": 1,\n"))
        << json.data();
    // Qt's parser reads the file here, not GreetingFile, so a mistake made alike in writing and
    // reading cannot hide.
    const QJsonObject top = QJsonDocument::fromJson(json).object();
    // The 13 are format, version, photos, transition, keepFaces, motion, song, frame, theme, look,
    // glitter, stickers and captions. A new field in the file changes this count and the one for
    // the plain greeting below.
    EXPECT_EQ(top.keys().size(), 13);
    EXPECT_EQ(top["song"].toObject()["file"].toString(), path("music/own song.mp3"));
    // A key that is left out reads as undefined, which is not equal to null, so the crop has to be
    // written out even when there is none.
    EXPECT_EQ(top["photos"][1]["crop"], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(top["photos"][0]["crop"], QJsonValue(QJsonArray{0.125, 0, 0.75, 1}));
    // These are name, centre, angle, flipped, size and order.
    EXPECT_EQ(top["stickers"][0].toObject().keys().size(), 6);
    const QJsonObject caption = top["captions"][0].toObject();
    EXPECT_EQ(caption.keys().size(), 20);
    EXPECT_EQ(caption["textColor"].toString(), "#FFC800");
    // The alpha comes last: 10, 20, 30 and 128 become 0A, 14, 1E and 80. Qt's own eight-digit form
    // puts the alpha first, so QColor's text conversion cannot be used unchanged for this.
    EXPECT_EQ(caption["outlineColor"].toString(), "#0A141E80");
    EXPECT_EQ(caption["alignment"].toString(), "left");
    EXPECT_EQ(top["captions"][1]["alignment"].toString(), "right");

    // A greeting without decorations says so.
    Greeting plain;
    plain.photos = {{path("a.jpg"), {}}};
    const QJsonObject bare = QJsonDocument::fromJson(GreetingFile::toJson(plain)).object();
    // The same 13 fields are present as for the rich greeting; what is not used is written as null
    // or as an empty array.
    EXPECT_EQ(bare.keys().size(), 13);
    EXPECT_EQ(bare["keepFaces"], QJsonValue(true));
    EXPECT_EQ(bare["motion"], QJsonValue(false));
    for (const char* none : {"frame", "theme", "look", "glitter"})
        EXPECT_TRUE(bare[none].isNull()) << none;
    EXPECT_EQ(bare["song"].toObject()["name"].toString(), "Ravello Happy Birthday");
    EXPECT_EQ(bare["stickers"], QJsonValue(QJsonArray()));
}

TEST_F(GreetingFileTest, RelativePathsResolveAgainstTheProjectFolder) {
    const QByteArray json = R"({"format": "wishreel-greeting", "version": 1,
        "photos": [{"path": "a.jpg"}, {"path": "photos/../b.png"}, {"path": "./photos/d.jpg"}],
        "transition": 0, "song": {"file": "music/own song.mp3"}})";
    const QString project = path("greeting.wishreel");
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    file.close();
    // Not against the working folder.
    const QString before = QDir::currentPath();
    // In the root folder the relative names lead nowhere, so reading succeeds only if they are
    // resolved against the folder of the project file.
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    const Result<Greeting> read = GreetingFile::load(project);
    // Put back before the first ASSERT after it, since a failing ASSERT leaves the test at once
    // and later tests would start in the wrong folder.
    QDir::setCurrent(before);
    ASSERT_TRUE(read) << read.error().toStdString();
    ASSERT_EQ(read->photos.size(), 3u);
    EXPECT_EQ(read->photos[0].path, path("a.jpg"));
    // "photos/../b.png" has been reduced to the plain path, so the same file named in two ways
    // compares equal.
    EXPECT_EQ(read->photos[1].path, path("b.png"));
    EXPECT_EQ(read->photos[2].path, path("photos/d.jpg"));
    EXPECT_EQ(read->songFile, path("music/own song.mp3"));
    EXPECT_TRUE(read->song.isEmpty());
    // Saved again, the paths are absolute.
    EXPECT_TRUE(GreetingFile::toJson(*read).contains(path("photos/d.jpg").toUtf8()));
    // A relative file elsewhere is not found, and the message says where it was looked for.
    const Result<Greeting> elsewhere = GreetingFile::fromJson(json, QDir(path("photos")));
    // The photos folder holds d.jpg but no a.jpg, so the first photo is already refused.
    ASSERT_FALSE(elsewhere);
    EXPECT_EQ(elsewhere.error(), "photos[0].path: no such file \"" + path("photos/a.jpg") + "\"");
}

TEST_F(GreetingFileTest, OnlyObviousFieldsMayBeLeftOut) {
    // Left out here are the crop, keepFaces, motion, the four decorations, and the angle, flipped
    // and order of the sticker and the caption. The song is null, which means silence; leaving the
    // field out altogether is an error, as the table of bad documents shows.
    const QByteArray json = R"({"format": "wishreel-greeting", "version": 1,
        "photos": [{"path": "a.jpg"}], "transition": 3, "song": null,
        "stickers": [{"name": "Love2", "centre": [0.5, 0.5], "size": 0.25}],
        "captions": [{"text": "Hi", "font": "Helvetica Neue", "fontSize": 0.08, "textColor": "#FFFFFF",
            "outlineColor": "#FFFFFF", "outlineWidth": 0, "shadowColor": "#000000", "shadowOpacity": 0,
            "shadowOffset": [0, -0.01], "shadowBlur": 0.01, "backgroundColor": "#00000000",
            "letterSpacing": 0, "lineSpacing": 0, "alignment": "centre", "opacity": 1,
            "centre": [0.5, 0.1], "box": [0.8, 0.15]}]})";
    const Result<Greeting> read = GreetingFile::fromJson(json, QDir(folder.path()));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_TRUE(read->photos[0].crop.isEmpty());
    // A file written before the square kept faces and pictures moved: the defaults.
    EXPECT_TRUE(read->keepFaces);
    EXPECT_FALSE(read->motion);
    EXPECT_EQ(read->transition, 3);
    EXPECT_TRUE(read->song.isEmpty() && read->songFile.isEmpty());
    EXPECT_TRUE(read->frame.isEmpty() && read->theme.isEmpty() && read->look.isEmpty() &&
                read->glitter.isEmpty());
    ASSERT_EQ(read->stickers.size(), 1u);
    // The centre given in the document is also the default one, so the whole placement can be
    // compared with a fresh one.
    EXPECT_EQ(read->stickers[0].placement, Greeting::Placement());
    EXPECT_EQ(read->stickers[0].order, 0);
    ASSERT_EQ(read->captions.size(), 1u);
    EXPECT_EQ(read->captions[0].placement.angle, 0);
    EXPECT_FALSE(read->captions[0].placement.flipped);
    EXPECT_EQ(read->captions[0].alignment, Qt::AlignHCenter);
    // Qt::transparent is black with alpha 0, which is what #00000000 says.
    EXPECT_EQ(read->captions[0].backgroundColor, QColor(Qt::transparent));
}

// A valid document to spoil, one field at a time.
QJsonObject validDocument() {
    // Has three photos, so that edits can address the indexes 0 to 2, and a song with a name, so
    // that adding a file makes "both". Its paths are relative and need the fixture's folder as
    // their base. Further down, its sticker and its caption are also copied to fill arrays that
    // are too long.
    return QJsonDocument::fromJson(R"({"format": "wishreel-greeting", "version": 1,
        "photos": [{"path": "a.jpg", "crop": [0, 0, 1, 1]}, {"path": "b.png"}, {"path": "c.heic"}],
        "transition": 8, "song": {"name": "Ravello Happy Birthday"},
        "frame": "frame1", "theme": "Snowfall", "look": "BD32", "glitter": "glitter16",
        "stickers": [{"name": "Bday1", "centre": [0.5, 0.5], "angle": 0, "flipped": false, "size": 0.25,
            "order": 0}],
        "captions": [{"text": "Hi", "font": "Yellowtail", "fontSize": 0.08, "textColor": "#FFFFFF",
            "outlineColor": "#FFFFFF", "outlineWidth": 0, "shadowColor": "#000000", "shadowOpacity": 0,
            "shadowOffset": [0, -0.01], "shadowBlur": 0.01, "backgroundColor": "#00000000",
            "letterSpacing": 0, "lineSpacing": 0, "alignment": "centre", "opacity": 1,
            "centre": [0.5, 0.1], "angle": 0, "flipped": false, "box": [0.8, 0.15], "order": 1}]})")
        .object();
}

using Edit = std::function<void(QJsonObject&)>;

// Sets a member of a member: at(document, "stickers", 0, "size", 5).
Edit set(const QString& key, QJsonValue value) {
    // A key that does not exist yet is added, which is how the unknown fields get into a document.
    // Key and value are captured by copy because the edit runs long after the arguments are gone.
    return [=](QJsonObject& o) { o[key] = value; };
}
// Takes a field out, for the cases that expect "missing".
Edit remove(const QString& key) {
    return [=](QJsonObject& o) { o.remove(key); };
}
// The JSON containers are values, so toArray and toObject give copies. The edited item therefore
// has to be put back into the array and the array back into the document, or the edit would be
// lost. The index must exist in the array.
Edit inItem(const QString& array, int index, Edit edit) {
    return [=](QJsonObject& o) {
        QJsonArray items = o[array].toArray();
        QJsonObject item = items[index].toObject();
        edit(item);
        items[index] = item;
        o[array] = items;
    };
}
// Works like inItem, one level less deep: the inner object is copied, edited and stored again. If
// the key held no object, the edit would start from an empty one.
Edit inObject(const QString& key, Edit edit) {
    return [=](QJsonObject& o) {
        QJsonObject inner = o[key].toObject();
        edit(inner);
        o[key] = inner;
    };
}
// The photos all name the same existing file, so that a refusal can be about their number and not
// about a missing file.
QJsonArray photos(int count) {
    QJsonArray all;
    for (int i = 0; i < count; ++i)
        all.append(QJsonObject{{"path", "a.jpg"}});
    return all;
}
// Repeats one valid item, used for arrays that are one longer than allowed: 201 stickers where 200
// may be, and 101 captions where 100 may be.
QJsonArray many(const QJsonValue& item, int count) {
    QJsonArray all;
    for (int i = 0; i < count; ++i)
        all.append(item);
    return all;
}

// A row of the table: a name for failure messages, the one edit that spoils the valid document,
// and the beginning of the error expected. The error is a QString because some rows build it from
// a path in the temporary folder.
struct BadDocument {
    const char* what;
    Edit edit;
    QString error; // the start of the error
};

TEST_F(GreetingFileTest, ABadDocumentIsRefusedNamingTheField) {
    const QJsonArray pair{0.5, 0.5};
    // A valid sticker, so that in its two rows the fault is the missing array or the number of
    // stickers, not the sticker itself.
    const QJsonValue sticker = validDocument()["stickers"][0];
    // Each error begins with the path of the field, such as photos[1].crop or
    // stickers[0].centre[1], so a user can find it in the file. Several rows sit just outside a
    // limit: transition 41 where 40 is the last, 16 photos where 15 are allowed, and a crop from
    // 0.5 with width 0.6, which ends at 1.1. Rows that give part of a message check just that
    // part. A new field needs rows here for a wrong type, a wrong value and, if it is required,
    // its absence.
    const std::vector<BadDocument> table = {
        {"no format", remove("format"), "format: missing"},
        {"another format", set("format", "wishreel-project"), "format: must be \"wishreel-greeting\""},
        {"format not a string", set("format", 1), "format: must be \"wishreel-greeting\""},
        {"no version", remove("version"), "version: missing"},
        {"a newer version", set("version", 2), "version: 2 is not a version this Wishreel reads (1)"},
        {"version as text", set("version", "1"), "version: must be a whole number"},
        {"fractional version", set("version", 1.5), "version: must be a whole number"},
        {"unknown field", set("colour", "red"), "\"colour\": not a field of a greeting"},
        {"keepFaces as text", set("keepFaces", "yes"), "keepFaces: must be true or false"},
        {"motion as a number", set("motion", 1), "motion: must be true or false"},
        {"no photos", remove("photos"), "photos: missing"},
        {"photos not an array", set("photos", QJsonObject()), "photos: must be an array"},
        {"empty photos", set("photos", QJsonArray()), "photos: must hold at least one photo"},
        {"too many photos", set("photos", photos(16)), "photos: at most 15 photos, not 16"},
        {"photo not an object", set("photos", QJsonArray{"a.jpg"}), "photos[0]: must be an object"},
        {"photo without path", inItem("photos", 1, remove("path")), "photos[1].path: missing"},
        {"photo path a number", inItem("photos", 0, set("path", 3)), "photos[0].path: must be a string"},
        {"photo path empty", inItem("photos", 0, set("path", "")), "photos[0].path: must name a file"},
        {"missing photo", inItem("photos", 2, set("path", "gone.jpg")),
         "photos[2].path: no such file \"" + path("gone.jpg") + "\""},
        {"photo a folder", inItem("photos", 0, set("path", "photos")),
         "photos[0].path: \"" + path("photos") + "\" is not a file"},
        {"photo path a resource", inItem("photos", 0, set("path", ":/qt-project.org/qmime/packages")),
         "photos[0].path: no such file"},
        {"photo unknown field", inItem("photos", 0, set("rotation", 90)),
         "photos[0]: unknown field \"rotation\""},
        {"crop of three", inItem("photos", 0, set("crop", QJsonArray{0, 0, 1})),
         "photos[0].crop: must be [x, y, width, height] or null"},
        {"crop as text", inItem("photos", 0, set("crop", "all")),
         "photos[0].crop: must be [x, y, width, height] or null"},
        {"crop with text", inItem("photos", 0, set("crop", QJsonArray{0, 0, "1", 1})),
         "photos[0].crop[2]: must be a number"},
        {"empty crop", inItem("photos", 0, set("crop", QJsonArray{0, 0, 0, 1})),
         "photos[0].crop: must not be empty"},
        {"negative crop", inItem("photos", 0, set("crop", QJsonArray{0, 0, 1, -1})),
         "photos[0].crop: must not be empty"},
        {"crop past the photo", inItem("photos", 1, set("crop", QJsonArray{0.5, 0, 0.6, 1})),
         "photos[1].crop: must lie inside the photo"},
        {"crop before the photo", inItem("photos", 1, set("crop", QJsonArray{-0.1, 0, 0.5, 1})),
         "photos[1].crop: must lie inside the photo"},
        {"no transition", remove("transition"), "transition: missing"},
        {"transition past the catalogue", set("transition", 41),
         "transition: must be between 0 and 40, not 41"},
        {"negative transition", set("transition", -1), "transition: must be between 0 and 40, not -1"},
        {"fractional transition", set("transition", 2.5), "transition: must be a whole number"},
        {"transition by name", set("transition", "Fade"), "transition: must be a whole number"},
        {"no song", remove("song"), "song: missing"},
        {"song as text", set("song", "Ravello Happy Birthday"), "song: must be an object"},
        {"song without either", set("song", QJsonObject()), "song: must hold either \"name\" or \"file\""},
        {"song with both", inObject("song", set("file", "a.jpg")),
         "song: must hold either \"name\" or \"file\""},
        {"unknown song", inObject("song", set("name", "Happy Birthday Metal")),
         "song.name: no song named \"Happy Birthday Metal\""},
        {"the library entry is no song", inObject("song", set("name", "Select from Music Library")),
         "song.name: no song named"},
        {"song name a number", inObject("song", set("name", 4)), "song.name: must be a string"},
        {"missing song file", set("song", QJsonObject{{"file", "music/gone.mp3"}}),
         "song.file: no such file \"" + path("music/gone.mp3") + "\""},
        {"song unknown field", inObject("song", set("volume", 1)), "song: unknown field \"volume\""},
        {"unknown frame", set("frame", "frame34"), "frame: no frame named \"frame34\""},
        // What the file holds is shown on one line, and not at any length.
        {"name with a line break", set("frame", "frame\n1\u2028"),
         "frame: no frame named \"frame\\u000a1\\u2028\""},
        {"long name", set("frame", QString(500, 'f')),
         "frame: no frame named \"" + QString(200, 'f') + "…\""},
        {"key with a line break", inItem("stickers", 0, set("flipped\r\n", true)),
         "stickers[0]: unknown field \"flipped\\u000d\\u000a\""},
        {"empty frame", set("frame", ""), "frame: no frame named \"\""},
        {"frame by number", set("frame", 3), "frame: must be a frame name or null"},
        {"theme None", set("theme", "None"), "theme: no theme named \"None\""},
        {"theme by label", set("theme", "Confetti"), "theme: no theme named \"Confetti\""},
        {"unknown look", set("look", "BD33"), "look: no look named \"BD33\""},
        {"unknown glitter", set("glitter", "glitter17"), "glitter: no glitter named \"glitter17\""},
        {"stickers not an array", set("stickers", sticker), "stickers: must be an array"},
        {"too many stickers", set("stickers", many(sticker, 201)), "stickers: at most 200, not 201"},
        {"sticker not an object", set("stickers", QJsonArray{"Bday1"}), "stickers[0]: must be an object"},
        {"unknown sticker", inItem("stickers", 0, set("name", "Bday27")),
         "stickers[0].name: no sticker named \"Bday27\""},
        {"sticker without name", inItem("stickers", 0, remove("name")), "stickers[0].name: missing"},
        {"sticker name null", inItem("stickers", 0, set("name", QJsonValue())),
         "stickers[0].name: must be a sticker name"},
        {"sticker without centre", inItem("stickers", 0, remove("centre")), "stickers[0].centre: missing"},
        {"centre of one", inItem("stickers", 0, set("centre", QJsonArray{0.5})),
         "stickers[0].centre: must be two numbers [x, y]"},
        {"centre far away", inItem("stickers", 0, set("centre", QJsonArray{0.5, 5})),
         "stickers[0].centre[1]: must be between -1 and 2, not 5"},
        {"angle as text", inItem("stickers", 0, set("angle", "90")), "stickers[0].angle: must be a number"},
        {"angle null", inItem("stickers", 0, set("angle", QJsonValue())),
         "stickers[0].angle: must be a number"},
        {"flipped as a number", inItem("stickers", 0, set("flipped", 1)),
         "stickers[0].flipped: must be true or false"},
        {"no size", inItem("stickers", 0, remove("size")), "stickers[0].size: missing"},
        {"size 0", inItem("stickers", 0, set("size", 0)),
         "stickers[0].size: must be more than 0 and at most 4, not 0"},
        {"size 5", inItem("stickers", 0, set("size", 5)),
         "stickers[0].size: must be more than 0 and at most 4, not 5"},
        {"huge size", inItem("stickers", 0, set("size", 1e300)),
         "stickers[0].size: must be more than 0 and at most 4"},
        {"fractional order", inItem("stickers", 0, set("order", 0.5)),
         "stickers[0].order: must be a whole number"},
        {"huge order", inItem("stickers", 0, set("order", 1e10)),
         "stickers[0].order: must be between -1000000 and 1000000, not 1e+10"},
        {"sticker unknown field", inItem("stickers", 0, set("fliped", true)),
         "stickers[0]: unknown field \"fliped\""},
        {"captions not an array", set("captions", "Hi"), "captions: must be an array"},
        {"empty caption", inItem("captions", 0, set("text", "")), "captions[0].text: must not be empty"},
        {"blank caption", inItem("captions", 0, set("text", " \n ")), "captions[0].text: must not be empty"},
        {"long caption", inItem("captions", 0, set("text", QString(5001, 'x'))),
         "captions[0].text: at most 5000 characters, not 5001"},
        {"caption without text", inItem("captions", 0, remove("text")), "captions[0].text: missing"},
        {"unknown font", inItem("captions", 0, set("font", "Comic Sans")),
         "captions[0].font: no font named \"Comic Sans\""},
        {"font size 0", inItem("captions", 0, set("fontSize", 0)),
         "captions[0].fontSize: must be more than 0"},
        {"colour by name", inItem("captions", 0, set("textColor", "white")),
         "captions[0].textColor: must be a colour #RRGGBB or #RRGGBBAA"},
        {"short colour", inItem("captions", 0, set("shadowColor", "#FFF")),
         "captions[0].shadowColor: must be a colour"},
        {"colour not hex", inItem("captions", 0, set("outlineColor", "#GG0000")),
         "captions[0].outlineColor: must be a colour"},
        {"colour as number", inItem("captions", 0, set("backgroundColor", 0)),
         "captions[0].backgroundColor: must be a string"},
        {"outline too wide", inItem("captions", 0, set("outlineWidth", 150)),
         "captions[0].outlineWidth: must be between -100 and 100"},
        {"opacity above 1", inItem("captions", 0, set("opacity", 1.5)),
         "captions[0].opacity: must be between 0 and 1, not 1.5"},
        {"opacity below 0", inItem("captions", 0, set("opacity", -0.1)),
         "captions[0].opacity: must be between 0 and 1, not -0.1"},
        {"shadow opacity above 1", inItem("captions", 0, set("shadowOpacity", 2)),
         "captions[0].shadowOpacity: must be between 0 and 1"},
        {"negative blur", inItem("captions", 0, set("shadowBlur", -0.1)),
         "captions[0].shadowBlur: must be between 0 and 1"},
        {"shadow far off", inItem("captions", 0, set("shadowOffset", QJsonArray{0, 3})),
         "captions[0].shadowOffset[1]: must be between -1 and 1"},
        {"no line spacing", inItem("captions", 0, remove("lineSpacing")), "captions[0].lineSpacing: missing"},
        {"letter spacing as text", inItem("captions", 0, set("letterSpacing", "wide")),
         "captions[0].letterSpacing: must be a number"},
        {"American alignment", inItem("captions", 0, set("alignment", "center")),
         "captions[0].alignment: must be \"left\", \"centre\" or \"right\""},
        {"empty box", inItem("captions", 0, set("box", QJsonArray{0, 0.1})),
         "captions[0].box[0]: must be more than 0"},
        {"box of three", inItem("captions", 0, set("box", QJsonArray{0.5, 0.1, 1})),
         "captions[0].box: must be two numbers"},
        {"caption unknown field", inItem("captions", 0, set("bold", true)),
         "captions[0]: unknown field \"bold\""},
        {"too many captions", set("captions", many(validDocument()["captions"][0], 101)),
         "captions: at most 100, not 101"},
    };
    const QDir base(folder.path());
    // The valid document is valid.
    ASSERT_TRUE(GreetingFile::fromJson(QJsonDocument(validDocument()).toJson(), base));
    for (const BadDocument& bad : table) {
        // Each row starts from a new document, so that edits do not add up and the reported field
        // can only come from this row.
        QJsonObject document = validDocument();
        bad.edit(document);
        const Result<Greeting> read = GreetingFile::fromJson(QJsonDocument(document).toJson(), base);
        // Stops at the first document accepted by mistake, since there is no error to look at; a
        // wrong message below lets the other rows run on.
        ASSERT_FALSE(read) << bad.what;
        EXPECT_TRUE(read.error().startsWith(bad.error))
            << bad.what << ": " << read.error().toStdString() << "\n  expected: " << bad.error.toStdString();
        EXPECT_FALSE(read.error().contains('\n') || read.error().contains('\r')) << bad.what;
    }
}

TEST_F(GreetingFileTest, WhatIsNotAGreetingDocumentIsRefused) {
    const QDir base(folder.path());
    // The last row holds nothing but spaces. It would be "not JSON" if it were parsed, so the
    // expected message shows that the size is checked first.
    const std::vector<std::pair<QByteArray, QString>> table = {
        {"", "not JSON"},
        {"{", "not JSON"},
        {"{\"format\": \"wishreel-greeting\", \"version\": 1,}", "not JSON"},
        {"[]", "not a Wishreel greeting"},
        {"\"wishreel-greeting\"", "not"},
        {"{}", "format: missing"},
        // A number too large for a double is no JSON number.
        {R"({"format": "wishreel-greeting", "version": 1e999})", "not JSON: illegal number"},
        {QByteArray(GreetingFile::maxFileBytes + 1, ' '), "the file is larger than a greeting can be"},
    };
    for (const auto& [json, error] : table) {
        const Result<Greeting> read = GreetingFile::fromJson(json, base);
        // Shows at most 60 bytes of the document, which keeps the oversized row from flooding the
        // output.
        ASSERT_FALSE(read) << json.left(60).data();
        EXPECT_TRUE(read.error().startsWith(error))
            << json.left(60).data() << ": " << read.error().toStdString();
    }
    const Result<Greeting> missing = GreetingFile::load(path("none.wishreel"));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(path("none.wishreel"))) << missing.error().toStdString();
    // A folder exists but cannot be read as a file, so load must return an error here as well.
    const Result<Greeting> folderRead = GreetingFile::load(path("photos"));
    ASSERT_FALSE(folderRead);
    // Too large to be a greeting: refused before it is read, or once the limit is passed.
    QFile large(path("large.wishreel"));
    // resize sets the length without content being written, which is enough for a check on the
    // file's size.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(GreetingFile::maxFileBytes + 1));
    large.close();
    // /dev/zero has no useful size and never ends, so it can only be refused by counting while
    // reading. A reader that trusted the reported size would not return.
    for (const QString& file : {large.fileName(), QString("/dev/zero")}) {
        const Result<Greeting> tooLarge = GreetingFile::load(file);
        ASSERT_FALSE(tooLarge) << file.toStdString();
        EXPECT_TRUE(tooLarge.error().contains("larger than a greeting can be"))
            << tooLarge.error().toStdString();
    }
}

// Lowers the file size limit of this process for a scope (a write past it fails with
// EFBIG once SIGXFSZ is ignored).
class FileSizeLimitScope {
  public:
    // The signal has to be dealt with before the limit is lowered, because SIGXFSZ ends the
    // process by default. The limit counts for each file the process writes, not just for the
    // greeting, so the scope should be kept short.
    explicit FileSizeLimitScope(rlim_t bytes) {
        FileSizeLimit::reportAsWriteError();
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit lowered = before_;
        // Lowers just the soft limit. The hard limit stays, so the process may raise the soft one
        // again without special rights.
        lowered.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Restores the limit on every way out of the scope, including the early return of a failing
    // ASSERT, so that later tests can write larger files.
    ~FileSizeLimitScope() { setrlimit(RLIMIT_FSIZE, &before_); }
    // Has to be checked after construction: if the limit was not lowered, the saves would succeed
    // and the test would blame the wrong thing.
    bool ok() const { return ok_; }

  private:
    rlimit before_{};
    bool ok_ = false;
};

TEST_F(GreetingFileTest, ASaveThatCannotWriteLeavesNothing) {
    const Greeting greeting = rich();
    // The rich greeting must be larger than the 1000 bytes allowed below, or the save would fit
    // and nothing would fail.
    ASSERT_GT(GreetingFile::toJson(greeting).size(), 1000);

    // No such folder.
    const QString nowhere = path("no folder/greeting.wishreel");
    const Done noFolder = GreetingFile::save(greeting, nowhere);
    ASSERT_FALSE(noFolder);
    EXPECT_TRUE(noFolder.error().contains(nowhere)) << noFolder.error().toStdString();
    // A failed save must not have created the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(path("no folder")));

    // A folder in the way.
    const Done onFolder = GreetingFile::save(greeting, path("photos"));
    ASSERT_FALSE(onFolder);
    // The folder must still be there and still be a folder, not replaced by the new file.
    EXPECT_TRUE(QFileInfo(path("photos")).isDir());

    // The file cannot be written whole: no file, and an earlier one stays as it was.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    const QString fresh = path("fresh.wishreel");
    const QString earlier = path("earlier.wishreel");
    Greeting small;
    small.photos = {{path("a.jpg"), {}}};
    // Saved before the limit is lowered, to have a whole file in the place where the second
    // failing save goes.
    ASSERT_TRUE(GreetingFile::save(small, earlier));
    {
        FileSizeLimitScope limit(1000);
        ASSERT_TRUE(limit.ok());
        const Done tooLarge = GreetingFile::save(greeting, fresh);
        ASSERT_FALSE(tooLarge);
        // "File too large" is the system's text for EFBIG, so the message carries the actual cause
        // and not just that saving failed.
        EXPECT_TRUE(tooLarge.error().contains("File too large")) << tooLarge.error().toStdString();
        // Replacing an existing file is the harder case: the old content may be given up only once
        // the new content is written whole.
        EXPECT_FALSE(GreetingFile::save(greeting, earlier));
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // The list was taken before earlier.wishreel was made. Names come sorted, and "earlier"
    // follows a.jpg, b.png and c.heic, so appending it gives the expected order; a partial or
    // temporary file would show up as an extra entry.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before + QStringList{"earlier.wishreel"});
    const Result<Greeting> kept = GreetingFile::load(earlier);
    ASSERT_TRUE(kept) << kept.error().toStdString();
    // The earlier file must hold the small greeting still, not merely exist: truncating it before
    // writing would have lost it.
    EXPECT_EQ(*kept, small);
}

} // namespace
