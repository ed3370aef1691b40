/*
 * Drives the main window's file commands through modal dialogs, each answered by a ModalScript
 * step queued before the call. After each command the test checks the scene, network name, file
 * path, dirty flag, title, recent-document settings and the bytes on disk. init resets settings
 * and makes a fresh temporary folder for every test. writeDocument puts fixture files in that
 * folder, and buildNetwork fills a window with a node, a link and a bent connection. Failures are
 * caused by a regular file standing where a folder is expected, or by a small file size limit.
 */
#include <csignal>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include "app/netsmith.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "editor/openingprogress.h"
#include "settings/recentdocuments.h"
#include "settings/settingsstore.h"
#include "support/modalscript.h"
#include "support/networkdescription.h"
#include "support/testsettings.h"

// New, Open, Save, Save As and the question asked before unsaved changes would be lost.
class TstDocumentCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void questionBeforeLosingChanges_data();
    void questionBeforeLosingChanges();
    void openFromTheDialog();
    void openReportsAnUnreadableFileOnlyWhenChosen();
    void openRefusesDocumentsThatAreNotWellFormed_data();
    void openRefusesDocumentsThatAreNotWellFormed();
    void openRefusesWhatIsNotANetwork_data();
    void openRefusesWhatIsNotANetwork();
    void openOffersToImportAPlatform();
    void openTakesTheNameFromTheRoot_data();
    void openTakesTheNameFromTheRoot();
    void reopeningTheModifiedDocumentReadsWhatWasJustSaved();
    void saveOfANeverSavedNetworkAsksForAPath();
    void saveWithoutChangesWritesNothing();
    void saveAsAlwaysWrites();
    void failedSaveAsKeepsThePreviousFile_data();
    void failedSaveAsKeepsThePreviousFile();
    void anEmptyNameBecomesTheFileBaseName();
    void aSavedDocumentReopensAsItWas();
    void failedWriteKeepsTheOldFileAndTheDirtyState_data();
    void failedWriteKeepsTheOldFileAndTheDirtyState();
    void startUpReopensTheLastDocument();
    void savedAsNetworkIsBackAtTheNextStart();

private:
    QString writeDocument(const QString &name, const QByteArray &content);
    static void buildNetwork(Netsmith &window);
    // The exact text of the unsaved-changes question; it is compared with the first message box a
    // script sees.
    static QString question() { return QStringLiteral("The document has been modified.\nDo you want to save your changes?"); }

    // Recreated in init for each test and data row, so fixture paths never meet files left by
    // another row.
    QScopedPointer<QTemporaryDir> dir;
};

