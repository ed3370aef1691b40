#include <QAction>
#include <QDockWidget>
#include <QDomDocument>
#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include "app/netsmith.h"
#include "rundisplay/networktools.h"
#include "batch/runprocess.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"
#include "support/runwindow.h"
#include "support/testsettings.h"

// The network check in the window: Network > Check Network lists and marks what it finds,
// double-clicking a finding shows its components, the marks go with the next edit or Clear,
// and a run checks the network before it writes the platform.
class TstNetworkCheckWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void checkListsAndMarksUntilTheNextEdit();
    void doubleClickShowsTheFinding();
    void runChecksFirst_data();
    void runChecksFirst();
    void exportWritesThePlatform();
};

namespace {

QStringList paragraphs(QTextEdit *edit)
{
    return edit->toPlainText().split(QLatin1Char('\n'));
}

// The paragraph of the output panel that holds text, -1 when none does.
int blockOf(QTextEdit *edit, const QString &text)
{
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block.blockNumber();
    }
    return -1;
}

} // namespace

void TstNetworkCheckWindow::checkListsAndMarksUntilTheNextEdit()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *first = f.placeNode({100, 100});
    GridNode *second = f.placeNode({400, 100});
    QVERIFY(first && second);
    Netsmith &w = f.window;

    w.ui().actionCheck_Network->trigger();
    const QStringList lines = paragraphs(w.ui().outputEdit);
    QCOMPARE(lines.last(),
             QStringLiteral("  Warning: Hosts %1 and %2 cannot reach each other.").arg(first->name(), second->name()));
    QVERIFY(lines.contains("Network check: 1 warning. Double-click a line to show its components."));
    QVERIFY(w.ui().dockOutput->isVisible());
    // One red outline around each of the two hosts.
    QCOMPARE(w.networkTools().marks().size(), 2);
    for (QGraphicsItem *mark : w.networkTools().marks()) {
        QCOMPARE(mark->scene(), w.scene());
        QVERIFY(first->sceneBoundingRect().intersects(mark->sceneBoundingRect())
                || second->sceneBoundingRect().intersects(mark->sceneBoundingRect()));
    }

    // An edit takes the marks off; so does Clear after the next check.
    f.placeNode({250, 300});
    QCOMPARE(w.networkTools().marks().size(), 0);
    QCOMPARE(ItemQueries::itemsOfType(w.scene(), 0).size(), 3);
    w.ui().actionCheck_Network->trigger();
    QVERIFY(w.networkTools().marks().size() > 0);
    w.ui().actionClear->trigger();
    QCOMPARE(w.networkTools().marks().size(), 0);

    // A sound network: one line that says so, and no mark.
    w.clearNetwork();
    buildNetwork(w.scene(), "N A 1e9; N B 1e9; L Net 1e8 0; C A Net; C Net B");
    w.ui().actionCheck_Network->trigger();
    QCOMPARE(paragraphs(w.ui().outputEdit).last(), QStringLiteral("Network check: no problem found."));
    QCOMPARE(w.networkTools().marks().size(), 0);
}

void TstNetworkCheckWindow::doubleClickShowsTheFinding()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Netsmith &w = f.window;
    buildNetwork(w.scene(), "N A 0; N B 1e9; N Far 1e9; L L1 1e8 0; C A L1; C L1 B");
    findComponent(w.scene(), "Far")->setPos(1800, 1800);
    w.ui().actionCheck_Network->trigger();
    QTextEdit *output = w.ui().outputEdit;
    const int powerLine = blockOf(output, "Grid node A has a power of 0");
    const int pairLine = blockOf(output, "Hosts B and Far cannot reach each other.");
    QVERIFY(powerLine >= 0 && pairLine >= 0);

    // Double-clicked with the mouse, the line selects the finding's components and the view
    // shows them.
    const QRect lineRect = output->cursorRect(QTextCursor(output->document()->findBlockByNumber(pairLine)));
    QTest::mouseDClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, lineRect.center() + QPoint(20, 0));
    QCOMPARE(f.selectedIds(), (QList<int>{findComponent(w.scene(), "B")->id(), findComponent(w.scene(), "Far")->id()}));
    const QRectF shown = w.ui().graphicsView->mapToScene(w.ui().graphicsView->viewport()->rect()).boundingRect();
    QVERIFY(shown.intersects(findComponent(w.scene(), "Far")->sceneBoundingRect())
            || shown.intersects(findComponent(w.scene(), "B")->sceneBoundingRect()));

    QVERIFY(w.networkTools().showFindingAt(powerLine));
    QCOMPARE(f.selectedIds(), QList<int>{findComponent(w.scene(), "A")->id()});
    // The heading and lines of other kinds select nothing.
    QVERIFY(!w.networkTools().showFindingAt(blockOf(output, "Network check:")));
    QCOMPARE(f.selectedIds(), QList<int>{findComponent(w.scene(), "A")->id()});

    // The findings were about that network: once another one takes its place (its items have
    // the same ids), their lines select nothing of it.
    w.clearNetwork();
    buildNetwork(w.scene(), "N A2 1e9; N B2 1e9; N C2 1e9; L L2 1e8 0; C A2 L2; C L2 B2");
    QVERIFY(!w.networkTools().showFindingAt(powerLine));
    QVERIFY(!w.networkTools().showFindingAt(pairLine));
    QCOMPARE(f.selectedIds(), QList<int>());
}

