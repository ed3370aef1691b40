/*
 * Exercises the editor window's keyboard and mouse conventions by driving an EditorFixture with
 * simulated keys, clicks and menu actions. Each test builds its own fixture, places grid nodes,
 * links or connections, runs a short sequence of steps and then checks positions, the undo
 * history's count, the checked mode action, the tips of Undo and Redo, or the modal dialogs a
 * ModalScript saw. The data-driven tests spell their steps as strings that a loop in the test
 * turns into key presses, clicks or triggered actions. The init slot runs before every test so no
 * settings or clipboard contents carry over from one test to the next.
 */
#include <QAction>
#include <QClipboard>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "editor/sceneeditor.h"
#include "editor/selection.h"
#include "editor/selectionnudger.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "rundisplay/runcontroller.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

namespace {

QGraphicsView *viewOf(EditorFixture &f)
{
    // Key clicks go to the graphics view, so its own key handling receives them.
    return f.window.ui().graphicsView;
}

// Lets the burst of arrow keys in progress end by its pause.
void pause()
{
    // The extra 200 ms lets the wait outlast the nudger's pause even when its timer fires late.
    QTest::qWait(SelectionNudger::BurstPause + 200);
}

} // namespace

class TstEditingConventions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetTestSettings();
        // Cleared so that a copy made in one test can never be pasted in another.
        QGuiApplication::clipboard()->clear();
    }

    void arrowKeysMoveInBursts_data();
    void arrowKeysMoveInBursts();
    void arrowKeysMoveOnlyTheSelectedPoint();
    void arrowKeysWithoutSelectionScroll();
    void doubleClickOpensProperties_data();
    void doubleClickOpensProperties();
    void escape_data();
    void escape();
    void ctrlYRedoes();
    void undoTipsNameTheCommand_data();
    void undoTipsNameTheCommand();
};

void TstEditingConventions::arrowKeysMoveInBursts_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<int>("commands");
    // Three Right presses give x + 3 and two Shift+Down presses give y + 2 × 10 = 20, so a plain
    // press steps 1 and a Shift press steps 10, all folded into one undo command.
    QTest::addRow("one burst, one move") << QStringList{"Right", "Right", "Right", "Shift+Down", "Shift+Down"}
                                         << QPointF(3, 20) << 1;
    QTest::addRow("Shift, the larger step") << QStringList{"Shift+Left", "Shift+Up"} << QPointF(-10, -10) << 1;
    QTest::addRow("a pause, two moves") << QStringList{"Right", "pause", "Right"} << QPointF(2, 0) << 2;
    QTest::addRow("a click, two moves") << QStringList{"Up", "click", "Up"} << QPointF(0, -2) << 2;
    // The duplicate is a command of its own between the two bursts, which makes three commands in
    // all.
    QTest::addRow("another command, two moves") << QStringList{"Left", "copy-paste", "Left"} << QPointF(-1, 0) << 3;
}

