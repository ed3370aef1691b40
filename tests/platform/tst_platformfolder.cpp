/*
 * Tests where the platform generator keeps its file: a private folder named Netsmith under the
 * temporary folder, refused with a two-line reason when it is a link, a file, another user's or
 * unreachable, and a file named after the document and process that is always replaced rather than
 * written through. The test program doubles as a child process: main sees ChildArgument and writes
 * one platform file instead of running tests. This lets a test watch a second process, or a run as
 * nobody. Each test gets fresh documents and temporary folders and a StrayBoxGuard. cleanup fails
 * the test if the guard caught a message.
 */
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platformfolder.h"
#include "platform/platformgenerator.h"
#include "platformtext.h"
#include "support/networkbuilder.h"
#include "support/strayboxguard.h"
#include "support/tempdiroverride.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

namespace {

// Some other user, for the folder and file that must not be trusted; and the unprivileged
// user that a test running as root becomes where permissions must count.
constexpr uid_t OtherUser = 4242;
constexpr uid_t Nobody = 65534;

// Run with this argument, the test program writes the platform file of a network as another
// process would: arguments document path and network description; it prints the path of
// the file, or the error.
const char ChildArgument[] = "--write-platform";

// Runs in a process of its own, before any QApplication exists. argv[2] is the document path and
// argv[3] the network description, as main checks that argc is 4. It exits with 1 exactly when the
// generator returned no path.
int writePlatformAsChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QGraphicsScene scene;
    buildNetwork(&scene, QString::fromLocal8Bit(argv[3]));
    const PlatformGenerator::Result result = PlatformGenerator(&scene, QString::fromLocal8Bit(argv[2])).createPlatformFile();
    // Written without a newline, so the parent reads the exact path back, or an error it can split
    // on '\n'.
    std::fputs(qPrintable(result.path.isEmpty() ? result.error : result.path), stdout);
    return result.path.isEmpty() ? 1 : 0;
}

// The file written for a lone grid node.
QByteArray onePlatform(const QString &node, const QString &power)
{
    // The whole file the generator is expected to write for a network of one node: its cpu, the
    // loopback link, and the route from the node to itself.
    return (Header + cpu(node, power) + LoopbackLink + loopbackRoute(node) + Footer).toUtf8();
}

// lstat reports the link itself rather than its target, and the mask keeps only permission bits,
// so 0700 compares exactly. When lstat fails the result is 0.
mode_t permissions(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool makePrivateFolder(const QString &path)
{
    // mkdir's mode is cut by the umask, so chmod sets 0700 afterwards. mkdir fails on an existing
    // path and then chmod is not reached.
    return QDir().mkdir(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace

// The folder the platform file lives in and the file itself: created private, refused with
// the reason when someone else could have prepared them, one file per document and process,
// always written anew by replacing the name rather than through it.
class TstPlatformFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileNamedAfterDocument_data();
    void fileNamedAfterDocument();
    void documentsOfOneNameKeepTheirOwnFiles();
    void writtenAnewEvenWhenDocumentLooksOlder();
    void otherProcessWritesItsOwnFile();
    void leftoversOfEndedProcessesRemoved_data();
    void leftoversOfEndedProcessesRemoved();
    void missingFolderCreatedPrivate();
    void looseFolderOfOursClosed();
    void unusableFolderRefusedWithReason_data();
    void unusableFolderRefusedWithReason();
    void permissionDeniedExplained();
    void existingFileReplaced_data();
    void existingFileReplaced();
    void unwritableFileReported();

private:
    // The folder the generator is expected to use, inside the overridden temporary folder.
    QString folder() const { return temp->path() + QStringLiteral("/Netsmith"); }
    QString document(const QString &name = QStringLiteral("grid.net")) const { return docs->filePath(name); }
    // The name PlatformFolder gives the default document in this process; the tests compare the
    // generator's result path against it.
    QString platform() const { return PlatformFolder().platformFilePath(document()); }
    PlatformGenerator::Result write(const QString &network) const { return write(network, document()); }
    static PlatformGenerator::Result write(const QString &network, const QString &documentPath);
    // before is prefixed to the command line, so the child can be started through another program
    // such as setpriv. The QProcess is parented to the test object.
    QProcess *startChild(const QString &documentPath, const QString &network, const QStringList &before = {});

    QScopedPointer<TempDirOverride> temp;
    QScopedPointer<QTemporaryDir> docs;
    QScopedPointer<StrayBoxGuard> strays;
    // Filled in initTestCase, which runs before the _data functions that put it into file names.
    qint64 endedPid = 0;
};

void TstPlatformFolder::initTestCase()
{
    // A process id that no process has any more.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    QVERIFY(ended.waitForStarted());
    // processId is read before waiting for the end, because QProcess reports 0 once the process is
    // no longer running.
    endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QVERIFY(endedPid > 0);
}

void TstPlatformFolder::init()
{
    resetTestSettings();
    docs.reset(new QTemporaryDir);
    temp.reset(new TempDirOverride);
    strays.reset(new StrayBoxGuard);
    QVERIFY(docs->isValid() && temp->isValid());
    // Confirms the override took effect, since every path the tests expect hangs off
    // QDir::tempPath.
    QCOMPARE(QDir::tempPath(), temp->path());
}

void TstPlatformFolder::cleanup()
{
    // Taken before the guard is reset, which ends its watch.
    const QString stray = strays->stray();
    strays.reset();
    // Tests give files and folders away; take them back so that they can be removed.
    if (::geteuid() == 0) {
        // Must run before temp is reset, because folder() and platform() are built from temp's
        // path. lchown changes a planted link itself, not what it points to.
        for (const QString &path : {folder(), platform(), temp->path()}) {
            (void)::lchown(QFile::encodeName(path).constData(), 0, 0);
            (void)::chmod(QFile::encodeName(path).constData(), 0700);
        }
    }
    temp.reset();
    docs.reset();
    // Checked only after both folders are gone, so a failure here still leaves nothing behind.
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("Unexpected message: ") + stray));
}

