#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "model/networkdocument.h"

// Writing a document file: atomically wherever the folder allows a temporary file beside it, in
// place where only the file itself may be written, and otherwise a failure that says why. Root
// may write anywhere, so as root each write runs in a forked child that has become "nobody";
// as any other user it runs in the test itself.
class TstWriteFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void writesWhereTheFolderAllows_data();
    void writesWhereTheFolderAllows();
    void fullDiskLeavesTheFileWhole();

private:
    struct Result
    {
        bool written = false;
        QString error;
    };
    // NetworkDocument::writeFile as the user the files are set up for.
    Result writeAsUser(const QString &path, const QByteArray &content);
    // Makes path belong to the writing user (only needed, and only possible, as root).
    void giveToUser(const QString &path);
    static void writePlain(const QString &path, const QByteArray &content);
    static QByteArray readAll(const QString &path);

    bool asRoot = false;
    uid_t userId = 0;
    gid_t groupId = 0;
    std::unique_ptr<QTemporaryDir> root;
    QString openFolder;   // the user may create files in it
    QString lockedFolder; // the user may not
};

static const QByteArray oldContent = "<network name=\"old\">\n    <GridNode/>\n    <GridNode/>\n</network>\n";
static const QByteArray newContent = "<network name=\"new\"/>\n";

void TstWriteFile::initTestCase()
{
    asRoot = geteuid() == 0;
    if (!asRoot)
        return;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        QSKIP("Running as root, and there is no user \"nobody\" to write as: the permission cases cannot be shown.");
    userId = nobody->pw_uid;
    groupId = nobody->pw_gid;
}