// The selected node moves by the keys; the history holds one move per burst, and undoing them
// all puts the node back.
void TstEditingConventions::arrowKeysMoveInBursts()
{
    QFETCH(QStringList, steps);
    QFETCH(QPointF, moved);
    QFETCH(int, commands);
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(300, 200));
    QVERIFY(node);
    const QPointF start = node->pos();
    // Taken after the node is placed, so the expected counts cover only the steps below.
    const int done = f.window.undoHistory().undoCount();
    const QMap<QString, Qt::Key> keys{
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}};

    for (const QString &step : steps) {
        if (step == QLatin1String("pause")) {
            pause();
        } else if (step == QLatin1String("click")) {
            f.mouse.click(EditorFixture::anchorOf(node));
        } else if (step == QLatin1String("copy-paste")) {
            f.window.ui().actionDuplicate->trigger();
            f.mouse.click(EditorFixture::anchorOf(node)); // the original again
        } else {
            // The prefix "Shift+" is 6 characters, so mid(6) leaves the bare key name to look up
            // in keys.
            const bool shift = step.startsWith(QLatin1String("Shift+"));
            QTest::keyClick(viewOf(f), keys.value(shift ? step.mid(6) : step),
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    QCOMPARE(node->pos(), start + moved);
    QCOMPARE(f.window.undoHistory().undoCount(), done + commands);
    QVERIFY(f.window.isDirty());
    // Undoing back to the recorded count checks that every burst's command restores its own share
    // of the move.
    while (f.window.undoHistory().undoCount() > done)
        f.window.editUndo();
    QCOMPARE(node->pos(), start);
}

// A connection with one selected point: the keys move that point and nothing else.
void TstEditingConventions::arrowKeysMoveOnlyTheSelectedPoint()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    Link *link = f.placeLink(QPointF(300, 100));
    Connection *c = f.drawConnection(node, link);
    QVERIFY(c);
    // The node sits at x 100 and the link at x 300, so (200, 100) lies on the straight connection
    // and Add Point puts the bend there.
    f.rightClick(QPointF(200, 100), QStringLiteral("actionAdd_Point"));
    QCOMPARE(c->points(), QList<QPointF>{QPointF(200, 100)});
    // Clicking the bend selects only that point; each Shift+Down then moves it 10, taking y from
    // 100 to 120.
    f.mouse.click(QPointF(200, 100));
    QTest::keyClick(viewOf(f), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(viewOf(f), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(c->points(), QList<QPointF>{QPointF(200, 120)});
    QCOMPARE(EditorFixture::anchorOf(node), QPointF(100, 100));
    QCOMPARE(EditorFixture::anchorOf(link), QPointF(300, 100));
}

void TstEditingConventions::arrowKeysWithoutSelectionScroll()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QVERIFY(f.placeNode(QPointF(300, 200)));
    // A click on empty space clears the selection, so the Down key below has nothing to move and
    // the view scrolls instead, adding nothing to the history.
    f.mouse.click(QPointF(600, 500)); // nothing selected
    const int done = f.window.undoHistory().undoCount();
    QTest::keyClick(viewOf(f), Qt::Key_Down);
    QCOMPARE(f.window.undoHistory().undoCount(), done);
    QVERIFY(viewOf(f)->verticalScrollBar()->value() > 0);
}

void TstEditingConventions::doubleClickOpensProperties_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dialog"); // empty: none opens
    QTest::addRow("grid node") << "node" << "GridNodeProperties";
    QTest::addRow("link") << "link" << "LinkProperties";
    QTest::addRow("connection") << "connection" << "";
    QTest::addRow("empty space") << "empty" << "";
}

void TstEditingConventions::doubleClickOpensProperties()
{
    QFETCH(QString, target);
    QFETCH(QString, dialog);
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    Link *link = f.placeLink(QPointF(300, 100));
    QVERIFY(f.drawConnection(node, link));
    // Clearing the selection first means the selection checked later can only have come from the
    // double-click.
    f.mouse.click(QPointF(500, 400));
    const QMap<QString, QPointF> at{{"node", EditorFixture::anchorOf(node)},
                                    {"link", EditorFixture::anchorOf(link)},
                                    {"connection", QPointF(200, 100)},
                                    {"empty", QPointF(500, 400)}};
    const int done = f.window.undoHistory().undoCount();
    ModalScript script;
    // The first modal is rejected, so a properties dialog closes without any change and the undo
    // count stays put.
    script.then(ModalScript::reject());
    f.mouse.doubleClick(at.value(target));
    // Lets any work queued by the double-click run before the checks.
    QCoreApplication::processEvents();

    if (dialog.isEmpty()) {
        QVERIFY(script.seen().isEmpty());
    } else {
        QCOMPARE(script.seen().size(), 1);
        QCOMPARE(script.seen().first().kind, dialog);
        // A double-click that opens properties also leaves its target as the only selected item.
        QCOMPARE(f.selectedIds(), QList<int>{target == QLatin1String("node") ? node->id() : link->id()});
    }
    QCOMPARE(f.window.undoHistory().undoCount(), done);
    // Node, link and connection: the double-click neither adds nor removes an item.
    QCOMPARE(f.networkItems().size(), 3);
}

// Escape ends the gesture in progress first; without one it leaves a placing mode for the
// pointer, and in pointer mode it clears the simulation display.
void TstEditingConventions::escape_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<QString>("modeAfter");
    QTest::addColumn<bool>("cleared");
    QTest::addRow("grid node mode") << "actionNew_Node" << false << "actionPencil" << false;
    QTest::addRow("link mode") << "actionNew_Link" << false << "actionPencil" << false;
    QTest::addRow("connection mode") << "actionNew_Connection" << false << "actionPencil" << false;
    // Escape cancels the drawing first and leaves connection mode chosen; only a second Escape
    // would leave the mode.
    QTest::addRow("connection being drawn") << "actionNew_Connection" << true << "actionNew_Connection" << false;
    QTest::addRow("pointer mode") << "actionPencil" << false << "actionPencil" << true;
}

void TstEditingConventions::escape()
{
    QFETCH(QString, mode);
    QFETCH(bool, drawing);
    QFETCH(QString, modeAfter);
    QFETCH(bool, cleared);
    EditorFixture f;
    QVERIFY(f.isReady());
    Link *link = f.placeLink(QPointF(300, 100));
    QVERIFY(link);
    // The mode is chosen by the object name of its action.
    f.window.findChild<QAction *>(mode)->trigger();
    if (drawing) {
        // Pressing on the link and moving without a release leaves a connection half drawn.
        f.mouse.press(EditorFixture::anchorOf(link));
        f.mouse.move(QPointF(400, 300));
        QVERIFY(f.window.sceneEditor().drawingConnection());
    }
    // Created after the setup, so the spy counts only the clears that Escape causes.
    QSignalSpy clears(f.window.runController(), &RunController::cleared);

    QTest::keyClick(viewOf(f), Qt::Key_Escape);

    QVERIFY(!f.window.sceneEditor().drawingConnection());
    QVERIFY(f.window.findChild<QAction *>(modeAfter)->isChecked());
    QCOMPARE(!clears.isEmpty(), cleared);
    // Only the link remains: Escape deletes nothing and leaves no half-drawn connection behind.
    QCOMPARE(f.networkItems().size(), 1);
}

