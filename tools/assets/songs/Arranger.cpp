/*
 * Builds the score in a fixed order: the form is laid out first, then each voice plays through the
 * sections into one shared note list, and the drums follow. Swing, the tune's balance, the end
 * time and the sorting all work on that complete list, so they come last. One random generator,
 * started from the recipe's name, is handed from step to step, so an extra draw early on shifts
 * what the later steps draw.
 */
#include "Arranger.h"

#include "Accompanist.h"
#include "Drummer.h"
#include "Form.h"
#include "Random.h"

#include <algorithm>
#include <stdexcept>

namespace songs {

namespace {

// Late off-beats: eighths pushed towards a triplet feel, or sixteenths for a lazy hip-hop pocket.
void applySwing(std::vector<Note>& notes, Feel feel) {
    if (feel == Feel::Straight) return;
    const int64_t unit = feel == Feel::SwingEighths ? ticksPerQuarter / 2 : ticksPerStep;
    // With 480 ticks to a quarter, for example, a swung eighth at 240 is delayed by 80 to 320, two
    // thirds of the way through the beat.
    const int64_t delay = unit / 3;
    for (Note& note : notes)
        if (note.tick % (2 * unit) == unit) {
            note.tick += delay;
            // The length shrinks by the same delay, so the note still ends where it did, unless
            // that would leave less than half a sixteenth.
            note.length = std::max<int64_t>(note.length - delay, ticksPerStep / 2);
        }
}

// Voices from the drum channel's number upwards move up by one to leave that channel to the drums,
// which is why 15 voices are the limit on MIDI's 16 channels.
int channelFor(size_t voiceIndex) {
    const int channel = int(voiceIndex);
    return channel >= drumChannel ? channel + 1 : channel;
}

// A birthday song is the tune first: its voices play up, and the accompaniment plays softer wherever
// it reaches into the tune's register, so the tune is heard on top.
void bringOutTheTune(const Recipe& recipe, Score& score) {
    std::vector<int> tuneChannels, bassChannels;
    for (size_t i = 0; i < recipe.voices.size(); ++i) {
        const Play play = recipe.voices[i].play;
        if (play == Play::Melody) tuneChannels.push_back(channelFor(i));
        // The bass voices and the timpani close the list of ways to play.
        if (play == Play::MelodyOctave || play >= Play::BassRoot) bassChannels.push_back(channelFor(i));
    }
    auto among = [](const std::vector<int>& channels, int channel) {
        return std::find(channels.begin(), channels.end(), channel) != channels.end();
    };
    // The tune's lowest key sets the limit: if it is 60, accompaniment from key 55 up is softened,
    // a velocity of 80 becoming 44.
    int lowest = 127;
    for (const Note& note : score.notes)
        if (among(tuneChannels, note.channel)) lowest = std::min(lowest, note.key);
    for (Note& note : score.notes) {
        if (among(tuneChannels, note.channel))
            note.velocity = std::min(127, note.velocity + 20);
        else if (note.channel != drumChannel && !among(bassChannels, note.channel) && note.key >= lowest - 5)
            note.velocity = note.velocity * 55 / 100;
    }
    for (ChannelSetup& channel : score.channels)
        if (among(tuneChannels, channel.channel)) channel.volume = std::min(127, channel.volume + 20);
}

} // namespace

Score arrange(const Recipe& recipe) {
    if (recipe.voices.size() > 15) throw std::invalid_argument("too many voices in " + recipe.name);
    Random random(recipe.name);
    const std::vector<Section> sections = layOutForm(recipe, random);

    Score score;
    score.beatsPerMinute = recipe.beatsPerMinute;
    score.reverbRoom = recipe.reverbRoom;
    for (size_t i = 0; i < recipe.voices.size(); ++i) {
        const Voice& voice = recipe.voices[i];
        score.channels.push_back(
            {channelFor(i), voice.sound, voice.level, voice.pan, voice.reverb, voice.chorus});
        Accompanist player(voice, channelFor(i), recipe.beatsPerBar, random);
        for (const Section& section : sections)
            player.play(section, score.notes);
    }
    if (recipe.groove != Groove::None) {
        score.channels.push_back({drumChannel, recipe.drumKit, 100, 64, 30, 0});
        Drummer drummer(recipe.groove, recipe.beatsPerBar, random);
        for (size_t i = 0; i < sections.size(); ++i)
            drummer.play(sections[i], i + 1 < sections.size() ? &sections[i + 1] : nullptr, score.notes);
    }
    // Swing moves notes, so it has to run before the end tick is measured and the notes are
    // sorted.
    applySwing(score.notes, recipe.feel);
    if (recipe.tune == Tune::HappyBirthday) bringOutTheTune(recipe, score);

    const Section& ending = sections.back();
    score.ritardandoStart = ending.start;
    for (const Note& note : score.notes)
        score.endTick = std::max(score.endTick, note.tick + note.length);
    // A stable sort keeps notes on the same tick in the order they were added: voices in recipe
    // order, then drums.
    std::stable_sort(score.notes.begin(), score.notes.end(),
                     [](const Note& a, const Note& b) { return a.tick < b.tick; });
    return score;
}

} // namespace songs
