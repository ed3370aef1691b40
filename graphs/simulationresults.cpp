#include "graphs/simulationresults.h"

#include <QPushButton>
#include <QTabWidget>

#include "graphs/simulationgraphic.h"
#include "graphs/simulationgraphicview.h"

SimulationResults::SimulationResults(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    connect(ui.okBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void SimulationResults::setGraphics(QList<SimulationGraphic *> graphs)
{
    for (int i = 0; i < graphs.size(); ++i) {
        SimulationGraphic *graphic = graphs.at(i);
        QString text = QString::fromUtf8(graphic->title());
        if (text.isEmpty())
            text = tr("Graph %1").arg(i + 1);
        // A tab text takes "&" as a shortcut mark; a title shows its ampersands as written.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));

        auto *view = new SimulationGraphicView(ui.graphsTab);
        ui.graphsTab->addTab(view, text);
        if (i == 0)
            ui.graphsTab->removeTab(0); // the form's placeholder page
        view->setGraphic(graphic);
    }
}