void TstEditingConventions::ctrlYRedoes()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QVERIFY(f.placeNode(QPointF(300, 200)));
    // Undoing the placement empties the scene, which gives Ctrl+Y something to redo.
    f.window.editUndo();
    QVERIFY(f.networkItems().isEmpty());
    QTest::keyClick(viewOf(f), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.networkItems().size(), 1);
    QTest::keyClick(viewOf(f), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is checked as a second redo shortcut: it brings back what Ctrl+Z just undid.
    QTest::keyClick(viewOf(f), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.networkItems().size(), 1);
}

void TstEditingConventions::undoTipsNameTheCommand_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("undoTip");
    QTest::addColumn<QString>("redoTip");
    // With an empty history the tips carry no command name.
    QTest::addRow("nothing done") << QStringList{} << "Undo" << "Redo";
    QTest::addRow("placed") << QStringList{"node"} << "Undo New Grid Node" << "Redo";
    QTest::addRow("linked") << QStringList{"link", "node", "connect"} << "Undo New Connection" << "Redo";
    QTest::addRow("dragged") << QStringList{"node", "drag"} << "Undo Move" << "Redo";
    QTest::addRow("moved by a key") << QStringList{"node", "key"} << "Undo Move" << "Redo";
    QTest::addRow("deleted") << QStringList{"node", "delete"} << "Undo Delete" << "Redo";
    // Undoing the delete moves it to the redo side, and the placement becomes the next command to
    // undo.
    QTest::addRow("delete undone") << QStringList{"node", "delete", "undo"} << "Undo New Grid Node"
                                   << "Redo Delete";
    QTest::addRow("cut") << QStringList{"node", "cut"} << "Undo Cut" << "Redo";
    QTest::addRow("pasted") << QStringList{"node", "copy", "paste"} << "Undo Paste" << "Redo";
    QTest::addRow("duplicated") << QStringList{"node", "duplicate"} << "Undo Duplicate" << "Redo";
    // After both undos nothing is left to undo, and Redo names the placement, the first command to
    // be redone.
    QTest::addRow("all undone") << QStringList{"node", "duplicate", "undo", "undo"} << "Undo"
                                << "Redo New Grid Node";
}

void TstEditingConventions::undoTipsNameTheCommand()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, undoTip);
    QFETCH(QString, redoTip);
    EditorFixture f;
    QVERIFY(f.isReady());
    NetsmithUi &ui = f.window.ui();
    GridNode *node = nullptr;
    Link *link = nullptr;
    for (const QString &step : steps) {
        // The node is placed at (300, 200), which is where the drag step starts, so the drag moves
        // it.
        if (step == QLatin1String("node"))
            node = f.placeNode(QPointF(300, 200));
        else if (step == QLatin1String("link"))
            link = f.placeLink(QPointF(100, 200));
        else if (step == QLatin1String("connect"))
            QVERIFY(f.drawConnection(link, node));
        else if (step == QLatin1String("drag"))
            f.mouse.drag(QPointF(300, 200), QPointF(340, 220));
        else if (step == QLatin1String("key"))
            QTest::keyClick(viewOf(f), Qt::Key_Left);
        else if (step == QLatin1String("delete"))
            ui.actionDelete_Components->trigger();
        else if (step == QLatin1String("undo"))
            ui.actionEditUndo->trigger();
        else
            f.window.findChild<QAction *>(step == QLatin1String("cut") ? QStringLiteral("actionCu_t")
                                          : step == QLatin1String("copy") ? QStringLiteral("actionCopy")
                                          : step == QLatin1String("paste") ? QStringLiteral("action_Paste")
                                                                           : QStringLiteral("actionDuplicate"))
                ->trigger();
    }
    QCOMPARE(ui.actionEditUndo->toolTip(), undoTip);
    QCOMPARE(ui.actionEditUndo->statusTip(), undoTip);
    QCOMPARE(ui.actionEditRedo->toolTip(), redoTip);
    QCOMPARE(ui.actionEditRedo->statusTip(), redoTip);
    // Only the tips name the command; the menu texts of Undo and Redo stay the same throughout.
    QCOMPARE(ui.actionEditUndo->text(), QStringLiteral("&Undo"));
    QCOMPARE(ui.actionEditRedo->text(), QStringLiteral("&Redo"));
}

QTEST_MAIN(TstEditingConventions)
#include "tst_editingconventions.moc"
