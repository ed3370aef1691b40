/*
 * Builds the sweep summary dialog from a sweep's output folder. load reads plan.json and the run
 * statuses, fills a sortable read-only table whose cells also carry numbers read from SimGrid
 * units, and offers the numeric parameters in a combo box. timeGraph groups the succeeded runs by
 * the values of the other parameters into curves of simulated time against the chosen parameter,
 * and showGraph hands that graph to a modal results window. Both read the runs stored by load, so
 * before a successful load they find no points and return nothing.
 */
#include "rundisplay/summarywindow.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "batch/sweepsummary.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationresults.h"
#include "settings/simgridunits.h"

namespace {

// The kind of a property parameter's values, and the unit the graph's axis names; false for
// a parameter that is not a number (a file).
bool kindOf(const QString &parameter, SimgridUnits::Kind *kind, QString *unit)
{
    // The property is the text after the last dot, so "host1.power" gives "power"; a name with no
    // dot is refused first, whatever its last section reads.
    const QString property = parameter.section(QLatin1Char('.'), -1);
    if (!parameter.contains(QLatin1Char('.')))
        return false;
    if (property == QLatin1String("power")) {
        *kind = SimgridUnits::Speed;
        *unit = SummaryWindow::tr("flops");
    } else if (property == QLatin1String("bandwidth")) {
        *kind = SimgridUnits::Bandwidth;
        *unit = SummaryWindow::tr("bytes/s");
    } else if (property == QLatin1String("latency")) {
        *kind = SimgridUnits::Time;
        *unit = SummaryWindow::tr("s");
    } else {
        // Any other property has no known unit here, so its cells hold no number and it is not
        // offered for the graph.
        return false;
    }
    return true;
}

// A cell of the run table: sorts by its number when it has one, numbers before text.
class SummaryItem : public QTableWidgetItem
{
public:
    // NaN stands for "no number"; only cells holding a number are right-aligned.
    SummaryItem(const QString &text, double number)
        : QTableWidgetItem(text)
        , number(number)
    {
        if (!std::isnan(number))
            setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Numbers sort before text: a numbered cell is less than any text cell, two numbers compare by
    // value, and two text cells fall back to Qt's text order. A cell of another item type counts
    // as text.
    bool operator<(const QTableWidgetItem &other) const override
    {
        const auto *item = dynamic_cast<const SummaryItem *>(&other);
        const double otherNumber = item ? item->number : std::nan("");
        // Exactly one side has a number: that side is the lesser.
        if (std::isnan(number) != std::isnan(otherNumber))
            return !std::isnan(number);
        if (!std::isnan(number))
            return number < otherNumber;
        return QTableWidgetItem::operator<(other);
    }

private:
    double number;
};

// The numbers that the cells of a run's row sort by, in the order of SweepSummary::row;
// NaN where a cell holds no number (a folder, a file, an unfinished run).
QList<double> rowNumbers(const RunStatus &status)
{
    // The first number is the run shown from one, so run 0 sorts as 1; the second cell holds no
    // number.
    const double none = std::nan("");
    QList<double> numbers{double(status.run + 1), none};
    for (const auto &parameter : status.parameters) {
        SimgridUnits::Kind kind;
        QString unit;
        double value = none;
        // A value that cannot be read in its property's unit stays NaN, and its cell sorts as
        // text.
        if (kindOf(parameter.first, &kind, &unit)) {
            const SimgridUnits::Reading reading = SimgridUnits::read(parameter.second, kind);
            if (reading.status == SimgridUnits::Read)
                value = reading.value;
        }
        numbers << value;
    }
    // After the parameters: a cell without a number, the exit code only for a finished run whose
    // code is not negative, the simulated time as it is (NaN when unknown), the wall time only
    // once finished, and a last cell without a number. The order has to match the fields of
    // SweepSummary::row, or cells would sort by another column's number.
    const bool finished = status.state != RunStatus::NotFinished;
    numbers << none << (finished && status.exitCode >= 0 ? double(status.exitCode) : none) << status.simulatedTime
            << (finished ? status.wallTime : none) << none;
    return numbers;
}

// Curves take these colours in turn; the sixth curve reuses the first.
const QColor curveColors[] = {{31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {255, 127, 14}, {148, 103, 189}};

} // namespace

SummaryWindow::SummaryWindow(QWidget *parent)
    : QDialog(parent)
    , runTable(new QTableWidget(this))
    , parameterChoice(new QComboBox(this))
    , countLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("SummaryWindow"));
    setWindowTitle(tr("Sweep Summary"));
    runTable->setObjectName(QStringLiteral("runTable"));
    runTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    runTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    runTable->verticalHeader()->hide();
    runTable->horizontalHeader()->setStretchLastSection(true);
    parameterChoice->setObjectName(QStringLiteral("parameterChoice"));

