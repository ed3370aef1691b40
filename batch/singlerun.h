#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include "batch/propertyoverride.h"
#include "batch/runstatus.h"

class HeadlessRun;
class QTextStream;

// One run of a template on a network without a window, as tarvello-run does it: read the
// network, set the overridden properties, check the network (with the deployment's hosts),
// write the platform, run the template exactly as the window runs it, and write what was
// asked for. The lines the output panel would show go to the output stream (and to
// output.txt in the run's folder); a failure is said in one line on the error stream.
class SingleRun
{
    Q_DECLARE_TR_FUNCTIONS(SingleRun)

public:
    enum ExitCode { Success = 0, RunFailed = 1, Refused = 2, Interrupted = 130 };

    struct Request {
        QString network;
        QString script;
        QString deployment; // may be empty
        QList<PropertyOverride> overrides;
        // The routing rule ("shortest" or "first-found"); empty: the network's own.
        QString routing;
        // A folder for output.txt, events.csv and graphs.csv; none when empty.
        QString outDir;
        // The run's events and graphs as CSV, here rather than in outDir.
        QString eventsPath;
        QString graphsPath;
        // No output lines on the output stream.
        bool quiet = false;
    };

    SingleRun(const Request &request, QTextStream *out, QTextStream *err);
    ~SingleRun();

    // Does the run and returns its exit code.
    int exec();
    // Ctrl+C: stops the run within a second; a second call ends it at once.
    void interrupt();
    bool wasInterrupted() const { return interrupts > 0; }

    // How the run ended (run number and parameters are the caller's to fill).
    const RunStatus &status() const { return result; }

private:
    int refuse(const QString &message);
    int fail(const QString &message);
    // Says why the run ended as it did, in one line on the error stream.
    int end(RunStatus::State state, int exitCode, const QString &message);
    void line(const QString &text);
    bool writeOutputs(const HeadlessRun &run, QString *error);

    Request request;
    QTextStream *out;
    QTextStream *err;
    QFile transcript;
    QElapsedTimer clock;
    RunStatus result;
    HeadlessRun *headless = nullptr; // while the run goes on
    int interrupts = 0;
};
