/*
 * Runs a task list on a pool of worker processes. startWorkers spawns processes up to jobs,
 * giveTask writes each one the next task number, and readAnswers parses the worker's "TASK CODE"
 * line, reports the task and gives out another. workerEnded settles any task still open when a
 * process ends and spawns a replacement while tasks wait. The workers hash owns the processes and
 * keeps each one's task, the tail of its error output and any incomplete answer line. finished is
 * emitted whenever no worker is left.
 */
#include "batch/workerpool.h"

#include <QProcess>

#include <csignal>

namespace {

// Enough of a worker's error output to say why a task failed.
constexpr qsizetype keptErrorBytes = 4000;

} // namespace

// A jobs value below 1, such as 0 or -3, becomes 1, so tasks that wait always get a worker.
WorkerPool::WorkerPool(const QString &program, const QStringList &arguments, int jobs, QObject *parent)
    : QObject(parent)
    , program(program)
    , arguments(arguments)
    , jobs(qMax(1, jobs))
{
}

WorkerPool::~WorkerPool()
{
    for (auto it = workers.begin(); it != workers.end(); ++it) {
        // Disconnecting first stops waitForFinished's finished signal from calling workerEnded,
        // which would remove entries from the hash during this loop.
        it.key()->disconnect(this);
        it.key()->kill();
        it.key()->waitForFinished();
        delete it.key();
    }
}

void WorkerPool::start(const QList<int> &tasks)
{
    waiting = tasks;
    startWorkers();
    // With no tasks no worker starts, so nothing else would ever emit finished.
    if (workers.isEmpty())
        Q_EMIT finished();
}

void WorkerPool::startWorkers()
{
    while (!interrupted && waiting.size() > 0 && workers.size() < jobs) {
        auto *process = new QProcess;
        process->setProgram(program);
        process->setArguments(arguments);
        connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { readAnswers(process); });
        connect(process, &QProcess::readyReadStandardError, this, [this, process] { readErrors(process); });
        // A crashed worker reports -1 rather than its exit code.
        connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
            workerEnded(process, status == QProcess::NormalExit ? exitCode : -1);
        });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            // Other errors, a crash among them, are followed by finished, so only FailedToStart
            // ends the worker here.
            if (error == QProcess::FailedToStart)
                workerEnded(process, -1);
        });
        workers.insert(process, Worker());
        // Written before the process runs, the task waits in its input.
        process->start();
        giveTask(process);
    }
}

void WorkerPool::giveTask(QProcess *process)
{
    Worker &worker = workers[process];
    // Closing its input is what makes an idle worker end; task -1 marks it as having none.
    if (interrupted || waiting.isEmpty()) {
        worker.task = -1;
        process->closeWriteChannel();
        return;
    }
    worker.task = waiting.takeFirst();
    worker.errors.clear();
    process->write(QByteArray::number(worker.task) + '\n');
    Q_EMIT taskStarted(worker.task);
}

void WorkerPool::readErrors(QProcess *process)
{
    QByteArray &errors = workers[process].errors;
    errors += process->readAllStandardError();
    // Trimming only past twice the limit copies once per 4000 new bytes: at 8001 bytes the buffer
    // shrinks to its last 4000.
    if (errors.size() > 2 * keptErrorBytes)
        errors = errors.right(keptErrorBytes);
}

void WorkerPool::readAnswers(QProcess *process)
{
    const auto found = workers.find(process);
    if (found == workers.end())
        return;
    found->answers += process->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = found->answers.indexOf('\n')) >= 0) {
        const QList<QByteArray> fields = found->answers.left(end).split(' ');
        found->answers.remove(0, end + 1);
        bool taskOk = false, codeOk = false;
        const int task = fields.value(0).toInt(&taskOk);
        const int code = fields.value(1).toInt(&codeOk);
        // Lines for another task, or that are not two numbers, are dropped.
        if (fields.size() == 2 && taskOk && codeOk && task == found->task && task >= 0) {
            endTask(process, code);
            giveTask(process);
            return; // a worker answers one task at a time
        }
    }
}

void WorkerPool::endTask(QProcess *process, int exitCode)
{
    Worker &worker = workers[process];
    const int task = worker.task;
    worker.task = -1;
    readErrors(process);
    QString errorText = QString::fromUtf8(worker.errors.right(keptErrorBytes)).trimmed();
    // A process that never started wrote nothing, so Qt's error string explains the failure
    // instead.
    if (errorText.isEmpty() && process->error() == QProcess::FailedToStart)
        errorText = process->errorString();
    worker.errors.clear();
    Q_EMIT taskEnded(task, exitCode, errorText);
}

void WorkerPool::workerEnded(QProcess *process, int exitCode)
{
    if (!workers.contains(process))
        return;
    readAnswers(process);
    // A task still open here, after a crash for example, ends with the worker's exit code or -1.
    if (workers.value(process).task >= 0)
        endTask(process, exitCode);
    workers.remove(process);
    process->disconnect(this);
    // deleteLater, because this runs inside one of the process's own signals.
    process->deleteLater();
    startWorkers();
    if (workers.isEmpty())
        Q_EMIT finished();
}

void WorkerPool::interrupt()
{
    interrupted = true;
    for (auto it = workers.cbegin(); it != workers.cend(); ++it) {
        const qint64 pid = it.key()->processId();
        if (pid > 0)
            ::kill(pid_t(pid), SIGINT);
        // A busy worker keeps its input; giveTask closes it once the worker answers, since
        // interrupted is set.
        if (it.value().task < 0)
            it.key()->closeWriteChannel();
    }
    if (workers.isEmpty())
        Q_EMIT finished();
}