    auto *graphButton = new QPushButton(tr("Show Graph"), this);
    graphButton->setObjectName(QStringLiteral("graphButton"));
    connect(graphButton, &QPushButton::clicked, this, &SummaryWindow::showGraph);
    auto *closeButton = new QPushButton(tr("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *graphRow = new QHBoxLayout;
    graphRow->addWidget(new QLabel(tr("Simulated time against"), this));
    graphRow->addWidget(parameterChoice, 1);
    graphRow->addWidget(graphButton);
    graphRow->addStretch();
    graphRow->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(countLabel);
    layout->addWidget(runTable, 1);
    layout->addLayout(graphRow);
    // The default size grows only if the layout's minimum needs more.
    resize(QSize(820, 480).expandedTo(minimumSizeHint()));
}

SummaryWindow::~SummaryWindow() = default;

bool SummaryWindow::load(const QString &outDir, QString *error)
{
    // A missing or unreadable plan leaves the table and the choice as they were and passes
    // SweepPlan::load's reason on.
    if (!SweepPlan::load(QDir(outDir).filePath(QStringLiteral("plan.json")), &plan, error))
        return false;
    runs = SweepSummary::collect(plan, outDir);
    const QStringList header = SweepSummary::header(plan);
    runTable->clear();
    runTable->setColumnCount(int(header.size()));
    runTable->setHorizontalHeaderLabels(header);
    // Sorting stays off while the cells go in, since with it on the table may move a row after
    // each setItem and scatter the rest of that row; it is turned back on afterwards and sorted by
    // the run number.
    runTable->setSortingEnabled(false);
    runTable->setRowCount(int(runs.size()));
    // With no column of that header the index is -1, and no cell is reformatted.
    const int timeColumn = int(header.indexOf(QStringLiteral("simulated time")));
    for (int row = 0; row < runs.size(); ++row) {
        const RunStatus &status = runs.at(row);
        const QStringList fields = SweepSummary::row(status, int(runs.size()));
        const QList<double> numbers = rowNumbers(status);
        for (int column = 0; column < fields.size(); ++column) {
            // Columns beyond the list of numbers get NaN, so such cells still appear and sort as
            // text.
            auto *item = new SummaryItem(fields.at(column), numbers.value(column, std::nan("")));
            // As the output panel shows it; summary.csv has every digit.
            if (column == timeColumn && !std::isnan(status.simulatedTime)) {
                // Six significant digits, so 12.3456789 shows as 12.3457; the full text stays in
                // the tool tip.
                item->setText(QString::number(status.simulatedTime, 'g', 6));
                item->setToolTip(fields.at(column));
            }
            // Every cell of a run that did not succeed is drawn red, so a whole row stands out.
            if (status.state != RunStatus::Succeeded)
                item->setForeground(QColor(190, 20, 20));
            runTable->setItem(row, column, item);
        }
    }
    runTable->setSortingEnabled(true);
    runTable->sortByColumn(0, Qt::AscendingOrder);
    runTable->resizeColumnsToContents();
    runTable->resizeRowsToContents();
    countLabel->setText(tr("%1, in %2").arg(SweepSummary::countText(runs), QDir::toNativeSeparators(outDir)));

    parameterChoice->clear();
    // Only parameters whose property has a known unit are offered; the choice is disabled when
    // none is.
    for (const SweepPlan::Parameter &parameter : std::as_const(plan.parameters)) {
        SimgridUnits::Kind kind;
        QString unit;
        if (kindOf(parameter.name, &kind, &unit))
            parameterChoice->addItem(parameter.name);
    }
    parameterChoice->setEnabled(parameterChoice->count() > 0);
    return true;
}

SimulationGraphic *SummaryWindow::timeGraph(const QString &parameter) const
{
    SimgridUnits::Kind kind;
    QString unit;
    // A parameter that is not a number gives no graph.
    if (!kindOf(parameter, &kind, &unit))
        return nullptr;
    // One curve for each combination of the other parameters, in the order first met.
    QStringList curveNames;
    QMap<QString, QList<QPointF>> points;
    for (const RunStatus &status : runs) {
        // Runs that failed, did not finish or have no simulated time give no point.
        if (status.state != RunStatus::Succeeded || std::isnan(status.simulatedTime))
            continue;
        QStringList others;
        double x = std::nan("");
        for (const auto &value : status.parameters) {
            if (value.first == parameter) {
                const SimgridUnits::Reading reading = SimgridUnits::read(value.second, kind);
                if (reading.status == SimgridUnits::Read)
                    x = reading.value;
            } else {
                // The other parameters name the curve as "name=value", joined by ", " in the run's
                // order: graphing against "a.latency" with "a.bandwidth" also swept puts runs of
                // equal bandwidth on one curve named like "a.bandwidth=1e9".
                others << value.first + QLatin1Char('=') + value.second;
            }
        }
        // A run whose value of the parameter is absent or unreadable gives no point.
        if (std::isnan(x))
            continue;
        const QString name = others.isEmpty() ? tr("simulated time") : others.join(QStringLiteral(", "));
        // QMap iterates by key, so the first-met order of curves is kept apart in curveNames.
        if (!points.contains(name))
            curveNames << name;
        points[name] << QPointF(x, status.simulatedTime);
    }
    if (curveNames.isEmpty())
        return nullptr;

    auto *graph = new SimulationGraphic;
    graph->setTitle(tr("Simulated time against %1").arg(parameter).toUtf8().constData());
    graph->setXText(QStringLiteral("%1 (%2)").arg(parameter, unit).toUtf8().constData());
    graph->setYText(tr("simulated time (s)").toUtf8().constData());
    for (qsizetype c = 0; c < curveNames.size(); ++c) {
        QList<QPointF> curvePoints = points.value(curveNames.at(c));
        // Points are sorted by x so each curve is drawn left to right, whatever order the runs
        // came in.
        std::sort(curvePoints.begin(), curvePoints.end(),
                  [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        SimulationGraphicCurve *curve = graph->createCurve();
        curve->setText(curveNames.at(c).toUtf8().constData());
        const QColor color = curveColors[c % std::size(curveColors)];
        curve->setColor(color.red(), color.green(), color.blue());
        curve->setWidth(2);
        for (const QPointF &point : std::as_const(curvePoints))
            curve->addPoint(point.x(), point.y());
    }
    return graph;
}

void SummaryWindow::showGraph()
{
    // An empty choice has no text, which kindOf refuses, so nothing is shown.
    SimulationGraphic *graph = timeGraph(parameterChoice->currentText());
    if (!graph)
        return;
    SimulationResults results(this);
    results.setGraphics({graph});
    // The results window prepares its own copy.
    delete graph;
    // Blocks until the results window is closed; it is destroyed on return.
    results.exec();
}
