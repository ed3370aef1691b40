#pragma once

#include <QCoreApplication>
#include <QStringList>

class QTextStream;
class SingleRun;
class SweepCommand;
class SweepWorker;

// The command line of tarvello-run: one run of a template on a network, a sweep of runs (on
// a local pool of workers or as a Slurm job array), the export of a network as a SimGrid
// platform, and the single run of a sweep that a worker does. Bad arguments get one line on
// the error stream and the exit code 2.
class RunCommand
{
    Q_DECLARE_TR_FUNCTIONS(RunCommand)

public:
    RunCommand(QTextStream *out, QTextStream *err);

    // The arguments as QCoreApplication::arguments() gives them; returns the exit code.
    int exec(const QStringList &arguments);
    // Whether these arguments run a template (a run, or a run of a sweep's worker): what a
    // simulation child can be started for before the command has begun.
    static bool runsTemplate(const QStringList &arguments);
    // Ctrl+C or SIGTERM: passed on to what is running.
    void interrupt();

private:
    int usageError(const QString &message);
    int importPlatform(const QString &platform, const QString &network);
    int exportPlatform(const QString &network, const QStringList &sets, const QString &routing, const QString &path);

    QTextStream *out;
    QTextStream *err;
    SingleRun *single = nullptr;     // while a run goes on
    SweepCommand *sweep = nullptr;   // while a sweep goes on
    SweepWorker *worker = nullptr;   // while a worker of a sweep's pool works
    int pendingInterrupts = 0;       // came before anything was running
};
