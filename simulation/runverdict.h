#pragma once

#include <QCoreApplication>
#include <QString>

#include "simulation/simgridsimulation.h"

// What the end of a run means, for the window and tarvello-run alike: how its template ended,
// what main returned and the simulated time reached decide whether the run failed, and why.
class RunVerdict
{
    Q_DECLARE_TR_FUNCTIONS(RunVerdict)

public:
    using Ending = SimgridSimulation::Ending;

    // retCode: what main returned, -1 when it returned no whole number.
    RunVerdict(Ending ending, int retCode, double simulatedTime);

    bool stopped() const { return how == Ending::Stopped; }
    bool failed() const { return !reasonText.isEmpty(); }
    // Why the run failed, in words that can follow "the run failed: ", without a full stop;
    // empty when it did not fail.
    const QString &reason() const { return reasonText; }
    // The status the window ends a run with: "Simulation Finished", "Simulation Finished
    // with Errors" or "Simulation Stopped".
    QString statusText() const;
    // The line the output gives a failed run: "The run failed: <reason>."; empty otherwise.
    QString failureLine() const;

private:
    Ending how;
    QString reasonText;
};
