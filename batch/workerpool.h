#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// Runs tasks on a pool of worker processes that each do one task after another: at most
// `jobs` workers at once, each given the next task, in the order given, as soon as it is free.
// A worker reads task numbers on its standard input, one a line, answers "TASK EXIT-CODE" on
// a line of its standard output when a task has ended, and ends at the end of its input. A
// worker that dies takes only its task with it; a new worker goes on with the others.
class WorkerPool : public QObject
{
    Q_OBJECT

public:
    WorkerPool(const QString &program, const QStringList &arguments, int jobs, QObject *parent = nullptr);
    ~WorkerPool() override;

    void start(const QList<int> &tasks);
    // Gives out no more tasks and passes SIGINT on to the workers, which end their tasks as
    // they would on Ctrl+C.
    void interrupt();

Q_SIGNALS:
    void taskStarted(int task);
    // exitCode is -1 for a worker that crashed or could not be started; errorText holds the
    // last lines the worker wrote to its standard error during the task.
    void taskEnded(int task, int exitCode, const QString &errorText);
    // Every task has ended, or, after interrupt(), every worker.
    void finished();

private:
    struct Worker {
        int task = -1;     // the task it does, -1 while it has none
        QByteArray errors; // of this task
        QByteArray answers; // a line not complete yet
    };

    void startWorkers();
    void giveTask(QProcess *process);
    void readAnswers(QProcess *process);
    void readErrors(QProcess *process);
    void endTask(QProcess *process, int exitCode);
    void workerEnded(QProcess *process, int exitCode);

    QString program;
    QStringList arguments;
    int jobs;
    QList<int> waiting;
    QHash<QProcess *, Worker> workers; // processes owned
    bool interrupted = false;
};
