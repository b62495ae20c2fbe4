/*
 * Opens the song's audio stream and reads title, artist and length from the headers, preferring
 * the container's tags and the stream's duration and falling back to the other source for each.
 */
#include "platform/media/SongTags.h"

#include "platform/media/FFmpeg.h"

namespace {
// A tag of the file, or of its sound stream (where Ogg files keep theirs).
QString tag(const AVFormatContext* input, const AVStream* stream, const char* key) {
    // A blank value counts as missing, so the search goes on to the stream's tags.
    for (const AVDictionary* tags : {input->metadata, stream->metadata})
        if (const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0))
            if (const QString value = QString::fromUtf8(entry->value).trimmed(); !value.isEmpty())
                return value;
    return {};
}
} // namespace

Result<SongTags> SongTags::read(const Url& song) {
    const Result<ffmpeg::StreamInput> file = ffmpeg::openStreamInput(song.path(), AVMEDIA_TYPE_AUDIO, -1);
    if (!file) return failure(file.error());
    const AVFormatContext* input = file->input.get();
    const AVStream* stream = input->streams[file->stream];
    SongTags tags;
    tags.title = tag(input, stream, "title");
    tags.artist = tag(input, stream, "artist");
    // The stream counts in its own time base: 441000 ticks of 1/44100 are 10 s. The container
    // counts in AV_TIME_BASE units. With neither known, the duration keeps its default.
    if (stream->duration != AV_NOPTS_VALUE)
        tags.duration = MediaTime(stream->duration * stream->time_base.num, stream->time_base.den);
    else if (input->duration != AV_NOPTS_VALUE)
        tags.duration = MediaTime(input->duration, AV_TIME_BASE);
    return tags;
}
