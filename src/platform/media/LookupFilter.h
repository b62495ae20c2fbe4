#pragma once
// A colour look read from a lookup image: 512 × 512 pixels in 8 × 8 tiles of
// 64 × 64. Blue picks the tile (row by row from the top left), red the column
// and green the row inside it. Colours between the lattice points are
// interpolated trilinearly: bilinearly inside the two tiles nearest the blue
// value, then between those two. The look is applied at full strength.
//
// Made once per look (about 16 MB of tables), then shared by copies and safe to
// use from several threads at once.
#include "platform/foundation/Result.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class LookupFilter {
  public:
    static constexpr int imageSide = 512;
    static constexpr int tileSide = 64;
    static constexpr int tilesPerRow = 8;

    // Refuses an image that is not a 512 × 512 lookup image.
    static Result<LookupFilter> fromImage(const QImage& lookup);
    // Refuses a file that is missing, not a picture or not a lookup image.
    static Result<LookupFilter> fromFile(const QString& path);

    // The image in the look (alpha kept), as RGBA8888.
    QImage filteredImage(const QImage& image) const;
    // Recolours `rows` rows of `width` RGBA pixels in place (alpha kept).
    void filterRows(uint8_t* rgba, int stride, int width, int rows) const;
    // The same for a whole picture, its rows shared among the row pool's threads.
    void filterPicture(uint8_t* rgba, int stride, int width, int height) const;

  private:
    struct Tables;
    explicit LookupFilter(std::shared_ptr<const Tables> tables) : tables_(std::move(tables)) {}
    void filterRow(uint8_t* rgba, int width) const;

    std::shared_ptr<const Tables> tables_;
};
