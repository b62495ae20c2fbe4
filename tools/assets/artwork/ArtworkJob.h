#pragma once
// One file of the bundle: its file name and the function that draws it.
#include "EmojiLibrary.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

struct ArtworkJob {
    QString fileName; // "name.png" or "name.jpg", written into the bundle folder
    std::function<QImage()> draw;
};
using ArtworkJobs = std::vector<ArtworkJob>;

// The highlight colour of the interface.
inline const QColor highlightColor(84, 37, 222);

ArtworkJobs emojiStickerJobs(const EmojiLibrary& emoji);
ArtworkJobs fireworkStickerJobs();
ArtworkJobs cardStickerJobs(const EmojiLibrary& emoji);
ArtworkJobs quoteStickerJobs();
ArtworkJobs categoryThumbJobs(const EmojiLibrary& emoji);
ArtworkJobs chromeIconJobs();
ArtworkJobs musicTileJobs(const EmojiLibrary& emoji);
ArtworkJobs homeBackgroundJobs(const EmojiLibrary& emoji);
ArtworkJobs samplePhotoJobs(const EmojiLibrary& emoji);