void TstDocumentCommands::init()
{
    // Resetting the pointer deletes the previous test's folder and everything written into it.
    resetTestSettings();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

// Writes fixture bytes into the temporary folder and returns the full path. A failed open or short
// write stops the whole run through qFatal, so no test goes on with a partial fixture.
QString TstDocumentCommands::writeDocument(const QString &name, const QByteArray &content)
{
    const QString path = dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the test document %s", qPrintable(path));
    return path;
}

// Adds one named grid node, one named link and a connection from node to link, each with its own
// id from takeNextId. The connection's last segment is split at (100, 150.5), giving it a bend
// point with a fractional coordinate. Adding items this way leaves the dirty flag unchanged; tests
// that need a modified document call setDirty(true) themselves.
void TstDocumentCommands::buildNetwork(Netsmith &window)
{
    auto *node = new GridNode(window.scene(), window.takeNextId());
    node->setPos(10, 20);
    node->setName(QStringLiteral("N1"));
    node->setPower(2.5e9);
    auto *link = new Link(window.scene(), window.takeNextId());
    link->setPos(200, 20);
    link->setName(QStringLiteral("L1"));
    link->setBandwidth(1.25e10);
    link->setLatency(0.0005);
    auto *connection = new Connection(window.scene(), window.takeNextId());
    connection->setSource(node);
    connection->setDestination(link);
    connection->splitSegment(connection->segments().last(), QPointF(100, 150.5));
}

// Each command that would lose the network asks first; every answer is tried with each.
void TstDocumentCommands::questionBeforeLosingChanges_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("hasPath");
    QTest::addColumn<QList<int>>("answers"); // message box buttons; 0 picks a file, -1 cancels a dialog
    QTest::addColumn<QString>("target");     // the Save As answer: "new" path or a path that "fails"
    // shown lists the kind of each modal in the order it appeared. abandoned means the command did
    // not go ahead. saved means the document file exists afterwards.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("abandoned");
    QTest::addColumn<bool>("saved");

    // Each of the seven cases below is added once for every command, giving 21 rows.
    const QStringList commands{"new", "open", "close"};
    for (const QString &command : commands) {
        // The UTF-8 bytes are held in name so the pointer passed to addRow stays valid through the
        // loop body.
        const QByteArray name = command.toUtf8();
        const char *c = name.constData();
        QTest::addRow("%s, unmodified: no question", c)
            << command << false << true << QList<int>{} << "" << QStringList{} << false << false;
        QTest::addRow("%s, discard", c) << command << true << true << QList<int>{QMessageBox::Discard} << ""
                                        << QStringList{"warning"} << false << false;
        QTest::addRow("%s, cancel", c) << command << true << true << QList<int>{QMessageBox::Cancel} << ""
                                       << QStringList{"warning"} << true << false;
        QTest::addRow("%s, save to its file", c) << command << true << true << QList<int>{QMessageBox::Save}
                                                 << "" << QStringList{"warning"} << false << true;
        // Without a path, Save opens the file dialog; the answer 0 chooses savePath there.
        QTest::addRow("%s, save, never saved, a path chosen", c)
            << command << true << false << QList<int>{QMessageBox::Save, 0} << "new"
            << QStringList{"warning", "QFileDialog"} << false << true;
        QTest::addRow("%s, save, never saved, Save As cancelled", c)
            << command << true << false << QList<int>{QMessageBox::Save, -1} << ""
            << QStringList{"warning", "QFileDialog"} << true << false;
        // The chosen path lies inside a regular file, so the write fails. Ok dismisses the
        // critical box, and the command is abandoned with nothing written.
        QTest::addRow("%s, save fails", c)
            << command << true << false << QList<int>{QMessageBox::Save, 0, QMessageBox::Ok} << "fails"
            << QStringList{"warning", "QFileDialog", "critical"} << true << false;
    }
}

