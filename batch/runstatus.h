#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

#include <cmath>

// What became of one run: how it ended, its exit code, the simulated time it reached and how
// long it took. A run of a sweep keeps it as status.json in its own folder, written once the
// run is over; a folder without one holds a run that has not finished.
class RunStatus
{
    Q_DECLARE_TR_FUNCTIONS(RunStatus)

public:
    enum State {
        Succeeded,  // exit code 0
        Failed,     // the run went wrong: exit code 1
        Refused,    // bad arguments or a network that fails the check: exit code 2
        Lost,       // the process ended without saying how (killed, crashed, cancelled)
        Outdated,   // it ended, but under an earlier definition of the run: its network,
                    // template or deployment, its parameters or Tarvello have changed since
        NotFinished // not run yet, or interrupted: there is no status file
    };

    // The run's number in its sweep, from 0; -1 for a run on its own.
    int run = -1;
    // The sweep's parameters for this run, by name, in the sweep's order.
    QList<QPair<QString, QString>> parameters;
    State state = Lost;
    int exitCode = -1;
    // Seconds of simulated time; NaN when the run did not get that far.
    double simulatedTime = std::nan("");
    // Seconds from the start of the process to the end of the run.
    double wallTime = 0;
    // Why it failed, in one line; empty when it succeeded.
    QString message;
    // The digest of what defined the run (SweepPlan::definitionOf); empty for a run on its own.
    QString definition;

    static QString stateName(State state);

    QByteArray toJson() const;
    // False with the reason when the text is not a status.
    static bool fromJson(const QByteArray &json, RunStatus *status, QString *error);

    // Written in one step, so that a status file is always whole.
    bool save(const QString &path, QString *error) const;
    static bool load(const QString &path, RunStatus *status, QString *error);
};
