#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "batch/runstatus.h"

class SweepPlan;

// The outcome of a sweep, one row per run: its number and folder, its parameters, how it
// ended, its exit code, the simulated time it reached and its wall time. Read from the runs'
// status files; written as summary.csv into the sweep's folder.
class SweepSummary
{
    Q_DECLARE_TR_FUNCTIONS(SweepSummary)

public:
    // The status of each run of the plan under outDir, in run order. A run without a status
    // file, or whose status file holds other parameters (an older sweep in the same folder),
    // is NotFinished.
    static QList<RunStatus> collect(const SweepPlan &plan, const QString &outDir);

    static QStringList header(const SweepPlan &plan);
    // The fields of a run's row; numbers in the C locale, empty when unknown.
    static QStringList row(const RunStatus &status, int runCount);

    static bool writeCsv(const SweepPlan &plan, const QList<RunStatus> &runs, const QString &path, QString *error);

    // "6 runs: 5 succeeded, 1 failed".
    static QString countText(const QList<RunStatus> &runs);
};
