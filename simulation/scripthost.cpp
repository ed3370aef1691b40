#include "simulation/scripthost.h"

#include <QString>

#include "graphs/simulationgraphic.h"
#include "simulation/runcontroller.h"
#include "simulation/simulationevent.h"

ScriptHost::~ScriptHost()
{
    deleteGraphics();
}

bool ScriptHost::showsCustomProgress() const
{
    return run->display().flags().customSimulationProgress;
}

void ScriptHost::setComponentMessage(const char *name, const char *message)
{
    if (showsCustomProgress())
        run->deliver(new SimulationEvent(SimulationEvent::ComponentMessage, QString::fromUtf8(name),
                                         QString::fromUtf8(message)));
}

void ScriptHost::setComponentRedLevel(const char *name, int level)
{
    if (showsCustomProgress())
        run->deliver(
            new SimulationEvent(SimulationEvent::ComponentRedLevel, QString::fromUtf8(name), QString(), level));
}

void ScriptHost::incComponentRedLevel(const char *name)
{
    if (showsCustomProgress())
        run->deliver(new SimulationEvent(SimulationEvent::IncComponentRedLevel, QString::fromUtf8(name), QString()));
}

void ScriptHost::decComponentRedLevel(const char *name)
{
    if (showsCustomProgress())
        run->deliver(new SimulationEvent(SimulationEvent::DecComponentRedLevel, QString::fromUtf8(name), QString()));
}

void ScriptHost::scriptStdoutMsg(const char *msg)
{
    run->scriptOutput(QString::fromUtf8(msg));
}

void ScriptHost::scriptStderrMsg(const char *msg)
{
    run->scriptError(QString::fromUtf8(msg));
}

SimulationGraphic *ScriptHost::createGraphic()
{
    graphicList.append(new SimulationGraphic);
    return graphicList.last();
}

void ScriptHost::deleteGraphics()
{
    qDeleteAll(graphicList);
    graphicList.clear();
}
