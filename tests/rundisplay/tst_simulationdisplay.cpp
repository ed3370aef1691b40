/*
 * Tests how SimulationDisplay turns run events into output panel lines and into messages and red
 * levels on the network's components. DisplayFixture builds a scene from a compact network text
 * through buildNetwork, plus an OutputPanel over a QTextEdit and a display over both. Tests set
 * the progress flags, call fillComponents so the display collects the scene's components by name,
 * then feed events through show. traceEvent builds the TraceEvent a run builds for each callback
 * kind. Settings are reset before each test, since the last test writes global and template
 * preferences.
 */
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "model/designercomponent.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "rundisplay/outputpanel.h"
#include "rundisplay/simulationdisplay.h"
#include "simulation/simulationevent.h"
#include "simulation/traceevent.h"
#include "support/networkbuilder.h"
#include "support/testsettings.h"

namespace {

// Empty while the component has no message item, so tests can compare with an empty string.
QString messageOf(DesignerComponent *component)
{
    return component->messageItem() ? component->messageItem()->toPlainText() : QString();
}

// An empty edit gives no lines rather than the one empty string that QString::split would give.
QStringList outputLines(QTextEdit &edit)
{
    const QString text = edit.toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Only the three progress flags are set; the others keep the defaults of Flags.
SimulationDisplay::Flags progressFlags(bool outputWindow, bool network, bool color)
{
    SimulationDisplay::Flags flags;
    flags.showSimulationProgressOutputWindow = outputWindow;
    flags.showSimulationProgressNetwork = network;
    flags.changeNodesColor = color;
    return flags;
}

// The event that the run builds for a trace callback of that kind about name.
TraceEvent *traceEvent(int kind, const QString &name, const QString &argument, const QString &second)
{
    // Each kind picks the factory that takes its extra text: second is the target host of a put,
    // and argument is the task, the host or the function name. Function kinds ignore name. Kinds
    // without a case of their own go to actorEvent. "worker" and 2 are fixed values shared by all
    // the test data.
    switch (kind) {
    case SimulationEvent::TaskPut:
        return TraceEvent::taskPut(name, second, argument);
    case SimulationEvent::TaskExecuteStart:
        return TraceEvent::executeStart(name, "worker", 2, argument);
    case SimulationEvent::TaskExecuteFinish:
        return TraceEvent::executeFinish(name, "worker", 2, argument, 0);
    case SimulationEvent::ProcessCreate:
        return TraceEvent::actorCreate(name, "worker", argument);
    case SimulationEvent::FunctionEntry:
    case SimulationEvent::FunctionExit:
        return TraceEvent::functionCall(kind, argument);
    default:
        return TraceEvent::actorEvent(kind, name, "worker", 2);
    }
}

// A scene with a network, an output panel and the display over both.
struct DisplayFixture
{
    // display is built over panel and scene, which are declared before it and so already
    // constructed; the network is added to the scene afterwards.
    explicit DisplayFixture(const QString &network)
        : display(&panel, &scene)
    {
        buildNetwork(&scene, network);
    }
    void show(int kind, const QString &name, const QString &argument = QString(),
              const QString &second = QString())
    {
        // The display gets the event by reference, and the event is freed once show returns.
        const QScopedPointer<SimulationEvent> event(traceEvent(kind, name, argument, second));
        display.show(*event);
    }
    QGraphicsScene scene;
    QTextEdit edit;
    OutputPanel panel{&edit};
    SimulationDisplay display;
};

} // namespace

class TstSimulationDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from reset settings, so preferences written by one test do not reach the
    // next.
    void init() { resetTestSettings(); }

    void eventTexts_data();
    void eventTexts();
    void progressRules_data();
    void progressRules();
    void unknownHostOnlyAddsTheLine();
    void sameNameReachesTheComponentEnteredLast();
    void deletedComponentIsSkipped();
    void componentRequests();
    void errorLinesAreBoldOutputLinesNormal();
    void clearTakesMessagesAndLevelsOff();
    void flagsComeFromTemplateOrPreferences_data();
    void flagsComeFromTemplateOrPreferences();
};

