/*
 * Renders a score offline by turning its notes into key-down and key-up events placed on output
 * sample positions. The events are sorted, and the audio between them is synthesised in turn, so
 * each event takes effect at its exact sample. One long-lived synthesiser holds the sound font,
 * while every render builds a short-lived one that borrows the font and hands it back at the end.
 * Both kinds are created from the same settings, so those must outlive them all.
 */
#include "Synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace songs {

namespace {

// A key going down or up; frame counts samples per channel from the start of the song.
struct Event {
    int64_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

// Appends to both channels, growing them before taking pointers into them. 10000 frames are
// written as 4096, 4096 and 1808; zero frames write nothing, and a negative count is not allowed.
void writeFrames(fluid_synth_t* synth, StereoAudio& audio, int64_t frames) {
    const size_t start = audio.frames();
    audio.left.resize(start + size_t(frames));
    audio.right.resize(start + size_t(frames));
    constexpr int block = 4096;
    for (int64_t done = 0; done < frames; done += block) {
        const int count = int(std::min<int64_t>(block, frames - done));
        fluid_synth_write_float(synth, count, audio.left.data() + start + done, 0, 1,
                                audio.right.data() + start + done, 0, 1);
    }
}

} // namespace

Synthesizer::Synthesizer(const std::string& soundFontPath) {
    // Failures are reported through return values; the warnings would only repeat that a borrowed
    // font leaves the channels of a finished song without instruments.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    settings_ = new_fluid_settings();
    // Must be the rate render uses to turn seconds into frames, or pitch and timing would drift
    // apart.
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings_, "synth.polyphony", 256);
    fluid_settings_setnum(settings_, "synth.gain", 0.4);
    library_ = new_fluid_synth(settings_);
    if (!library_) throw std::runtime_error("cannot create the synthesiser");
    const int id = fluid_synth_sfload(library_, soundFontPath.c_str(), 1);
    if (id == FLUID_FAILED) throw std::runtime_error("cannot load the sound font " + soundFontPath);
    soundFont_ = fluid_synth_get_sfont_by_id(library_, id);
}

Synthesizer::~Synthesizer() {
    // The synthesiser goes first because it still refers to the settings.
    if (library_) delete_fluid_synth(library_);
    if (settings_) delete_fluid_settings(settings_);
}

namespace {

// A synthesiser borrowing the shared sound font, set up for the score's instruments and room.
struct SongSynth {
    SongSynth(fluid_settings_t* settings, fluid_sfont_t* soundFont, const Score& score)
        : synth(new_fluid_synth(settings)), font(soundFont) {
        if (!synth) throw std::runtime_error("cannot create the synthesiser");
        // This id is the one the new synthesiser knows the font by, so the program selection below
        // uses it and not the id from loading.
        const int id = fluid_synth_add_sfont(synth, font);
        fluid_synth_set_reverb_group_roomsize(synth, -1, score.reverbRoom);
        fluid_synth_set_reverb_group_damp(synth, -1, 0.35);
        fluid_synth_set_reverb_group_width(synth, -1, 0.9);
        fluid_synth_set_reverb_group_level(synth, -1, 0.8);
        for (const ChannelSetup& channel : score.channels) {
            if (fluid_synth_program_select(synth, channel.channel, id, channel.sound.bank,
                                           channel.sound.program) != FLUID_OK)
                throw std::runtime_error("the sound font has no instrument " +
                                         std::to_string(channel.sound.bank) + ":" +
                                         std::to_string(channel.sound.program));
            fluid_synth_cc(synth, channel.channel, 7, channel.volume);
            fluid_synth_cc(synth, channel.channel, 10, channel.pan);
            fluid_synth_cc(synth, channel.channel, 91, channel.reverb);
            fluid_synth_cc(synth, channel.channel, 93, channel.chorus);
        }
    }
    // The font must be detached first: deleting a synthesiser also frees the fonts still attached
    // to it, and the next song would borrow a dangling pointer.
    ~SongSynth() {
        fluid_synth_remove_sfont(synth, font); // the font stays loaded for the next song
        delete_fluid_synth(synth);
    }
    SongSynth(const SongSynth&) = delete;
    SongSynth& operator=(const SongSynth&) = delete;

    fluid_synth_t* synth;
    fluid_sfont_t* font;
};

} // namespace

StereoAudio Synthesizer::render(const Score& score, double tailSeconds) {
    const SongSynth song(settings_, soundFont_, score);
    fluid_synth_t* synth = song.synth;
    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    // Each position is rounded from the absolute time, so rounding errors do not add up over a
    // song. At 120 beats per minute and 44100 Hz, tick 480 is 0.5 s, or frame 22050.
    auto frameAt = [&](int64_t tick) { return int64_t(std::llround(score.secondsAt(tick) * sampleRate)); };
    for (const Note& note : score.notes) {
        events.push_back({frameAt(note.tick), true, note.channel, note.key, note.velocity});
        events.push_back({frameAt(note.tick + note.length), false, note.channel, note.key, 0});
    }
    // At the same moment, releases come before new notes so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // Events that tie on both frame and kind keep the score's order, which keeps the result
        // repeatable.
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });

    StereoAudio audio;
    const int64_t total = frameAt(score.endTick) + int64_t(tailSeconds * sampleRate);
    audio.left.reserve(size_t(total));
    audio.right.reserve(size_t(total));
    // A key struck again while it still sounds restarts; only the release of its last strike ends it.
    std::vector<int> sounding(16 * 128, 0);
    for (const Event& event : events) {
        // Audio up to the event is rendered before the event is applied. Events on the same frame
        // add no audio between them, so the notes of a chord start together.
        if (event.frame > int64_t(audio.frames()))
            writeFrames(synth, audio, event.frame - int64_t(audio.frames()));
        int& count = sounding[size_t(event.channel * 128 + event.key)];
        if (event.on) {
            ++count;
            fluid_synth_noteon(synth, event.channel, event.key, event.velocity);
        } else if (--count == 0) {
            fluid_synth_noteoff(synth, event.channel, event.key);
        }
    }
    // Fills the rest up to the end tick plus the tail, and relies on no event lying beyond that
    // total.
    writeFrames(synth, audio, total - int64_t(audio.frames()));
    return audio;
}

} // namespace songs
