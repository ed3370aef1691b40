/*
 * Shows a run's graphs in a tab dialog and saves the current one. setGraphics adds one
 * SimulationGraphicView per graph, and the first one replaces the form's placeholder page.
 * saveGraph proposes a file name from the current graph's title or tab text, then hands
 * saveCurrentGraph to ExportFile::saveResult. saveCurrentGraph picks the bytes by the path's
 * suffix and writes them. The save button is enabled only while a graph view is the current tab.
 */
#include "graphs/simulationresults.h"

#include <QBuffer>
#include <QPushButton>
#include <QTabWidget>

#include "graphs/exportfile.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationgraphicview.h"

SimulationResults::SimulationResults(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    connect(ui.okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.saveGraphBtn, &QPushButton::clicked, this, &SimulationResults::saveGraph);
    ui.saveGraphBtn->setEnabled(false);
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
        // After the first view is added at index 1, the placeholder is still at index 0; removing
        // it makes the first graph's tab current.
        if (i == 0)
            ui.graphsTab->removeTab(0); // the form's placeholder page
        view->setGraphic(graphic);
    }
    // With an empty list the placeholder stays current, the cast in currentView yields null on it,
    // and the button stays disabled.
    ui.saveGraphBtn->setEnabled(currentView() != nullptr);
}

SimulationGraphicView *SimulationResults::currentView() const
{
    return qobject_cast<SimulationGraphicView *>(ui.graphsTab->currentWidget());
}

bool SimulationResults::saveCurrentGraph(const QString &path, QString *error)
{
    SimulationGraphicView *view = currentView();
    if (!view) {
        *error = tr("There is no graph to save.");
        return false;
    }
    QByteArray data;
    switch (ExportFile::formatOf(path)) {
    case ExportFile::Png:
        data = view->pngData();
        break;
    case ExportFile::Svg:
        data = view->svgData();
        break;
    case ExportFile::Csv: {
        // The CSV is written into data in memory, so all three formats reach the same emptiness
        // check and the same ExportFile::save call.
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        view->writeCsv(&buffer);
        break;
    }
    case ExportFile::Unknown:
        *error = tr("%1 does not end in .png, .svg or .csv: the graph can be saved as a PNG "
                    "image, an SVG drawing or a CSV table of its points.")
                     .arg(path);
        return false;
    }
    // PNG and SVG bytes are empty until the view's first layout, which happens only once its tab
    // has been shown.
    if (data.isEmpty()) {
        *error = tr("The graph has not been drawn yet; show its tab first.");
        return false;
    }
    return ExportFile::save(path, data, error);
}

void SimulationResults::saveGraph()
{
    SimulationGraphicView *view = currentView();
    if (!view)
        return;
    // The title wins over the tab text, and "&" is dropped either way: a title "Load & Store"
    // becomes "Load  Store", and "a/b" becomes "a-b", so the proposed name holds no directory
    // separator.
    QString name = view->title().isEmpty() ? ui.graphsTab->tabText(ui.graphsTab->currentIndex())
                                           : view->title();
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    ExportFile::saveResult(this, tr("Save Graph"), name + QStringLiteral(".png"), ExportFile::pictureKinds(),
                           [this](const QString &path, QString *error) { return saveCurrentGraph(path, error); });
}