void TstDocumentCommands::questionBeforeLosingChanges()
{
    QFETCH(QString, command);
    QFETCH(bool, modified);
    QFETCH(bool, hasPath);
    QFETCH(QList<int>, answers);
    QFETCH(QString, target);
    QFETCH(QStringList, shown);
    QFETCH(bool, abandoned);
    QFETCH(bool, saved);

    // other is the document that open loads. own is the file of a document that has a path but was
    // never written, so its existence afterwards proves that a save took place.
    const QString other = writeDocument(QStringLiteral("other.net"),
                                        "<network name='Other'><GridNode><name value='O'/></GridNode></network>");
    const QString own = dir->filePath(QStringLiteral("own.net"));
    // blocker is an empty regular file; a path beneath it, as in the "fails" rows, cannot be
    // created.
    QFile blocker(dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString savePath = target == QLatin1String("fails") ? dir->filePath(QStringLiteral("blocker/x.net"))
                                                                : dir->filePath(QStringLiteral("chosen.net"));

    Netsmith window;
    window.setNetworkName(QStringLiteral("Mine"));
    buildNetwork(window);
    if (hasPath)
        window.setFilePath(own);
    window.setDirty(modified);
    // Snapshot of the scene, used to tell whether the command replaced the network.
    const QString before = describeNetwork(window.scene());

    ModalScript script;
    bool defaultIsSave = false;
    // Each answer becomes one script step, in the order the modals are expected to appear.
    for (int answer : answers) {
        if (answer == 0)
            script.then(ModalScript::chooseFile(savePath));
        else if (answer == -1)
            script.then(ModalScript::reject());
        else if (answer == QMessageBox::Ok)
            script.then(ModalScript::click(QMessageBox::Ok));
        else
            script.then([&defaultIsSave, answer](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                defaultIsSave = box && box->defaultButton() == box->button(QMessageBox::Save);
                ModalScript::click(QMessageBox::StandardButton(answer))(modal);
            });
    }

    bool windowClosed = false;
    if (command == QLatin1String("new")) {
        window.fileNew();
    } else if (command == QLatin1String("open")) {
        window.fileOpen(other);
    } else {
        // close needs a shown window. close() returns false when closing was refused, which is
        // compared with abandoned below.
        window.show();
        windowClosed = window.close();
    }

    QStringList kinds;
    for (const ModalScript::Seen &seen : script.seen())
        kinds << seen.kind;
    QCOMPARE(kinds, shown);
    // Every queued answer was used, so no expected modal was skipped.
    QCOMPARE(script.pending(), 0);
    if (!shown.isEmpty()) {
        QCOMPARE(script.seen().first().title, QStringLiteral("Tarvello"));
        QCOMPARE(script.seen().first().text, question());
        QVERIFY(defaultIsSave);
    }
    if (shown.contains(QStringLiteral("critical")))
        QVERIFY(script.seen().last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(savePath)));

    // The save goes to the document's own file when it has one, otherwise to the path chosen in
    // the dialog; in the "fails" rows that path can never exist.
    const QString savedTo = hasPath ? own : savePath;
    QCOMPARE(QFile::exists(savedTo), saved);
    if (saved) {
        QFile file(savedTo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<name value=\"N1\"/>"));
    }

    // close leaves the scene as it was either way. For new and open, an abandoned command keeps
    // the name, scene and dirty flag, while a completed one leaves a clean empty or loaded
    // document.
    if (command == QLatin1String("close")) {
        QCOMPARE(windowClosed, !abandoned);
        QCOMPARE(describeNetwork(window.scene()), before);
    } else if (abandoned) {
        QCOMPARE(describeNetwork(window.scene()), before);
        QCOMPARE(window.networkName(), QStringLiteral("Mine"));
        QVERIFY(window.isDirty());
    } else if (command == QLatin1String("new")) {
        QCOMPARE(describeNetwork(window.scene()), QString());
        QCOMPARE(window.networkName(), QStringLiteral("New Network"));
        QVERIFY(window.filePath().isNull());
        QVERIFY(!window.isDirty());
        QCOMPARE(window.windowTitle(), QStringLiteral("New Network - Tarvello"));
    } else {
        // The loaded node has no position or power in the file, so the description shows the
        // defaults.
        QCOMPARE(describeNetwork(window.scene()), QStringLiteral("GridNode \"O\" at (0, 0) power 0"));
        QCOMPARE(window.networkName(), QStringLiteral("Other"));
        QCOMPARE(window.filePath(), other);
        QVERIFY(!window.isDirty());
    }
}

void TstDocumentCommands::openFromTheDialog()
{
    const QString first = writeDocument(QStringLiteral("grid1.net"),
                                        "<network name='Grid1'><GridNode><name value='A'/></GridNode>"
                                        "<Link><name value='B'/></Link></network>");
    Netsmith window;
    QString startDir;
    QString caption;
    QStringList filters;
    {
        ModalScript script;
        // The step records the dialog's start folder, caption and filters before choosing the
        // file, because the dialog is gone once fileOpen returns.
        script.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            startDir = dialog->directory().absolutePath();
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            ModalScript::chooseFile(first)(modal);
        });
        window.fileOpen();
    }

    QCOMPARE(caption, QStringLiteral("Open Grid Network File"));
    QCOMPARE(filters, QStringList{QStringLiteral("Network Files (*.net)")});
    // Nothing opened or saved before: the home folder, never the program's own folder.
    QCOMPARE(startDir, QDir::homePath());
    QCOMPARE(window.networkName(), QStringLiteral("Grid1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Grid1 - Tarvello"));
    // Save is disabled right after opening, since nothing has changed yet.
    QVERIFY(!window.ui().actionFile_Save->isEnabled());
    QCOMPARE(window.filePath(), first);
    // Opening records both the document and its folder in settings.
    QCOMPARE(lastOpenedDocument(), first);
    QCOMPARE(lastOpenedDocumentPath(), dir->path());
    QCOMPARE(describeNetwork(window.scene()),
             QStringLiteral("GridNode \"A\" at (0, 0) power 0\nLink \"B\" at (0, 0) latency 0 bandwidth 0"));
    // The ids of the first document's items are kept to compare with the items loaded the second
    // time.
    QList<int> ids;
    for (QGraphicsItem *item : window.scene()->items()) {
        if (DesignerItem::isNetworkItem(item))
            ids << static_cast<DesignerItem *>(item)->id();
    }

    // The second time the dialog starts in the folder of the document now open, and the items
    // of the new document get ids after those given before.
    QDir::setCurrent(QDir::rootPath());
    ModalScript again;
    again.then([&](QWidget *modal) {
        startDir = qobject_cast<QFileDialog *>(modal)->directory().absolutePath();
        ModalScript::chooseFile(first)(modal);
    });
    window.fileOpen();
    // The working folder was moved to the root just before, so a start folder equal to the
    // document's folder must come from the recorded last document.
    QCOMPARE(startDir, dir->path());
    // Reloading the same file gives new ids; the window's id counter keeps counting across opens.
    for (QGraphicsItem *item : window.scene()->items()) {
        if (DesignerItem::isNetworkItem(item))
            QVERIFY(!ids.contains(static_cast<DesignerItem *>(item)->id()));
    }
}

