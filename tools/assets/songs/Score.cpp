#include "Score.h"

#include <algorithm>
#include <cmath>

namespace songs {

double Score::secondsAt(int64_t tick) const {
    const double ticksPerSecond = beatsPerMinute / 60.0 * ticksPerQuarter;
    if (ritardandoStart < 0 || tick <= ritardandoStart) return double(tick) / ticksPerSecond;
    // Tempo falls linearly from 1 to ritardandoSlowest over [ritardandoStart, endTick]; the time is the
    // integral of 1 / tempo, which has a closed form. Past endTick the slowest tempo holds.
    const double span = double(endTick - ritardandoStart);
    const double drop = 1.0 - ritardandoSlowest;
    const double inside = std::min(double(tick - ritardandoStart), span);
    const double slowed = -span / (ticksPerSecond * drop) * std::log(1.0 - drop * inside / span);
    const double after = double(tick - ritardandoStart) - inside;
    return double(ritardandoStart) / ticksPerSecond + slowed + after / (ticksPerSecond * ritardandoSlowest);
}

} // namespace songs
