#pragma once

#include <cstdint>
#include <vector>

namespace songs {

// A sound of the General MIDI sound font: bank 0 holds the standard instruments, bank 8 and up their
// variations, bank 128 the drum kits.
struct Instrument {
    int bank;
    int program;
};

constexpr int ticksPerQuarter = 480;
constexpr int ticksPerStep = ticksPerQuarter / 4; // one sixteenth note
constexpr int drumChannel = 9;

struct Note {
    int64_t tick;
    int64_t length;
    int channel;
    int key;
    int velocity;
};

struct ChannelSetup {
    int channel;
    Instrument sound;
    int volume; // CC 7
    int pan;    // CC 10
    int reverb; // CC 91
    int chorus; // CC 93
};

// Everything the synthesiser needs to play one song.
struct Score {
    double beatsPerMinute = 120;
    double reverbRoom = 0.5; // 0 … 1
    std::vector<ChannelSetup> channels;
    std::vector<Note> notes;
    int64_t endTick = 0;            // the last note has been released here
    int64_t ritardandoStart = -1;   // from here the tempo slows down linearly …
    double ritardandoSlowest = 0.7; // … to this fraction of the tempo at endTick

    double secondsAt(int64_t tick) const;
};

} // namespace songs
