/*
 * Runs a whole sweep from the command line and writes its summary. exec reads the sweep file,
 * saves the plan in the output folder and splits the runs into done and pending by their status
 * files. It then hands the pending runs either to a local pool of worker processes or to a Slurm
 * job array; both paths end in finish, which collects every status again and writes summary.csv.
 * Each run goes through runTask, which reloads the saved plan, does one SingleRun and writes its
 * status.json, while noteLostRun writes a Lost status for a run whose process left none. interrupt
 * sets a flag that both loops look at.
 */
#include "batch/sweepcommand.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include "batch/progressline.h"
#include "batch/slurmjob.h"
#include "batch/sweepsummary.h"
#include "batch/workerpool.h"

namespace {

// Its presence marks a finished run; every path here builds it as <outDir>/<run
// folder>/status.json.
const QString statusFileName = QStringLiteral("status.json");

// How often the progress bar and the Slurm queue are looked at.
constexpr int redrawIntervalMs = 1000;
// Each poll also redraws the progress bar.
constexpr int slurmPollMs = 400;
// How long a cancelled Slurm job may take to leave the queue, and how long squeue may fail
// before the wait is given up.
constexpr int cancelWaitMs = 20000;
// Counted from squeue's last answer, not from the start of the wait.
constexpr int silentQueueMs = 60000;

} // namespace

SweepCommand::SweepCommand(const Options &options, QTextStream *out, QTextStream *err)
    : options(options)
    , out(out)
    , err(err)
{
}

SweepCommand::~SweepCommand() = default;

QString SweepCommand::planFileName()
{
    return QStringLiteral("plan.json");
}