// shownText carries no host name. The "Alpha: " prefix seen in the output panel lines of other
// tests is added elsewhere.
void TstSimulationDisplay::eventTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("text");
    QTest::addRow("put") << int(SimulationEvent::TaskPut) << "T1" << "Beta" << "Put task T1 in host Beta";
    QTest::addRow("execute") << int(SimulationEvent::TaskExecuteStart) << "T1" << "" << "Executing task T1";
    QTest::addRow("finish") << int(SimulationEvent::TaskExecuteFinish) << "T1" << "" << "Finished task T1";
    QTest::addRow("create") << int(SimulationEvent::ProcessCreate) << "Gamma" << ""
                            << "Process created in host Gamma";
    QTest::addRow("start") << int(SimulationEvent::ProcessStart) << "" << "" << "Process started";
    QTest::addRow("terminate") << int(SimulationEvent::ProcessTerminate) << "" << "" << "Process terminated";
    QTest::addRow("suspend") << int(SimulationEvent::ProcessSuspend) << "" << "" << "Process suspended";
    QTest::addRow("resume") << int(SimulationEvent::ProcessResume) << "" << "" << "Process resumed";
    QTest::addRow("entry") << int(SimulationEvent::FunctionEntry) << "master" << "" << "Function Entry: master";
    QTest::addRow("exit") << int(SimulationEvent::FunctionExit) << "master" << "" << "Function Exit: master";
}

void TstSimulationDisplay::eventTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, argument);
    QFETCH(QString, second);
    QFETCH(QString, text);
    const QScopedPointer<TraceEvent> event(traceEvent(kind, "Alpha", argument, second));
    // Each TraceEvent checked here has type 1005 and carries neither a mutex nor a wait condition.
    QCOMPARE(int(event->type()), 1005);
    QCOMPARE(event->kind(), kind);
    QCOMPARE(event->shownText(), text);
    QVERIFY(!event->mutex());
    QVERIFY(!event->waitCondition());
}

// Starts and finishes on one host, with each progress flag alone, with all three and with none. In
// these rows the red level is five per start less five per finish, never under 0: 3 and 1 give 10,
// 2 and 1 give 5, and 1 and 3 give 0. The message is the last event's text, and the output window
// gets one line per event, so two starts and one finish give 3 lines.
void TstSimulationDisplay::progressRules_data()
{
    QTest::addColumn<bool>("outputWindow");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("color");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("finishes");
    QTest::addColumn<int>("redLevel");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lines");
    QTest::addRow("color: three started, one finished") << false << false << true << 3 << 1 << 10 << "" << 0;
    QTest::addRow("color: more finished than started") << false << false << true << 1 << 3 << 0 << "" << 0;
    QTest::addRow("network message only") << false << true << false << 2 << 1 << 0 << "Finished task t" << 0;
    QTest::addRow("output window only") << true << false << false << 2 << 1 << 0 << "" << 3;
    QTest::addRow("everything") << true << true << true << 2 << 1 << 5 << "Finished task t" << 3;
    QTest::addRow("nothing") << false << false << false << 2 << 1 << 0 << "" << 0;
}

void TstSimulationDisplay::progressRules()
{
    QFETCH(bool, outputWindow);
    QFETCH(bool, network);
    QFETCH(bool, color);
    QFETCH(int, starts);
    QFETCH(int, finishes);
    QFETCH(int, redLevel);
    QFETCH(QString, message);
    QFETCH(int, lines);
    DisplayFixture f("N Alpha 1e9");
    f.display.setFlags(progressFlags(outputWindow, network, color));
    f.display.fillComponents();
    for (int i = 0; i < starts; ++i)
        f.show(SimulationEvent::TaskExecuteStart, "Alpha", "t");
    for (int i = 0; i < finishes; ++i)
        f.show(SimulationEvent::TaskExecuteFinish, "Alpha", "t");
    DesignerComponent *alpha = findComponent(&f.scene, "Alpha");
    QCOMPARE(alpha->redLevel(), redLevel);
    QCOMPARE(messageOf(alpha), message);
    const QStringList shown = outputLines(f.edit);
    QCOMPARE(shown.size(), lines);
    // With output lines on, the first line is the first start and the last is the final finish,
    // each under its host's name.
    if (lines > 0) {
        QCOMPARE(shown.first(), QStringLiteral("Alpha: Executing task t"));
        QCOMPARE(shown.last(), QStringLiteral("Alpha: Finished task t"));
    }
}

