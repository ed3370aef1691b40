#pragma once

#include <QMetaType>

// How fast a run is shown: as fast as it goes, or paced by its simulated time (so many
// simulated seconds per second of the wall clock) or by its events (so many a second).
struct RunSpeed
{
    enum Mode { Fastest, SimulatedTime, EventsPerSecond };

    Mode mode = Fastest;
    double amount = 1; // simulated seconds or events per wall-clock second

    bool isPaced() const { return mode != Fastest && amount > 0; }
    bool operator==(const RunSpeed &other) const { return mode == other.mode && amount == other.amount; }
    bool operator!=(const RunSpeed &other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(RunSpeed)

// When the next event of a paced run may be shown. Times of the wall clock are in
// milliseconds from any fixed origin; simulated times in seconds. When the run cannot keep up
// (an event comes after its moment), the pace starts afresh from that event rather than
// showing the next ones in a rush.
class RunPacer
{
public:
    void setSpeed(const RunSpeed &speed);
    const RunSpeed &speed() const { return runSpeed; }
    bool isPaced() const { return runSpeed.isPaced(); }

    // Milliseconds still to wait before showing an event of simulated time t; 0 when it may
    // be shown now.
    qint64 delay(double t, qint64 now) const;
    // An event of simulated time t has been shown at now.
    void shown(double t, qint64 now);
    // The pace starts afresh with the next event (after a pause, or a change of speed).
    void restart() { started = false; }

    // The simulated time of the last event shown, and whether one was.
    bool hasShown() const { return started; }
    double lastShownTime() const { return lastTime; }

private:
    qint64 due(double t) const;

    RunSpeed runSpeed;
    bool started = false;
    // The moment of the pace's origin, and the last event shown.
    double originTime = 0;
    qint64 originWall = 0;
    double lastTime = 0;
    qint64 lastWall = 0;
};
