#pragma once

#include <QDialog>
#include <QList>

#include "graphs/simulationresultsui.h"

class SimulationGraphic;

// The results of a run: one tab per graph the script built, each with its graph view.
class SimulationResults : public QDialog
{
    Q_OBJECT

public:
    explicit SimulationResults(QWidget *parent = nullptr);

    // The views prepare their own copies; the graphs are not referred to afterwards.
    void setGraphics(QList<SimulationGraphic *> graphs);

private:
    SimulationResultsUi ui;
};
