#include <csignal>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "app/netsmith.h"
#include "editor/newgridnode.h"
#include "editor/recoverycopy.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "settings/settingsstore.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

// Recovery copies of unsaved changes: written while a network is modified, gone once it is
// saved or its changes are dropped, and offered at the next start when Tarvello was killed.
class TstRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aCopyIsKeptWhileModified_data();
    void aCopyIsKeptWhileModified();
    void switchedOffNoCopyIsWritten();
    void windowsKeepCopiesOfTheirOwn();
    void killedProcessRecoverLaterThenRecover();
    void killedProcessDiscard();
    void damagedCopyIsNamedAndKept_data();
    void damagedCopyIsNamedAndKept();
    void namesInTheQuestionAreText();

private:
    QString writeNetwork(const QString &name, const QString &node);
    // Starts the real program on document, adds a node through it, waits for its recovery
    // copy and kills the program with SIGKILL; false when no copy appeared.
    bool editAndKill(const QString &document, const QString &node);

    QScopedPointer<QTemporaryDir> documents;
};

namespace {

QStringList copyFiles()
{
    return QDir(RecoveryCopy::folder()).entryList({QStringLiteral("*.net")}, QDir::Files);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy as a process that died would have left it, for a network never saved.
QString leaveCopy(const QString &networkName, const QByteArray &network)
{
    QDir().mkpath(RecoveryCopy::folder());
    const QString base = QDir(RecoveryCopy::folder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QFile copy(base + ".net");
    QFile about(base + ".json");
    if (!copy.open(QIODevice::WriteOnly) || !about.open(QIODevice::WriteOnly))
        return QString();
    copy.write(network);
    QJsonObject fields;
    fields.insert("document", QString());
    fields.insert("name", networkName);
    fields.insert("written", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    about.write(QJsonDocument(fields).toJson());
    return copy.fileName();
}

QStringList nodeNames(Netsmith &window)
{
    QStringList names;
    for (DesignerItem *item : ItemQueries::itemsOfType(window.scene(), GridNode::Type))
        names << static_cast<GridNode *>(item)->name();
    return names;
}

void placeNode(Netsmith &window, const QString &name)
{
    window.executeCommand(new NewGridNode(&window.document(), 100, 100, window.takeNextId(), name));
}

// Clicks the button of the recovery question named text; what the box said is recorded by
// the script.
ModalScript::Step answer(const QString &text)
{
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QAbstractButton *chosen = nullptr;
        for (QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>()) {
            if (button->text() == text)
                chosen = button;
        }
        if (chosen)
            chosen->click();
        else if (box)
            box->reject();
    };
}

} // namespace

void TstRecovery::initTestCase()
{
    // The program's own names: the copies go where the program puts them.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvello"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvello"));
}

void TstRecovery::init()
{
    resetTestSettings();
    QDir(RecoveryCopy::folder()).removeRecursively();
    documents.reset(new QTemporaryDir);
    QVERIFY(documents->isValid());
}

void TstRecovery::cleanup()
{
    QDir(RecoveryCopy::folder()).removeRecursively();
}

QString TstRecovery::writeNetwork(const QString &name, const QString &node)
{
    const QString path = documents->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<network name=\"Lab\"><GridNode><x value=\"10\"/><y value=\"10\"/><name value=\"" + node.toUtf8()
               + "\"/><power value=\"1e+09\"/></GridNode></network>\n");
    return path;
}

void TstRecovery::aCopyIsKeptWhileModified_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addRow("saved") << "save";
    QTest::addRow("changes discarded by New") << "new";
    QTest::addRow("undone back to the saved network") << "undo";
    QTest::addRow("window closed") << "close";
}

