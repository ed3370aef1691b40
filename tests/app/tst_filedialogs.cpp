#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/netsmith.h"
#include "editor/newgridnode.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationresults.h"
#include "graphs/timelineview.h"
#include "rundisplay/runwatch.h"
#include "rundisplay/timelinewindow.h"
#include "settings/settingsstore.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

// Where the Open, Save As and Run Sweep dialogs start, and the name Save As writes.
class TstFileDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void startFolder_data();
    void startFolder();
    void saveAsCompletesTheExtension_data();
    void saveAsCompletesTheExtension();
    void saveAsAsksBeforeReplacingTheCompletedName_data();
    void saveAsAsksBeforeReplacingTheCompletedName();
    void resultsStartWhereResultsGo_data();
    void resultsStartWhereResultsGo();
    void aSavedResultNamesTheNextFolder();

private:
    QString makeDocument(const QString &relative);

    QScopedPointer<QTemporaryDir> dir;
};

namespace {

// The answer to a file dialog that notes the folder it shows, then cancels it.
ModalScript::Step noteFolderAndCancel(QString *shown)
{
    return [shown](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            *shown = dialog->directory().canonicalPath();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

// Types name into the file name field and accepts, as the user does; records the folder the
// dialog showed first.
ModalScript::Step typeAndAccept(const QString &name, QString *startFolder = nullptr)
{
    return [name, startFolder](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        if (startFolder)
            *startFolder = dialog->directory().canonicalPath();
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(name);
        // Queued: a question the dialog asks on accepting is answered by the next step, which
        // cannot run while this one does.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

} // namespace

void TstFileDialogs::init()
{
    resetTestSettings();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

QString TstFileDialogs::makeDocument(const QString &relative)
{
    const QString path = dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("<network name=\"N\"/>\n");
    return path;
}

// Paths are relative to a fresh folder; "@" is that folder, "~" the home folder. A document
// named with "gone/" is recorded but not on disk.
void TstFileDialogs::startFolder_data()
{
    QTest::addColumn<QString>("current");      // the window's document; empty: a new network
    QTest::addColumn<QString>("lastDocument"); // file/lastOpenedDocument
    QTest::addColumn<QString>("lastFolder");   // file/lastOpenedDocumentPath
    QTest::addColumn<QString>("expected");
    for (const char *command : {"open", "save as", "run sweep"}) {
        QTest::addRow("%s: the current document's folder", command)
            << "a/net.net" << "b/other.net" << "c" << "@/a";
        QTest::addRow("%s: a new network, the last document's folder", command) << "" << "b/other.net" << "c"
                                                                                << "@/b";
        QTest::addRow("%s: the last document gone, the last folder", command) << "" << "gone/other.net" << "c"
                                                                              << "@/c";
        QTest::addRow("%s: nothing known, home", command) << "" << "" << "" << "~";
    }
}

void TstFileDialogs::startFolder()
{
    QFETCH(QString, current);
    QFETCH(QString, lastDocument);
    QFETCH(QString, lastFolder);
    QFETCH(QString, expected);
    const QString command = QString(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    QDir(dir->path()).mkpath("c");

    Netsmith window;
    if (!current.isEmpty())
        window.fileOpen(makeDocument(current));
    // What the window's own open recorded is replaced by the row's history.
    if (!lastDocument.isEmpty()) {
        setLastOpenedDocument(lastDocument.startsWith("gone/") ? dir->filePath(lastDocument)
                                                               : makeDocument(lastDocument));
    } else {
        setLastOpenedDocument(QString());
    }
    setLastOpenedDocumentPath(lastFolder.isEmpty() ? QString() : dir->filePath(lastFolder));

    QString shown;
    ModalScript script;
    script.then(noteFolderAndCancel(&shown));
    if (command == "save as")
        QVERIFY(!window.fileSaveAs());
    else if (command == "run sweep")
        window.runSweep();
    else
        window.fileOpen();
    QCOMPARE(script.seen().size(), 1);
    const QString folder = expected == "~" ? QDir::homePath() : expected.replace("@", dir->path());
    QCOMPARE(shown, QDir(folder).canonicalPath());
}

void TstFileDialogs::saveAsCompletesTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addRow("no extension") << "mynet" << "mynet.net";
    QTest::addRow(".net typed") << "mynet.net" << "mynet.net";
    QTest::addRow("another extension kept") << "mynet.xml" << "mynet.xml";
    QTest::addRow("a dotted folder, no extension") << "v1.2/mynet" << "v1.2/mynet.net";
}

void TstFileDialogs::saveAsCompletesTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QDir(dir->path()).mkpath("v1.2");
    setLastOpenedDocumentPath(dir->path());

    Netsmith window;
    window.executeCommand(new NewGridNode(&window.document(), 50, 50, window.takeNextId(), "N1"));
    ModalScript script;
    script.then(typeAndAccept(typed));
    QVERIFY(window.fileSaveAs());
    QCOMPARE(script.seen().size(), 1);

    const QString path = dir->filePath(written);
    QCOMPARE(window.filePath(), path);
    QVERIFY(QFile::exists(path));
    QVERIFY(!window.isDirty());
    QStringList files = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
    QCOMPARE(files, QStringList{QFileInfo(path).fileName()});
    QCOMPARE(lastOpenedDocument(), path);
}

void TstFileDialogs::saveAsAsksBeforeReplacingTheCompletedName_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addRow("yes replaces") << int(QMessageBox::Yes) << true;
    QTest::addRow("no keeps the file") << int(QMessageBox::No) << false;
}

// "mynet" becomes mynet.net, which exists: the dialog asks about that file, not about "mynet".
void TstFileDialogs::saveAsAsksBeforeReplacingTheCompletedName()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString existing = makeDocument("mynet.net");
    setLastOpenedDocumentPath(dir->path());

    Netsmith window;
    window.executeCommand(new NewGridNode(&window.document(), 50, 50, window.takeNextId(), "N1"));
    ModalScript script;
    script.then(typeAndAccept("mynet")).then([answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box && box->button(QMessageBox::StandardButton(answer)));
        // After No the file dialog stays open for another name: the user cancels it then.
        auto *files = qobject_cast<QFileDialog *>(box->parentWidget());
        if (files && answer == QMessageBox::No)
            QMetaObject::invokeMethod(files, &QDialog::reject, Qt::QueuedConnection);
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QCOMPARE(window.fileSaveAs(), replaced);
    QVERIFY(script.seen().size() >= 2);
    QVERIFY2(script.seen().at(1).text.contains("mynet.net"), qPrintable(script.seen().at(1).text));

    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().contains("N1"), replaced);
    QCOMPARE(window.isDirty(), !replaced);
}

namespace {

// Opens the save dialog of a result of the window's run: the timeline's view or statistics,
// the output panel's text, or a graph of the results window.
void saveResult(Netsmith &window, const QString &result)
{
    if (result == "output") {
        window.findChild<QAction *>(QStringLiteral("actionSaveOutput"))->trigger();
        return;
    }
    if (result == "graph") {
        SimulationGraphic graphic;
        graphic.setTitle("Speed");
        auto *curve = graphic.createCurve();
        curve->addPoint(0, 1);
        curve->addPoint(1, 2);
        SimulationResults results(&window);
        results.setGraphics({&graphic});
        results.saveGraph();
        return;
    }
    window.runWatch().timelineAction()->trigger();
    TimelineWindow *timeline = window.runWatch().timeline();
    if (result == "timeline")
        timeline->view()->saveView();
    else
        timeline->saveStatistics();
    timeline->close();
}

} // namespace

// Every dialog that saves a result of a run starts where results were last saved, else
// beside the current document. "@" is the test's folder, "~" the home folder.
void TstFileDialogs::resultsStartWhereResultsGo_data()
{
    QTest::addColumn<QString>("resultsFolder"); // file/lastResultsFolder; "gone" is not on disk
    QTest::addColumn<QString>("current");       // the window's document; empty: a new network
    QTest::addColumn<QString>("expected");
    for (const char *result : {"timeline", "statistics", "output", "graph"}) {
        QTest::addRow("%s: the folder results were saved to", result) << "r" << "a/net.net" << "@/r";
        QTest::addRow("%s: none saved yet, the document's folder", result) << "" << "a/net.net" << "@/a";
        QTest::addRow("%s: that folder gone, the document's folder", result) << "gone" << "a/net.net" << "@/a";
        QTest::addRow("%s: nothing known, home", result) << "" << "" << "~";
    }
}

void TstFileDialogs::resultsStartWhereResultsGo()
{
    QFETCH(QString, resultsFolder);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    const QString result = QString(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    QDir(dir->path()).mkpath("r");
    setLastResultsFolder(resultsFolder.isEmpty() ? QString() : dir->filePath(resultsFolder));

    Netsmith window;
    if (!current.isEmpty())
        window.fileOpen(makeDocument(current));
    QString shown;
    ModalScript script;
    script.then(noteFolderAndCancel(&shown));
    saveResult(window, result);
    QCOMPARE(script.seen().size(), 1);
    const QString folder = expected == "~" ? QDir::homePath() : expected.replace("@", dir->path());
    QCOMPARE(shown, QDir(folder).canonicalPath());
}

// The folder of a result saved is remembered in the settings, whole, and the next dialog of
// any other result starts there.
void TstFileDialogs::aSavedResultNamesTheNextFolder()
{
    QDir(dir->path()).mkpath("out");
    Netsmith window;
    window.fileOpen(makeDocument("a/net.net"));
    {
        ModalScript script;
        script.then(typeAndAccept(dir->filePath("out/run")));
        saveResult(window, "output");
        QCOMPARE(script.seen().size(), 1);
    }
    QVERIFY(QFile::exists(dir->filePath("out/run.txt")));
    QCOMPARE(lastResultsFolder(), dir->filePath("out"));
    QVERIFY(QDir::isAbsolutePath(globalSettings()->value("file/lastResultsFolder").toString()));

    QString shown;
    ModalScript script;
    script.then(noteFolderAndCancel(&shown));
    saveResult(window, "graph");
    QCOMPARE(shown, QDir(dir->filePath("out")).canonicalPath());
}

QTEST_MAIN(TstFileDialogs)
#include "tst_filedialogs.moc"
