#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "batch/singlerun.h"

// A parameter sweep: a network, a template, a deployment, and parameters with their values;
// the sweep runs the template once for every combination (the cross product, the last
// parameter changing fastest). A parameter is a component property (Alpha.power,
// Backbone.latency, values as --set takes them) or one of the files "network" and
// "deployment". A sweep is written in TOML:
//
//     network = "grid.net"
//     template = "master_worker.py"
//     deployment = "master_worker_deployment.xml"
//     routing = "first-found"          # optional: the rule of the routes, for every run
//
//     [parameters]
//     "Alpha.power" = [1e9, 2e9, 4e9]
//     "Backbone.latency" = ["100us", "1ms"]
//
// Files are relative to the sweep file's folder. The plan of a sweep being run is kept as
// JSON in its output folder, where the runs read it, also on other machines.
class SweepPlan
{
    Q_DECLARE_TR_FUNCTIONS(SweepPlan)

public:
    struct Parameter {
        QString name;
        QStringList values; // as written, numbers in the shortest form that reads back
    };

    // The sweep file's folder: files named by the sweep are relative to it.
    QString baseDir;
    QString network;
    QString script;
    QString deployment;
    // The routing rule of every run ("shortest" or "first-found"); empty: the network's own.
    QString routing;
    QList<Parameter> parameters;

    // Reads a TOML sweep file (through Python's tomllib). False with a message that names
    // the file, and the line and column for a syntax error.
    static bool readSweepFile(const QString &path, SweepPlan *plan, QString *error);

    QByteArray toJson() const;
    bool save(const QString &path, QString *error) const;
    static bool load(const QString &path, SweepPlan *plan, QString *error);

    int runCount() const;
    // The parameters of a run, by name, in the sweep's order.
    QList<QPair<QString, QString>> parametersOf(int run) const;
    // What the run does, with its outputs in outDir.
    SingleRun::Request requestOf(int run, const QString &outDir) const;
    // A digest of everything that defines a run, as it is now: the contents of its network,
    // template and deployment files, its parameters, the routing rule and Tarvello's version.
    // A run whose status holds another one ran under an earlier definition.
    QString definitionOf(int run) const;
    // The folder of a run under the sweep's output folder: run-001, run-002, ...
    static QString runFolderName(int run, int runCount);

private:
    bool setFrom(const QByteArray &json, QString *error);
    QString resolved(const QString &path) const;
};
