/*
 * Tests the Help menu's pieces. These are the About dialog's report of the Python and SimGrid
 * versions, the shortcuts dialog's table of commands with their menus and keys, and the user guide
 * window. One About test compares the dialog with what the system's own tools print. The other
 * points the dialog at small shell scripts, written into the fakes folder, that trigger each
 * failure the dialog must explain. The shortcut tests flatten the table with tableRows, then look
 * each command up by name and check its place and key.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "app/aboutdialog.h"
#include "app/helpcommands.h"
#include "app/netsmith.h"
#include "app/shortcutsdialog.h"
#include "app/userguidewindow.h"
#include "support/testsettings.h"

// The Help menu: the user guide on F1, the list of shortcuts, the About box.
class TstHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void aboutFindsTheRunTimeVersions();
    void aboutExplainsAMissingRunTime_data();
    void aboutExplainsAMissingRunTime();
    void shortcutListShowsEveryCommand_data();
    void shortcutListShowsEveryCommand();
    void shortcutListFollowsTheActions();
    void f1OpensTheUserGuide();
    void aGuideThatCannotBeReadIsNotShown();

private:
    // One folder for the whole test object, holding the interpreter scripts and the guide paths
    // that do not exist.
    QTemporaryDir fakes;
};

namespace {

// The output of a command, trimmed; empty when it cannot run.
QString commandOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false both when the program cannot start and after 30 s, so either case
    // gives an empty string. Only standard output is read.
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// One table row, with its place carried down from the row that last named it.
struct Row
{
    QString place;
    QString command;
    QString shortcut;
};

QList<Row> tableRows(QTableWidget *table)
{
    QList<Row> rows;
    QString place;
    for (int r = 0; r < table->rowCount(); ++r) {
        // A blank first cell continues the place above. For example, ("File", "Open") then ("",
        // "Save As") become two rows, both placed in File.
        if (!table->item(r, 0)->text().isEmpty())
            place = table->item(r, 0)->text();
        rows.append({place, table->item(r, 1)->text(), table->item(r, 2)->text()});
    }
    return rows;
}

} // namespace

// What the dialog shows is what Debian's interpreter and the SimGrid package say of
// themselves.
void TstHelp::aboutFindsTheRunTimeVersions()
{
    // For example, "Python 3.11.9" becomes "3.11.9".
    const QString python = commandOutput("/usr/bin/python3", {"--version"}).remove("Python ");
    // Keeps the version up to the first "-", so "3.34-1" gives "3.34". The label is then matched
    // by prefix.
    const QString simgrid = commandOutput("dpkg-query", {"-W", "-f=${Version}", "python3-simgrid"}).section('-', 0, 0);
    QVERIFY(!python.isEmpty() && !simgrid.isEmpty());

    AboutDialog about;
    about.show();
    // The probe runs in the background, so the test waits up to 30 s for it to finish.
    QTRY_VERIFY_WITH_TIMEOUT(about.probeFinished(), 30000);
    QCOMPARE(about.pythonLabel()->text(), python + " (/usr/bin/python3)");
    QVERIFY2(about.simgridLabel()->text().startsWith(simgrid), qPrintable(about.simgridLabel()->text()));
    QCOMPARE(about.windowTitle(), QStringLiteral("About Tarvello"));
    auto *qt = about.findChild<QLabel *>("qtLabel");
    QVERIFY(qt && qt->text().startsWith(QString::fromLatin1(qVersion())));
    auto *licence = about.findChild<QLabel *>("licenceLabel");
    QVERIFY(licence && !licence->text().isEmpty());
}

void TstHelp::aboutExplainsAMissingRunTime_data()
{
    QTest::addColumn<QByteArray>("script"); // a stand-in interpreter; empty: none at all
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("python"); // how the Python line starts; %1 is the interpreter
    QTest::addColumn<QString>("simgrid");
    QTest::addRow("no interpreter") << QByteArray() << 15000 << "not found: %1 cannot be started: "
                                    << "unknown, without Python";
    QTest::addRow("SimGrid not installed")
        << QByteArray("echo 3.11.9\necho \"!ModuleNotFoundError: No module named 'simgrid'\"\n") << 15000
        << "3.11.9 (%1)" << "not found (ModuleNotFoundError: No module named 'simgrid'); install python3-simgrid";
    QTest::addRow("no answer at all") << QByteArray("exit 1\n") << 15000 << "not found: %1 gave no version"
                                      << "unknown, without Python";
    // The script sleeps 20 s against a 300 ms limit, so only the dialog's own timeout can end the
    // probe.
    QTest::addRow("no answer in time") << QByteArray("sleep 20\n") << 300 << "not found: %1 did not answer in time"
                                       << "unknown, without Python";
}

void TstHelp::aboutExplainsAMissingRunTime()
{
    QFETCH(QByteArray, script);
    QFETCH(int, timeoutMs);
    QFETCH(QString, python);
    QFETCH(QString, simgrid);
    // With no script, this path names a file that is never written, so the interpreter cannot
    // start.
    QString interpreter = fakes.filePath(QString("missing-%1").arg(QTest::currentDataTag()));
    if (!script.isEmpty()) {
        // The data tag's spaces become dashes in the script's file name.
        interpreter = fakes.filePath(QString("python-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QFile file(interpreter);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script);
        file.close();
        // The script needs the owner's execute bit, or it cannot be started as an interpreter.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }

    QElapsedTimer opened;
    opened.start();
    // The interpreter path and the probe's time limit come from the row.
    AboutDialog about(nullptr, interpreter, timeoutMs);
    about.show();
    // The dialog never waits for the interpreter.
    QVERIFY(opened.elapsed() < 5000);
    QTRY_VERIFY_WITH_TIMEOUT(about.probeFinished(), 30000);
    // python.arg puts the interpreter path in place of %1. The label is compared by prefix only.
    QVERIFY2(about.pythonLabel()->text().startsWith(python.arg(interpreter)), qPrintable(about.pythonLabel()->text()));
    QCOMPARE(about.simgridLabel()->text(), simgrid);
}

void TstHelp::shortcutListShowsEveryCommand_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addRow("open") << "File" << "Open" << QKeySequence(QKeySequence::Open);
    QTest::addRow("save as, no key") << "File" << "Save As" << QKeySequence();
    QTest::addRow("undo") << "Edit" << "Undo" << QKeySequence(QKeySequence::Undo);
    QTest::addRow("copy") << "Edit" << "Copy" << QKeySequence(QKeySequence::Copy);
    QTest::addRow("find") << "Edit" << "Find" << QKeySequence(QKeySequence::Find);
    // Fit Network takes Ctrl+Shift+F, distinct from Find's Ctrl+F.
    QTest::addRow("fit") << "View" << "Fit Network" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    QTest::addRow("the output panel") << "View" << "Output" << QKeySequence();
    QTest::addRow("run again") << "Simulation" << "Run Again" << QKeySequence(Qt::Key_F5);
    // The command is listed without the dots of its menu text.
    QTest::addRow("the dots go") << "Tools" << "Preferences" << QKeySequence();
    QTest::addRow("user guide") << "Help" << "User Guide" << QKeySequence(Qt::Key_F1);
    // Actions outside the menus are listed under "Tool bar" or "Anywhere".
    QTest::addRow("in the tool bar only") << "Tool bar" << "Pencil" << QKeySequence();
    QTest::addRow("a key of the window") << "Anywhere" << "Cancel" << QKeySequence(Qt::Key_Escape);
}

void TstHelp::shortcutListShowsEveryCommand()
{
    QFETCH(QString, place);
    QFETCH(QString, command);
    QFETCH(QKeySequence, shortcut);
    Netsmith window;
    ShortcutsDialog dialog(&window);
    const QList<Row> rows = tableRows(dialog.table());
    int found = 0;
    for (const Row &row : rows) {
        if (row.command == command) {
            ++found;
            QCOMPARE(row.place, place);
            // Keys are compared in native text, as the dialog shows them. An empty sequence
            // compares as an empty string.
            QCOMPARE(row.shortcut, shortcut.toString(QKeySequence::NativeText));
        }
    }
    // Each command must appear exactly once across all places.
    QCOMPARE(found, 1);
}

// The list is made from the actions when it opens: a command added or given a key later is
// in it as it is then.
void TstHelp::shortcutListFollowsTheActions()
{
    Netsmith window;
    auto *added = new QAction(QStringLiteral("&Frobnicate..."), &window);
    added->setObjectName(QStringLiteral("actionFrobnicate"));
    added->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F")));
    // Both changes come before the dialog is built. The dialog reads the actions then, so it must
    // show the added command and the new key.
    window.ui().menuNetwork->addAction(added);
    window.ui().actionSave_As->setShortcut(QKeySequence::SaveAs);

    ShortcutsDialog dialog(&window);
    const QList<Row> rows = tableRows(dialog.table());
    bool sawAdded = false;
    bool sawSaveAs = false;
    for (const Row &row : rows) {
        // Listed as "Frobnicate": the mnemonic ampersand and the dots of "&Frobnicate..." are
        // gone.
        if (row.command == "Frobnicate") {
            sawAdded = true;
            QCOMPARE(row.place, QStringLiteral("Network"));
            QCOMPARE(row.shortcut, QKeySequence("Ctrl+Alt+F").toString(QKeySequence::NativeText));
        }
        if (row.command == "Save As") {
            sawSaveAs = true;
            QCOMPARE(row.shortcut, QKeySequence(QKeySequence::SaveAs).toString(QKeySequence::NativeText));
        }
    }
    QVERIFY(sawAdded && sawSaveAs);
}

void TstHelp::f1OpensTheUserGuide()
{
    Netsmith window;
    window.show();
    // The window must be exposed and active for F1 to reach its shortcut.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTest::keyClick(window.ui().graphicsView, Qt::Key_F1);
    UserGuideWindow *guide = window.helpCommands().guideWindow();
    QVERIFY(guide);
    QTRY_VERIFY(guide->isVisible());
    QCOMPARE(guide->windowTitle(), QStringLiteral("Tarvello User Guide"));
    QVERIFY(guide->browser()->toPlainText().contains("A first simulation"));
    QVERIFY(guide->browser()->source().isLocalFile());

    // Again: the same window comes forward.
    window.ui().actionUser_Guide->trigger();
    // Triggered again, the action gives back the same guide window, and there is still only one.
    QCOMPARE(window.helpCommands().guideWindow(), guide);
    QCOMPARE(window.findChildren<UserGuideWindow *>().size(), 1);

    // Escape puts it away, as it does a dialog.
    guide->activateWindow();
    // Waits for the guide to be active, so the Escape below reaches it.
    QVERIFY(QTest::qWaitForWindowActive(guide));
    QTest::keyClick(guide->browser(), Qt::Key_Escape);
    QTRY_VERIFY(!guide->isVisible());
}

void TstHelp::aGuideThatCannotBeReadIsNotShown()
{
    UserGuideWindow guide;
    // Neither a missing file nor a folder opens, and the browser stays empty.
    QVERIFY(!guide.open(fakes.filePath("no-such-guide.html")));
    QVERIFY(!guide.open(fakes.path()));
    QVERIFY(guide.browser()->toPlainText().isEmpty());
}

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