PlatformGenerator::Result TstPlatformFolder::write(const QString &network, const QString &documentPath)
{
    QGraphicsScene scene;
    buildNetwork(&scene, network);
    return PlatformGenerator(&scene, documentPath).createPlatformFile();
}

QProcess *TstPlatformFolder::startChild(const QString &documentPath, const QString &network, const QStringList &before)
{
    auto *child = new QProcess(this);
    QStringList arguments = before;
    arguments << QCoreApplication::applicationFilePath() << QString::fromLatin1(ChildArgument) << documentPath
              << network;
    // The first argument becomes the program: this test binary, or the prefix such as setpriv.
    child->start(arguments.takeFirst(), arguments);
    return child;
}

void TstPlatformFolder::fileNamedAfterDocument_data()
{
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("baseName");
    QTest::addRow("plain") << "grid.net" << "grid";
    // The base name stops at the first dot, so "a.b.net" gives "a".
    QTest::addRow("two dots") << "a.b.net" << "a";
    QTest::addRow("no extension") << "grid" << "grid";
    // An empty name stands for a document without a path; the file is then named "untitled".
    QTest::addRow("untitled") << "" << "untitled";
    QTest::addRow("percent sign") << "%1 and %2.net" << "%1 and %2";
    // Names are cut to 64 characters, not bytes: 300 copies of "é" still leave 64 of them.
    QTest::addRow("long name cut") << QString(200, QLatin1Char('x')) + ".net" << QString(64, QLatin1Char('x'));
    QTest::addRow("long name outside ASCII") << QString(300, QChar(0x00e9)) + ".net" << QString(64, QChar(0x00e9));
}

// The name says which document the file is for, which one of that name, and which process
// wrote it.
void TstPlatformFolder::fileNamedAfterDocument()
{
    QFETCH(QString, documentName);
    QFETCH(QString, baseName);

    // Without a name no path is passed at all, as for a document never saved.
    const QString documentPath = documentName.isEmpty() ? QString() : document(documentName);
    const PlatformGenerator::Result result = write(QStringLiteral("N A 1"), documentPath);
    QCOMPARE(result.error, QString());
    QCOMPARE(QFileInfo(result.path).absolutePath(), folder());
    // Expected name: base, a dash, eight lowercase hex digits, a dash, this process id, then
    // "_platform.xml". The base is escaped because rows such as "%1 and %2" and long names must
    // match literally.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(baseName)
                                     + QStringLiteral("-[0-9a-f]{8}-") + QString::number(QCoreApplication::applicationPid())
                                     + QStringLiteral("_platform\\.xml$"));
    QVERIFY2(pattern.match(QFileInfo(result.path).fileName()).hasMatch(), qPrintable(result.path));
    QCOMPARE(readFile(result.path), onePlatform("A", "1"));
}

