#pragma once

#include <QCoreApplication>
#include <QString>

#include "batch/sweepplan.h"

class QTextStream;
class SingleRun;

// A worker of a sweep's local pool (`tarvello-run --worker --out DIR`): runs runs of the sweep
// whose plan is in DIR one after the other in this one process, so that a run costs neither
// the program's start nor its interpreter's. The run numbers come on standard input, one a
// line; once a run's status is written the worker answers "RUN EXIT-CODE" on a line of its
// standard output, which carries nothing else. It ends at the end of its input, after an
// interrupted run, or at once when the plan cannot be read.
class SweepWorker
{
    Q_DECLARE_TR_FUNCTIONS(SweepWorker)

public:
    SweepWorker(const QString &outDir, QTextStream *err);

    // The exit code: 0 at the end of the input, 130 when interrupted, 2 without a plan.
    int exec();
    // Ctrl+C: the current run stops, and no other starts.
    void interrupt();

private:
    QString outDir;
    QTextStream *err;
    SweepPlan plan;
    SingleRun *current = nullptr; // while a run goes on
    bool interrupted = false;
};
