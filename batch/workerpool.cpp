#include "batch/workerpool.h"

#include <QProcess>

#include <csignal>

namespace {

// Enough of a worker's error output to say why it failed.
constexpr qsizetype keptErrorBytes = 4000;

} // namespace

WorkerPool::WorkerPool(const QString &program, Arguments arguments, int jobs, QObject *parent)
    : QObject(parent)
    , program(program)
    , arguments(std::move(arguments))
    , jobs(qMax(1, jobs))
{
}

WorkerPool::~WorkerPool()
{
    for (auto it = running.begin(); it != running.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->kill();
        it.key()->waitForFinished();
        delete it.key();
    }
}

void WorkerPool::start(const QList<int> &tasks)
{
    waiting = tasks;
    startNext();
    if (running.isEmpty())
        Q_EMIT finished();
}

void WorkerPool::startNext()
{
    while (!interrupted && !waiting.isEmpty() && running.size() < jobs) {
        const int task = waiting.takeFirst();
        auto *process = new QProcess;
        process->setProgram(program);
        process->setArguments(arguments(task));
        // Their output goes to their run folders; only the errors are kept, to explain a failure.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardInputFile(QProcess::nullDevice());
        connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
            ended(process, status == QProcess::NormalExit ? exitCode : -1);
        });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                ended(process, -1);
        });
        running.insert(process, task);
        Q_EMIT taskStarted(task);
        process->start();
    }
}

void WorkerPool::ended(QProcess *process, int exitCode)
{
    const auto found = running.find(process);
    if (found == running.end())
        return;
    const int task = found.value();
    running.erase(found);
    QString errorText = QString::fromUtf8(process->readAllStandardError().right(keptErrorBytes)).trimmed();
    if (errorText.isEmpty() && process->error() == QProcess::FailedToStart)
        errorText = process->errorString();
    process->deleteLater();
    Q_EMIT taskEnded(task, exitCode, errorText);
    startNext();
    if (running.isEmpty() && (waiting.isEmpty() || interrupted))
        Q_EMIT finished();
}

void WorkerPool::interrupt()
{
    interrupted = true;
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
        const qint64 pid = it.key()->processId();
        if (pid > 0)
            ::kill(pid_t(pid), SIGINT);
    }
    if (running.isEmpty())
        Q_EMIT finished();
}
