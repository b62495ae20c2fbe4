/*
 * Turns a Greeting into JSON text and back. Writing builds a tree of nodes from the greeting and
 * prints it with its own line breaking; reading parses with Qt, then walks the object field by
 * field, checking types, ranges, catalogue names and the files on disk. The two halves share the
 * key names, and the reader refuses keys it does not know, so a new field has to be added to both.
 * Saving and loading wrap these steps with the file access, and relative paths in a project are
 * resolved against the folder it lies in.
 */
#include "greeting/GreetingFile.h"

#include "editor/EditorCatalogues.h"
#include "editor/MusicCatalogue.h"
#include "editor/SharedCatalogues.h"
#include "platform/foundation/ImageFile.h"
#include "platform/media/transitions/TransitionCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace GreetingFile {
namespace {

// ---------------------------------------------------------------------------------------
// Writing. QJsonObject sorts its keys; the file keeps them in the order a person reads
// them ("format" first), so it is written by this small writer.

struct Node;
using Members = std::vector<std::pair<QString, Node>>;
using Items = std::vector<Node>;

// One JSON value of the tree to be written. The constructors convert implicitly, so that document
// can list plain numbers, strings and nested lists in braces.
struct Node {
    // Members is a list of pairs rather than a map: it keeps the order of insertion, which becomes
    // the order in the file.
    std::variant<std::nullptr_t, bool, double, QString, Items, Members> value;
    Node(std::nullptr_t) : value(nullptr) {}
    Node(bool b) : value(b) {}
    Node(double d) : value(d) {}
    // Without this overload an int would convert equally well to bool and to double, and the call
    // would be ambiguous.
    Node(int i) : value(double(i)) {}
    Node(QString s) : value(std::move(s)) {}
    // Needed for string literals: a pointer converts to bool before it converts to QString, so
    // "left" would otherwise be stored as true.
    Node(const char* s) : value(QString(s)) {}
    Node(Items items) : value(std::move(items)) {}
    Node(Members members) : value(std::move(members)) {}

    bool isScalar() const {
        return !std::holds_alternative<Items>(value) && !std::holds_alternative<Members>(value);
    }
};

QByteArray escaped(char16_t unit) {
    return "\\u" + QByteArray::number(uint(unit), 16).rightJustified(4, '0');
}

// A JSON string: UTF-8, with the characters JSON requires escaped; a lone half of a
// surrogate pair (not valid Unicode, so UTF-8 cannot hold it) is kept as an escape.
QByteArray quoted(const QString& text) {
    QByteArray out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both halves of a pair are encoded together, since neither has a UTF-8 form alone. The
        // i++ steps over the second half, and the loop's own ++i then moves on to the next
        // character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i++, 2).toUtf8();
            continue;
        }
        switch (c.unicode()) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c.unicode() < 0x20 || c.isSurrogate())
                out += escaped(c.unicode());
            else if (c.unicode() < 0x80)
                out += char(c.unicode());
            else
                out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

