#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "app/netsmith.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationresults.h"
#include "model/designercomponent.h"
#include "settings/settingsstore.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"
#include "support/runwindow.h"
#include "support/testsettings.h"

namespace {

const QStringList hosts{"Alpha", "Beta", "Gamma"};

QString example(const QString &name)
{
    return RunWindow::examplesDir() + QLatin1Char('/') + name;
}

// The text shown above a component; empty when it never had a message.
QString messageOf(DesignerComponent *component)
{
    return component->messageItem() ? component->messageItem()->toPlainText() : QString();
}

} // namespace

// The example templates run end to end in the window, with the real SimGrid.
class TstExampleRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void debugModeShowsFunctionEntryAndExit();
    void componentsTemplateDrivesTheDrawing();
    void graphsTemplateOffersItsResults();
    void networkWithTwoPathsRunsOnTheFirst();
};

void TstExampleRuns::debugModeShowsFunctionEntryAndExit()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString entry = RunWindow::addTemplate(example("master_worker.py"));
    for (const bool debug : {true, false}) {
        setDebugMode(debug);
        f.window().ui().outputEdit->clear();
        f.window().run(entry, example("master_worker.py"), example("master_worker_deployment.xml"));
        const QStringList lines = f.outputLines();
        QVERIFY2(lines.contains("Main function returned 0"), qPrintable(lines.join('\n')));
        // One entry and one exit per actor: a master and three workers.
        QCOMPARE(lines.count("Function Entry: master"), debug ? 1 : 0);
        QCOMPARE(lines.count("Function Exit: master"), debug ? 1 : 0);
        QCOMPARE(lines.count("Function Entry: worker"), debug ? 3 : 0);
        QCOMPARE(lines.count("Function Exit: worker"), debug ? 3 : 0);
        if (debug)
            QVERIFY(lines.indexOf("Function Entry: master") < lines.indexOf("Function Exit: master"));
    }
}

// The template's own messages and red levels reach the drawing while the run goes on, and it
// leaves every worker idle at level 0.
void TstExampleRuns::componentsTemplateDrivesTheDrawing()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString entry = RunWindow::addTemplate(example("components.py"));
    Netsmith &w = f.window();
    int highest = 0;
    QStringList backboneMessages;
    // Sampled all through the run, between the events the window shows.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &w, [&] {
        for (const QString &host : hosts)
            highest = qMax(highest, findComponent(w.scene(), host)->redLevel());
        const QString message = messageOf(findComponent(w.scene(), "Backbone"));
        if (backboneMessages.isEmpty() || backboneMessages.last() != message)
            backboneMessages << message;
    });
    sampler.start(1);
    w.run(entry, example("components.py"), example("master_worker_deployment.xml"));
    sampler.stop();

    QVERIFY2(f.outputLines().contains("Main function returned 0"), qPrintable(f.outputLines().join('\n')));
    QVERIFY(backboneMessages.contains("carrying tasks"));
    QCOMPARE(messageOf(findComponent(w.scene(), "Backbone")), QString());
    QVERIFY(highest >= 5);
    for (const QString &host : hosts) {
        QCOMPARE(findComponent(w.scene(), host)->redLevel(), 0);
        QCOMPARE(messageOf(findComponent(w.scene(), host)), QStringLiteral("idle"));
    }
}

// At the end of a run that built graphs the window asks whether to show them; yes opens the
// results window with one tab per graph.
void TstExampleRuns::graphsTemplateOffersItsResults()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString entry = RunWindow::addTemplate(example("graphs.py"));
    Netsmith &w = f.window();

    QStringList tabs;
    ModalScript script;
    script.then(ModalScript::click(QMessageBox::Yes)).then([&tabs](QWidget *modal) {
        if (auto *tabWidget = modal->findChild<QTabWidget *>(QStringLiteral("graphsTab"))) {
            for (int i = 0; i < tabWidget->count(); ++i)
                tabs << tabWidget->tabText(i);
        }
        qobject_cast<QDialog *>(modal)->accept();
    });
    w.run(entry, example("graphs.py"), example("master_worker_deployment.xml"));

    QVERIFY2(f.outputLines().contains("Task progress: result back has 12 points."),
             qPrintable(f.outputLines().join('\n')));
    QCOMPARE(script.seen().size(), 2);
    QCOMPARE(script.seen().at(0).kind, QStringLiteral("information"));
    QCOMPARE(script.seen().at(0).title, QStringLiteral("Simulation Finished"));
    QCOMPARE(script.seen().at(0).text, QStringLiteral("Do you want to display results?"));
    QCOMPARE(script.seen().at(1).kind, QStringLiteral("SimulationResults"));
    QCOMPARE(tabs, QStringList{"Task progress"});
    QCOMPARE(w.graphics().size(), 1);
    QCOMPARE(w.graphics().first()->curveCount(), 2);
    QCOMPARE(w.graphics().first()->curve(1)->points().size(), 12);
    QVERIFY(w.ui().actionDisplay_Graphics->isEnabled());
}

// Two paths between the same two hosts: the platform file lists only the first route of
// each pair, so the run has no duplicate to warn about and goes through.
void TstExampleRuns::networkWithTwoPathsRunsOnTheFirst()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    Netsmith &w = f.window();
    w.clearNetwork();
    buildNetwork(w.scene(), "N Alpha 1e+09; N Beta 2e+09; L Fast 1e+08 1e-05; L Slow 1e+06 0.001;"
                            "C Alpha Fast; C Fast Beta; C Alpha Slow; C Slow Beta");
    w.markSaved();
    const QString script = f.writeFile("pair.py", QStringLiteral(R"(
import gridsim
from simgrid import Engine, Mailbox


def master():
    Mailbox.by_name("Beta").put("ping", 1000000)
    print(f"sent at {Engine.clock:g}")


def worker():
    Mailbox.by_name("Beta").get()


def main(platform, deployment):
    return gridsim.run(platform, deployment)
)"));
    const QString deployment = f.writeFile("pair.xml", QStringLiteral(
        "<?xml version='1.0'?>\n<platform version=\"4.1\">\n"
        "<actor host=\"Alpha\" function=\"master\"/>\n<actor host=\"Beta\" function=\"worker\"/>\n"
        "</platform>\n"));
    const QString entry = RunWindow::addTemplate(script);
    for (int round = 0; round < 2; ++round) {
        w.ui().outputEdit->clear();
        w.run(entry, script, deployment);
        const QStringList lines = f.outputLines();
        QVERIFY2(lines.contains("Main function returned 0"), qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter(QRegularExpression("^Warning: the platform lists several routes")).size(), 0);
    }
}

QTEST_MAIN(TstExampleRuns)
#include "tst_exampleruns.moc"