void TstDocumentCommands::openReportsAnUnreadableFileOnlyWhenChosen()
{
    const QString doomed = writeDocument(QStringLiteral("doomed.net"), "<network name='D'/>");
    Netsmith window;
    buildNetwork(window);
    const QString before = describeNetwork(window.scene());

    // Chosen in the dialog, then gone before it could be read.
    {
        ModalScript script;
        script.then(ModalScript::chooseFile(doomed, true)).then(ModalScript::click(QMessageBox::Ok));
        window.fileOpen();
        QCOMPARE(script.seen().size(), 2);
        QCOMPARE(script.seen().at(1).kind, QStringLiteral("warning"));
        QCOMPARE(script.seen().at(1).title, QStringLiteral("Tarvello"));
        // When the file came from the dialog, the warning names the path and ends with the
        // system's reason, here a missing file.
        QCOMPARE(script.seen().at(1).text,
                 QStringLiteral("Cannot read file %1:\nNo such file or directory.").arg(doomed));
        QCOMPARE(describeNetwork(window.scene()), before);
    }

    // Named by the caller: silently nothing.
    ModalScript silent;
    // A missing path given by the caller shows no modal, keeps the scene and leaves the document
    // without a path.
    window.fileOpen(dir->filePath(QStringLiteral("missing.net")));
    // The short wait lets any message posted to the event loop appear, so its absence means
    // something.
    QTest::qWait(20);
    QVERIFY(silent.seen().isEmpty());
    QCOMPARE(describeNetwork(window.scene()), before);
    QVERIFY(window.filePath().isNull());
}

void TstDocumentCommands::openRefusesDocumentsThatAreNotWellFormed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Column 29 is the last byte of the 29-byte content, the end of </network>, where the clash
    // with the still-open <GridNode> is found.
    QTest::addRow("mismatched tags") << QByteArray("<network><GridNode></network>")
                                     << "Parse error at line 1, column 29:\nOpening and ending tag mismatch.";
    // Only a prefix is checked where the reported position depends on the parser.
    QTest::addRow("empty file") << QByteArray() << "Parse error at line ";
    QTest::addRow("not XML") << QByteArray("GridNode N1 power 5\n") << "Parse error at line 1, column 1:\n";
    // e0 is a short string and each of e1 to e9 refers ten times to the one before, so &e9; would
    // expand to 10^9 copies of e0. The row expects a parse error instead of that expansion.
    QByteArray bomb = "<!DOCTYPE network [\n<!ENTITY e0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        bomb += QStringLiteral("<!ENTITY e%1 \"").arg(i).toUtf8();
        for (int j = 0; j < 10; ++j)
            bomb += QStringLiteral("&e%1;").arg(i - 1).toUtf8();
        bomb += "\">\n";
    }
    bomb += "]>\n<network name=\"&e9;\"><GridNode><name value=\"&e9;\"/></GridNode></network>\n";
    QTest::addRow("billion laughs") << bomb << "Parse error at line ";
}

