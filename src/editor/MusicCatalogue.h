#pragma once
// The music screen's catalogue: the song categories (also the names of their
// tile pictures) and one list of song names per category, in the same order.
// Every song is a bundle resource of type "mp3". List 0 belongs to "My Music",
// which opens the user's own music instead of a list.
#include <QStringList>
#include <vector>

namespace MusicCatalogue {
const QStringList& categories();
const std::vector<QStringList>& songs();
// True when `name` is a song of the catalogue (lists 1 on; list 0's entry is not a song).
bool isSong(const QString& name);
} // namespace MusicCatalogue