// The copy holds the unsaved network, never lies beside the user's file, and goes with the
// changes.
void TstRecovery::aCopyIsKeptWhileModified()
{
    QFETCH(QString, ending);
    setRecoveryCopyInterval(1);
    const QString document = writeNetwork(QStringLiteral("lab.net"), QStringLiteral("Alpha"));
    auto window = std::make_unique<Netsmith>();
    window->fileOpen(document);
    QVERIFY(copyFiles().isEmpty());

    placeNode(*window, QStringLiteral("Unsaved"));
    QTRY_COMPARE_WITH_TIMEOUT(copyFiles().size(), 1, 30000);
    const QString copy = window->documentController().recovery().copyFile();
    QVERIFY(readAll(copy).contains("Unsaved"));
    QVERIFY(readAll(copy).contains("Alpha"));
    QCOMPARE(QDir(documents->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lab.net"});
    QVERIFY(!readAll(document).contains("Unsaved"));

    if (ending == "save") {
        QVERIFY(window->fileSave());
    } else if (ending == "new") {
        ModalScript script;
        script.then(ModalScript::click(QMessageBox::Discard));
        window->fileNew();
    } else if (ending == "undo") {
        window->editUndo();
    } else {
        window.reset();
    }
    QCOMPARE(copyFiles(), QStringList());
    QVERIFY(!QFile::exists(copy));
    if (window) {
        // Nothing is written again until the next change.
        QTest::qWait(1500);
        QCOMPARE(copyFiles(), QStringList());
    }
}

void TstRecovery::switchedOffNoCopyIsWritten()
{
    setRecoveryCopyInterval(1);
    setSaveRecoveryCopies(false);
    Netsmith window;
    placeNode(window, QStringLiteral("Unsaved"));
    QTest::qWait(2500);
    QCOMPARE(copyFiles(), QStringList());

    // Switching it on takes effect at once, without a restart.
    setSaveRecoveryCopies(true);
    window.documentController().recovery().applySettings();
    QTRY_COMPARE_WITH_TIMEOUT(copyFiles().size(), 1, 30000);
}

// Two windows with unsaved changes: each copy holds its own window's network, and a start
// beside them offers neither, since their windows still run.
void TstRecovery::windowsKeepCopiesOfTheirOwn()
{
    Netsmith first;
    Netsmith second;
    placeNode(first, QStringLiteral("First"));
    placeNode(second, QStringLiteral("Second"));
    QVERIFY(first.documentController().recovery().writeNow());
    QVERIFY(second.documentController().recovery().writeNow());

    const QString firstCopy = first.documentController().recovery().copyFile();
    const QString secondCopy = second.documentController().recovery().copyFile();
    QVERIFY(firstCopy != secondCopy);
    QVERIFY(readAll(firstCopy).contains("First") && !readAll(firstCopy).contains("Second"));
    QVERIFY(readAll(secondCopy).contains("Second") && !readAll(secondCopy).contains("First"));
    QVERIFY(RecoveryCopy::orphans().isEmpty());

    ModalScript script;
    Netsmith third;
    third.offerRecovery();
    QVERIFY(script.seen().isEmpty());
    QCOMPARE(copyFiles().size(), 2);
}

bool TstRecovery::editAndKill(const QString &document, const QString &node)
{
    setRecoveryCopyInterval(1);
    QProcess tarvello;
    tarvello.setProcessChannelMode(QProcess::ForwardedChannels);
    tarvello.start(QStringLiteral(TARVELLO_BUILD_DIR "/tarvello"),
                   {QStringLiteral("--test-place-node"), node, document});
    if (!tarvello.waitForStarted(30000))
        return false;
    bool copied = false;
    for (int waited = 0; waited < 60000 && !copied; waited += 100) {
        QTest::qWait(100);
        for (const QString &copy : copyFiles())
            copied = copied || readAll(QDir(RecoveryCopy::folder()).filePath(copy)).contains(node.toUtf8());
    }
    ::kill(pid_t(tarvello.processId()), SIGKILL);
    tarvello.waitForFinished(30000);
    return copied && tarvello.exitStatus() == QProcess::CrashExit;
}

void TstRecovery::killedProcessRecoverLaterThenRecover()
{
    const QString document = writeNetwork(QStringLiteral("lab.net"), QStringLiteral("Alpha"));
    const QByteArray saved = readAll(document);
    QVERIFY(editAndKill(document, QStringLiteral("Probe")));
    QCOMPARE(copyFiles().size(), 1);
    const QDateTime written = RecoveryCopy::orphans().value(0).written;
    QVERIFY(written.isValid());

    // Later: the network the window opened stays, and the copy waits for the next start.
    {
        Netsmith window;
        window.fileOpen(document);
        ModalScript script;
        script.then(answer(QStringLiteral("&Later")));
        window.offerRecovery();
        QCOMPARE(script.seen().size(), 1);
        QCOMPARE(script.seen().at(0).title, QStringLiteral("Tarvello"));
        QVERIFY2(script.seen().at(0).text.contains("\"Lab\""), qPrintable(script.seen().at(0).text));
        QVERIFY(script.seen().at(0).text.contains(QDir::toNativeSeparators(document)));
        QVERIFY(script.seen().at(0).text.contains(written.toLocalTime().toString("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(nodeNames(window), QStringList{"Alpha"});
        QVERIFY(!window.isDirty());
    }
    QCOMPARE(copyFiles().size(), 1);

    // Recover: the edits are back, unsaved, on the document they belong to.
    Netsmith window;
    ModalScript script;
    script.then(answer(QStringLiteral("&Recover")));
    window.offerRecovery();
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(nodeNames(window), (QStringList{"Alpha", "Probe"}));
    QCOMPARE(window.filePath(), document);
    QCOMPARE(window.networkName(), QStringLiteral("Lab"));
    QVERIFY(window.isDirty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Lab * - Tarvello"));
    QCOMPARE(readAll(document), saved);
    // The edits now live in this window's own copy; the killed program's copy is gone.
    QCOMPARE(copyFiles(), QStringList{QFileInfo(window.documentController().recovery().copyFile()).fileName()});
    QVERIFY(RecoveryCopy::orphans().isEmpty());

    // A normal save writes the edits to the document and removes the copy.
    QVERIFY(window.fileSave());
    QVERIFY(readAll(document).contains("Probe"));
    QCOMPARE(copyFiles(), QStringList());
}

void TstRecovery::killedProcessDiscard()
{
    const QString document = writeNetwork(QStringLiteral("lab.net"), QStringLiteral("Alpha"));
    QVERIFY(editAndKill(document, QStringLiteral("Probe")));

    Netsmith window;
    window.fileOpen(document);
    ModalScript script;
    script.then(answer(QStringLiteral("&Discard")));
    window.offerRecovery();
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(nodeNames(window), QStringList{"Alpha"});
    QVERIFY(!window.isDirty());
    QCOMPARE(copyFiles(), QStringList());

    // Nothing is offered again.
    ModalScript again;
    window.offerRecovery();
    QVERIFY(again.seen().isEmpty());
}

void TstRecovery::damagedCopyIsNamedAndKept_data()
{
    QTest::addColumn<QByteArray>("network");
    QTest::addRow("cut short") << QByteArray("<network name=\"Lab\">\n<GridNode>\n<x value=\"10\"/>\n");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("not a network") << QByteArray("<platform version=\"4.1\"/>\n");
}

// A copy that cannot be read is reported as the recovery copy of its network, at its path,
// and stays for the next start; the window's network is left as it was.
void TstRecovery::damagedCopyIsNamedAndKept()
{
    QFETCH(QByteArray, network);
    const QString copy = leaveCopy(QStringLiteral("Lab"), network);
    QVERIFY(!copy.isEmpty());
    Netsmith window;
    placeNode(window, QStringLiteral("Mine"));
    // The copy is read before the window's unsaved changes are asked about.
    ModalScript script;
    script.then(answer(QStringLiteral("&Recover"))).then(ModalScript::click(QMessageBox::Ok));
    window.offerRecovery();
    QCOMPARE(script.seen().size(), 2);
    const QString text = script.seen().at(1).text;
    QVERIFY2(text.contains(QStringLiteral("recovery copy of the network \"Lab\"")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(copy)), qPrintable(text));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(RecoveryCopy::orphans().size(), 1);
    QCOMPARE(nodeNames(window), QStringList{"Mine"});
    QVERIFY(window.isDirty());
}

// A network's name is the user's text: markup in it is shown, not applied.
void TstRecovery::namesInTheQuestionAreText()
{
    const QString name = QStringLiteral("<b>Lab</b> & <i>co</i>");
    QVERIFY(!leaveCopy(name, "<network name=\"x\"/>\n").isEmpty());
    Netsmith window;
    Qt::TextFormat shownAs = Qt::RichText;
    ModalScript script;
    script.then([&shownAs](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            shownAs = label->textFormat();
        answer(QStringLiteral("&Later"))(modal);
    });
    window.offerRecovery();
    QCOMPARE(script.seen().size(), 1);
    QVERIFY2(script.seen().at(0).text.contains("\"" + name + "\""), qPrintable(script.seen().at(0).text));
    QCOMPARE(shownAs, Qt::PlainText);
}

QTEST_MAIN(TstRecovery)
#include "tst_recovery.moc"