void TstNetworkCheckWindow::runChecksFirst_data()
{
    QTest::addColumn<QString>("change");     // applied to the example network
    QTest::addColumn<QString>("deployment"); // in the examples folder, or written by the test
    QTest::addColumn<QString>("refusal");    // why the run does not start; empty: it starts
    QTest::addColumn<QString>("finding");    // a line the check lists; empty: none

    const QString networkErrors = QStringLiteral("The network has errors: the run does not start.");
    QTest::addRow("sound") << "" << "master_worker_deployment.xml" << "" << "";
    QTest::addRow("power 0") << "power" << "master_worker_deployment.xml" << networkErrors
                             << "Error: Grid node Alpha has a power of 0 flops";
    QTest::addRow("lone host no actor uses") << "lone" << "master_worker_deployment.xml" << "" << "";
    QTest::addRow("lone host an actor uses") << "lone" << "lone.xml" << networkErrors
                                             << "Error: Hosts Alpha and Lone cannot reach each other";
    QTest::addRow("deployment names a host the network lacks")
        << "" << "omega.xml" << "The deployment file names hosts the network does not have: the run does not start."
        << "Error: The deployment runs actors on host Omega, which the network does not have.";
    QTest::addRow("deployment not XML") << "" << "notxml.xml" << ""
                                        << "is not well-formed XML: Start tag expected. (line 1, column 1). The "
                                           "template gets it as it is; the hosts it names are not checked.";
}

void TstNetworkCheckWindow::runChecksFirst()
{
    QFETCH(QString, change);
    QFETCH(QString, deployment);
    QFETCH(QString, refusal);
    QFETCH(QString, finding);
    const bool refused = !refusal.isEmpty();

    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    Netsmith &w = f.window();
    if (change == "power")
        static_cast<GridNode *>(findComponent(w.scene(), "Alpha"))->setPower(0);
    if (change == "lone") {
        auto *lone = new GridNode(w.scene(), w.takeNextId());
        lone->setName("Lone");
        lone->setPower(1e9);
        lone->setPos(600, 400);
    }
    QString deployFile = RunWindow::examplesDir() + "/" + deployment;
    if (deployment == "lone.xml")
        deployFile = f.writeFile("lone.xml", "<?xml version='1.0'?>\n<platform version=\"4.1\">\n"
                                             "  <actor host=\"Alpha\" function=\"master\"/>\n"
                                             "  <actor host=\"Lone\" function=\"worker\"/>\n</platform>\n");
    else if (deployment == "omega.xml")
        deployFile = f.writeFile("omega.xml", "<?xml version='1.0'?>\n<platform version=\"4.1\">\n"
                                              "  <actor host=\"Omega\" function=\"worker\"/>\n</platform>\n");
    else if (deployment == "notxml.xml")
        deployFile = f.writeFile("notxml.xml", "tasks: 12\nworkers: Beta, Gamma\n");
    // A deployment that is not XML starts the run: the template reads it and says what is wrong.
    const QString script = RunWindow::examplesDir() + "/master_worker.py";
    const QString entry = RunWindow::addTemplate(script);
    w.run(entry, script, deployFile);

    const QStringList lines = f.outputLines();
    QCOMPARE(lines.contains("The network has errors: the run does not start."),
             refusal == QLatin1String("The network has errors: the run does not start."));
    if (refused)
        QVERIFY2(lines.contains(refusal), qPrintable(lines.join('\n')));
    QCOMPARE(lines.contains("Running..."), !refused);
    QCOMPARE(lines.contains("Building Platform file..."), !refused);
    if (!finding.isEmpty())
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(finding); }),
                 qPrintable(lines.join('\n')));
    else
        QVERIFY(!lines.join('\n').contains("Network check before the run"));
    // Findings about the deployment alone mark nothing on the drawing.
    QCOMPARE(w.networkTools().marks().isEmpty(), finding.isEmpty() || deployment == "omega.xml" || deployment == "notxml.xml");
    QVERIFY(w.ui().actionRun->isEnabled());
}

void TstNetworkCheckWindow::exportWritesThePlatform()
{
    RunWindow f;
    QVERIFY(f.isValid());
    Netsmith &w = f.window();
    const QString path = QFileInfo(f.writeFile("probe", "")).absolutePath() + "/exported.xml";
    {
        ModalScript script;
        script.then(ModalScript::chooseFile(path));
        w.ui().actionExport_SimGrid_Platform->trigger();
        QCOMPARE(script.pending(), 0);
    }
    QDomDocument document;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(document.setContent(&file));
    file.close();
    QCOMPARE(document.documentElement().attribute("version"), QStringLiteral("4.1"));
    QCOMPARE(document.elementsByTagName("host").size(), 3);
    QVERIFY(w.statusBar()->currentMessage().contains(path));

    // A network with errors is not exported: the file keeps what it held.
    static_cast<GridNode *>(findComponent(w.scene(), "Beta"))->setPower(-1);
    ModalScript script;
    script.then(ModalScript::click(QMessageBox::Ok));
    QVERIFY(!w.networkTools().exportSimgridPlatform(f.writeFile("refused.xml", "old")));
    QVERIFY(paragraphs(w.ui().outputEdit).contains("  Error: Grid node Beta has a power of -1 flops; it must be a number above 0."));
    QCOMPARE(script.seen().value(0).kind, QStringLiteral("warning"));
    QVERIFY(script.seen().value(0).text.contains("The network has errors; no platform was written."));
    QFile refused(f.writeFile("refused.xml", "old"));
    QVERIFY(refused.open(QIODevice::ReadOnly));
    QCOMPARE(refused.readAll(), QByteArray("old"));
}

QTEST_MAIN(TstNetworkCheckWindow)
#include "tst_networkcheckwindow.moc"
