/*
 * Holds the fixed lists behind the music screen and answers whether a name is one of their songs.
 * Categories and song lists are joined by position alone, seven of each, so adding, removing or
 * moving one means doing the same to the other.
 */
#include "MusicCatalogue.h"

#include <algorithm>

namespace MusicCatalogue {
const QStringList& categories() {
    // Built on the first call and shared afterwards, so callers may keep the reference while the
    // program runs.
    static const QStringList names = {"My Music",    "Birthday", "Acoustic", "Cinematic",
                                      "Electronica", "Pop",      "Urban"};
    return names;
}

const std::vector<QStringList>& songs() {
    // Each name from list 1 on is also the lookup key for its mp3 file, so spelling and capitals,
    // as in "wishess", must change together with the resource.
    static const std::vector<QStringList> lists = {
        {"Select from Music Library"},
        {"Best Happy Birthday To You Happy Birthday",
         "Birthday music",
         "Birthday wishess on gin slow motion",
         "Birthday celebration song with dhol sound",
         "Ravello Happy Birthday",
         "Funny Birthday song for kids",
         "Happy Birthday in English Female",
         "Happy Birthday in English Female2",
         "Happy Birthday to you female voice wishes",
         "Happy Birthday Party Version",
         "Happy Birthday Song",
         "Happy Birthday Orchestra",
         "Happy birthday short",
         "Happy Birthday To You Happy-Birthday",
         "Happy Birthday traditional",
         "HBD song",
         "I wish you happy happy birthday song",
         "Quillon Happy Birthday Remix",
         "Original happy Birthday song",
         "Marrowby Happy Birthday"},
        {"A day to remember", "Acoustic breeze", "Buddy", "Cute", "Happiness", "Small guitar", "Smile",
         "Sunny", "Sweet Folk", "Tenderness", "Ukulele"},
        {"Adventure", "Better days", "Birth of a hero", "Deepblue", "Enigmatic", "Epic", "Evolution",
         "Memories", "New dawn", "November", "Ofelias dream", "Once again", "Photo album", "Piano moment",
         "Slow motion", "The duel", "Tomorrow"},
        {"Adventure pop", "Be straight", "Clap and yell", "Elevate", "Funday", "Funky element",
         "Happiness pop", "Inspire", "Perception", "Sweet"},
        {"Dance", "Dreams", "Dubstep", "Endless motion", "Erf", "House", "Moose", "Popdance", "Sci-fi"},
        {"All that", "Badass", "Downtown", "Funky suspense", "Funny song", "Groovy hip hop", "Hip jazz",
         "Retro soul", "Sexy"},
    };
    return lists;
}

bool isSong(const QString& name) {
    const std::vector<QStringList>& lists = songs();
    // Skips list 0, so "Select from Music Library" is no song. The match is exact: "Epic" is found
    // in list 3, "epic" is not, and an empty name gives false.
    return std::any_of(lists.begin() + 1, lists.end(),
                       [&name](const QStringList& list) { return list.contains(name); });
}
} // namespace MusicCatalogue