void TstWriteFile::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    QVERIFY(QFile::setPermissions(root->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                    | QFile::ExeOther));
    openFolder = root->filePath(QStringLiteral("open"));
    lockedFolder = root->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(openFolder));
    QVERIFY(QDir().mkdir(lockedFolder));
    for (const QString &folder : {openFolder, lockedFolder}) {
        writePlain(folder + QStringLiteral("/doc.net"), oldContent);
        giveToUser(folder + QStringLiteral("/doc.net"));
    }
    writePlain(lockedFolder + QStringLiteral("/readonly.net"), oldContent);
    QVERIFY(QFile::setPermissions(lockedFolder + QStringLiteral("/readonly.net"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    giveToUser(openFolder);
    // Not the user's to write in: as root it stays root's; otherwise it loses its write bits.
    if (!asRoot) {
        QVERIFY(QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    }
}

void TstWriteFile::cleanup()
{
    // Writable again, so that the temporary folder can be removed.
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    root.reset();
}

void TstWriteFile::giveToUser(const QString &path)
{
    if (asRoot)
        QVERIFY(chown(QFile::encodeName(path).constData(), userId, groupId) == 0);
}

void TstWriteFile::writePlain(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QByteArray TstWriteFile::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TstWriteFile::Result TstWriteFile::writeAsUser(const QString &path, const QByteArray &content)
{
    Result result;
    if (!asRoot) {
        result.written = NetworkDocument::writeFile(path, content, &result.error);
        return result;
    }
    int channel[2];
    if (pipe(channel) != 0)
        qFatal("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (setgroups(0, nullptr) != 0 || setgid(groupId) != 0 || setuid(userId) != 0)
            _exit(2);
        QString error;
        const bool written = NetworkDocument::writeFile(path, content, &error);
        const QByteArray report = QByteArray(written ? "1" : "0") + error.toUtf8();
        const bool sent = write(channel[1], report.constData(), size_t(report.size())) == report.size();
        _exit(sent ? 0 : 3);
    }
    close(channel[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty())
        qFatal("the writing child failed to run as nobody");
    result.written = report.startsWith('1');
    result.error = QString::fromUtf8(report.mid(1));
    return result;
}

void TstWriteFile::writesWhereTheFolderAllows_data()
{
    QTest::addColumn<QString>("folder"); // "open" or "locked"
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("error"); // %1: the folder

    QTest::addRow("open folder: replaced atomically") << "open" << "doc.net" << true << false << QString();
    QTest::addRow("open folder: a new file") << "open" << "new.net" << true << false << QString();
    QTest::addRow("locked folder, writable file: written in place")
        << "locked" << "doc.net" << true << true << QString();
    QTest::addRow("locked folder, read-only file")
        << "locked" << "readonly.net" << false << false
        << "Existing file %1/readonly.net is not writable; the folder %1 allows no new file in it";
    QTest::addRow("locked folder, no file yet")
        << "locked" << "missing.net" << false << false
        << "Permission denied; the folder %1 allows no new file in it";
}

void TstWriteFile::writesWhereTheFolderAllows()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, written);
    QFETCH(bool, inPlace);
    QFETCH(QString, error);
    const QString folderPath = folder == QLatin1String("open") ? openFolder : lockedFolder;
    const QString path = folderPath + QLatin1Char('/') + name;
    const bool existed = QFileInfo::exists(path);
    const QByteArray before = existed ? readAll(path) : QByteArray();
    struct stat old = {};
    if (existed)
        QCOMPARE(stat(QFile::encodeName(path).constData(), &old), 0);
    const QStringList entries = QDir(folderPath).entryList(QDir::Files | QDir::Hidden);

    const Result result = writeAsUser(path, newContent);

    QCOMPARE(result.written, written);
    if (!written) {
        QCOMPARE(result.error, error.arg(folderPath));
        QCOMPARE(QFileInfo::exists(path), existed);
        if (existed)
            QCOMPARE(readAll(path), before);
    } else {
        QVERIFY(result.error.isEmpty());
        QCOMPARE(readAll(path), newContent);
        if (existed) {
            struct stat now = {};
            QCOMPARE(stat(QFile::encodeName(path).constData(), &now), 0);
            // In place, the file keeps its inode; atomically, a new file took its name.
            QCOMPARE(now.st_ino == old.st_ino, inPlace);
        }
    }
    // No temporary file is left behind.
    QStringList expected = entries;
    if (written && !existed)
        expected << name;
    expected.sort();
    QCOMPARE(QDir(folderPath).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}


// A document written in place on a disk too full for its new content: refused with a reason
// that says so, and the old file is as it was (it used to be cut at the size that fitted).
// The disk is a small file system of its own, which only root can mount.
void TstWriteFile::fullDiskLeavesTheFileWhole()
{
    if (!asRoot)
        QSKIP("Mounting a small file system to fill needs root.");
    const QString disk = root->filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(disk));
    if (mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
        if (errno == EPERM)
            QSKIP("This machine lets no one mount a file system here, root included.");
        QFAIL(strerror(errno));
    }
    const auto unmount = qScopeGuard([&] { umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString path = disk + QStringLiteral("/doc.net");
    QByteArray old;
    while (old.size() < 60000)
        old += oldContent;
    writePlain(path, old);
    giveToUser(path);
    // What is left is less than the new content needs.
    QByteArray filler(150000, 'x');
    writePlain(disk + QStringLiteral("/filler"), filler);
    QByteArray bigger;
    while (bigger.size() < 120000)
        bigger += newContent;

    const Result refused = writeAsUser(path, bigger);
    QVERIFY(!refused.written);
    QVERIFY2(refused.error.startsWith(QStringLiteral("There is not enough free space on the disk for the %1 bytes of "
                                                     "the network; the file on disk was left as it was")
                                          .arg(bigger.size())),
             qPrintable(refused.error));
    QCOMPARE(readAll(path), old);

    // With room again, the same write goes through in place.
    QVERIFY(QFile::remove(disk + QStringLiteral("/filler")));
    const Result written = writeAsUser(path, bigger);
    QVERIFY2(written.written, qPrintable(written.error));
    QCOMPARE(readAll(path), bigger);

    // In a folder that takes new files, the new content goes to a file beside the old one as it
    // is made: the disk fills up during the writing, which is refused with the reason, and the
    // old file stays, with no leftover.
    giveToUser(disk);
    writePlain(path, old);
    writePlain(disk + QStringLiteral("/filler"), filler);
    const Result full = writeAsUser(path, bigger);
    QVERIFY(!full.written);
    QCOMPARE(full.error, QStringLiteral("No space left on device"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"doc.net", "filler"}));
}

QTEST_GUILESS_MAIN(TstWriteFile)
#include "tst_writefile.moc"
