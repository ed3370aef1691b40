#pragma once

#include <QMutex>
#include <QString>

#include <functional>

#include "simulation/displayflags.h"
#include "simulation/runpresenter.h"
#include "simulation/runrecorder.h"
#include "simulation/runsession.h"

// Runs a template script without a window, through the same run session as a run from the
// window: the lines the output panel would show (by the run's display flags) come out through
// the line handler as the run makes them; everything the run did goes into the record.
//
// Events are handled one at a time on the thread that delivers them (the simulation thread,
// or this object's while the script side is prepared); this object's thread reads the record
// after the run.
class HeadlessRun : public RunPresenter
{
public:
    // A line the output panel would show; error lines are those it shows in bold.
    using LineHandler = std::function<void(const QString &line, bool error)>;

    HeadlessRun(const DisplayFlags &flags, LineHandler lines);
    ~HeadlessRun() override;

    // Prepares the script side once; false after messages handed to the line handler.
    bool prepare() { return session.prepare(); }
    // Runs main(platform, deployment) of the script, with the hosts of the record in this
    // order, and returns when the run has ended, processing events meanwhile.
    RunVerdict run(const QString &script, const QString &platform, const QString &deployment,
                   const QStringList &hosts);
    // Asks the run to end, as the window's Stop does.
    void stop() { session.stop(); }

    // The record with its statistics; read after the run.
    const RunRecorder &runRecorder() const { return recorder; }
    const RunSession &runSession() const { return session; }

    // Ends with SIGKILL every process that this process started and that still runs: what a
    // script that cannot be stopped leaves behind.
    static void killChildProcesses();

private:
    void deliver(SimulationEvent *event) override;

    DisplayFlags flags;
    LineHandler lines;
    // Touched while handling an event only.
    QMutex handling;
    RunRecorder recorder;
    RunSession session{this, &recorder};
};
