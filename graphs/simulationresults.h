#pragma once

#include <QDialog>
#include <QList>

#include "graphs/simulationresultsui.h"

class SimulationGraphic;
class SimulationGraphicView;

// The results of a run: one tab per graph the script built, each with its graph view. The
// graph shown can be saved as a picture (PNG, SVG) or as a table of its points (CSV).
class SimulationResults : public QDialog
{
    Q_OBJECT

public:
    explicit SimulationResults(QWidget *parent = nullptr);

    // The views prepare their own copies; the graphs are not referred to afterwards.
    void setGraphics(QList<SimulationGraphic *> graphs);

    // Saves the graph shown in the format that the file's suffix names (png, svg or csv).
    // False with a message for the user when there is no graph, the suffix is unknown or
    // the file cannot be written.
    bool saveCurrentGraph(const QString &path, QString *error);

public Q_SLOTS:
    // Asks for a file and saves the graph shown there; a failure is shown in a message box.
    void saveGraph();

private:
    SimulationGraphicView *currentView() const;

    SimulationResultsUi ui;
};