QByteArray scalarText(const Node& node) {
    if (std::holds_alternative<bool>(node.value)) return std::get<bool>(node.value) ? "true" : "false";
    if (std::holds_alternative<double>(node.value)) {
        const double d = std::get<double>(node.value);
        // JSON has no infinities or NaN; such a value reads back as a wrong type.
        if (!std::isfinite(d)) return "null";
        // The shortest digits that read back as the same double, so saving and loading does not
        // shift a value: 0.1 is written 0.1, and a whole number such as 8 without a fraction.
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    if (std::holds_alternative<QString>(node.value)) return quoted(std::get<QString>(node.value));
    return "null";
}

constexpr qsizetype lineWidth = 100;

QByteArray write(const Node& node, int depth);

// Prints the whole tree below the node without a break, however long; fitsOneLine measures this
// text before write uses it.
QByteArray oneLine(const Node& node) {
    if (node.isScalar()) return scalarText(node);
    QByteArrayList parts;
    if (const auto* items = std::get_if<Items>(&node.value)) {
        for (const Node& item : *items)
            parts << oneLine(item);
        return "[" + parts.join(", ") + "]";
    }
    for (const auto& [key, member] : std::get<Members>(node.value))
        parts << quoted(key) + ": " + oneLine(member);
    return "{" + parts.join(", ") + "}";
}

// Scalars, or an array or object of scalars.
bool flat(const Node& node) {
    // The test goes one level deep: [0.5, 0.5] is flat, an object holding that array is not.
    if (node.isScalar()) return true;
    if (const auto* items = std::get_if<Items>(&node.value))
        return std::all_of(items->begin(), items->end(), [](const Node& n) { return n.isScalar(); });
    const Members& members = std::get<Members>(node.value);
    return std::all_of(members.begin(), members.end(), [](const auto& m) { return m.second.isScalar(); });
}

// Arrays and objects of flat values that fit are written on one line: [x, y], a photo.
bool fitsOneLine(const Node& node, int depth) {
    if (node.isScalar()) return true;
    // The parts need to be flat, not scalar, so a photo with a crop array can stay on one line.
    // The list around such photos cannot, as a photo holding an array is not flat itself, and so
    // each gets a line of its own.
    bool flatParts = true;
    if (const auto* items = std::get_if<Items>(&node.value))
        flatParts = std::all_of(items->begin(), items->end(), flat);
    else
        for (const auto& member : std::get<Members>(node.value))
            flatParts = flatParts && flat(member.second);
    // The width counts the indentation and the value in bytes, without the key before it or the
    // comma after it. At depth 2 the indentation takes 8 of the 100. The text is built only if the
    // parts are flat.
    return flatParts && depth * 4 + oneLine(node).size() <= lineWidth;
}

QByteArray write(const Node& node, int depth) {
    // Empty arrays and objects end here as [] or {}, since they have no part that could fail the
    // test; below this line there is at least one part, or a value too long for the line.
    if (fitsOneLine(node, depth)) return oneLine(node);
    // Parts are indented one level deeper than the closing bracket: at depth 1 they start after 8
    // spaces and the bracket after 4.
    const QByteArray inner(4 * (depth + 1), ' '), outer(4 * depth, ' ');
    QByteArrayList parts;
    if (const auto* items = std::get_if<Items>(&node.value)) {
        for (const Node& item : *items)
            parts << inner + write(item, depth + 1);
        return "[\n" + parts.join(",\n") + "\n" + outer + "]";
    }
    for (const auto& [key, member] : std::get<Members>(node.value))
        parts << inner + quoted(key) + ": " + write(member, depth + 1);
    return "{\n" + parts.join(",\n") + "\n" + outer + "}";
}

// The greeting marks an absent choice with an empty name, the file with null; optionalName turns
// null back into an empty name.
Node nameOrNull(const QString& name) {
    return name.isEmpty() ? Node(nullptr) : Node(name);
}

Node pair(QPointF point) {
    return Items{point.x(), point.y()};
}

// "#RRGGBB", or "#RRGGBBAA" when not opaque.
QString colourText(const QColor& colour) {
    // Converted first, so that a colour held in another model, such as HSV, gives its red, green
    // and blue.
    const QColor rgb = colour.toRgb();
    QString text = QString::asprintf("#%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue());
    // Opaque white is "#FFFFFF" and Qt::transparent "#00000000"; the reader tells the two forms
    // apart by their length.
    if (rgb.alpha() != 255) text += QString::asprintf("%02X", rgb.alpha());
    return text;
}

QString alignmentText(Qt::Alignment alignment) {
    // The mask drops vertical flags, so left combined with a vertical centre is still "left".
    // Whatever is neither left nor right is written as "centre".
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignLeft:
        return "left";
    case Qt::AlignRight:
        return "right";
    default:
        return "centre";
    }
}

// The placement is written straight into the sticker's or caption's own object, without a nested
// one; readPlacement expects the three keys at that level.
void placementMembers(Members& members, const Greeting::Placement& placement) {
    members.emplace_back("centre", pair(placement.centre));
    members.emplace_back("angle", placement.angle);
    members.emplace_back("flipped", placement.flipped);
}

// Builds the tree in the order the keys appear in the file. A key added here must also be in the
// reader's list of known keys, or the reader refuses what was just saved.
Node document(const Greeting& g) {
    Items photos;
    for (const Greeting::Photo& photo : g.photos) {
        // An empty rectangle means that no crop was chosen and is written as null, which the
        // reader turns back into an empty rectangle.
        const QRectF& c = photo.crop;
        photos.push_back(Members{
            {"path", photo.path},
            {"crop", c.isEmpty() ? Node(nullptr) : Node(Items{c.x(), c.y(), c.width(), c.height()})}});
    }
    // A sound file wins over a catalogue name, so at most one of the two keys is written, as
    // readSong demands. With both empty the value stays null, a silent greeting.
    Node song = nullptr;
    if (!g.songFile.isEmpty())
        song = Members{{"file", g.songFile}};
    else if (!g.song.isEmpty())
        song = Members{{"name", g.song}};

    Items stickers;
    for (const Greeting::Sticker& sticker : g.stickers) {
        Members members{{"name", sticker.name}};
        placementMembers(members, sticker.placement);
        members.emplace_back("size", sticker.size);
        members.emplace_back("order", sticker.order);
        stickers.push_back(std::move(members));
    }
    Items captions;
    for (const Greeting::Caption& caption : g.captions) {
        Members members{{"text", caption.text},
                        {"font", caption.font},
                        {"fontSize", caption.fontSize},
                        {"textColor", colourText(caption.textColor)},
                        {"outlineColor", colourText(caption.outlineColor)},
                        {"outlineWidth", caption.outlineWidth},
                        {"shadowColor", colourText(caption.shadowColor)},
                        {"shadowOpacity", caption.shadowOpacity},
                        {"shadowOffset", pair(caption.shadowOffset)},
                        {"shadowBlur", caption.shadowBlur},
                        {"backgroundColor", colourText(caption.backgroundColor)},
                        {"letterSpacing", caption.letterSpacing},
                        {"lineSpacing", caption.lineSpacing},
                        {"alignment", alignmentText(caption.alignment)},
                        {"opacity", caption.opacity}};
        placementMembers(members, caption.placement);
        members.emplace_back("box", Items{caption.box.width(), caption.box.height()});
        members.emplace_back("order", caption.order);
        captions.push_back(std::move(members));
    }
    Members members{
        {"format", formatName},
        {"version", formatVersion},
        {"photos", std::move(photos)},
        {"transition", g.transition},
        {"keepFaces", g.keepFaces},
        {"motion", g.motion},
        {"song", std::move(song)},
        {"frame", nameOrNull(g.frame)},
        {"theme", nameOrNull(g.theme)},
        {"look", nameOrNull(g.look)},
        {"glitter", nameOrNull(g.glitter)},
        {"stickers", std::move(stickers)},
        {"captions", std::move(captions)},
    };
    // Written only when on, so that a greeting with the usual timing reads as before.
    if (g.cutToBeat) members.insert(members.begin() + 5, {"cutToBeat", true});
    return members;
}

// ---------------------------------------------------------------------------------------
// Reading. The reader keeps the first problem (Fallible) and carries on with harmless
// values, so that each field is read in one line; the first problem is the error.

// The catalogue names a project may use, built once.
struct Names {
    QStringList frames, themes, looks, glitter, stickers, fonts;
};

// The static is filled on the first call, and later calls return the same lists, so the catalogues
// are not built again for each project or sticker.
const Names& catalogueNames() {
    static const Names names = [] {
        const EditorCatalogues c = EditorCatalogues::make();
        Names n;
        n.frames = c.frameArray;
        n.themes = c.themeArray;
        // No theme is written as null, so "None" is not accepted as a theme name.
        n.themes.removeAll("None");
        n.looks = SharedCatalogues::filterLookupArray();
        n.glitter = SharedCatalogues::glitterArray();
        for (const QStringList& category : c.sticker2DArray)
            n.stickers += category;
        // The catalogue's fonts and the face every new caption starts with.
        n.fonts = c.fontArr;
        // Taken from a default Caption, so the reader keeps accepting that font if the default
        // changes, whether or not the font catalogue lists it.
        const QString captionFont = Greeting::Caption().font;
        if (!n.fonts.contains(captionFont)) n.fonts << captionFont;
        return n;
    }();
    return names;
}

// A closed range, or one open below ("more than lowest").
struct Range {
    // Both ends belong to the range unless lowestExcluded is set: {0, 4, true} refuses 0 and
    // accepts 4.
    double lowest, highest;
    bool lowestExcluded = false;

    bool contains(double value) const {
        return (lowestExcluded ? value > lowest : value >= lowest) && value <= highest;
    }
    QString described() const {
        // With ten digits the limit 1000000 is printed in full; the default six would show it as
        // 1e+06.
        const QString low = QString::number(lowest, 'g', 10), high = QString::number(highest, 'g', 10);
        return lowestExcluded ? QString("must be more than %1 and at most %2").arg(low, high)
                              : QString("must be between %1 and %2").arg(low, high);
    }
};

constexpr Range fraction{0, 1};
constexpr Range centreRange{-1, 2};        // a little off the picture is fine
constexpr Range sizeRange{0, 4, true};     // sticker sides and caption boxes
constexpr Range fontSizeRange{0, 1, true}; // as tall as the picture at most
constexpr Range distanceRange{-1, 1};      // shadow offset, letter and line spacing
constexpr Range blurRange{0, 1};           // shadow blur
constexpr Range outlineRange{-100, 100};   // percent of the point size
// The largest finite double, so a range from minus this to this lets every finite number through.
constexpr double anyFinite = std::numeric_limits<double>::max();
constexpr Range angleRange{-anyFinite, anyFinite}; // any finite number of degrees
constexpr Range orderRange{-1'000'000, 1'000'000};
constexpr double cropTolerance = 1e-9; // sums of fractions may miss 1 by a hair

// With indexed, builds the path that names a field in a message: "captions[2]" and "fontSize" give
// "captions[2].fontSize".
QString join(const QString& object, const QString& key) {
    return object.isEmpty() ? key : object + "." + key;
}
QString indexed(const QString& array, qsizetype index) {
    return array + "[" + QString::number(index) + "]";
}

QString shown(double value) {
    return QString::number(value, 'g', 10);
}

// Checks a parsed document and fills a Greeting from it. A problem stays recorded once it is
// found, so fromJson makes a new Reader for each document.
class Reader : public Fallible {
  public:
    // The base is stored as an absolute path, so later lookups do not depend on the process's
    // working directory.
    explicit Reader(const QDir& base) : base_(base.absolutePath()) {}

    Result<Greeting> read(const QJsonValue& top) {
        Greeting g;
        if (!top.isObject()) return failure("not a Wishreel greeting: the document is not a JSON object");
        const QJsonObject o = top.toObject();
        // The format is checked before anything else, so that some other JSON file is told apart
        // from a faulty greeting.
        const QJsonValue format = o.value("format");
        if (format.isUndefined()) return failure("format: missing (not a Wishreel greeting)");
        if (format.toString() != formatName)
            return failure(QString("format: must be \"%1\" (not a Wishreel greeting)").arg(formatName));
        const QJsonValue version = o.value("version");
        if (version.isUndefined()) return failure("version: missing");
        const int v = integer(version, "version", {1, 1'000'000});
        if (!error().isEmpty()) return failure(error());
        // The version comes before the check for unknown keys: a file of another version should be
        // reported as such, not for a key that this version lacks.
        if (v != formatVersion)
            return failure(
                QString("version: %1 is not a version this Wishreel reads (%2)").arg(v).arg(formatVersion));

        if (!onlyKnown(o, "",
                       {"format", "version", "photos", "transition", "keepFaces", "motion", "cutToBeat",
                        "song", "frame", "theme", "look", "glitter", "stickers", "captions"}))
            return failure(error());

        const QJsonArray photos = array(required(o, "", "photos"), "photos");
        if (error().isEmpty() && photos.isEmpty()) fail("photos: must hold at least one photo");
        if (photos.size() > Greeting::maxPhotos)
            fail(QString("photos: at most %1 photos, not %2").arg(Greeting::maxPhotos).arg(photos.size()));
        // The loop stops at the first problem, so the files of the later photos are not looked up
        // on disk in vain.
        for (qsizetype i = 0; i < photos.size() && error().isEmpty(); ++i)
            g.photos.push_back(photo(photos[i], indexed("photos", i)));

        const QJsonValue transition = required(o, "", "transition");
        if (error().isEmpty()) {
            const int index = integer(transition, "transition", {0, double(transitions::kCatalogueSize - 1)});
            g.transition = index;
        }
        // Written since the square keeps faces and pictures may move; older files leave them out.
        if (o.contains("keepFaces")) g.keepFaces = boolean(o.value("keepFaces"), "keepFaces");
        if (o.contains("motion")) g.motion = boolean(o.value("motion"), "motion");
        // Written since slideshows can be cut to the beat; older files leave it out (off).
        if (o.contains("cutToBeat")) g.cutToBeat = boolean(o.value("cutToBeat"), "cutToBeat");
        readSong(required(o, "", "song"), g);

        const Names& names = catalogueNames();
        // From here on, each name may be missing or null, and both mean none; photos, transition
        // and song must be there.
        g.frame = optionalName(o, "frame", names.frames, "frame");
        g.theme = optionalName(o, "theme", names.themes, "theme");
        g.look = optionalName(o, "look", names.looks, "look");
        g.glitter = optionalName(o, "glitter", names.glitter, "glitter");

        const QJsonArray stickers = optionalArray(o, "stickers", maxStickers);
        for (qsizetype i = 0; i < stickers.size() && error().isEmpty(); ++i)
            g.stickers.push_back(sticker(stickers[i], indexed("stickers", i)));
        const QJsonArray captions = optionalArray(o, "captions", maxCaptions);
        for (qsizetype i = 0; i < captions.size() && error().isEmpty(); ++i)
            g.captions.push_back(caption(captions[i], indexed("captions", i)));

        if (!error().isEmpty()) return failure(error());
        return g;
    }

  private:
    QString base_;

    void problem(const QString& field, const QString& message) { fail(field + ": " + message); }

    // --- fields of an object

    bool onlyKnown(const QJsonObject& o, const QString& path, std::initializer_list<const char*> keys) {
        // Walks the keys of the file, not those of the list, so that a misspelt optional key is
        // reported instead of being silently ignored.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; })) {
                // At the top level the key itself stands in front of the message; deeper down it
                // is the object's path, as in captions[0]: unknown field "colour".
                problem(path.isEmpty() ? inQuotes(it.key()) : path,
                        path.isEmpty() ? "not a field of a greeting" : "unknown field " + inQuotes(it.key()));
                return false;
            }
        return true;
    }

    QJsonValue required(const QJsonObject& o, const QString& path, const char* key) {
        // A missing key still returns its undefined value. The caller can pass it on to a reading
        // method, whose complaint about the type changes nothing, as "missing" was recorded first.
        const QJsonValue value = o.value(key);
        if (value.isUndefined()) problem(join(path, key), "missing");
        return value;
    }

    // --- values

    double number(const QJsonValue& value, const QString& field, Range range) {
        if (!value.isDouble()) {
            problem(field, "must be a number");
            return 0;
        }
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            problem(field, "must be a finite number");
            return 0;
        }
        // A number outside the range is refused, not clamped, and the message gives both the
        // limits and the value found.
        if (!range.contains(d)) {
            problem(field, range.described() + ", not " + shown(d));
            return 0;
        }
        return d;
    }

    int integer(const QJsonValue& value, const QString& field, Range range) {
        if (!value.isDouble()) {
            problem(field, "must be a whole number");
            return 0;
        }
        // JSON has one kind of number, so 3.0 counts as whole while 3.5 does not. The range check
        // comes before the cast and must lie within int, because casting a double that does not
        // fit is undefined.
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d)) {
            problem(field, "must be a whole number");
            return 0;
        }
        if (!range.contains(d)) {
            problem(field, range.described() + ", not " + shown(d));
            return 0;
        }
        return int(d);
    }

    bool boolean(const QJsonValue& value, const QString& field) {
        if (!value.isBool()) {
            problem(field, "must be true or false");
            return false;
        }
        return value.toBool();
    }

    QString string(const QJsonValue& value, const QString& field) {
        if (!value.isString()) {
            problem(field, "must be a string");
            return QString();
        }
        return value.toString();
    }

    QJsonArray array(const QJsonValue& value, const QString& field) {
        if (value.isUndefined()) return {}; // already told
        if (!value.isArray()) {
            problem(field, "must be an array");
            return QJsonArray();
        }
        return value.toArray();
    }

    QJsonObject object(const QJsonValue& value, const QString& field) {
        if (!value.isObject()) {
            problem(field, "must be an object");
            return QJsonObject();
        }
        return value.toObject();
    }

    // [x, y]
    QPointF point(const QJsonValue& value, const QString& field, Range range) {
        if (!value.isArray() || value.toArray().size() != 2) {
            problem(field, "must be two numbers [x, y]");
            return QPointF();
        }
        const QJsonArray xy = value.toArray();
        // Read in two statements, so that x is checked first and a problem in both names index 0.
        const double x = number(xy[0], indexed(field, 0), range);
        const double y = number(xy[1], indexed(field, 1), range);
        return {x, y};
    }

    // "#RRGGBB" or "#RRGGBBAA".
    QColor colour(const QJsonValue& value, const QString& field) {
        static const QRegularExpression hex("^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$");
        const QString text = string(value, field);
        if (!error().isEmpty()) return {};
        if (!hex.match(text).hasMatch()) {
            problem(field, "must be a colour #RRGGBB or #RRGGBBAA");
            return QColor();
        }
        // Channel i starts at character 1 + 2 * i: in "#11223380", channel 3 is "80", 128 of 255.
        // The pattern has already let through only hex digits, so toInt is not checked for
        // failure.
        const auto channel = [&text](int i) { return text.mid(1 + 2 * i, 2).toInt(nullptr, 16); };
        return QColor(channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 255);
    }

    // A name of `names`; null: none.
    QString catalogueName(const QJsonValue& value, const QString& field, const QStringList& names,
                          const QString& what, bool nullable) {
        // Null is accepted only where the choice is optional; a sticker's name and a caption's
        // font are read with nullable off.
        if (nullable && value.isNull()) return {};
        if (!value.isString()) {
            problem(field, nullable ? "must be a " + what + " name or null" : "must be a " + what + " name");
            return QString();
        }
        const QString name = value.toString();
        if (!names.contains(name)) {
            problem(field, "no " + what + " named " + inQuotes(name));
            return QString();
        }
        return name;
    }

    QString optionalName(const QJsonObject& o, const char* key, const QStringList& names,
                         const QString& what) {
        // The check for the key must come first, because a missing key gives an undefined value,
        // which is not null and would be refused by catalogueName.
        if (!error().isEmpty() || !o.contains(key)) return {};
        return catalogueName(o.value(key), key, names, what, true);
    }

    QJsonArray optionalArray(const QJsonObject& o, const char* key, int most) {
        if (!error().isEmpty() || !o.contains(key)) return {};
        const QJsonArray items = array(o.value(key), key);
        // Too long a list is refused as a whole, before any of its items is read.
        if (items.size() > most) {
            problem(key, QString("at most %1, not %2").arg(most).arg(items.size()));
            return QJsonArray();
        }
        return items;
    }

    // An existing file, absolute; relative paths resolve against the project's folder.
    QString existingFile(const QJsonValue& value, const QString& field) {
        const QString path = string(value, field);
        if (!error().isEmpty()) return {};
        if (path.isEmpty()) {
            problem(field, "must name a file");
            return QString();
        }
        // System calls take a path to end at its first zero character, so such a name could match
        // a different, shorter one.
        if (path.contains(QChar(0))) {
            problem(field, "no such file " + inQuotes(path));
            return QString();
        }
        // Not QDir::isAbsolutePath: it takes ":name" for a Qt resource.
        const QString absolute = QDir::cleanPath(path.startsWith('/') ? path : base_ + "/" + path);
        const QFileInfo file(absolute);
        if (!file.exists()) {
            problem(field, "no such file " + inQuotes(absolute));
            return QString();
        }
        if (!file.isFile()) {
            problem(field, inQuotes(absolute) + " is not a file");
            return QString();
        }
        return absolute;
    }

    // --- the parts of a greeting

    Greeting::Photo photo(const QJsonValue& value, const QString& field) {
        Greeting::Photo p;
        const QJsonObject o = object(value, field);
        if (!error().isEmpty() || !onlyKnown(o, field, {"path", "crop"})) return p;
        p.path = existingFile(required(o, field, "path"), join(field, "path"));
        if (error().isEmpty() && o.contains("crop")) p.crop = crop(o.value("crop"), join(field, "crop"));
        return p;
    }

    // [x, y, width, height] in fractions of the photo; null: the centred square.
    QRectF crop(const QJsonValue& value, const QString& field) {
        if (value.isNull()) return {};
        if (!value.isArray() || value.toArray().size() != 4) {
            problem(field, "must be [x, y, width, height] or null");
            return QRectF();
        }
        const QJsonArray xywh = value.toArray();
        double n[4];
        // Any finite number passes at this point, so that a rectangle reaching outside the photo
        // gets the message about the whole crop below instead of one about a single number.
        for (int i = 0; i < 4; ++i)
            n[i] = number(xywh[i], indexed(field, i), {-anyFinite, anyFinite});
        if (!error().isEmpty()) return {};
        // An empty rectangle must not get through, since an empty crop in a Photo means that none
        // was chosen.
        if (n[2] <= 0 || n[3] <= 0) {
            problem(field, "must not be empty (width and height above 0)");
            return QRectF();
        }
        // [0.25, 0, 0.75, 1] ends exactly at 1 and passes; [0.5, 0, 0.6, 1] reaches 1.1 and is
        // refused.
        if (n[0] < 0 || n[1] < 0 || n[0] + n[2] > 1 + cropTolerance || n[1] + n[3] > 1 + cropTolerance) {
            problem(field, "must lie inside the photo (x, y from 0, x + width and y + height at most 1)");
            return QRectF();
        }
        return {n[0], n[1], n[2], n[3]};
    }

    void readSong(const QJsonValue& value, Greeting& g) {
        // A new Greeting starts with a default song, so both fields are cleared first; otherwise
        // null would play that song instead of being silent.
        g.song.clear();
        g.songFile.clear();
        if (!error().isEmpty() || value.isNull()) return;
        const QJsonObject o = object(value, "song");
        if (!error().isEmpty() || !onlyKnown(o, "song", {"name", "file"})) return;
        // Equal answers mean that both keys are there or neither is, and both cases are refused.
        if (o.contains("name") == o.contains("file")) {
            problem("song", "must hold either \"name\" or \"file\" (null: silent)");
            return;
        }
        if (o.contains("file")) {
            g.songFile = existingFile(o.value("file"), "song.file");
            return;
        }
        const QString name = string(o.value("name"), "song.name");
        if (error().isEmpty() && !MusicCatalogue::isSong(name))
            problem("song.name", "no song named " + inQuotes(name));
        g.song = name;
    }

    void readPlacement(const QJsonObject& o, const QString& field, Greeting::Placement& placement) {
        // The centre is required; a missing angle or flip keeps the Placement's default, 0 and
        // false.
        placement.centre = point(required(o, field, "centre"), join(field, "centre"), centreRange);
        if (o.contains("angle")) placement.angle = number(o.value("angle"), join(field, "angle"), angleRange);
        if (o.contains("flipped")) placement.flipped = boolean(o.value("flipped"), join(field, "flipped"));
    }

    int order(const QJsonObject& o, const QString& field) {
        // Items without an order all get 0, and equal orders stack in list order, stickers below
        // captions.
        return o.contains("order") ? integer(o.value("order"), join(field, "order"), orderRange) : 0;
    }

    Greeting::Sticker sticker(const QJsonValue& value, const QString& field) {
        Greeting::Sticker s;
        const QJsonObject o = object(value, field);
        if (!error().isEmpty() ||
            !onlyKnown(o, field, {"name", "centre", "angle", "flipped", "size", "order"}))
            return s;
        s.name = catalogueName(required(o, field, "name"), join(field, "name"), catalogueNames().stickers,
                               "sticker", false);
        readPlacement(o, field, s.placement);
        s.size = number(required(o, field, "size"), join(field, "size"), sizeRange);
        s.order = order(o, field);
        return s;
    }

    // Every key that describes the look is required; only angle, flipped and order may be left
    // out. The text is judged for blankness only if nothing failed before, as a failed read also
    // gives an empty string.
    Greeting::Caption caption(const QJsonValue& value, const QString& field) {
        Greeting::Caption c;
        const QJsonObject o = object(value, field);
        if (!error().isEmpty() || !onlyKnown(o, field, {"text",
                                                        "font",
                                                        "fontSize",
                                                        "textColor",
                                                        "outlineColor",
                                                        "outlineWidth",
                                                        "shadowColor",
                                                        "shadowOpacity",
                                                        "shadowOffset",
                                                        "shadowBlur",
                                                        "backgroundColor",
                                                        "letterSpacing",
                                                        "lineSpacing",
                                                        "alignment",
                                                        "opacity",
                                                        "centre",
                                                        "angle",
                                                        "flipped",
                                                        "box",
                                                        "order"}))
            return c;
        // Two shorthands for one field: f fetches its value and records it if missing, at gives
        // the path for messages.
        const auto f = [&](const char* key) { return required(o, field, key); };
        const auto at = [&](const char* key) { return join(field, key); };
        c.text = string(f("text"), at("text"));
        if (error().isEmpty() && c.text.trimmed().isEmpty()) problem(at("text"), "must not be empty");
        // The length counts UTF-16 units, so an emoji outside the basic plane counts as 2.
        if (c.text.size() > maxCaptionLength)
            problem(at("text"),
                    QString("at most %1 characters, not %2").arg(maxCaptionLength).arg(c.text.size()));
        c.font = catalogueName(f("font"), at("font"), catalogueNames().fonts, "font", false);
        c.fontSize = number(f("fontSize"), at("fontSize"), fontSizeRange);
        c.textColor = colour(f("textColor"), at("textColor"));
        c.outlineColor = colour(f("outlineColor"), at("outlineColor"));
        c.outlineWidth = number(f("outlineWidth"), at("outlineWidth"), outlineRange);
        c.shadowColor = colour(f("shadowColor"), at("shadowColor"));
        c.shadowOpacity = number(f("shadowOpacity"), at("shadowOpacity"), fraction);
        c.shadowOffset = point(f("shadowOffset"), at("shadowOffset"), distanceRange);
        c.shadowBlur = number(f("shadowBlur"), at("shadowBlur"), blurRange);
        c.backgroundColor = colour(f("backgroundColor"), at("backgroundColor"));
        c.letterSpacing = number(f("letterSpacing"), at("letterSpacing"), distanceRange);
        c.lineSpacing = number(f("lineSpacing"), at("lineSpacing"), distanceRange);
        const QString alignment = string(f("alignment"), at("alignment"));
        if (alignment == "left")
            c.alignment = Qt::AlignLeft;
        else if (alignment == "centre")
            c.alignment = Qt::AlignHCenter;
        else if (alignment == "right")
            c.alignment = Qt::AlignRight;
        else if (error().isEmpty())
            problem(at("alignment"), "must be \"left\", \"centre\" or \"right\"");
        c.opacity = number(f("opacity"), at("opacity"), fraction);
        readPlacement(o, field, c.placement);
        // point reads the two sides, as the box is a pair too; the range makes each more than 0
        // and at most 4 times the picture's shorter side.
        const QPointF box = point(f("box"), at("box"), sizeRange);
        c.box = QSizeF(box.x(), box.y());
        c.order = order(o, field);
        return c;
    }

    // Text of the file in an error, in quotes: one line whatever it holds (control
    // characters, line separators and lone surrogate halves escaped), and not too long.
    static QString inQuotes(const QString& text) {
        constexpr qsizetype longest = 200;
        QString shown;
        // The limit is tested where a character starts, so a pair beginning at the last allowed
        // unit is still taken whole and never split.
        for (qsizetype i = 0; i < text.size() && i < longest; ++i) {
            const QChar c = text[i];
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (pair) {
                shown += text.mid(i++, 2);
            } else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                       c.category() == QChar::Separator_Paragraph || c.isSurrogate()) {
                shown += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
            } else {
                shown += c;
            }
        }
        if (text.size() > longest) shown += "…";
        return "\"" + shown + "\"";
    }
};

} // namespace