void TstDocumentCommands::openRefusesDocumentsThatAreNotWellFormed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = writeDocument(QStringLiteral("bad.net"), content);
    Netsmith window;
    window.setNetworkName(QStringLiteral("Kept"));
    buildNetwork(window);
    const QString before = describeNetwork(window.scene());

    ModalScript script;
    script.then(ModalScript::chooseFile(path)).then(ModalScript::click(QMessageBox::Ok));
    window.fileOpen();
    QCOMPARE(script.seen().size(), 2);
    QCOMPARE(script.seen().at(1).kind, QStringLiteral("warning"));
    QCOMPARE(script.seen().at(1).title, QStringLiteral("Tarvello"));
    const QString shown = script.seen().at(1).text;
    // The warning starts with the path and a fixed sentence, followed by the parser's message;
    // startsWith allows more detail after it.
    QVERIFY2(shown.startsWith(path + " cannot be read: it is not well-formed XML.\n" + message), qPrintable(shown));
    QCOMPARE(describeNetwork(window.scene()), before);
    QCOMPARE(window.networkName(), QStringLiteral("Kept"));
    QVERIFY(window.filePath().isNull());
    // A refused file is not recorded as the last opened document.
    QVERIFY(lastOpenedDocument().isEmpty());
    // The opening's progress dialog, whose delay has passed by now, does not come over it.
    QTest::qWait(OpeningProgress::ShowDelay + 300);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible() || !qobject_cast<QProgressDialog *>(widget), "a progress dialog is shown");
}

// A file that is not a network is not opened: it would become an empty network tied to it,
// which the next save would write over.
void TstDocumentCommands::openRefusesWhatIsNotANetwork_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1: the file

    // Cancelled: the offer to import the platform instead.
    const QString platform =
        QStringLiteral("%1 is a SimGrid platform description, not a Tarvello network.\nImport it as a new network? "
                       "The platform file itself stays as it is.");
    // Both platform rows share one message, since either root element is taken for a platform
    // description.
    QTest::addRow("SimGrid platform")
        << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                      "<platform version=\"4.1\"><zone id=\"AS0\" routing=\"Full\"><host id=\"A\" speed=\"1Gf\"/>"
                      "</zone></platform>\n")
        << platform;
    QTest::addRow("platform of earlier SimGrid versions")
        << QByteArray("<platform_description version=\"1\"><cpu name=\"A\" power=\"1\"/></platform_description>")
        << platform;
    // Any other root gets a warning naming the element found and the one a network holds.
    QTest::addRow("other XML") << QByteArray("<net name='X'/>")
                               << "%1 is not a Tarvello network: its XML holds a <net> element where a network "
                                  "holds <network>.\nIt was not opened.";
}

