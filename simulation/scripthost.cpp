/*
 * Carries out the script API requests for a run. Component requests become SimulationEvents handed
 * to the run controller when its display shows the script's own progress; otherwise the controller
 * keeps them unshown. Script output and errors go to the controller as text. Graphics made for
 * scripts belong to the host until deleteGraphics or destruction.
 */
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

// Shown when the preferences show the script's own progress; recorded in any case.
void ScriptHost::request(int kind, const char *name, const QString &text, int value)
{
    // The preference is read on each request, so a change takes effect at the next one.
    if (showsCustomProgress())
        run->deliver(new SimulationEvent(kind, QString::fromUtf8(name), text, value));
    else
        run->keepUnshown(kind, QString::fromUtf8(name), text, value);
}

void ScriptHost::setComponentMessage(const char *name, const char *message)
{
    request(SimulationEvent::ComponentMessage, name, QString::fromUtf8(message));
}

void ScriptHost::setComponentRedLevel(const char *name, int level)
{
    request(SimulationEvent::ComponentRedLevel, name, QString(), level);
}

void ScriptHost::incComponentRedLevel(const char *name)
{
    request(SimulationEvent::IncComponentRedLevel, name);
}

void ScriptHost::decComponentRedLevel(const char *name)
{
    request(SimulationEvent::DecComponentRedLevel, name);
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
    // The host keeps ownership; the returned pointer stays valid until deleteGraphics.
    return graphicList.last();
}

void ScriptHost::deleteGraphics()
{
    qDeleteAll(graphicList);
    // Emptied after deletion, so a later call, such as the destructor's, finds nothing to delete
    // twice.
    graphicList.clear();
}
