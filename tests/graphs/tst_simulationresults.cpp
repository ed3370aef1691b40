#include <QGraphicsTextItem>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <vector>

#include "graphs/simulationgraphic.h"
#include "graphs/simulationgraphicview.h"
#include "graphs/simulationresults.h"
#include "support/drawngraph.h"

namespace {

QTabWidget *tabsOf(SimulationResults &results)
{
    return results.findChild<QTabWidget *>(QStringLiteral("graphsTab"));
}

} // namespace

// The results window: one tab per graph, each with its own view.
class TstSimulationResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabPerGraph_data();
    void tabPerGraph();
    void emptyListKeepsPlaceholder();
    void viewsKeepTheirOwnCopies();
    void okAccepts();
};

void TstSimulationResults::tabPerGraph_data()
{
    QTest::addColumn<QList<QByteArray>>("titles");
    QTest::addColumn<QStringList>("tabTexts");

    QTest::addRow("titled, then untitled")
        << QList<QByteArray>{"Throughput", ""} << QStringList{"Throughput", "Graph 2"};
    QTest::addRow("all untitled")
        << QList<QByteArray>{"", "", ""} << QStringList{"Graph 1", "Graph 2", "Graph 3"};
    QTest::addRow("one graph") << QList<QByteArray>{"only"} << QStringList{"only"};
    // A single "&" in a tab text would turn into a shortcut mark and vanish.
    QTest::addRow("ampersand shown as written")
        << QList<QByteArray>{"R&D"} << QStringList{"R&&D"};
}

void TstSimulationResults::tabPerGraph()
{
    QFETCH(QList<QByteArray>, titles);
    QFETCH(QStringList, tabTexts);
    std::vector<std::unique_ptr<SimulationGraphic>> graphs;
    QList<SimulationGraphic *> list;
    for (const QByteArray &title : std::as_const(titles)) {
        graphs.push_back(std::make_unique<SimulationGraphic>());
        graphs.back()->setTitle(title.constData());
        list.append(graphs.back().get());
    }
    SimulationResults results;
    results.setGraphics(list);

    QTabWidget *tabs = tabsOf(results);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
        QVERIFY(qobject_cast<SimulationGraphicView *>(tabs->widget(i)));
    }
    QCOMPARE(texts, tabTexts);
    QCOMPARE(tabs->currentIndex(), 0);
}

void TstSimulationResults::emptyListKeepsPlaceholder()
{
    SimulationResults results;
    results.setGraphics({});
    QTabWidget *tabs = tabsOf(results);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Graph"));
    QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("Graph"));
    QCOMPARE(results.windowTitle(), QStringLiteral("Simulation Results"));
}

void TstSimulationResults::viewsKeepTheirOwnCopies()
{
    auto first = std::make_unique<SimulationGraphic>();
    first->setTitle("first");
    auto *a = first->createCurve();
    a->setText("alpha");
    a->addPoint(0, 0);
    a->addPoint(1, 2);
    auto second = std::make_unique<SimulationGraphic>();
    auto *b = second->createCurve();
    b->setText("beta");
    b->addPoint(5, 5);
    b->addPoint(6, 1);

    SimulationResults results;
    results.setGraphics({first.get(), second.get()});
    // The window is shown after the run's graphs are gone: the views draw from their copies.
    first.reset();
    second.reset();
    results.resize(700, 600);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));

    QTabWidget *tabs = tabsOf(results);
    const QStringList names{QStringLiteral("alpha"), QStringLiteral("beta")};
    for (int i = 0; i < 2; ++i) {
        tabs->setCurrentIndex(i);
        auto *view = qobject_cast<SimulationGraphicView *>(tabs->widget(i));
        QVERIFY(QTest::qWaitFor([view] { return !DrawnGraph(*view).curves.isEmpty(); }));
        const DrawnGraph drawn(*view);
        QCOMPARE(drawn.legendTexts.size(), 1);
        QCOMPARE(drawn.legendTexts.first()->toPlainText(), names.at(i));
        QCOMPARE(drawn.curves.first()->path().elementCount(), 2);
    }
}

void TstSimulationResults::okAccepts()
{
    SimulationResults results;
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    auto *ok = results.findChild<QPushButton *>(QStringLiteral("okBtn"));
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    QVERIFY(ok->isDefault());
    ok->click();
    QCOMPARE(results.result(), int(QDialog::Accepted));
    QVERIFY(!results.isVisible());
}

QTEST_MAIN(TstSimulationResults)
#include "tst_simulationresults.moc"
