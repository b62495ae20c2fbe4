// Generates the artwork of the resource bundle: stickers and their category
// thumbnails, interface icons, music tiles, home backgrounds, sample photos and
// the bundled fonts. Deterministic; the files are drawn in parallel.
//
//   wishreel-artwork --sources <tools/assets/node_modules> --out <resources>
//                    --python <python3> --font-merger <merge-font-subsets.py> [--stamp <file>] [--only
//                    <prefix>]
#include "ArtworkJob.h"
#include "EmojiLibrary.h"
#include "FontBundle.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <cstdio>

namespace {

// Returns an empty string on success, otherwise the message to show. QSaveFile replaces the target
// only on commit, so a failed encoding leaves an earlier file untouched. Names that do not end in
// .jpg are written as PNG.
QString writeImage(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return "cannot write " + path;
    QImageWriter writer(&file, path.endsWith(".jpg") ? "jpg" : "png");
    if (path.endsWith(".jpg")) writer.setQuality(90);
    if (!writer.write(image)) return "cannot encode " + path + ": " + writer.errorString();
    return file.commit() ? QString() : "cannot write " + path;
}

// Gathers the jobs of every artwork group into one list; a job's image is drawn only when its draw
// function is called.
ArtworkJobs allJobs(const EmojiLibrary& emoji) {
    ArtworkJobs jobs;
    for (ArtworkJobs part : {emojiStickerJobs(emoji), fireworkStickerJobs(), cardStickerJobs(emoji),
                             quoteStickerJobs(), categoryThumbJobs(emoji), chromeIconJobs(),
                             musicTileJobs(emoji), homeBackgroundJobs(emoji), samplePhotoJobs(emoji)}) {
        for (ArtworkJob& job : part)
            jobs.push_back(std::move(job));
    }
    return jobs;
}

int fail(const QString& message) {
    std::fprintf(stderr, "wishreel-artwork: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Only the bundled fonts may take part in the lettering: where a system font
    // has the same family name, it would otherwise be chosen on some machines.
    QTemporaryDir fontconfigDir;
    QFile fontconfig(fontconfigDir.filePath("fonts.conf"));
    if (!fontconfigDir.isValid() || !fontconfig.open(QIODevice::WriteOnly))
        return fail("cannot write a font configuration");
    fontconfig.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    // Closing flushes the text to disk before fontconfig reads it.
    fontconfig.close();
    // This must be set before the application object exists, because Qt may load the font
    // configuration while starting up. The written configuration names no font folders.
    qputenv("FONTCONFIG_FILE", fontconfig.fileName().toUtf8());
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"sources", "The npm package folder with the artwork sources.", "dir"},
                       {"out", "The bundle folder to write into.", "dir"},
                       {"stamp", "A file touched when everything was written.", "file"},
                       {"only", "Only the files whose names start with this prefix.", "prefix"},
                       {"python", "The python that runs the font merger (with fonttools).", "program"},
                       {"font-merger", "The script that merges a font's subsets into one face.", "script"}});
    parser.process(app);
    const QString sources = parser.value("sources"), out = parser.value("out");
    if (sources.isEmpty() || out.isEmpty()) return fail("--sources and --out are required");
    if (!QDir().mkpath(out)) return fail("cannot create " + out);

    // The lettering uses the bundle's fonts through the same table as the application.
    qputenv("WISHREEL_RESOURCES", QDir(out).absolutePath().toUtf8());
    // Declared before the jobs, which refer to it, so that it outlives them.
    EmojiLibrary emoji(sources);
    if (!emoji.isValid()) return fail(emoji.error());
    const QString python = parser.value("python"), merger = parser.value("font-merger");
    if (python.isEmpty() || merger.isEmpty()) return fail("--python and --font-merger are required");
    // The fonts have to be in place before any lettering is drawn, so this finishes before the
    // parallel part begins. It also runs when --only is given.
    if (QString error = FontBundle::install(sources, out, {python, merger}); !error.isEmpty())
        return fail(error);

    ArtworkJobs jobs = allJobs(emoji);
    // Without --only the prefix is empty and every name matches, so all jobs stay. With the prefix
    // sample, the sample photos remain.
    std::erase_if(jobs,
                  [&](const ArtworkJob& job) { return !job.fileName.startsWith(parser.value("only")); });
    QMutex mutex;
    QStringList errors;
    // Blocks until all jobs are done. A failure does not stop the others; it is added to the
    // shared list, and only that step needs the lock.
    QtConcurrent::blockingMap(jobs, [&](const ArtworkJob& job) {
        QImage image = job.draw();
        QString error = image.isNull() ? "nothing drawn for " + job.fileName
                                       : writeImage(image, QDir(out).filePath(job.fileName));
        if (error.isEmpty()) return;
        QMutexLocker lock(&mutex);
        errors << error;
    });
    if (!errors.isEmpty()) {
        // Threads finish in no fixed order, so sorting keeps the report the same from run to run.
        errors.sort();
        // fail() puts the program name before the first message only; the separator repeats it for
        // the rest.
        return fail(errors.join("\nwishreel-artwork: "));
    }
    // Reached only when every job succeeded, so a failed run leaves the stamp as it was. The count
    // covers the jobs left after --only, not the fonts.
    if (parser.isSet("stamp")) {
        QFile stamp(parser.value("stamp"));
        if (!stamp.open(QIODevice::WriteOnly)) return fail("cannot write " + stamp.fileName());
        stamp.write(QByteArray::number(qsizetype(jobs.size())) + " files\n");
    }
    std::printf("wishreel-artwork: %zu files written to %s\n", jobs.size(), qPrintable(out));
    return 0;
}
