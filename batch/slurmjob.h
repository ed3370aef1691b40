#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

// The runs of a sweep as one Slurm job array: one array task per run, each running
// `tarvello-run --run-task N --out DIR` on whatever node Slurm gives it, with the sweep's
// folder on a path all nodes share. Talks to Slurm through its commands (sbatch, squeue,
// scontrol, scancel), which find the cluster as usual (SLURM_CONF or /etc/slurm).
class SlurmJob
{
    Q_DECLARE_TR_FUNCTIONS(SlurmJob)

public:
    // Writes the job script into outDir/slurm and submits an array of the tasks. False with
    // what sbatch said when it refused.
    bool submit(const QString &program, const QString &outDir, const QList<int> &tasks, QString *error);
    QString jobId() const { return id; }

    // The tasks of the job still in the queue, with their state (PD pending, R running, ...);
    // empty once all have ended. False with the reason when squeue cannot answer.
    bool queue(QHash<int, QString> *states, QString *error) const;
    // What the controller knows of each ended task: "FAILED, exit code 0:9". Tasks it no
    // longer lists are missing.
    QHash<int, QString> taskEnds() const;
    bool cancel(QString *error) const;

    // The tasks of the array, as ranges: 0-5,7,9-10.
    static QString arraySpec(QList<int> tasks);
    // A word quoted for the POSIX shell.
    static QString shellQuoted(const QString &word);

private:
    QString id;
};