// Running a/grid.net and then an older b/grid.net simulated a's network twice.
void TstPlatformFolder::documentsOfOneNameKeepTheirOwnFiles()
{
    const QString first = document(QStringLiteral("a/grid.net"));
    const QString second = document(QStringLiteral("b/grid.net"));
    QVERIFY(QDir().mkpath(QFileInfo(first).path()) && QDir().mkpath(QFileInfo(second).path()));
    QVERIFY(writeFile(first, "<network/>") && writeFile(second, "<network/>"));
    // b is made an hour older than a, yet must still get its own file and its own network.
    QVERIFY(setModified(second, QDateTime::currentDateTime().addSecs(-3600)));

    const PlatformGenerator::Result a = write(QStringLiteral("N A 1"), first);
    const PlatformGenerator::Result b = write(QStringLiteral("N B 2"), second);
    QVERIFY(!a.path.isEmpty() && !b.path.isEmpty());
    QVERIFY(a.path != b.path);
    QCOMPARE(readFile(a.path), onePlatform("A", "1"));
    QCOMPARE(readFile(b.path), onePlatform("B", "2"));
}

// A document put back with its old time stamp (a copy that keeps times, a checkout) is
// newer in content than the file written before: the file is written anew every time.
void TstPlatformFolder::writtenAnewEvenWhenDocumentLooksOlder()
{
    QVERIFY(writeFile(document(), "<network/>"));
    const PlatformGenerator::Result before = write(QStringLiteral("N A 1"));
    QVERIFY(!before.path.isEmpty());
    QVERIFY(setModified(document(), QDateTime::currentDateTime().addSecs(-3600)));
    const PlatformGenerator::Result after = write(QStringLiteral("N B 2"));
    // The same document in the same process maps to the same name; only the content must change.
    QCOMPARE(after.path, before.path);
    QCOMPARE(readFile(after.path), onePlatform("B", "2"));
}

// Two windows running the same document at once: neither replaces the file the other's
// simulation is reading.
void TstPlatformFolder::otherProcessWritesItsOwnFile()
{
    const PlatformGenerator::Result mine = write(QStringLiteral("N A 1"));
    QVERIFY(!mine.path.isEmpty());

    // The child writes for the same document with a different network. Its process id in the name
    // keeps it apart from this file, which must keep A.
    QProcess *child = startChild(document(), QStringLiteral("N B 2"));
    QVERIFY(child->waitForFinished());
    const QString theirs = QString::fromLocal8Bit(child->readAllStandardOutput());
    QVERIFY2(child->exitCode() == 0, qPrintable(theirs + QString::fromLocal8Bit(child->readAllStandardError())));
    QCOMPARE(QFileInfo(theirs).absolutePath(), folder());
    QVERIFY(theirs != mine.path);
    QCOMPARE(readFile(mine.path), onePlatform("A", "1"));
    QCOMPARE(readFile(theirs), onePlatform("B", "2"));
}

void TstPlatformFolder::leftoversOfEndedProcessesRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");

    // The parent of the test is alive for as long as the test runs, so its id stands for a running
    // process.
    const QString running = QString::number(::getppid());
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QString ended = QString::number(endedPid);
    QTest::addRow("file of an ended process") << "grid-0123abcd-" + ended + "_platform.xml" << true;
    // A file with a suffix after the platform name, as a half-done write would leave, is removed
    // too.
    QTest::addRow("half written file of an ended process") << "grid-0123abcd-" + ended + "_platform.xml.Ab3dE9"
                                                             << true;
    // The base "x-99999999-1" imitates a hex group and a process id of 1. Removal must go by the
    // id in the last group, which belongs to the ended process.
    QTest::addRow("base name that looks like a suffix")
        << "x-99999999-1-0123abcd-" + ended + "_platform.xml" << true;
    QTest::addRow("file of a running process") << "grid-0123abcd-" + running + "_platform.xml" << false;
    QTest::addRow("this process, another document") << "other-0123abcd-" + self + "_platform.xml" << false;
    QTest::addRow("name without a process") << "grid_platform.xml" << false;
    QTest::addRow("zones of an ended process") << "grid-0123abcd-" + ended + "_platform.xml.zones" << true;
    // Transcripts and run logs of ended processes go as well, matched by their exact prefix:
    // "my-output-" stays.
    QTest::addRow("transcript of an ended process") << "output-" + ended + ".txt" << true;
    QTest::addRow("run log of an ended process") << "run-output-" + ended + ".log" << true;
    QTest::addRow("run log of a running process") << "run-output-" + running + ".log" << false;
    QTest::addRow("some other file") << "notes-0123abcd-" + ended + ".txt" << false;
    QTest::addRow("an output of no process") << "my-output-" + ended + ".txt" << false;
}