// A host that is not in the scene still gets its output line, and no component is touched.
void TstSimulationDisplay::unknownHostOnlyAddsTheLine()
{
    DisplayFixture f("N Alpha 1e9");
    f.display.setFlags(progressFlags(true, true, true));
    f.display.fillComponents();
    f.show(SimulationEvent::TaskExecuteStart, "Nowhere", "t");
    QCOMPARE(outputLines(f.edit), QStringList{"Nowhere: Executing task t"});
    DesignerComponent *alpha = findComponent(&f.scene, "Alpha");
    QCOMPARE(alpha->redLevel(), 0);
    QVERIFY(messageOf(alpha).isEmpty());
}

void TstSimulationDisplay::sameNameReachesTheComponentEnteredLast()
{
    // The link has the lower id, yet links are entered after grid nodes.
    DisplayFixture f("L Twin 1e8 1e-4; N Twin 1e9; N Other 1e9; N Other 2e9");
    // Only the network message flag is on, so the component messages show where each event landed.
    f.display.setFlags(progressFlags(false, true, false));
    f.display.fillComponents();
    f.show(SimulationEvent::ProcessStart, "Twin");
    f.show(SimulationEvent::ProcessTerminate, "Other");
    QList<DesignerComponent *> twins;
    QList<DesignerComponent *> others;
    for (QGraphicsItem *item : f.scene.items()) {
        if (DesignerComponent *component = DesignerComponent::fromItem(item))
            (component->name() == "Twin" ? twins : others).append(component);
    }
    QCOMPARE(twins.size(), 2);
    QCOMPARE(others.size(), 2);
    // Each pair shares one name, and only one of each pair gets the message: the Twin of item type
    // UserType + 102 and the Other whose id is 3.
    for (DesignerComponent *twin : twins)
        QCOMPARE(messageOf(twin), twin->type() == QGraphicsItem::UserType + 102 ? "Process started" : "");
    for (DesignerComponent *other : others)
        QCOMPARE(messageOf(other), other->id() == 3 ? "Process terminated" : "");
}

// Commands that delete components stay available during a run.
void TstSimulationDisplay::deletedComponentIsSkipped()
{
    DisplayFixture f("N Alpha 1e9; N Beta 1e9");
    f.display.setFlags(progressFlags(true, true, true));
    f.display.fillComponents();
    // The component is deleted directly, outside the display. component("Alpha") then returns
    // null, and the event still adds its output line.
    delete findComponent(&f.scene, "Alpha");
    QVERIFY(!f.display.component("Alpha"));
    f.show(SimulationEvent::TaskExecuteStart, "Alpha", "t");
    QCOMPARE(outputLines(f.edit), QStringList{"Alpha: Executing task t"});
    f.display.clearComponents(); // must not touch the deleted one either
    // After clearComponents the display holds no component, not even the surviving Beta.
    QVERIFY(!f.display.component("Beta"));
}

void TstSimulationDisplay::componentRequests()
{
    DisplayFixture f("N Alpha 1e9");
    f.display.fillComponents(); // requests do not depend on the progress flags
    DesignerComponent *alpha = findComponent(&f.scene, "Alpha");
    // Script requests set a message and a level directly. Inc and Dec step the level by 5, so 30
    // becomes 35 and nine decrements stop at 0 rather than going negative.
    f.display.show(SimulationEvent(SimulationEvent::ComponentMessage, "Alpha", "busy"));
    QCOMPARE(messageOf(alpha), QStringLiteral("busy"));
    f.display.show(SimulationEvent(SimulationEvent::ComponentRedLevel, "Alpha", QString(), 30));
    QCOMPARE(alpha->redLevel(), 30);
    f.display.show(SimulationEvent(SimulationEvent::IncComponentRedLevel, "Alpha", QString()));
    QCOMPARE(alpha->redLevel(), 35);
    for (int i = 0; i < 9; ++i)
        f.display.show(SimulationEvent(SimulationEvent::DecComponentRedLevel, "Alpha", QString()));
    QCOMPARE(alpha->redLevel(), 0);
    // A request for an unknown name adds no output line.
    f.display.show(SimulationEvent(SimulationEvent::ComponentRedLevel, "Nobody", QString(), 30));
    QVERIFY(outputLines(f.edit).isEmpty());
}

