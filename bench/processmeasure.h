#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>

#include <algorithm>
#include <functional>

// Wall time and memory of whole commands, for the benchmarks that compare a command with what
// a user would run instead, and the files they give them.
namespace {

const int repeats = 3;

// tarvello-run of this build.
inline QString program()
{
    return QStringLiteral(TARVELLO_BUILD_DIR "/tarvello-run");
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The memory of a process and all its descendants, in bytes: the sum of their proportional
// set sizes, where a page that several of them share (a forked helper, a library) counts once
// in all.
inline qint64 treeResidentBytes(qint64 pid)
{
    qint64 total = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            if (!child.trimmed().isEmpty())
                total += treeResidentBytes(child.trimmed().toLongLong());
        }
    }
    return total;
}

struct Measure {
    double seconds = -1;
    double megabytes = 0;
    QByteArray out;
};

// Runs a command to its end, sampling the memory of its process tree; seconds stay negative
// when it fails. With a marker, the time is taken when its output first holds the marker.
inline Measure measured(const QString &command, const QStringList &arguments, const QByteArray &marker = QByteArray())
{
    Measure result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(command, arguments);
    if (!process.waitForStarted())
        return result;
    qint64 peak = 0;
    double markedAt = -1;
    while (!process.waitForFinished(10)) {
        if (process.state() == QProcess::NotRunning)
            break;
        peak = std::max(peak, treeResidentBytes(process.processId()));
        result.out += process.readAll();
        if (!marker.isEmpty() && markedAt < 0 && result.out.contains(marker)) {
            markedAt = clock.nsecsElapsed() / 1e9;
            process.kill();
        }
    }
    result.out += process.readAll();
    const double ended = clock.nsecsElapsed() / 1e9;
    result.megabytes = peak / 1e6;
    if (!marker.isEmpty())
        result.seconds = markedAt;
    else if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        result.seconds = ended;
    return result;
}

inline Measure medianOf(const std::function<Measure()> &run)
{
    QList<Measure> runs;
    for (int i = 0; i < repeats; ++i) {
        runs << run();
        if (runs.last().seconds < 0)
            return runs.last();
    }
    std::sort(runs.begin(), runs.end(), [](const Measure &a, const Measure &b) { return a.seconds < b.seconds; });
    Measure middle = runs.at(repeats / 2);
    std::sort(runs.begin(), runs.end(), [](const Measure &a, const Measure &b) { return a.megabytes < b.megabytes; });
    middle.megabytes = runs.at(repeats / 2).megabytes;
    return middle;
}

} // namespace
