/*
 * Builds a sweep's summary from its output folder. collect reads each run's status.json and checks
 * it against the plan, marking runs as not finished or of an earlier definition. header and row
 * turn those statuses into CSV fields, writeCsv saves them, and countText gives a one-line tally.
 * writeCsv and countText expect the list from collect, which holds every run of the plan in order.
 */
#include "batch/sweepsummary.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "batch/sweepplan.h"
#include "graphs/csvwriter.h"

QList<RunStatus> SweepSummary::collect(const SweepPlan &plan, const QString &outDir)
{
    QList<RunStatus> runs;
    const int count = plan.runCount();
    for (int run = 0; run < count; ++run) {
        const QString path =
            QDir(outDir).filePath(SweepPlan::runFolderName(run, count) + QStringLiteral("/status.json"));
        RunStatus status;
        QString unused;
        const bool found = QFileInfo::exists(path) && RunStatus::load(path, &status, &unused);
        // Differing parameters mean the folder's status belongs to another run, for example after
        // the values were reordered, so it counts as not finished.
        if (!found || status.parameters != plan.parametersOf(run)) {
            status = RunStatus();
            status.state = RunStatus::NotFinished;
        } else if (status.definition != plan.definitionOf(run)) {
            status.state = RunStatus::Outdated;
            status.message = tr("ran under an earlier definition of the run: its files, parameters or Tarvello "
                                "have changed since");
        }
        status.run = run;
        status.parameters = plan.parametersOf(run);
        runs << status;
    }
    return runs;
}

QStringList SweepSummary::header(const SweepPlan &plan)
{
    QStringList fields{QStringLiteral("run"), QStringLiteral("folder")};
    for (const SweepPlan::Parameter &parameter : plan.parameters)
        fields << parameter.name;
    fields << QStringLiteral("state") << QStringLiteral("exit code") << QStringLiteral("simulated time")
           << QStringLiteral("wall time") << QStringLiteral("message");
    return fields;
}

QStringList SweepSummary::row(const RunStatus &status, int runCount)
{
    QStringList fields{QString::number(status.run + 1), SweepPlan::runFolderName(status.run, runCount)};
    for (const auto &parameter : status.parameters)
        fields << parameter.second;
    // Outdated runs count as finished here, so their old exit code and wall time still appear.
    const bool finished = status.state != RunStatus::NotFinished;
    fields << RunStatus::stateName(status.state)
           << (finished && status.exitCode >= 0 ? QString::number(status.exitCode) : QString())
           << CsvWriter::numberText(status.simulatedTime)
           << (finished ? CsvWriter::numberText(status.wallTime) : QString()) << status.message;
    return fields;
}

bool SweepSummary::writeCsv(const SweepPlan &plan, const QList<RunStatus> &runs, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        CsvWriter csv(&file);
        csv.writeRow(header(plan));
        for (const RunStatus &status : runs)
            csv.writeRow(row(status, int(runs.size())));
        if (csv.ok() && file.commit())
            return true;
    }
    *error = tr("Cannot write %1: %2.").arg(path, file.errorString());
    return false;
}

QString SweepSummary::countText(const QList<RunStatus> &runs)
{
    // Indexing by state assumes NotFinished is the highest state value.
    int counts[RunStatus::NotFinished + 1] = {};
    for (const RunStatus &status : runs)
        ++counts[status.state];
    QStringList parts;
    parts << tr("%1 succeeded").arg(counts[RunStatus::Succeeded]);
    // Lost runs are counted as failed. Example: "6 runs: 4 succeeded, 1 failed, 1 not finished".
    // The succeeded count is always shown, even when it is zero.
    const int failed = counts[RunStatus::Failed] + counts[RunStatus::Lost];
    if (failed)
        parts << tr("%1 failed").arg(failed);
    if (counts[RunStatus::Refused])
        parts << tr("%1 refused").arg(counts[RunStatus::Refused]);
    if (counts[RunStatus::Outdated])
        parts << tr("%1 of an earlier definition").arg(counts[RunStatus::Outdated]);
    if (counts[RunStatus::NotFinished])
        parts << tr("%1 not finished").arg(counts[RunStatus::NotFinished]);
    return tr("%1 runs: %2").arg(runs.size()).arg(parts.join(QStringLiteral(", ")));
}