// Every process leaves its files behind; the next one to write clears those of the ended.
void TstPlatformFolder::leftoversOfEndedProcessesRemoved()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);

    // The leftover lies in a folder already ours and private, so the write accepts the folder and
    // clears it.
    QVERIFY(makePrivateFolder(folder()));
    const QString leftover = folder() + QLatin1Char('/') + name;
    QVERIFY(writeFile(leftover, "earlier"));
    QVERIFY(!write(QStringLiteral("N A 1")).path.isEmpty());
    QCOMPARE(QFileInfo::exists(leftover), !removed);
}

void TstPlatformFolder::missingFolderCreatedPrivate()
{
    QVERIFY(!QFileInfo::exists(folder()));
    // An empty network still produces a file, at the expected name.
    QCOMPARE(write(QString()).path, platform());
    QCOMPARE(permissions(folder()), mode_t(0700));
    // The new file is as private as its folder.
    QCOMPARE(permissions(platform()) & 077, mode_t(0));
}

void TstPlatformFolder::looseFolderOfOursClosed()
{
    QVERIFY(QDir().mkdir(folder()));
    // The folder is ours but open to all. The generator must close it to 0700 rather than refuse
    // it.
    QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    QCOMPARE(write(QString()).path, platform());
    QCOMPARE(permissions(folder()), mode_t(0700));
}

void TstPlatformFolder::unusableFolderRefusedWithReason_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason"); // %1 the folder, %2 the temporary folder named
    QTest::addRow("symbolic link to a folder of ours")
        << "link" << "%1 is a symbolic link; it is not followed, as it could lead anywhere.";
    QTest::addRow("folder of another user") << "foreign" << "%1 belongs to another user.";
    QTest::addRow("regular file in its place") << "file" << "%1 is not a folder.";
    QTest::addRow("temporary folder missing") << "no base"
                                              << "The temporary folder %2 does not exist or cannot be reached.";
    QTest::addRow("temporary folder below a file")
        << "base below file" << "The temporary folder %2 does not exist or cannot be reached.";
}

void TstPlatformFolder::unusableFolderRefusedWithReason()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);

    const QString elsewhere = docs->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    QString base = temp->path();
    // Each setup spoils the folder or the temporary folder in one way, and the row's reason must
    // name exactly that.
    if (setup == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, folder()));
    } else if (setup == QLatin1String("foreign")) {
        // Open to all, as another user could leave it: still not ours to use or to close.
        QVERIFY(QDir().mkdir(folder()));
        QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
        if (::chown(QFile::encodeName(folder()).constData(), OtherUser, OtherUser) != 0)
            QSKIP("Giving a folder to another user needs root; this test does not run as root");
    } else if (setup == QLatin1String("file")) {
        QVERIFY(writeFile(folder(), "not a folder"));
    } else if (setup == QLatin1String("no base")) {
        // A temporary folder inside a folder that does not exist.
        base = docs->filePath(QStringLiteral("gone/tmp"));
    } else {
        QVERIFY(writeFile(docs->filePath(QStringLiteral("plain")), ""));
        // A temporary folder below a regular file, so the path cannot be reached at all.
        base = docs->filePath(QStringLiteral("plain/tmp"));
    }
    // TMPDIR is changed only for the two rows about the temporary folder itself, and base is what
    // %2 stands for.
    if (base != temp->path())
        qputenv("TMPDIR", QFile::encodeName(base));

    const PlatformGenerator::Result result = write(QStringLiteral("N A 1"));
    QCOMPARE(result.path, QString());
    QCOMPARE(result.failure, PlatformGenerator::Failure::Folder);
    // The error is a fixed first line followed by the reason, with %1 as the folder and %2 as the
    // temporary folder.
    QCOMPARE(result.error.split(QLatin1Char('\n')),
             (QStringList{"Cannot create directory to store Platform file.",
                          reason.replace(QLatin1String("%1"), folder()).replace(QLatin1String("%2"), base)}));
    // Nothing may be written through the link into the folder it points to.
    QVERIFY(QDir(elsewhere).isEmpty());
    if (setup == QLatin1String("link") || setup == QLatin1String("foreign"))
        QVERIFY(QDir(folder()).isEmpty());
    // The foreign folder keeps its 0777: it is neither used nor closed.
    if (setup == QLatin1String("foreign"))
        QCOMPARE(permissions(folder()), mode_t(0777));
}

