/*
 * Checks the main Netsmith window as it is built: its empty start state, which actions start
 * enabled, visible and checked, and how the dirty flag drives the title, the Save action and the
 * dirty signal. It also covers the Escape key, the order of menu and tool bar entries, and the
 * writing of a platform file from the drawn scene. Each test builds its own window after init
 * resets the settings, so nothing carries over between tests. entriesOf turns an action list into
 * object names, with "-" for separators, so that menus and the tool bar can be compared with fixed
 * lists.
 */
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QToolBar>

#include "app/netsmith.h"
#include "model/gridnode.h"
#include "support/messageboxcatcher.h"
#include "support/tempdiroverride.h"
#include "support/testsettings.h"

class TstNetsmith : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so each window starts from the same settings.
    void init() { resetTestSettings(); }

    void startsWithAnEmptyNetwork();
    void actionStatesAtStart_data();
    void actionStatesAtStart();
    void dirtyFlagDrivesTitleAndSave_data();
    void dirtyFlagDrivesTitleAndSave();
    void dirtySignalOnlyOnChange();
    void escapeTriggersCancel();
    void menusInOrder_data();
    void menusInOrder();
    void toolBarOrder();
    void writesThePlatformOfItsScene();
    void platformFolderRefusalShownWithItsReason();
};

void TstNetsmith::startsWithAnEmptyNetwork()
{
    Netsmith window;
    QCOMPARE(window.windowTitle(), QStringLiteral("New Network - Tarvello"));
    QVERIFY(window.scene());
    QCOMPARE(window.scene()->sceneRect(), QRectF(0, 0, 1000, 1000));
    QVERIFY(window.scene()->items().isEmpty());
    QVERIFY(!window.isDirty());
    QVERIFY(window.ui().dockOutput->isHidden());
    QCOMPARE(window.ui().graphicsView->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // These are lower bounds only: the window may open larger than 714 by 652, but not smaller.
    QVERIFY(window.width() >= 714 && window.height() >= 652);
    // Shown, the drawing is at its top-left corner, where a new network is drawn.
    window.show();
    // mapToScene is read after the window is exposed, when the view has its final size. The check
    // allows up to one unit rather than exactly zero.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPointF topLeft = window.ui().graphicsView->mapToScene(0, 0);
    QVERIFY2(topLeft.x() <= 1 && topLeft.y() <= 1, qPrintable(QStringLiteral("%1, %2").arg(topLeft.x()).arg(topLeft.y())));
}

void TstNetsmith::actionStatesAtStart_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled"); // a hidden action reports itself disabled in Qt 6
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("checked");
    QTest::addRow("pencil on") << "actionPencil" << true << true << true;
    QTest::addRow("new node off") << "actionNew_Node" << true << true << false;
    QTest::addRow("save disabled") << "actionFile_Save" << false << true << false;
    QTest::addRow("stop disabled") << "actionStop" << false << true << false;
    QTest::addRow("pause disabled") << "actionPause" << false << true << false;
    QTest::addRow("display graphics disabled") << "actionDisplay_Graphics" << false << true << false;
    QTest::addRow("copy shown") << "actionCopy" << true << true << false;
    QTest::addRow("paste disabled with an empty clipboard") << "action_Paste" << false << true << false;
    QTest::addRow("cut shown") << "actionCu_t" << true << true << false;
    QTest::addRow("run enabled") << "actionRun" << true << true << false;
}

void TstNetsmith::actionStatesAtStart()
{
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(bool, checked);
    // The enabled state of Paste follows the clipboard, so the clipboard is emptied before the
    // window is built; the action_Paste row expects Paste disabled.
    QGuiApplication::clipboard()->clear();
    Netsmith window;
    // Actions are found by object name; a missing one fails with that name as the message.
    auto *a = window.findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    QCOMPARE(a->isEnabled(), enabled);
    QCOMPARE(a->isVisible(), visible);
    QCOMPARE(a->isChecked(), checked);
}

void TstNetsmith::dirtyFlagDrivesTitleAndSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QString>("title");
    QTest::addRow("modified") << "Grid1" << true << "Grid1 * - Tarvello";
    QTest::addRow("saved") << "Grid1" << false << "Grid1 - Tarvello";
    QTest::addRow("empty name") << "" << true << " * - Tarvello";
}

void TstNetsmith::dirtyFlagDrivesTitleAndSave()
{
    QFETCH(QString, name);
    QFETCH(bool, dirty);
    QFETCH(QString, title);
    Netsmith window;
    // setDirty(true) comes first, so every row changes the flag at least once and the title is
    // rebuilt from the final value. The empty-name row shows the title is the name, then " * "
    // when dirty, then the suffix, with nothing put in place of an empty name.
    window.setNetworkName(name);
    window.setDirty(true);
    window.setDirty(dirty);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.ui().actionFile_Save->isEnabled(), dirty);
}

