/*
 * Turns a recipe's form string into sections placed one after another in time, each with its
 * chords and, where it is sung, its melody. The string is parsed into a plan, the plan is
 * lengthened to the minimum duration, and FormBuilder then builds each section from tick 0 before
 * layOutForm() shifts it into place. The builder remembers composed tunes between sections, so one
 * builder has to serve the whole song.
 */
#include "Form.h"

#include "Birthday.h"
#include "Melody.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace songs {

namespace {

struct Plan {
    char kind;
    int intensity;
};

std::vector<Plan> parseForm(const std::string& form) {
    std::vector<Plan> plan;
    for (size_t i = 0; i + 1 < form.size(); i += 3) {
        if (std::string("IABO").find(form[i]) == std::string::npos)
            throw std::invalid_argument("unknown section in form " + form);
        plan.push_back({form[i], form[i + 1] - '0'});
    }
    return plan;
}

// Chord spans of a progression repeated to `bars` bars, starting at tick 0.
std::vector<ChordSpan> spansOf(const std::vector<Bar>& progression, int bars, int64_t barTicks) {
    std::vector<ChordSpan> spans;
    for (int bar = 0; bar < bars; ++bar) {
        // A progression shorter than the section starts over: with four bars of chords, bar 5
        // takes the chords of bar 1 again.
        const Bar& chords = progression[bar % progression.size()];
        const int64_t share = barTicks / int64_t(chords.size());
        for (size_t i = 0; i < chords.size(); ++i)
            spans.push_back({bar * barTicks + int64_t(i) * share, share, chords[i]});
    }
    return spans;
}

std::vector<ChordSpan> spansOf(const BirthdayVerse& verse) {
    std::vector<ChordSpan> spans;
    for (size_t i = 0; i < verse.harmony.size(); ++i) {
        // Each chord lasts until the next change, and the last one until the verse ends. The
        // birthday tag in three changes at steps 0, 12, 20 and 24 of 48, giving spans of 12, 8, 4
        // and 24 steps.
        const int64_t end = i + 1 < verse.harmony.size() ? verse.harmony[i + 1].first : verse.length;
        spans.push_back({verse.harmony[i].first, end - verse.harmony[i].first, verse.harmony[i].second});
    }
    return spans;
}

class FormBuilder {
  public:
    FormBuilder(const Recipe& recipe, Random& random)
        : recipe_(recipe), random_(random), barTicks_(int64_t(recipe.beatsPerBar) * ticksPerQuarter) {}

    Section build(const Plan& plan, int transpose) {
        Section section{plan.kind, plan.intensity, 0, 0, {}, {}};
        if (recipe_.tune == Tune::HappyBirthday)
            buildBirthday(section, recipe_.key);
        else
            buildComposed(section, recipe_.key);
        // Chord roots are pitch classes and wrap at 12, while melody keys are real pitches and do
        // not: lifted by 2, root 11 becomes 1 and key 71 becomes 73. Transposing comes after
        // building, on the section's own copy, so the remembered tune stays in the home key.
        for (ChordSpan& span : section.chords)
            span.chord.root = (span.chord.root + transpose) % 12;
        for (Note& note : section.melody)
            note.key += transpose;
        return section;
    }

    // Gives a section's length without building it, so that measuring the form composes nothing
    // and draws no random numbers. The results must match the lengths that buildBirthday() and
    // buildComposed() set, or the song is extended by the wrong amount.
    int64_t lengthOf(char kind) const {
        if (recipe_.tune == Tune::HappyBirthday) return barTicks_ * (kind == 'I' ? 2 : kind == 'O' ? 4 : 9);
        const size_t verseBars = parseProgression(recipe_.verse, recipe_.key).size();
        switch (kind) {
        case 'I':
            // The intro follows the verse but stays between two and four bars: a one-bar verse is
            // played twice, an eight-bar verse is cut to four.
            return barTicks_ * std::max<int64_t>(2, std::min<int64_t>(4, verseBars));
        case 'O':
            return barTicks_ * int64_t(parseProgression(recipe_.cadence, recipe_.key).size() + 1);
        default:
            return barTicks_ * 8;
        }
    }

  private:
    void buildBirthday(Section& section, const Key& key) {
        if (section.kind == 'I') {
            section.chords = spansOf(parseProgression("I IV", key), 2, barTicks_);
            section.length = 2 * barTicks_;
            return;
        }
        const BirthdayVerse verse = section.kind == 'O' ? birthdayTag(key, recipe_.beatsPerBar)
                                                        : birthdayVerse(key, recipe_.beatsPerBar);
        section.chords = spansOf(verse);
        section.melody = verse.melody;
        section.length = verse.length;
        if (section.kind == 'O') section.chords.back().final = true;
    }

