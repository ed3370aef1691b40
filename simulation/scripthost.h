#pragma once

#include <QList>
#include <QString>

#include "simulation/simgridsimulationinterface.h"

class RunController;
class SimulationGraphic;

// What simulation scripts act on: their messages and red levels on components and their
// output lines become events of the run, and the graphs they build are kept here until the
// next clear step. Entered on the simulation thread; strings are UTF-8.
class ScriptHost : public SimgridSimulationInterface
{
public:
    explicit ScriptHost(RunController *run) : run(run) {}
    ~ScriptHost() override;

    void setComponentMessage(const char *name, const char *message) override;
    void setComponentRedLevel(const char *name, int level) override;
    void incComponentRedLevel(const char *name) override;
    void decComponentRedLevel(const char *name) override;
    void scriptStdoutMsg(const char *msg) override;
    void scriptStderrMsg(const char *msg) override;
    SimulationGraphic *createGraphic() override;

    // The graphs built by the script of the last run, in creation order.
    const QList<SimulationGraphic *> &graphics() const { return graphicList; }
    // GUI thread, never while a run goes on: the script may still reach them.
    void deleteGraphics();

private:
    bool showsCustomProgress() const;
    void request(int kind, const char *name, const QString &text = QString(), int value = 0);

    RunController *run;
    // Owned. Filled by the script on the simulation thread during a run without a lock; the
    // GUI thread reads it only after the run and empties it only when no run goes on.
    QList<SimulationGraphic *> graphicList;
};