void TstNetsmith::dirtySignalOnlyOnChange()
{
    Netsmith window;
    QSignalSpy spy(&window, &Netsmith::dirty);
    // Setting the flag to the value it already holds emits nothing: false at start leaves the
    // count at 0, and a second true leaves it at 1.
    window.setDirty(false);
    QCOMPARE(spy.count(), 0);
    window.setDirty(true);
    window.setDirty(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
}

void TstNetsmith::escapeTriggersCancel()
{
    Netsmith window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(window.ui().actionCancel, &QAction::triggered);
    // The key is sent to the graphics view, a child widget, yet it triggers the window's Cancel
    // action.
    QTest::keyClick(window.ui().graphicsView, Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    // Cancel lives in no menu and no tool bar; the window carries it.
    QVERIFY(window.actions().contains(window.ui().actionCancel));
}

void TstNetsmith::menusInOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::addRow("file") << "menu_File"
                          << QStringList{"action_New", "actionFile_Open", "menuOpen_Recent", "actionFile_Save",
                                         "actionSave_As", "-", "actionExport_Drawing", "actionImport_SimGrid_Platform",
                                         "actionExport_SimGrid_Platform",
                                         "-", "action_NetworkProperties", "-", "actionE_xit"};
    QTest::addRow("edit") << "menuEdit"
                          << QStringList{"actionEditUndo", "actionEditRedo", "-", "actionCu_t", "actionCopy",
                                         "action_Paste", "actionDuplicate", "actionDelete_Components", "-",
                                         "actionSelect_All", "-", "actionFind"};
    QTest::addRow("network") << "menuNetwork"
                             << QStringList{"actionNew_Node", "actionNew_Link", "actionNew_Connection", "actionAdd_Cluster", "actionArrange",
                                            "-", "actionShow_Route", "actionCheck_Network"};
    QTest::addRow("templates") << "menuTemplates" << QStringList{"actionAddTemplate", "actionRemoveTemplate", "-"};
    QTest::addRow("simulation") << "menuSimulation"
                                << QStringList{"actionRun", "actionRunAgain", "actionPause", "actionResume",
                                               "actionStep", "actionStop", "-", "actionRun_Sweep", "-",
                                               "actionClear", "-", "actionDisplay_Graphics", "actionTimeline"};
    QTest::addRow("help") << "menu_Help"
                          << QStringList{"actionUser_Guide", "actionKeyboard_Shortcuts", "-", "action_About"};
}

// A separator becomes "-". An action that opens a submenu is named by its menu's object name, as
// menuOpen_Recent is in the File menu, and other actions by their own object name. Display text is
// ignored, so the labels and accelerators do not affect the comparison.
static QStringList entriesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions) {
        if (a->isSeparator())
            names << QStringLiteral("-");
        else
            names << (a->menu() ? a->menu()->objectName() : a->objectName());
    }
    return names;
}

void TstNetsmith::menusInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    resetTestSettings();
    Netsmith window;
    auto *m = window.findChild<QMenu *>(menu);
    QVERIFY(m);
    QCOMPARE(entriesOf(m->actions()), entries);
}

void TstNetsmith::toolBarOrder()
{
    Netsmith window;
    QCOMPARE(entriesOf(window.ui().toolBar->actions()),
             (QStringList{"actionPencil", "actionNew_Node", "actionNew_Link", "actionNew_Connection", "-",
                          "actionDelete_Components", "-", "actionEditUndo", "actionEditRedo", "-",
                          "actionRunAgain", "actionPause", "actionStep", "actionStop", "-", "actionRunSpeed"}));
    QCOMPARE(window.ui().toolBar->iconSize(), QSize(24, 24));
    QStringList titles;
    // The menu bar is compared by visible text, & markers included, since its entries are menu
    // titles rather than named actions.
    for (QAction *a : window.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Network", "&Templates", "&Simulation", "&Tools",
                                  "&Help"}));
}

QTEST_MAIN(TstNetsmith)
// The platform of a run is the one drawn in the window, and its progress shows in the
// window's status bar.
void TstNetsmith::writesThePlatformOfItsScene()
{
    // TempDirOverride gives a fresh temporary folder, under which createPlatformFile makes its
    // Netsmith folder (the next test relies on this). The document path lies in a second, separate
    // folder.
    TempDirOverride temporary;
    QTemporaryDir documents;
    QVERIFY(temporary.isValid() && documents.isValid());
    Netsmith window;
    window.setFilePath(documents.filePath(QStringLiteral("grid.net")));
    for (const char *name : {"Solo", "Island"}) {
        // Each node takes an id from takeNextId. Both get power 42, which the written cpu element
        // must show. No link joins the two nodes, which is what yields the reachability line in
        // the output panel.
        auto *node = new GridNode(window.scene(), window.takeNextId());
        node->setName(QLatin1String(name));
        node->setPower(42);
    }
    // createPlatformFile returns the path of the written file, or an empty string when it cannot
    // write one, as the next test shows.
    const QString path = window.createPlatformFile();
    QVERIFY(QFileInfo(path).isAbsolute());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<cpu name=\"Solo\" power=\"42\"/>"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Platform File: 100%"));
    // Hosts that no route joins are named once, in the output panel.
    QCOMPARE(window.ui().outputEdit->toPlainText(), QStringLiteral("Hosts Solo and Island cannot reach each other."));
}

// Why no platform file could be written is told in a box, on a line of its own.
void TstNetsmith::platformFolderRefusalShownWithItsReason()
{
    TempDirOverride temporary;
    QVERIFY(temporary.isValid());
    // A plain file is created where the Netsmith folder would go, so createPlatformFile cannot
    // make that directory.
    const QString folder = temporary.path() + QStringLiteral("/Netsmith");
    QFile plain(folder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    Netsmith window;
    // Armed before the call, the catcher records the title, icon and text of the box that the
    // refusal opens.
    MessageBoxCatcher box;
    box.arm();
    QCOMPARE(window.createPlatformFile(), QString());
    QCOMPARE(box.title, QStringLiteral("Simgrid Simulation Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The reason follows on a second line and names the path that is not a folder.
    QCOMPARE(box.text, QStringLiteral("Cannot create directory to store Platform file.\n%1 is not a folder.").arg(folder));
}

#include "tst_netsmith.moc"
