/*
 * Builds a run's display flags from one of two sources, chosen by the template's customPrefs flag:
 * the template's own stored flags or the global preferences.
 */
#include "simulation/displayflags.h"

#include "settings/settingsstore.h"
#include "settings/templatestore.h"

DisplayFlags DisplayFlags::forTemplate(const QString &tempEntry)
{
    DisplayFlags flags;
    // customPrefs falls back to false, so an unknown or empty entry id takes the global
    // preferences; even under custom preferences each flag the template never stored falls back to
    // the global one.
    if (templateCustomPrefs(tempEntry)) {
        flags.debugMode = templateDebugMode(tempEntry);
        flags.changeNodesColor = templateChangeNodesColor(tempEntry);
        flags.customSimulationProgress = templateCustomSimulationProgress(tempEntry);
        flags.showSimulationProgressNetwork = templateShowSimulationProgressNetwork(tempEntry);
        flags.showSimulationProgressOutputWindow = templateShowSimulationProgressOutputWindow(tempEntry);
        flags.showSimulationOutput = templateShowSimulationOutput(tempEntry);
        flags.showSimulationErrors = templateShowSimulationErrors(tempEntry);
    } else {
        flags.debugMode = ::debugMode();
        flags.changeNodesColor = ::changeNodesColor();
        flags.customSimulationProgress = ::customSimulationProgress();
        flags.showSimulationProgressNetwork = ::showSimulationProgressNetwork();
        flags.showSimulationProgressOutputWindow = ::showSimulationProgressOutputWindow();
        flags.showSimulationOutput = ::showSimulationOutput();
        flags.showSimulationErrors = ::showSimulationErrors();
    }
    return flags;
}
