#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Runs commands on a pool of worker processes: at most `jobs` at once, each started as soon
// as a worker is free, in the order given. A command that fails does not stop the others.
class WorkerPool : public QObject
{
    Q_OBJECT

public:
    // The arguments of the program for each task.
    using Arguments = std::function<QStringList(int task)>;

    WorkerPool(const QString &program, Arguments arguments, int jobs, QObject *parent = nullptr);
    ~WorkerPool() override;

    void start(const QList<int> &tasks);
    // Starts nothing more and passes SIGINT on to the running workers, which end their tasks
    // as they would on Ctrl+C.
    void interrupt();
    bool isInterrupted() const { return interrupted; }
    int runningCount() const { return int(running.size()); }

Q_SIGNALS:
    void taskStarted(int task);
    // exitCode is -1 for a worker that crashed or could not be started; errorText holds
    // the last lines it wrote to its standard error.
    void taskEnded(int task, int exitCode, const QString &errorText);
    // Every task has ended, or, after interrupt(), every running one.
    void finished();

private:
    void startNext();
    void ended(QProcess *process, int exitCode);

    QString program;
    Arguments arguments;
    int jobs;
    QList<int> waiting;
    QHash<QProcess *, int> running; // owned
    bool interrupted = false;
};
