/*
 * Drives a Slurm job array through Slurm's command-line tools, each started as a child process by
 * the slurm helper with a timeout. submit writes a shell script, passes it to sbatch and keeps the
 * job id that sbatch prints. queue, taskEnds and cancel all name that id, so submit must succeed
 * before any of them is called. arraySpec and shellQuoted build the text that the submission and
 * the script need.
 */
#include "batch/slurmjob.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// Applies to starting and to finishing separately, so one command may take up to twice this in
// all.
constexpr int commandTimeoutMs = 30000;

// Runs a Slurm command; its standard output, or false with what went wrong.
bool slurm(const QString &program, const QStringList &arguments, QString *output, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(commandTimeoutMs)) {
        *error = SlurmJob::tr("%1 cannot be started (%2); is Slurm installed?").arg(program, process.errorString());
        return false;
    }
    // A command that hangs is killed, and the wait that follows lets the process end before
    // QProcess is destroyed.
    if (!process.waitForFinished(commandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        *error = SlurmJob::tr("%1 did not answer within %2 s.").arg(program).arg(commandTimeoutMs / 1000);
        return false;
    }
    *output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Slurm's own message on standard error comes first; QProcess's error string is used only
        // when the command said nothing.
        const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
        *error = SlurmJob::tr("%1 failed: %2").arg(program, said.isEmpty() ? process.errorString() : said);
        return false;
    }
    return true;
}

} // namespace

QString SlurmJob::shellQuoted(const QString &word)
{
    // Each single quote becomes '\'' (close the quote, an escaped quote, reopen), and the whole
    // word goes inside single quotes, where the shell expands nothing. Example: it's becomes
    // 'it'\''s'.
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SlurmJob::arraySpec(QList<int> tasks)
{
    // The list is taken by value so that it can be sorted here. Example: {9,0,1,2,7,10} sorts to
    // 0,1,2,7,9,10; j moves on while each next number is one more, giving 0-2,7,9-10. An empty
    // list gives an empty string.
    std::sort(tasks.begin(), tasks.end());
    QStringList ranges;
    for (qsizetype i = 0; i < tasks.size();) {
        qsizetype j = i;
        while (j + 1 < tasks.size() && tasks[j + 1] == tasks[j] + 1)
            ++j;
        ranges << (i == j ? QString::number(tasks[i]) : QStringLiteral("%1-%2").arg(tasks[i]).arg(tasks[j]));
        i = j + 1;
    }
    return ranges.join(QLatin1Char(','));
}

bool SlurmJob::submit(const QString &program, const QString &outDir, const QList<int> &tasks, QString *error)
{
    const QDir folder(outDir);
    // This folder holds the job script and the output file of each task.
    if (!folder.mkpath(QStringLiteral("slurm"))) {
        *error = tr("Cannot create the folder %1.").arg(folder.filePath(QStringLiteral("slurm")));
        return false;
    }
    const QString scriptPath = folder.filePath(QStringLiteral("slurm/sweep.sbatch"));
    // The script runs this same program once for each task, with the array index as the run
    // number; exec replaces the shell with the program. Program and folder are quoted because they
    // may contain spaces.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "# One run of the sweep in %1 per array task.\n"
                                          "exec %2 --run-task \"$SLURM_ARRAY_TASK_ID\" --out %3\n")
                               .arg(outDir, shellQuoted(program), shellQuoted(outDir));
    QSaveFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0 || !file.commit()) {
        *error = tr("Cannot write %1: %2.").arg(scriptPath, file.errorString());
        return false;
    }
    QString output;
    // --parsable makes sbatch print only the id (and cluster). %a in the output path is the array
    // task index, so each task writes its own file. --chdir starts the tasks in the sweep's
    // folder.
    const QStringList arguments{QStringLiteral("--parsable"),
                                QStringLiteral("--job-name=tarvello-sweep"),
                                QStringLiteral("--array=") + arraySpec(tasks),
                                QStringLiteral("--chdir=") + outDir,
                                QStringLiteral("--output=") + folder.filePath(QStringLiteral("slurm/task-%a.out")),
                                scriptPath};
    if (!slurm(QStringLiteral("sbatch"), arguments, &output, error))
        return false;
    // "12", or "12;cluster" on a federation.
    id = output.trimmed().section(QLatin1Char(';'), 0, 0);
    if (id.isEmpty()) {
        *error = tr("sbatch gave no job id.");
        return false;
    }
    return true;
}

bool SlurmJob::queue(QHash<int, QString> *states, QString *error) const
{
    QString output;
    // -h drops the header, -r lists each array task on its own line, and -o prints the job_task id
    // and the short state.
    if (!slurm(QStringLiteral("squeue"), {QStringLiteral("-h"), QStringLiteral("-r"), QStringLiteral("-j"), id,
                                          QStringLiteral("-o"), QStringLiteral("%i %t")},
               &output, error))
        return false;
    states->clear();
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "12_3 PD": the job, the task, its state.
        bool isTask = false;
        // The part after the underscore is the task number; a line without one fails toInt and is
        // skipped.
        const int task = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('_'), 1).toInt(&isTask);
        if (isTask)
            states->insert(task, line.section(QLatin1Char(' '), 1, 1));
    }
    return true;
}

QHash<int, QString> SlurmJob::taskEnds() const
{
    QHash<int, QString> ends;
    QString output;
    QString error;
    // -o prints each record of the job as one line of Key=Value fields, one line for each array
    // task.
    if (!slurm(QStringLiteral("scontrol"), {QStringLiteral("-o"), QStringLiteral("show"), QStringLiteral("job"), id},
               &output, &error))
        return ends;
    // A value is taken up to the first whitespace.
    static const QRegularExpression field(QStringLiteral("(\\w+)=(\\S*)"));
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QHash<QString, QString> fields;
        for (auto match = field.globalMatch(line); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            fields.insert(m.captured(1), m.captured(2));
        }
        bool isTask = false;
        const int task = fields.value(QStringLiteral("ArrayTaskId")).toInt(&isTask);
        if (isTask)
            ends.insert(task, tr("%1, exit code %2")
                                  .arg(fields.value(QStringLiteral("JobState")), fields.value(QStringLiteral("ExitCode"))));
    }
    return ends;
}

bool SlurmJob::cancel(QString *error) const
{
    QString output;
    // scancel on the job id cancels every task of the array still queued or running.
    return slurm(QStringLiteral("scancel"), {id}, &output, error);
}