void TstDocumentCommands::openRefusesWhatIsNotANetwork()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = writeDocument(QStringLiteral("platform.xml"), content);
    Netsmith window;
    window.setNetworkName(QStringLiteral("Kept"));
    buildNetwork(window);
    const QString before = describeNetwork(window.scene());

    ModalScript script;
    // The answer follows from the message: a platform gets a question, cancelled here, and other
    // XML gets a warning, dismissed with Ok.
    const bool platform = message.contains(QLatin1String("SimGrid platform"));
    script.then(ModalScript::click(platform ? QMessageBox::Cancel : QMessageBox::Ok));
    // openFile returns false when nothing was opened.
    QVERIFY(!window.openFile(path));
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().at(0).kind, platform ? QStringLiteral("question") : QStringLiteral("warning"));
    QCOMPARE(script.seen().at(0).text, message.arg(path));
    QCOMPARE(describeNetwork(window.scene()), before);
    QCOMPARE(window.networkName(), QStringLiteral("Kept"));
    QVERIFY(window.filePath().isNull());
    // The refused file stays off the recent documents, and its bytes are left exactly as written.
    QVERIFY(!RecentDocuments::list().contains(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

// Import, offered for a platform, makes it a new untitled network; the platform file stays as
// it was and off the recent documents, and the next save asks for a network file.
void TstDocumentCommands::openOffersToImportAPlatform()
{
    const QByteArray content("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                             "<platform version=\"4.1\"><zone id=\"AS0\" routing=\"Full\">"
                             "<host id=\"A\" speed=\"1Gf\"/><host id=\"B\" speed=\"2Gf\"/>"
                             "<link id=\"AB\" bandwidth=\"1MBps\" latency=\"1ms\"/>"
                             "<route src=\"A\" dst=\"B\"><link_ctn id=\"AB\"/></route></zone></platform>\n");
    const QString path = writeDocument(QStringLiteral("site.xml"), content);
    Netsmith window;
    ModalScript script;
    // Clicks the button whose text is exactly "&Import", mnemonic included.
    script.then([](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        for (QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>()) {
            if (button->text() == QLatin1String("&Import"))
                button->click();
        }
    });
    // openFile still returns false after an import, because the platform file itself is not opened
    // as a document.
    QVERIFY(!window.openFile(path));
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().at(0).kind, QStringLiteral("question"));
    const QString network = describeNetwork(window.scene());
    // The description only needs to mention host A and link AB, so the exact form of imported
    // items is left open.
    QVERIFY2(network.contains(QLatin1String("A")) && network.contains(QLatin1String("AB")), qPrintable(network));
    // The new network takes the file's base name, site.xml giving "site". It has no file path and
    // is marked modified, so the next save asks where to write.
    QCOMPARE(window.networkName(), QStringLiteral("site"));
    QVERIFY(window.filePath().isNull());
    QVERIFY(window.isDirty());
    QVERIFY(!RecentDocuments::list().contains(path));
    // The output pane reports the import together with the full path.
    QVERIFY(window.ui().outputEdit->toPlainText().contains(QLatin1String("Imported ") + path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

void TstDocumentCommands::openTakesTheNameFromTheRoot_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addRow("network root") << QByteArray("<network name='G'/>") << "G";
    // A root without a name attribute gives an empty name, and the title then starts with its
    // separator.
    QTest::addRow("network root without a name") << QByteArray("<network/>") << "";
    // The expected name is decoded from the same bytes the file holds, so the check covers
    // multibyte UTF-8 in the attribute.
    QTest::addRow("name outside ASCII") << QByteArray("<network name='R\xc3\xa9seau \xe7\xb6\xb2'/>")
                                        << QString::fromUtf8("R\xc3\xa9seau \xe7\xb6\xb2");
}

void TstDocumentCommands::openTakesTheNameFromTheRoot()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    const QString path = writeDocument(QStringLiteral("named.net"), content);
    Netsmith window;
    window.fileOpen(path);
    QCOMPARE(window.networkName(), name);
    QCOMPARE(window.windowTitle(), name + QStringLiteral(" - Tarvello"));
}

// Saving in answer to the question may replace the very file about to be opened: the
// document read must be the one just written, not the file as it was before the question.
void TstDocumentCommands::reopeningTheModifiedDocumentReadsWhatWasJustSaved()
{
    const QString path = writeDocument(QStringLiteral("same.net"), "<network name='S'/>");
    Netsmith window;
    window.fileOpen(path);
    // The fixture holds no items, so the scene is empty after the first open.
    QCOMPARE(describeNetwork(window.scene()), QString());
    buildNetwork(window);
    window.setDirty(true);
    const QString edited = describeNetwork(window.scene());

    ModalScript script;
    // Save writes the edited network over same.net before the second open reads that file.
    script.then(ModalScript::click(QMessageBox::Save));
    window.fileOpen(path);
    QCOMPARE(script.seen().size(), 1);
    // The reloaded scene equals the edited one, so the file was read after it was written.
    QCOMPARE(describeNetwork(window.scene()), edited);
    QVERIFY(!window.isDirty());
}

void TstDocumentCommands::saveOfANeverSavedNetworkAsksForAPath()
{
    Netsmith window;
    window.setDirty(true);
    QString caption;
    ModalScript script;
    script.then([&caption](QWidget *modal) {
        caption = modal->windowTitle();
        // Rejecting the dialog leaves the document unsaved: fileSave returns false, the dirty mark
        // stays in the title and no path is set.
        ModalScript::reject()(modal);
    });
    QVERIFY(!window.fileSave());
    QCOMPARE(caption, QStringLiteral("Save Grid Network File"));
    QVERIFY(window.isDirty());
    QCOMPARE(window.windowTitle(), QStringLiteral("New Network * - Tarvello"));
    QVERIFY(window.filePath().isNull());
}

void TstDocumentCommands::saveWithoutChangesWritesNothing()
{
    const QString path = dir->filePath(QStringLiteral("untouched.net"));
    Netsmith window;
    buildNetwork(window);
    window.setFilePath(path);
    ModalScript script;
    // With the document clean, fileSave reports success without writing a file or showing any
    // modal.
    QVERIFY(window.fileSave());
    QVERIFY(!QFile::exists(path));
    QVERIFY(script.seen().isEmpty());
    // Forcing writes all the same.
    QVERIFY(window.fileSave(true));
    QVERIFY(QFile::exists(path));
}

void TstDocumentCommands::failedSaveAsKeepsThePreviousFile_data()
{
    QTest::addColumn<bool>("hasPath");
    QTest::addRow("saved before") << true;
    QTest::addRow("never saved") << false;
}

// The document stays on its previous file (or none) until a save succeeds, so that the next
// Save does not aim at the file that could not be written again.
void TstDocumentCommands::failedSaveAsKeepsThePreviousFile()
{
    QFETCH(bool, hasPath);
    QFile blocker(dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString own = dir->filePath(QStringLiteral("own.net"));

    Netsmith window;
    buildNetwork(window);
    if (hasPath) {
        window.setFilePath(own);
        // The window's own writeDocument puts own.net on disk, so the previous file really exists
        // before the failed Save As.
        QVERIFY(window.writeDocument());
    }
    window.setDirty(true);

    ModalScript script;
    // The chosen path lies inside the regular file blocker, so the write fails; Ok dismisses the
    // critical box that follows.
    script.then(ModalScript::chooseFile(dir->filePath(QStringLiteral("blocker/x.net"))))
        .then(ModalScript::click(QMessageBox::Ok));
    QVERIFY(!window.fileSaveAs());
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.seen().last().kind, QStringLiteral("critical"));
    QVERIFY(window.isDirty());

    // With a previous file, a plain Save afterwards writes there and clears the dirty flag.
    if (hasPath) {
        QCOMPARE(window.filePath(), own);
        QVERIFY(window.fileSave());
        QVERIFY(!window.isDirty());
    } else {
        QVERIFY(window.filePath().isNull());
    }
}

void TstDocumentCommands::saveAsAlwaysWrites()
{
    const QString path = dir->filePath(QStringLiteral("copy.net"));
    Netsmith window;
    buildNetwork(window);
    // buildNetwork leaves the document unmodified, so this checks that Save As writes even when
    // nothing changed.
    QVERIFY(!window.isDirty());
    ModalScript script;
    script.then(ModalScript::chooseFile(path));
    QVERIFY(window.fileSaveAs());
    QCOMPARE(window.filePath(), path);
    QCOMPARE(lastOpenedDocument(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The root carries the default name, and child elements are indented by four spaces.
    QVERIFY(file.readAll().startsWith("<network name=\"New Network\">\n    <GridNode>\n"));
}

void TstDocumentCommands::anEmptyNameBecomesTheFileBaseName()
{
    const QString path = dir->filePath(QStringLiteral("a.b.net"));
    Netsmith window;
    // On save an empty name is replaced by the file name up to its first dot: a.b.net gives "a".
    window.setNetworkName(QString());
    window.setFilePath(path);
    window.setDirty(true);
    QVERIFY(window.fileSave());
    QCOMPARE(window.networkName(), QStringLiteral("a"));
    QCOMPARE(window.windowTitle(), QStringLiteral("a - Tarvello"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // With no items, the root is written as an empty element followed by a newline.
    QCOMPARE(file.readAll(), QByteArray("<network name=\"a\"/>\n"));
}

void TstDocumentCommands::aSavedDocumentReopensAsItWas()
{
    const QString path = dir->filePath(QStringLiteral("round.net"));
    Netsmith window;
    // A name with non-ASCII characters checks that its encoding survives the save and reopen.
    window.setNetworkName(QString::fromUtf8("R\xc3\xa9seau 1"));
    buildNetwork(window);
    window.setDirty(true);
    const QString network = describeNetwork(window.scene());
    window.setFilePath(path);
    QVERIFY(window.fileSave());
    QVERIFY(!window.isDirty());

    // Clearing the scene first shows that the reopened items come from the file.
    window.fileNew();
    QCOMPARE(describeNetwork(window.scene()), QString());
    window.fileOpen(path);
    QCOMPARE(describeNetwork(window.scene()), network);
    QCOMPARE(window.windowTitle(), QString::fromUtf8("R\xc3\xa9seau 1 - Tarvello"));
    QCOMPARE(lastOpenedDocument(), path);
}

void TstDocumentCommands::failedWriteKeepsTheOldFileAndTheDirtyState_data()
{
    QTest::addColumn<bool>("fileSizeLimit");
    // The folder cannot be created (its parent is a regular file): opening fails.
    QTest::addRow("no folder") << false;
    // The disk takes only a few bytes: writing fails once the new content is half written.
    QTest::addRow("write cut short") << true;
}

void TstDocumentCommands::failedWriteKeepsTheOldFileAndTheDirtyState()
{
    QFETCH(bool, fileSizeLimit);
    // old is the content that a failed save must leave in place.
    const QByteArray old = "<network name='Old'><GridNode><name value='old'/></GridNode></network>";
    QString path;
    if (fileSizeLimit) {
        path = writeDocument(QStringLiteral("old.net"), old);
    } else {
        // A regular file named plain stands where the document's folder should be, so the file
        // cannot be created.
        writeDocument(QStringLiteral("plain"), "not a folder");
        path = dir->filePath(QStringLiteral("plain/new.net"));
    }

    Netsmith window;
    window.setNetworkName(QString());
    buildNetwork(window);
    window.setFilePath(path);
    window.setDirty(true);

    ModalScript script;
    script.then(ModalScript::click(QMessageBox::Ok));
    // The original limit is kept so it can be restored right after the save, before any check can
    // return early and leave the process limited.
    rlimit saved {};
    if (fileSizeLimit) {
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it
        // makes the write fail with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // A 40-byte soft limit cuts the new document's write short partway through.
        small.rlim_cur = 40;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    const bool written = window.fileSave();
    if (fileSizeLimit)
        setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!written);
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().kind, QStringLiteral("critical"));
    QCOMPARE(script.seen().first().title, QStringLiteral("Tarvello"));
    QVERIFY2(script.seen().first().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
             qPrintable(script.seen().first().text));
    // The message ends with a full stop after the system's reason.
    QVERIFY(script.seen().first().text.endsWith(QLatin1Char('.')));
    QVERIFY(window.isDirty());
    // The save failed, so the empty name was not replaced by the base name, and the title holds
    // only the dirty mark.
    QCOMPARE(window.windowTitle(), QStringLiteral(" * - Tarvello"));
    // A failed save is not recorded as the last opened document.
    QVERIFY(lastOpenedDocument().isEmpty());
    if (fileSizeLimit) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // No half-written temporary file is left next to it.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("old.net")});
    }
}

void TstDocumentCommands::startUpReopensTheLastDocument()
{
    const QString path = writeDocument(QStringLiteral("last.net"),
                                       "<network name='Last'><GridNode><name value='A'/></GridNode></network>");
    // Recording a last opened document makes the next window open it while it is being built.
    setLastOpenedDocument(path);
    {
        Netsmith window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Last - Tarvello"));
        QCOMPARE(describeNetwork(window.scene()), QStringLiteral("GridNode \"A\" at (0, 0) power 0"));
        QVERIFY(!window.ui().actionFile_Save->isEnabled());
    }
    // A recorded document that no longer exists is skipped at start-up without any message,
    // leaving an untitled new network.
    setLastOpenedDocument(dir->filePath(QStringLiteral("gone.net")));
    ModalScript script;
    Netsmith window;
    // The short wait gives a posted message time to appear, so an empty seen list is meaningful.
    QTest::qWait(20);
    QVERIFY(script.seen().isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("New Network - Tarvello"));
    QCOMPARE(describeNetwork(window.scene()), QString());
}

// Save As from the file dialog, quit, start again: the same network is back, unmodified.
void TstDocumentCommands::savedAsNetworkIsBackAtTheNextStart()
{
    const QString path = dir->filePath(QStringLiteral("drawn.net"));
    QString network;
    {
        Netsmith window;
        window.setNetworkName(QStringLiteral("Drawn"));
        buildNetwork(window);
        window.setDirty(true);
        network = describeNetwork(window.scene());
        ModalScript script;
        script.then(ModalScript::chooseFile(path));
        QVERIFY(window.fileSaveAs());
        QVERIFY(!window.isDirty());
    }
    // Built after the first window is destroyed, this window opens the document that Save As
    // recorded as the last one.
    Netsmith restarted;
    QCOMPARE(describeNetwork(restarted.scene()), network);
    QCOMPARE(restarted.windowTitle(), QStringLiteral("Drawn - Tarvello"));
    QVERIFY(!restarted.isDirty());
}

QTEST_MAIN(TstDocumentCommands)
#include "tst_documentcommands.moc"
