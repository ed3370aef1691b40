/*
 * Builds a SimgridSimulation around a RecordingScriptHost and drives one run at a time. start
 * attaches fresh signal spies and launches the run; finish waits, then turns the single
 * simulationFinished signal and all collected scriptOutput and scriptError signals into a Result.
 * run does both halves. finish reads the spies that start creates.
 */
#include "support/simulationfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "simulation/simgridsimulation.h"

// A spy records signals only from its construction on, so creating the spies before
// startSimulation catches signals sent as soon as the run begins.
class SimulationFixture::Spies
{
public:
    explicit Spies(SimgridSimulation *sim)
        : finished(sim, &SimgridSimulation::simulationFinished)
        , output(sim, &SimgridSimulation::scriptOutput)
        , errors(sim, &SimgridSimulation::scriptError)
    {
    }
    QSignalSpy finished;
    QSignalSpy output;
    QSignalSpy errors;
};

SimulationFixture::SimulationFixture()
{
    QDir::setCurrent(QStringLiteral(TARVELLO_BUILD_DIR));
    // The simulation gets the recorder's address. The destructor deletes sim before the recorder
    // member is destroyed, so the host outlives it.
    sim = new SimgridSimulation(&recorder);
    // Messages join the redirected error stream, as both end in the output panel.
    QObject::connect(
        sim, &SimgridSimulation::scriptError, sim,
        [this](const QString &message) { recorder.scriptStderrMsg(message.toUtf8().constData()); },
        Qt::DirectConnection);
}

SimulationFixture::~SimulationFixture()
{
    delete spies;
    delete sim;
}

bool SimulationFixture::prepare()
{
    return sim->initPython();
}

QString SimulationFixture::writeScript(const QString &relativePath, const QString &source) const
{
    const QString path = folder.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(source.toUtf8());
    return path;
}

void SimulationFixture::start(const QString &scriptFile, const QString &platformFile,
                              const QString &deployFile)
{
    // Deleting the previous spies drops the signals of an earlier run, so each Result covers only
    // this one.
    delete spies;
    spies = new Spies(sim);
    sim->startSimulation(scriptFile, platformFile, deployFile);
}

SimulationFixture::Result SimulationFixture::finish()
{
    Result result;
    // A run that lasts beyond 30 seconds, or that emits simulationFinished other than exactly
    // once, gives a Result with finished false and every other field at its default.
    if (!sim->wait(30000) || spies->finished.size() != 1)
        return result;
    const QList<QVariant> arguments = spies->finished.first();
    result.finished = true;
    // The signal's arguments are read by position: stopped, error, then the return code.
    result.stopped = arguments.at(0).toBool();
    result.error = arguments.at(1).toBool();
    result.retCode = arguments.at(2).toInt();
    for (const QList<QVariant> &signal : spies->output)
        result.outputMessages.append(signal.first().toString());
    for (const QList<QVariant> &signal : spies->errors)
        result.errorMessages.append(signal.first().toString());
    return result;
}

SimulationFixture::Result SimulationFixture::run(const QString &scriptFile,
                                                 const QString &platformFile,
                                                 const QString &deployFile)
{
    start(scriptFile, platformFile, deployFile);
    return finish();
}

QString SimulationFixture::errorStream() const
{
    return recorder.errors();
}

QString SimulationFixture::examplePath(const QString &name)
{
    return QDir::cleanPath(QStringLiteral(TARVELLO_PYTHON_DIR "/../examples/") + name);
}

QStringList SimulationFixture::processesMentioning(const QString &text)
{
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    // Each numeric directory in /proc is a process. Names such as "self" or "." give toInt() 0 and
    // are skipped.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        if (pid == self || pid.toInt() <= 0)
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        // cmdline separates arguments with NUL bytes. Turning them into spaces gives one
        // searchable line: "python3\0run.py\0" becomes "python3 run.py ".
        const QString command = QString::fromUtf8(commandLine.readAll().replace('\0', ' '));
        if (command.contains(text))
            found.append(pid + QLatin1Char(' ') + command);
    }
    return found;
}
