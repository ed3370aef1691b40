#pragma once

#include <QString>

// What a run shows, as the preferences (or a template's own preferences) set it: progress
// lines in the output panel, messages and red levels on the drawing, the script's own
// progress requests, its output and error lines, and whether function calls are traced.
// Both ways of running read them: the window shows by them, tarvello-run prints by them.
struct DisplayFlags
{
    bool showSimulationProgressOutputWindow = false;
    bool showSimulationProgressNetwork = false;
    bool changeNodesColor = false;
    bool customSimulationProgress = false;
    bool showSimulationOutput = false;
    bool showSimulationErrors = false;
    bool debugMode = false;

    // The template's own flags when it has custom preferences, else the global preferences.
    static DisplayFlags forTemplate(const QString &tempEntry);
    // Whether trace events of tasks and processes are shown anywhere.
    bool showsProgress() const
    {
        return showSimulationProgressOutputWindow || showSimulationProgressNetwork || changeNodesColor;
    }
};
