#pragma once

#include <QList>
#include <QMutex>
#include <QStringList>

#include <functional>

#include "simulation/simgridsimulationinterface.h"

class SimulationGraphic;

// A script host that records every request as a line of text ("setComponentRedLevel(n,5)")
// and owns the graphs it creates. Requests arrive on whatever thread the script runs on.
class RecordingScriptHost : public SimgridSimulationInterface
{
public:
    ~RecordingScriptHost() override;

    void setComponentMessage(const char *name, const char *message) override;
    void setComponentRedLevel(const char *name, int level) override;
    void incComponentRedLevel(const char *name) override;
    void decComponentRedLevel(const char *name) override;
    void scriptStdoutMsg(const char *msg) override;
    void scriptStderrMsg(const char *msg) override;
    SimulationGraphic *createGraphic() override;

    QStringList calls() const;
    // Everything written to the output and error streams, joined.
    QString output() const;
    QString errors() const;
    QList<SimulationGraphic *> graphics() const;
    void clear();

    // Called on the script's thread, without the interpreter lock, for every output text.
    std::function<void(const QString &)> onOutput;

private:
    void record(const QString &call);

    // Shared between the script's thread and the test's thread; guarded by mutex.
    mutable QMutex mutex;
    QStringList callList;
    QString outputText;
    QString errorText;
    QList<SimulationGraphic *> graphicList; // owned
};