// Example: /data/load.sweep gives /data/load-results; completeBaseName drops only the last suffix.
QString SweepCommand::defaultOutDir(const QString &sweepFile)
{
    const QFileInfo info(sweepFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-results"));
}

int SweepCommand::refuse(const QString &message)
{
    *err << "tarvello-run: " << message << '\n';
    err->flush();
    // Exit code 2, the one used for bad arguments.
    return 2;
}

int SweepCommand::exec()
{
    QString error;
    if (!SweepPlan::readSweepFile(options.sweepFile, &plan, &error))
        return refuse(error);
    // A routing rule given on the command line replaces the sweep file's own.
    if (!options.routing.isEmpty())
        plan.routing = options.routing;
    // Made absolute because the same path goes to the workers, the Slurm script and --chdir.
    options.outDir = QFileInfo(options.outDir.isEmpty() ? defaultOutDir(options.sweepFile) : options.outDir)
                         .absoluteFilePath();
    if (!QDir().mkpath(options.outDir))
        return refuse(tr("Cannot create the folder %1.").arg(options.outDir));
    // --summary writes summary.csv from what is on disk, starts nothing and leaves plan.json as it
    // was.
    if (options.summaryOnly)
        return finish(false);
    // Saved before anything runs, because every worker and array task reads it back in runTask.
    if (!plan.save(QDir(options.outDir).filePath(planFileName()), &error))
        return refuse(error);

    // --fresh removes only the status files, so every run counts as not finished and runs again.
    if (options.fresh) {
        for (int run = 0; run < plan.runCount(); ++run)
            QFile::remove(QDir(options.outDir).filePath(SweepPlan::runFolderName(run, plan.runCount()) + QLatin1Char('/')
                                                        + statusFileName));
    }
    // Runs of an earlier definition, and runs lost with their worker, run again.
    QList<int> pending;
    int outdated = 0;
    for (const RunStatus &status : SweepSummary::collect(plan, options.outDir)) {
        if (status.state == RunStatus::NotFinished || status.state == RunStatus::Lost
            || status.state == RunStatus::Outdated)
            pending << status.run;
        // Outdated runs are also pending; they are counted here only for the message.
        outdated += status.state == RunStatus::Outdated ? 1 : 0;
    }
    if (outdated > 0)
        *out << tr("%1 of the runs ran under an earlier definition (their files, parameters or Tarvello have "
                   "changed since): they run again.")
                    .arg(outdated)
             << '\n';
    // Example: 10 runs with 3 pending give 7 already done, and the progress bar starts from that
    // count.
    const int alreadyDone = plan.runCount() - int(pending.size());
    // Nothing to run: finish still rewrites the summary.
    if (pending.isEmpty()) {
        *out << tr("Every run of this sweep has finished already.") << '\n';
        return finish(false);
    }
    if (alreadyDone > 0)
        *out << tr("%1 of %2 runs have finished already; running the %3 others.")
                    .arg(alreadyDone)
                    .arg(plan.runCount())
                    .arg(pending.size())
             << '\n';
    out->flush();
    return options.slurm ? runOnSlurm(pending, alreadyDone) : runLocally(pending, alreadyDone);
}

void SweepCommand::interrupt()
{
    // The Slurm loop only sees the flag and cancels the job at its next poll; a local pool is told
    // at once.
    interrupted = true;
    if (pool)
        pool->interrupt();
}

// A run whose worker ended without writing its status: it gets one that says how it ended.
void SweepCommand::noteLostRun(int run, const QString &reason)
{
    // Run number, parameters and definition are filled as runTask fills them, so the summary lists
    // the run and the next session runs it again as Lost.
    RunStatus status;
    status.run = run;
    status.parameters = plan.parametersOf(run);
    status.state = RunStatus::Lost;
    status.message = reason;
    status.definition = plan.definitionOf(run);
    const QDir folder(QDir(options.outDir).filePath(SweepPlan::runFolderName(run, plan.runCount())));
    QString error;
    // The run's folder may not exist yet if its worker never started it.
    if (!folder.mkpath(QStringLiteral(".")) || !status.save(folder.filePath(statusFileName), &error))
        *err << "tarvello-run: " << error << '\n';
}

int SweepCommand::runLocally(const QList<int> &pending, int alreadyDone)
{
    ProgressLine progress(stdout, plan.runCount(), alreadyDone);
    // Each worker is this same program started with --worker and the output folder; options.jobs
    // sets the size of the pool.
    WorkerPool workers(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--worker"), QStringLiteral("--out"), options.outDir}, options.jobs);
    // Set only while the pool exists, so interrupt reaches it only during this loop.
    pool = &workers;
    QEventLoop loop;
    QObject::connect(&workers, &WorkerPool::taskEnded, &loop,
                     [this, &progress](int run, int exitCode, const QString &errorText) {
                         const QString folder = SweepPlan::runFolderName(run, plan.runCount());
                         RunStatus status;
                         QString unused;
                         const QString statusPath =
                             QDir(options.outDir).filePath(folder + QLatin1Char('/') + statusFileName);
                         // The worker's status file says how the run ended; the worker's exit code
                         // and error text are used only when that file is missing.
                         if (!RunStatus::load(statusPath, &status, &unused)) {
                             // Without a status file and after an interrupt, the run is neither
                             // marked Lost nor put on the bar.
                             if (interrupted)
                                 return; // not finished: the next session runs it again
                             // The last line of the worker's error text is the reason. Example:
                             // "loading\ncannot read x" gives "cannot read x". With no text, a
                             // negative exit code counts as a crash.
                             const QString reason = errorText.section(QLatin1Char('\n'), -1).trimmed();
                             status.message = !reason.isEmpty() ? reason
                                 : exitCode < 0                ? tr("the worker process crashed")
                                                               : tr("the worker ended with exit code %1").arg(exitCode);
                             noteLostRun(run, status.message);
                         }
                         // Any state but Succeeded, Lost included, counts as failed on the bar.
                         progress.runEnded(folder, status.state != RunStatus::Succeeded, status.message);
                     });
    // Queued, so the loop quits after the pool's signal has returned rather than from inside it.
    QObject::connect(&workers, &WorkerPool::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, &loop, [&progress] { progress.redraw(); });
    redraw.start(redrawIntervalMs);
    progress.redraw();
    workers.start(pending);
    loop.exec();
    progress.finish();
    pool = nullptr;
    // After an interrupt, finish returns 130 even if every run had ended.
    return finish(interrupted);
}

int SweepCommand::runOnSlurm(const QList<int> &pending, int alreadyDone)
{
    SlurmJob slurmJob;
    QString error;
    // The pending runs become the array's task numbers, so a task id is a run number.
    if (!slurmJob.submit(QCoreApplication::applicationFilePath(), options.outDir, pending, &error)) {
        *err << "tarvello-run: " << error << '\n';
        // Exit code 1: the sweep file was fine, but the job could not be submitted.
        return 1;
    }
    *out << tr("Submitted Slurm job %1: %2 array tasks.").arg(slurmJob.jobId()).arg(pending.size()) << '\n';
    // With --no-wait the job is left to Slurm, and the summary waits for a later --summary.
    if (options.noWait) {
        *out << tr("When it has ended, write its summary with: tarvello-run --sweep %1 --out %2 --summary")
                    .arg(SlurmJob::shellQuoted(options.sweepFile), SlurmJob::shellQuoted(options.outDir))
             << '\n';
        return 0;
    }
    out->flush();

    ProgressLine progress(stdout, plan.runCount(), alreadyDone);
    // Runs already shown on the bar, so each one is reported once across polls.
    QSet<int> reported;
    bool cancelled = false;
    bool queueLost = false;
    QElapsedTimer sinceCancel;
    QElapsedTimer sinceAnswer;
    sinceAnswer.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The first poll after an interrupt cancels the job once; later polls keep watching until
        // the queue empties or cancelWaitMs has passed.
        if (interrupted && !cancelled) {
            cancelled = true;
            sinceCancel.start();
            QString cancelError;
            if (!slurmJob.cancel(&cancelError))
                *err << "tarvello-run: " << cancelError << '\n';
        }
        QHash<int, QString> queued;
        QString queueError;
        if (!slurmJob.queue(&queued, &queueError)) {
            // A busy controller may not answer once; the next poll asks again.
            if (sinceAnswer.elapsed() < silentQueueMs)
                return;
            *err << "tarvello-run: "
                 << tr("Slurm no longer answers (%1); job %2 goes on without this command: write its summary "
                       "later with --summary.")
                        .arg(queueError, slurmJob.jobId())
                 << '\n';
            queueLost = true;
            loop.quit();
            return;
        }
        // Any answer resets the silence measured against silentQueueMs.
        sinceAnswer.restart();
        // A run still in the queue is skipped; a run that has left it is reported as soon as its
        // status file is there.
        for (int run : pending) {
            if (reported.contains(run) || queued.contains(run))
                continue;
            const QString folder = SweepPlan::runFolderName(run, plan.runCount());
            RunStatus status;
            QString unused;
            if (!RunStatus::load(QDir(options.outDir).filePath(folder + QLatin1Char('/') + statusFileName), &status,
                                 &unused))
                continue; // ended without a status: explained below, once the job is over
            reported.insert(run);
            progress.runEnded(folder, status.state != RunStatus::Succeeded, status.message);
        }
        progress.redraw();
        // Ends when no task is queued, or when a cancel has waited more than cancelWaitMs.
        if (queued.isEmpty() || (cancelled && sinceCancel.elapsed() > cancelWaitMs))
            loop.quit();
    });
    poll.start(slurmPollMs);
    loop.exec();
    progress.finish();

    // Tasks that left no status were killed, cancelled or lost with their node: the
    // controller says how they ended, while it still remembers them.
    const QHash<int, QString> ends = slurmJob.taskEnds();
    // After a cancel or a lost queue, nothing is marked Lost: those runs stay not finished, and a
    // later session runs them again.
    for (int run : pending) {
        if (reported.contains(run) || cancelled || queueLost)
            continue;
        const QString statusPath = QDir(options.outDir).filePath(
            SweepPlan::runFolderName(run, plan.runCount()) + QLatin1Char('/') + statusFileName);
        // A status written after the last poll still counts; only a run without one is Lost.
        if (QFileInfo::exists(statusPath))
            continue;
        // Example of a reason: "Slurm: FAILED, exit code 0:9".
        noteLostRun(run, ends.contains(run) ? tr("Slurm: %1").arg(ends.value(run))
                                            : tr("Slurm: the task left no status and the controller lists it no more"));
    }
    // Uses cancelled, not interrupted: an interrupt that came after the queue had emptied
    // cancelled nothing and is not counted.
    return finish(cancelled);
}

