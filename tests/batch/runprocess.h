#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// tarvello-run as a user starts it, and the files the end-to-end tests give it.
namespace RunProcess {

inline QString program()
{
    return QStringLiteral(TARVELLO_BUILD_DIR "/tarvello-run");
}

inline QString examples()
{
    return QDir::cleanPath(QStringLiteral(TARVELLO_BUILD_DIR "/../examples"));
}

struct Result {
    qint64 pid = 0;
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
    QStringList outLines() const { return out.split(QLatin1Char('\n')); }
    // The lines on the error stream, without Qt's own noise.
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs tarvello-run to its end (two minutes at most, for a loaded machine).
inline Result run(const QStringList &arguments, const QString &workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program(), arguments);
    Result result;
    result.pid = process.processId();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.crashed = true;
    }
    result.crashed = result.crashed || process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline QString writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(content);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A template of two actors: the sender puts size bytes to the receiver, which prints the clock
// when the transfer is over, with every digit ("clock 0.123...").
inline const QByteArray transferTemplate = R"(from simgrid import Engine, Mailbox


def sender(size):
    Mailbox.by_name("box").put("payload", int(size))


def receiver():
    Mailbox.by_name("box").get()
    print("clock", repr(Engine.clock), flush=True)


def main(platform, deployment):
    import gridsim
    return gridsim.run(platform, deployment)
)";

// A template whose one actor computes the flops it is given on its host, and fails when it
// is given "fail"; a run of it on Alpha lasts flops / Alpha's power.
inline const QByteArray computeTemplate = R"(import gridsim
from simgrid import this_actor


def compute(flops):
    if flops == "fail":
        raise RuntimeError("this run was asked to fail")
    this_actor.execute(float(flops))


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
)";

inline QByteArray computeDeployment(const QString &host, const QString &flops)
{
    return QStringLiteral("<?xml version='1.0'?>\n"
                          "<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                          "<platform version=\"4.1\">\n"
                          "  <actor host=\"%1\" function=\"compute\"><argument value=\"%2\"/></actor>\n"
                          "</platform>\n")
        .arg(host, flops)
        .toUtf8();
}

} // namespace RunProcess