QByteArray toJson(const Greeting& greeting) {
    return write(document(greeting), 0) + "\n";
}

Result<Greeting> fromJson(const QByteArray& json, const QDir& base) {
    // Tested before parsing, so that an oversized text costs no parsing; load also relies on it
    // for devices, whose size is not known beforehand.
    if (json.size() > maxFileBytes)
        return failure(QString("the file is larger than a greeting can be (%1 MB)").arg(maxFileBytes >> 20));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return failure(QString("not JSON: %1 at character %2").arg(parse.errorString()).arg(parse.offset));
    // A document whose top is an array goes on as a null value, which read refuses as not being an
    // object.
    return Reader(base).read(document.isObject() ? QJsonValue(document.object()) : QJsonValue());
}

Done save(const Greeting& greeting, const QString& path) {
    // The JSON text is complete in memory before the write begins.
    return ImageFile::writeAtomically(toJson(greeting), path);
}

Result<Greeting> load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QString("Cannot open %1: %2").arg(path, file.errorString()));
    if (file.size() > maxFileBytes)
        return failure(
            QString("%1 is larger than a greeting can be (%2 MB)").arg(path).arg(maxFileBytes >> 20));
    // A plain file at once (its size is known); a device in pieces, no further than the limit.
    QByteArray json;
    if (!file.isSequential()) json = file.readAll();
    // Reading stops once the text has passed the limit, by 64 KB at most; fromJson then refuses it
    // for its size.
    while (file.isSequential() && json.size() <= maxFileBytes) {
        const QByteArray piece = file.read(64 * 1024);
        // An empty piece means the end or an error; the check of file.error() below tells which.
        if (piece.isEmpty()) break;
        json += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return failure(QString("Cannot read %1: %2").arg(path, file.errorString()));
    // The folder of the project file becomes the base for its relative photo and song paths, so a
    // project can be moved together with its files.
    return fromJson(json, QFileInfo(path).absoluteDir());
}

} // namespace GreetingFile
