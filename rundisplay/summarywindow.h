#pragma once

#include <QDialog>
#include <QList>

#include "batch/runstatus.h"
#include "batch/sweepplan.h"

class QComboBox;
class QLabel;
class QTableWidget;
class SimulationGraphic;

// The summary of a sweep as a table, one row per run (what summary.csv holds), with a graph
// of the simulated time against one of the sweep's parameters, shown in the results window:
// one curve for each combination of the other parameters.
class SummaryWindow : public QDialog
{
    Q_OBJECT

public:
    // Reads the sweep's plan and run statuses from its folder; false with the reason when
    // the folder holds no sweep.
    bool load(const QString &outDir, QString *error);

    explicit SummaryWindow(QWidget *parent = nullptr);
    ~SummaryWindow() override;

    QTableWidget *table() const { return runTable; }
    QComboBox *parameterBox() const { return parameterChoice; }

    // The graph of the simulated time against a parameter, from the runs that succeeded and
    // whose value of it is a number (SimGrid units read by the property's kind). The caller
    // owns it; null when no run gives a point.
    SimulationGraphic *timeGraph(const QString &parameter) const;

public Q_SLOTS:
    // Shows the graph of the chosen parameter in the results window.
    void showGraph();

private:
    QTableWidget *runTable;
    QComboBox *parameterChoice;
    QLabel *countLabel;
    SweepPlan plan;
    QList<RunStatus> runs;
};
