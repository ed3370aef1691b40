#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "batch/sweepplan.h"

class QTextStream;
class WorkerPool;

// A sweep run by tarvello-run: reads the sweep, keeps its plan in the output folder, runs the
// runs that have not finished there yet (on a local pool of worker processes, or as a Slurm
// job array), shows the progress and writes summary.csv. Each run has its own folder and is
// done by a worker process, `tarvello-run --worker --out DIR` on the local pool (one worker
// does one run after another) or `tarvello-run --run-task N --out DIR` as a Slurm array task,
// so that a failed or crashed run never stops the others and an interrupted sweep goes on
// where it stopped.
class SweepCommand
{
    Q_DECLARE_TR_FUNCTIONS(SweepCommand)

public:
    struct Options {
        QString sweepFile;
        QString outDir; // empty: beside the sweep file, named after it
        int jobs = 1;
        bool slurm = false;
        bool noWait = false;
        // Writes summary.csv from what the folder holds, running nothing.
        bool summaryOnly = false;
        // The routing rule of every run, over the sweep file's; empty: the sweep file's.
        QString routing;
        // Every run runs again, whatever the folder holds.
        bool fresh = false;
    };

    SweepCommand(const Options &options, QTextStream *out, QTextStream *err);
    ~SweepCommand();

    // 0 when every run succeeded, 1 when some did not, 2 for a sweep that cannot be used,
    // 130 after Ctrl+C.
    int exec();
    // Ctrl+C: stops starting runs and stops the running ones (cancels the Slurm job).
    void interrupt();

    // The default output folder of a sweep file: sweep.toml gives sweep-results beside it.
    static QString defaultOutDir(const QString &sweepFile);

    // One run of the sweep whose plan is in outDir, in its folder there: what a worker does.
    // Its status file is written when the run is over, not when it was interrupted.
    static int runTask(int run, const QString &outDir, SingleRun **current, QTextStream *out, QTextStream *err);
    // The same with the plan read already.
    static int runTask(const SweepPlan &plan, int run, const QString &outDir, SingleRun **current, QTextStream *out,
                       QTextStream *err);
    // The plan's file in a sweep's folder.
    static QString planFileName();

private:
    int runLocally(const QList<int> &pending, int alreadyDone);
    int runOnSlurm(const QList<int> &pending, int alreadyDone);
    void noteLostRun(int run, const QString &reason);
    int finish(bool interrupted);
    int refuse(const QString &message);

    Options options;
    QTextStream *out;
    QTextStream *err;
    SweepPlan plan;
    WorkerPool *pool = nullptr;
    bool interrupted = false;
};