void TstSimulationDisplay::errorLinesAreBoldOutputLinesNormal()
{
    DisplayFixture f("");
    // Output lines are normal weight and error lines bold. The third line checks that bold does
    // not carry over to the line after an error.
    f.display.show(SimulationEvent(SimulationEvent::OutputLine, QString(), "plain"));
    f.display.show(SimulationEvent(SimulationEvent::ErrorLine, QString(), "failure"));
    f.display.show(SimulationEvent(SimulationEvent::OutputLine, QString(), "plain again"));
    QTextBlock block = f.edit.document()->begin();
    QCOMPARE(block.text(), QStringLiteral("plain"));
    QCOMPARE(block.charFormat().fontWeight(), int(QFont::Normal));
    block = block.next();
    QCOMPARE(block.text(), QStringLiteral("failure"));
    QCOMPARE(block.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    block = block.next();
    QCOMPARE(block.text(), QStringLiteral("plain again"));
    QCOMPARE(block.begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
}

void TstSimulationDisplay::clearTakesMessagesAndLevelsOff()
{
    // After clearComponents, the levels and messages from progress events and from script requests
    // are gone, on a node and on a link alike, and lookups by name fail.
    DisplayFixture f("N Alpha 1e9; L Wire 1e8 1e-4");
    f.display.setFlags(progressFlags(false, true, true));
    f.display.fillComponents();
    f.show(SimulationEvent::TaskExecuteStart, "Alpha", "t");
    f.show(SimulationEvent::ProcessStart, "Wire");
    f.display.show(SimulationEvent(SimulationEvent::ComponentMessage, "Wire", "left by the script"));
    f.display.clearComponents();
    DesignerComponent *alpha = findComponent(&f.scene, "Alpha");
    QCOMPARE(alpha->redLevel(), 0);
    QVERIFY(messageOf(alpha).isEmpty());
    QVERIFY(messageOf(findComponent(&f.scene, "Wire")).isEmpty());
    QVERIFY(!f.display.component("Alpha"));
}

void TstSimulationDisplay::flagsComeFromTemplateOrPreferences_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addRow("template's own") << true;
    QTest::addRow("global preferences") << false;
}

// Global and template values are set to opposites, so each flag read back shows its source: the
// template's values when its custom flag is on, the global preferences otherwise.
void TstSimulationDisplay::flagsComeFromTemplateOrPreferences()
{
    QFETCH(bool, custom);
    // Global and template flags set to opposite values, each flag different from its neighbour.
    setShowSimulationProgressOutputWindow(true);
    setShowSimulationProgressNetwork(false);
    setChangeNodesColor(true);
    setCustomSimulationProgress(false);
    setShowSimulationOutput(true);
    setShowSimulationErrors(false);
    setDebugMode(true);
    const QString entry = addTemplateEntry("t", "t.py");
    setTemplateCustomPrefs(entry, custom);
    setTemplateShowSimulationProgressOutputWindow(entry, false);
    setTemplateShowSimulationProgressNetwork(entry, true);
    setTemplateChangeNodesColor(entry, false);
    setTemplateCustomSimulationProgress(entry, true);
    setTemplateShowSimulationOutput(entry, false);
    setTemplateShowSimulationErrors(entry, true);
    setTemplateDebugMode(entry, false);
    // forTemplate takes all seven flags from the one source chosen by the entry's custom setting.
    const SimulationDisplay::Flags flags = DisplayFlags::forTemplate(entry);
    QCOMPARE(flags.showSimulationProgressOutputWindow, !custom);
    QCOMPARE(flags.showSimulationProgressNetwork, custom);
    QCOMPARE(flags.changeNodesColor, !custom);
    QCOMPARE(flags.customSimulationProgress, custom);
    QCOMPARE(flags.showSimulationOutput, !custom);
    QCOMPARE(flags.showSimulationErrors, custom);
    QCOMPARE(flags.debugMode, !custom);
}

QTEST_MAIN(TstSimulationDisplay)
#include "tst_simulationdisplay.moc"