int SweepCommand::finish(bool wasInterrupted)
{
    // Read again from disk, so runs just marked Lost or just finished are included.
    const QList<RunStatus> runs = SweepSummary::collect(plan, options.outDir);
    const QString path = QDir(options.outDir).filePath(QStringLiteral("summary.csv"));
    QString error;
    if (!SweepSummary::writeCsv(plan, runs, path, &error)) {
        *err << "tarvello-run: " << error << '\n';
        return 1;
    }
    *out << tr("%1; summary in %2").arg(SweepSummary::countText(runs), path) << '\n';
    // 130 is the usual exit code after Ctrl+C.
    if (wasInterrupted) {
        *out << tr("Interrupted: run the same command again to go on with the runs not finished.") << '\n';
        out->flush();
        return 130;
    }
    out->flush();
    // Exit code 1 when any run of the plan did not succeed, Lost and NotFinished included; 0 only
    // when all did.
    for (const RunStatus &status : runs) {
        if (status.state != RunStatus::Succeeded)
            return 1;
    }
    return 0;
}

// The entry point of a worker or an array task: it gets only the output folder, so the plan comes
// from plan.json there.
int SweepCommand::runTask(int run, const QString &outDir, SingleRun **current, QTextStream *out, QTextStream *err)
{
    SweepPlan plan;
    QString error;
    if (!SweepPlan::load(QDir(outDir).filePath(planFileName()), &plan, &error)) {
        *err << "tarvello-run: " << error << '\n';
        return 2;
    }
    return runTask(plan, run, outDir, current, out, err);
}

