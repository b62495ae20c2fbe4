#pragma once

#include "Harmony.h"
#include "Score.h"

#include <string>
#include <vector>

namespace songs {

// General MIDI sounds used by the recipes.
namespace gm {
constexpr Instrument Piano{0, 0}, MellowPiano{8, 0}, BrightPiano{0, 1}, Rhodes{0, 4}, FmPiano{0, 5},
    Clavinet{0, 7}, Celesta{0, 8}, Glockenspiel{0, 9}, MusicBox{0, 10}, Vibraphone{0, 11}, Marimba{0, 12},
    Xylophone{0, 13}, Organ{0, 16}, Accordion{0, 21}, NylonGuitar{0, 24}, Ukulele{8, 24}, SteelGuitar{0, 25},
    TwelveString{8, 25}, JazzGuitar{0, 26}, CleanGuitar{0, 27}, OverdriveGuitar{0, 29},
    DistortionGuitar{0, 30}, Mandolin{16, 25}, AcousticBass{0, 32}, FingerBass{0, 33}, PickBass{0, 34},
    FretlessBass{0, 35}, SlapBass{0, 36}, SynthBass{0, 38}, SynthBass2{0, 39}, Violin{0, 40}, Cello{0, 42},
    TremoloStrings{0, 44}, Pizzicato{0, 45}, Harp{0, 46}, Timpani{0, 47}, Strings{0, 48}, SlowStrings{0, 49},
    SynthStrings{0, 50}, ChoirAahs{0, 52}, VoiceOohs{0, 53}, SynthVoice{0, 54}, Trumpet{0, 56}, Tuba{0, 58},
    MutedTrumpet{0, 59}, FrenchHorns{0, 60}, Brass{0, 61}, SynthBrass{0, 62}, AltoSax{0, 65}, TenorSax{0, 66},
    Bassoon{0, 70}, Clarinet{0, 71}, Flute{0, 73}, Whistle{0, 78}, SquareLead{0, 80}, SawLead{0, 81},
    CalliopeLead{0, 82}, ChifferLead{0, 83}, BassAndLead{0, 87}, WarmPad{0, 89}, PolySynth{0, 90},
    HaloPad{0, 94}, SweepPad{0, 95}, Crystal{0, 98}, Atmosphere{0, 99}, Sitar{0, 104}, Banjo{0, 105},
    Fiddle{0, 110}, Shehnai{0, 111}, SteelDrums{0, 114};
} // namespace gm

// How a voice plays its part of the harmony.
enum class Play {
    Melody,       // the tune
    MelodyOctave, // the tune an octave higher, doubling it
    Counter,      // long guide tones moving as little as possible
    Pad,          // held chords
    Block,        // a chord on every beat
    Offbeat,      // chords after the beat ("oom-pah": pah; waltz: beats two and three)
    Strum,        // strummed guitar, down and up strokes
    Fingerpick,   // alternating bass with picked upper strings
    Broken,       // piano broken chords in eighths
    Arpeggio,     // sixteenth-note arpeggio over two octaves
    Stabs,        // short chords on the off-beats
    Ostinato,     // driving repeated root-fifth-octave figure in eighths
    BassRoot,     // held roots
    BassRootFifth,
    BassPulse,   // steady eighth-note roots
    BassOctaves, // eighths jumping between octaves (disco, house)
    BassWalk,    // walking quarters with approach notes
    BassGroove,  // syncopated funk / hip-hop line
    BassWobble,  // accented repeated notes on a synth bass
    Timpani,     // roots on the downbeats, rolls into new sections
};

struct Voice {
    Play play;
    Instrument sound;
    int octave = 4;  // octave of the register the voice plays in (4: middle C)
    int level = 100; // channel volume
    int pan = 64;
    int reverb = 40;
    int from = 0;                  // lowest section intensity the voice plays at
    std::string sections = "IABO"; // section kinds the voice plays in
    int chorus = 0;
};

enum class Groove {
    None,
    Shaker, // light acoustic percussion
    Brush,  // brushes on a jazz kit
    Waltz,  // light kick and snare in three
    Pop,
    Rock,
    FourOnFloor,
    Breakbeat,
    Funk,
    BoomBap,
    Trap,
    Dubstep,
    Jazz, // swung ride cymbal
    Soul, // snare on every beat with tambourine
    Dembow,
    Dhol,       // bhangra-style dhol
    Epic,       // taiko-like toms and big drums
    March,      // snare march
    Orchestral, // bass drum and cymbals on the big moments
};

enum class Feel { Straight, SwingEighths, SwingSixteenths };

enum class Tune { Composed, HappyBirthday };

// How busy a composed melody is.
enum class Motion { Calm, Flowing, Busy };

// How much of the music's weight sits below 120 Hz: light for acoustic and jazz styles, full for
// dance and urban ones.
enum class LowEnd { Light, Warm, Full };

struct Recipe {
    std::string name;
    double beatsPerMinute;
    Key key;
    int beatsPerBar = 4;
    std::string verse = {};           // progression of the A sections, one token a bar
    std::string chorus = {};          // progression of the B sections (empty: the verse's)
    std::string cadence = "IV V I";   // the ending; its last chord is held
    std::string form = "I1 A1 B3 O3"; // sections: I intro, A verse, B chorus, O ending; digit = intensity
    std::vector<Voice> voices = {};
    Groove groove = Groove::None;
    Instrument drumKit{128, 0};
    Feel feel = Feel::Straight;
    Tune tune = Tune::Composed;
    Motion motion = Motion::Flowing;
    int lift = 0; // semitones the last sung section and the ending move up
    double reverbRoom = 0.5;
    LowEnd lowEnd = LowEnd::Warm;
    double minimumSeconds = 48; // sections repeat until the music lasts this long
};

// The whole catalogue, in the order of the music screen's categories.
const std::vector<Recipe>& catalogue();

} // namespace songs
