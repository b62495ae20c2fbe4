#pragma once
// One slideshow movie made in one pass: the photos become the movie's pictures
// (held, then blended by the transitions), each picture is recoloured by the look
// and covered by the decorations, and is encoded once, with the song laid
// underneath. The movie replaces the file at `output` in one step when complete;
// a failed or cancelled render leaves whatever was there before.
#include "MoviePictureCache.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/media/FrameDecorations.h"
#include "platform/media/LookupFilter.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

struct SlideshowRender {
    QList<Image> photos;
    std::vector<int> effects;  // one transition effect code per gap
    std::vector<QRectF> crops; // per photo, fractions of the upright photo; empty: the centred square
    // Moving pictures (SlideshowMotion), each drifting toward its focus (per photo, fractions of the
    // upright photo; missing: the centre of its crop).
    bool motion = false;
    std::vector<QPointF> focuses;
    Url audio; // empty: silent
    double holdSeconds = 0;
    double transitionSeconds = 0;
    // When set (cut to the beat): each photo's hold and each transition in frames, instead of the
    // two durations.
    std::vector<int64_t> holdFrames;
    std::vector<int64_t> transitionFrames;
    Url output;
    std::shared_ptr<MoviePictureCache> kept; // the photos' pictures, kept between renders
    std::optional<LookupFilter> look;
    FrameDecorations decorations;

    // The work of a render job.
    Done run(MediaJob::Context& context) const;
};