int SweepCommand::runTask(const SweepPlan &taskPlan, int run, const QString &outDir, SingleRun **current,
                          QTextStream *out, QTextStream *err)
{
    QString error;
    // Exit code 2 for a run number outside 0 to runCount() - 1, the same code as bad arguments.
    if (run < 0 || run >= taskPlan.runCount()) {
        *err << "tarvello-run: " << tr("The sweep in %1 has no run %2.").arg(outDir).arg(run) << '\n';
        return 2;
    }
    const QDir folder(QDir(outDir).filePath(SweepPlan::runFolderName(run, taskPlan.runCount())));
    folder.mkpath(QStringLiteral("."));
    // An older status of this folder no longer says anything about this run.
    QFile::remove(folder.filePath(statusFileName));

    // What defines the run as it starts: a file changed while it runs makes it outdated.
    const QString definition = taskPlan.definitionOf(run);
    // Through *current the caller can reach the run while exec goes on; it is reset before single
    // is destroyed.
    SingleRun single(taskPlan.requestOf(run, folder.path()), out, err);
    *current = &single;
    const int code = single.exec();
    *current = nullptr;
    // An interrupted run writes no status, so its folder reads as not finished and the run is done
    // again later.
    if (single.wasInterrupted())
        return SingleRun::Interrupted;
    RunStatus status = single.status();
    status.run = run;
    status.parameters = taskPlan.parametersOf(run);
    // The definition taken before the run started, so a file changed during the run makes this
    // status outdated.
    status.definition = definition;
    if (!status.save(folder.filePath(statusFileName), &error)) {
        *err << "tarvello-run: " << error << '\n';
        return 1;
    }
    // The run's own exit code from SingleRun, passed on unchanged.
    return code;
}
