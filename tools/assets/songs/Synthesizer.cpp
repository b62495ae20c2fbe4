#include "Synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace songs {

namespace {

struct Event {
    int64_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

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
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings_, "synth.polyphony", 256);
    fluid_settings_setnum(settings_, "synth.gain", 0.4);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) throw std::runtime_error("cannot create the synthesiser");
    soundFont_ = fluid_synth_sfload(synth_, soundFontPath.c_str(), 1);
    if (soundFont_ == FLUID_FAILED) throw std::runtime_error("cannot load the sound font " + soundFontPath);
}

Synthesizer::~Synthesizer() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

void Synthesizer::reset(const Score& score) {
    fluid_synth_system_reset(synth_);
    fluid_synth_set_reverb_group_roomsize(synth_, -1, score.reverbRoom);
    fluid_synth_set_reverb_group_damp(synth_, -1, 0.35);
    fluid_synth_set_reverb_group_width(synth_, -1, 0.9);
    fluid_synth_set_reverb_group_level(synth_, -1, 0.8);
    for (const ChannelSetup& channel : score.channels) {
        if (fluid_synth_program_select(synth_, channel.channel, soundFont_, channel.sound.bank,
                                       channel.sound.program) != FLUID_OK)
            throw std::runtime_error("the sound font has no instrument " +
                                     std::to_string(channel.sound.bank) + ":" +
                                     std::to_string(channel.sound.program));
        fluid_synth_cc(synth_, channel.channel, 7, channel.volume);
        fluid_synth_cc(synth_, channel.channel, 10, channel.pan);
        fluid_synth_cc(synth_, channel.channel, 91, channel.reverb);
        fluid_synth_cc(synth_, channel.channel, 93, channel.chorus);
    }
    // Let the reset settle so that no state of an earlier song leaks into this one.
    StereoAudio discard;
    writeFrames(synth_, discard, sampleRate / 2);
}

StereoAudio Synthesizer::render(const Score& score, double tailSeconds) {
    reset(score);
    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    auto frameAt = [&](int64_t tick) { return int64_t(std::llround(score.secondsAt(tick) * sampleRate)); };
    for (const Note& note : score.notes) {
        events.push_back({frameAt(note.tick), true, note.channel, note.key, note.velocity});
        events.push_back({frameAt(note.tick + note.length), false, note.channel, note.key, 0});
    }
    // At the same moment, releases come before new notes so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });

    StereoAudio audio;
    const int64_t total = frameAt(score.endTick) + int64_t(tailSeconds * sampleRate);
    audio.left.reserve(size_t(total));
    audio.right.reserve(size_t(total));
    // A key struck again while it still sounds restarts; only the release of its last strike ends it.
    std::vector<int> sounding(16 * 128, 0);
    for (const Event& event : events) {
        if (event.frame > int64_t(audio.frames()))
            writeFrames(synth_, audio, event.frame - int64_t(audio.frames()));
        int& count = sounding[size_t(event.channel * 128 + event.key)];
        if (event.on) {
            ++count;
            fluid_synth_noteon(synth_, event.channel, event.key, event.velocity);
        } else if (--count == 0) {
            fluid_synth_noteoff(synth_, event.channel, event.key);
        }
    }
    writeFrames(synth_, audio, total - int64_t(audio.frames()));
    return audio;
}

} // namespace songs