    void buildComposed(Section& section, const Key& key) {
        const std::vector<Bar> verse = parseProgression(recipe_.verse, key);
        const std::vector<Bar> chorus =
            recipe_.chorus.empty() ? verse : parseProgression(recipe_.chorus, key);
        switch (section.kind) {
        case 'I':
            section.length = lengthOf('I');
            section.chords = spansOf(verse, int(section.length / barTicks_), barTicks_);
            return;
        case 'O': {
            const std::vector<Bar> cadence = parseProgression(recipe_.cadence, key);
            section.chords = spansOf(cadence, int(cadence.size()), barTicks_);
            section.chords.back().final = true;
            // The final chord is held for an extra bar, which is why the section is one bar longer
            // than the cadence. If a two-bar cadence ends on a whole-bar chord, that chord starts
            // at bar 2 and fills bars 2 and 3.
            section.chords.back().length = 2 * barTicks_;
            section.length = int64_t(cadence.size() + 1) * barTicks_;
            section.melody = composeCadenceMelody(section.chords, key);
            return;
        }
        default: {
            section.chords = spansOf(section.kind == 'A' ? verse : chorus, 8, barTicks_);
            section.length = 8 * barTicks_;
            section.melody = melodyOf(section, key);
        }
        }
    }

    // Every verse sings the same tune, every chorus the same other one: composed once, then repeated.
    const std::vector<Note>& melodyOf(const Section& section, const Key& key) {
        // Tunes are stored by section kind, so a chorus that borrows the verse's chords still gets
        // its own melody. Reusing a tune works because sections of one kind have the same eight
        // bars of harmony before transposing.
        auto found = phrases_.find(section.kind);
        if (found == phrases_.end())
            found = phrases_
                        .emplace(section.kind, composePhrase(section.chords, 0, key, recipe_.beatsPerBar,
                                                             recipe_.motion, random_))
                        .first;
        return found->second;
    }

    const Recipe& recipe_;
    Random& random_;
    const int64_t barTicks_;
    std::map<char, std::vector<Note>> phrases_;
};

// Repeats the last sung section, fully played, before the ending until the music is long enough.
std::vector<Plan> extendToLength(std::vector<Plan> plan, const Recipe& recipe, const FormBuilder& builder) {
    // At 120 beats per minute this is two quarters a second, so an eight-bar section in four-four
    // adds 16 seconds.
    const double ticksPerSecond = recipe.beatsPerMinute / 60.0 * ticksPerQuarter;
    auto seconds = [&] {
        int64_t ticks = 0;
        for (const Plan& part : plan)
            ticks += builder.lengthOf(part.kind);
        return double(ticks) / ticksPerSecond;
    };
    const auto lastSung = std::find_if(plan.rbegin(), plan.rend(),
                                       [](const Plan& part) { return part.kind == 'A' || part.kind == 'B'; });
    // With no verse or chorus there is nothing to repeat, so the form keeps its length even if it
    // is too short.
    if (lastSung == plan.rend()) return plan;
    // Copied before the loop, because inserting into the plan invalidates the iterator it was read
    // through.
    const Plan repeated{lastSung->kind, 3};
    // Whole sections are added until the minimum is reached, so the result may run past it: 40
    // seconds with a minimum of 60 grows by 16 twice, to 72.
    while (seconds() < recipe.minimumSeconds)
        plan.insert(plan.end() - (plan.back().kind == 'O' ? 1 : 0), repeated);
    return plan;
}

} // namespace

std::vector<Section> layOutForm(const Recipe& recipe, Random& random) {
    FormBuilder builder(recipe, random);
    const std::vector<Plan> plan = extendToLength(parseForm(recipe.form), recipe, builder);

    // The plan's size stands for no sung section, an index the loop below never reaches, so
    // nothing is lifted then.
    size_t lastSung = plan.size();
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].kind == 'A' || plan[i].kind == 'B') lastSung = i;

    std::vector<Section> sections;
    int64_t start = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        // The key change starts at the last sung section and carries on through the ending. The
        // index is taken after extension, so in I A B B O only the second B and the O are lifted.
        const int transpose = (recipe.lift != 0 && i >= lastSung) ? recipe.lift : 0;
        Section section = builder.build(plan[i], transpose);
        section.start = start;
        // Chords and melody were built from tick 0 and must move by the same amount to stay
        // together.
        for (ChordSpan& span : section.chords)
            span.tick += start;
        for (Note& note : section.melody)
            note.tick += start;
        start += section.length;
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace songs
