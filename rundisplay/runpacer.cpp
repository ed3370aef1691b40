#include "rundisplay/runpacer.h"

#include <algorithm>
#include <cmath>

namespace {

// An event shown this much after its moment still keeps the pace (timers fire late on a busy
// machine); a later one starts it afresh.
constexpr qint64 LateTolerance = 100; // ms

} // namespace

void RunPacer::setSpeed(const RunSpeed &speed)
{
    runSpeed = speed;
    restart();
}

qint64 RunPacer::due(double t) const
{
    if (runSpeed.mode == RunSpeed::SimulatedTime)
        return originWall + qint64(std::llround((t - originTime) * 1000.0 / runSpeed.amount));
    return lastWall + qint64(std::llround(1000.0 / runSpeed.amount));
}

qint64 RunPacer::delay(double t, qint64 now) const
{
    if (!isPaced() || !started)
        return 0;
    return std::max<qint64>(0, due(t) - now);
}

void RunPacer::shown(double t, qint64 now)
{
    const bool onTime = started && now - due(t) <= LateTolerance;
    // The moment the event was due counts as the moment it was shown, so that timers that
    // fire a little late do not slow the pace down.
    const qint64 shownAt = onTime ? std::min(now, std::max(due(t), lastWall)) : now;
    if (!onTime) {
        originTime = t;
        originWall = now;
    }
    started = true;
    lastTime = t;
    lastWall = shownAt;
}
