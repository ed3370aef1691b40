#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/recordingscripthost.h"

class SimgridSimulation;

// A simulation object with a recording script host, prepared as the run sequence prepares
// it, and a temporary folder for the scripts a test writes. The current directory becomes
// the build folder, where the Python side of a run lives, as in the application.
class SimulationFixture
{
public:
    struct Result
    {
        bool finished = false;
        bool stopped = false;
        bool error = false;
        int retCode = 0;
        QStringList outputMessages; // scriptOutput signals
        QStringList errorMessages;  // scriptError signals
    };

    SimulationFixture();
    ~SimulationFixture();

    bool prepare();
    SimgridSimulation *simulation() const { return sim; }
    RecordingScriptHost &host() { return recorder; }

    // Writes a script (UTF-8) under the temporary folder; returns its absolute path.
    QString writeScript(const QString &relativePath, const QString &source) const;

    // Starts a run and waits for its end.
    Result run(const QString &scriptFile, const QString &platformFile = QString(),
               const QString &deployFile = QString());
    // The same, in two halves, for tests that act while the run goes on.
    void start(const QString &scriptFile, const QString &platformFile = QString(),
               const QString &deployFile = QString());
    Result finish();

    // What the output panel would show: the redirected script output and the messages, in
    // the order they came.
    QString errorStream() const;

    // A file of the example templates' folder.
    static QString examplePath(const QString &name);
    // The command lines of the processes (this one excepted) that mention `text`.
    static QStringList processesMentioning(const QString &text);

private:
    RecordingScriptHost recorder;
    SimgridSimulation *sim = nullptr;
    QTemporaryDir folder;
    class Spies;
    Spies *spies = nullptr;
};
