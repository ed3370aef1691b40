#pragma once

#include <QString>
#include <QStringList>
#include <QtNumeric>

// A run whose template prints the exact simulated clock of the moments a record of the run
// must hold, on the example network (examples/grid.net).
namespace ClockedRun {

// Alpha (1 Gflop/s) computes for a second, then sends 2 MB to Beta (0.5 Gflop/s) over LA,
// Backbone and LB; Beta, waiting from the start, computes for a second on what it got. Each
// prints the exact clock at the moments the record of the run must show.
inline const char timedTemplate[] = R"(
import gridsim
from simgrid import Engine, Mailbox, this_actor


def master():
    this_actor.execute(1e9)
    print(f"computed {Engine.clock!r}")
    Mailbox.by_name("Beta").put("data", 2000000)


def worker():
    Mailbox.by_name("Beta").get()
    print(f"received {Engine.clock!r}")
    this_actor.execute(5e8)
    print(f"done {Engine.clock!r}")


def main(platform, deployment):
    return gridsim.run(platform, deployment)
)";

inline const char timedDeployment[] = "<?xml version='1.0'?>\n<platform version=\"4.1\">\n"
                               "<actor host=\"Alpha\" function=\"master\"/>\n"
                               "<actor host=\"Beta\" function=\"worker\"/>\n</platform>\n";

// The clock a line "<word> <clock>" of the output panel printed; NaN when there is none.
inline double printedClock(const QStringList &lines, const QString &word)
{
    for (const QString &line : lines) {
        if (line.startsWith(word + QLatin1Char(' ')))
            return line.mid(word.size() + 1).toDouble();
    }
    return qQNaN();
}

} // namespace ClockedRun