// Root may create folders anywhere, so as root the refusal is seen by a child process that
// runs as nobody, in a temporary folder of root's that nobody can enter but not write to.
void TstPlatformFolder::permissionDeniedExplained()
{
    // 0555 lets everyone enter the temporary folder but nobody create in it, except root, who
    // ignores the mode.
    QCOMPARE(::chmod(QFile::encodeName(temp->path()).constData(), 0555), 0);
    const QStringList expected{"Cannot create directory to store Platform file.",
                               QStringLiteral("You do not have permission to create folders in %1.").arg(temp->path())};
    if (::geteuid() != 0) {
        const PlatformGenerator::Result result = write(QStringLiteral("N A 1"));
        QCOMPARE(result.failure, PlatformGenerator::Failure::Folder);
        QCOMPARE(result.error.split(QLatin1Char('\n')), expected);
        return;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        QSKIP("Running as root without setpriv to become another user");
    const QString nobody = QString::number(Nobody);
    // The document path need not exist. setpriv drops to Nobody's user and group and clears
    // supplementary groups before the test binary runs in child mode.
    QProcess *child = startChild(QStringLiteral("/nowhere/grid.net"), QStringLiteral("N A 1"),
                                 {QStringLiteral("/usr/bin/setpriv"), "--reuid=" + nobody, "--regid=" + nobody,
                                  QStringLiteral("--clear-groups")});
    QVERIFY(child->waitForFinished());
    const QString error = QString::fromLocal8Bit(child->readAllStandardOutput());
    // Exit code 1 is the child's sign that no file was written. Its output is the error text.
    QVERIFY2(child->exitCode() == 1, qPrintable(error + QString::fromLocal8Bit(child->readAllStandardError())));
    QCOMPARE(error.split(QLatin1Char('\n')), expected);
    // The refused attempt must not have left the folder half made.
    QVERIFY(!QFileInfo::exists(folder()));
}

void TstPlatformFolder::existingFileReplaced_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addRow("file of an earlier run, newer than the document") << "earlier";
    QTest::addRow("file of another user") << "foreign";
    QTest::addRow("symbolic link to a file of ours") << "link";
}

// Whatever lies under the file's name is replaced, never reused nor written through.
void TstPlatformFolder::existingFileReplaced()
{
    QFETCH(QString, setup);

    QVERIFY(makePrivateFolder(folder()));
    QVERIFY(writeFile(document(), "<network/>"));
    // The document is made an hour old, so a file already under the name looks newer than it; for
    // the "earlier" row it must be replaced anyway.
    QVERIFY(setModified(document(), QDateTime::currentDateTime().addSecs(-3600)));
    const QString victim = docs->filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "victim"));
    if (setup == QLatin1String("link")) {
        // A link under the platform name that points at a file outside the folder; writing through
        // it would overwrite victim.
        QVERIFY(QFile::link(victim, platform()));
    } else {
        QVERIFY(writeFile(platform(), "planted"));
        // Only root can give the planted file away; otherwise the row is skipped.
        if (setup == QLatin1String("foreign")
            && ::chown(QFile::encodeName(platform()).constData(), OtherUser, OtherUser) != 0)
            QSKIP("Giving a file to another user needs root; this test does not run as root");
    }

    QCOMPARE(write(QStringLiteral("N A 1")).path, platform());
    QCOMPARE(readFile(platform()), onePlatform("A", "1"));
    // Replaced means a new regular file owned by this user, with victim left as it was.
    QVERIFY(!QFileInfo(platform()).isSymLink());
    QCOMPARE(QFileInfo(platform()).ownerId(), uint(::geteuid()));
    QCOMPARE(readFile(victim), QByteArray("victim"));
}

void TstPlatformFolder::unwritableFileReported()
{
    // A folder under the file's name cannot be replaced by a file.
    QVERIFY(makePrivateFolder(folder()));
    // A non-empty folder under the file's name, which cannot be swapped for a file.
    QVERIFY(QDir().mkpath(platform() + QStringLiteral("/inside")));

    const PlatformGenerator::Result result = write(QStringLiteral("N A 1"));
    QCOMPARE(result.path, QString());
    // File, not Folder: the folder was fine and only the file failed.
    QCOMPARE(result.failure, PlatformGenerator::Failure::File);
    const QStringList lines = result.error.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot write Platform file."));
    // The second line names the path, and the system's reason follows the colon.
    QVERIFY2(lines.at(1).startsWith(platform() + QStringLiteral(" could not be written: ")), qPrintable(lines.at(1)));
    // The attempt leaves nothing of its own behind.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(platform()).fileName()});
}

int main(int argc, char **argv)
{
    // Checked before any QApplication or test object exists, so a child run never starts the
    // tests.
    if (argc == 4 && qstrcmp(argv[1], ChildArgument) == 0)
        return writePlatformAsChild(argc, argv);
    QApplication app(argc, argv);
    TstPlatformFolder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformfolder.moc"
