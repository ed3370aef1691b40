#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/platformgenerator.h"
#include "support/messageboxcatcher.h"
#include "support/networkbuilder.h"
#include "support/strayboxguard.h"
#include "support/tempdiroverride.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

namespace {

// Some other user, for the folder and file that must not be trusted.
constexpr uid_t OtherUser = 4242;

const QByteArray OneNodePlatform = QByteArrayLiteral(
    "<?xml version='1.0'?>\n"
    "<!DOCTYPE platform_description SYSTEM \"surfxml.dtd\">\n"
    "<platform_description version=\"1\">\n"
    "<cpu name=\"A\" power=\"1\"/>\n"
    "<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"1.5e-05\"/>\n"
    "<route src=\"A\" dst=\"A\">\n"
    "    <route_element name=\"loopback\"/>\n"
    "</route>\n"
    "</platform_description>");

mode_t permissions(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool makePrivateFolder(const QString &path)
{
    return QDir().mkdir(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace

// The folder the platform file lives in and the file itself: created private, refused when
// someone else could have prepared them, reused only when fresh and ours, written by
// replacing the name rather than through it.
class TstPlatformFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void reuseOrRegenerate_data();
    void reuseOrRegenerate();
    void missingFolderCreatedPrivate();
    void looseFolderOfOursClosed();
    void unsafeFolderRefused_data();
    void unsafeFolderRefused();
    void plantedLinkReplacedNotFollowed();
    void foreignFileNotReused();
    void unwritableFileReported();

private:
    QString folder() const { return temp->path() + QStringLiteral("/Netsmith"); }
    QString platform() const { return folder() + QStringLiteral("/grid_platform.xml"); }
    QString document() const { return docs->filePath(QStringLiteral("grid.net")); }

    QScopedPointer<TempDirOverride> temp;
    QScopedPointer<QTemporaryDir> docs;
    QScopedPointer<StrayBoxGuard> strays;
};

void TstPlatformFolder::init()
{
    resetTestSettings();
    docs.reset(new QTemporaryDir);
    temp.reset(new TempDirOverride);
    strays.reset(new StrayBoxGuard);
    QVERIFY(docs->isValid() && temp->isValid());
    QCOMPARE(QDir::tempPath(), temp->path());
}

void TstPlatformFolder::cleanup()
{
    const QString stray = strays->stray();
    strays.reset();
    // Tests give files and folders away; take them back so that they can be removed.
    if (::geteuid() == 0) {
        for (const QString &path : {folder(), platform()})
            (void)::lchown(QFile::encodeName(path).constData(), 0, 0);
    }
    temp.reset();
    docs.reset();
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("Unexpected message: ") + stray));
}

void TstPlatformFolder::reuseOrRegenerate_data()
{
    QTest::addColumn<bool>("documentExists");
    QTest::addColumn<int>("documentAge"); // seconds before the platform file's time
    QTest::addColumn<bool>("reused");
    QTest::addRow("document older") << true << 60 << true;
    QTest::addRow("document older by a millisecond") << true << -1 << true;
    QTest::addRow("same time") << true << 0 << false;
    QTest::addRow("document newer") << true << -60 << false;
    QTest::addRow("no document") << false << 60 << false;
}

void TstPlatformFolder::reuseOrRegenerate()
{
    QFETCH(bool, documentExists);
    QFETCH(int, documentAge);
    QFETCH(bool, reused);

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QVERIFY(makePrivateFolder(folder()));
    QVERIFY(writeFile(platform(), "earlier run"));
    const QDateTime platformTime = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(setModified(platform(), platformTime));
    if (documentExists) {
        QVERIFY(writeFile(document(), "<network/>"));
        // -1 stands for one millisecond, the finest step file times are compared in.
        const QDateTime documentTime =
            documentAge == -1 ? platformTime.addMSecs(-1) : platformTime.addSecs(-documentAge);
        QVERIFY(setModified(document(), documentTime));
    }

    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform());
    QCOMPARE(readFile(platform()), reused ? QByteArray("earlier run") : OneNodePlatform);
}

void TstPlatformFolder::missingFolderCreatedPrivate()
{
    QGraphicsScene scene;
    QVERIFY(!QFileInfo::exists(folder()));
    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform());
    QCOMPARE(permissions(folder()), mode_t(0700));
    // The new file is as private as its folder.
    QCOMPARE(permissions(platform()) & 077, mode_t(0));
}

void TstPlatformFolder::looseFolderOfOursClosed()
{
    QGraphicsScene scene;
    QVERIFY(QDir().mkdir(folder()));
    QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform());
    QCOMPARE(permissions(folder()), mode_t(0700));
}

void TstPlatformFolder::unsafeFolderRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addRow("symbolic link to a folder of ours") << "link";
    QTest::addRow("folder of another user") << "foreign";
    QTest::addRow("regular file in its place") << "file";
    QTest::addRow("temporary directory unusable") << "no base";
}

void TstPlatformFolder::unsafeFolderRefused()
{
    QFETCH(QString, setup);

    const QString elsewhere = docs->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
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
    } else {
        // The temporary directory itself lies below a regular file.
        QVERIFY(writeFile(docs->filePath(QStringLiteral("plain")), ""));
        qputenv("TMPDIR", QFile::encodeName(docs->filePath(QStringLiteral("plain/tmp"))));
    }

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QWidget parent;
    MessageBoxCatcher box;
    box.arm();
    QCOMPARE(PlatformGenerator(&scene, document(), &parent).createPlatformFile(), QString());
    QCOMPARE(box.title, QStringLiteral("Simgrid Simulation Error"));
    QCOMPARE(box.text, QStringLiteral("Cannot create directory to store Platform file."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(QDir(elsewhere).isEmpty());
    if (setup == QLatin1String("link") || setup == QLatin1String("foreign"))
        QVERIFY(QDir(folder()).isEmpty());
    if (setup == QLatin1String("foreign"))
        QCOMPARE(permissions(folder()), mode_t(0777));
}

void TstPlatformFolder::plantedLinkReplacedNotFollowed()
{
    QVERIFY(makePrivateFolder(folder()));
    // A newer "platform" reached through a link must be neither reused nor overwritten.
    const QString victim = docs->filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "victim"));
    QVERIFY(QFile::link(victim, platform()));
    QVERIFY(writeFile(document(), "<network/>"));
    QVERIFY(setModified(document(), QDateTime::currentDateTime().addSecs(-3600)));

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform());
    QCOMPARE(readFile(victim), QByteArray("victim"));
    QVERIFY(!QFileInfo(platform()).isSymLink());
    QCOMPARE(readFile(platform()), OneNodePlatform);
}

void TstPlatformFolder::foreignFileNotReused()
{
    QVERIFY(makePrivateFolder(folder()));
    QVERIFY(writeFile(platform(), "planted"));
    if (::chown(QFile::encodeName(platform()).constData(), OtherUser, OtherUser) != 0)
        QSKIP("Giving a file to another user needs root; this test does not run as root");
    QVERIFY(writeFile(document(), "<network/>"));
    QVERIFY(setModified(document(), QDateTime::currentDateTime().addSecs(-3600)));

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform());
    QCOMPARE(readFile(platform()), OneNodePlatform);
    QCOMPARE(QFileInfo(platform()).ownerId(), uint(::geteuid()));
}

void TstPlatformFolder::unwritableFileReported()
{
    // A folder under the file's name cannot be replaced by a file.
    QVERIFY(makePrivateFolder(folder()));
    QVERIFY(QDir().mkpath(platform() + QStringLiteral("/inside")));

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QWidget parent;
    MessageBoxCatcher box;
    box.arm();
    QCOMPARE(PlatformGenerator(&scene, document(), &parent).createPlatformFile(), QString());
    QCOMPARE(box.title, QStringLiteral("Tarvello"));
    QCOMPARE(box.text, QStringLiteral("Cannot write Platform file."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The attempt leaves nothing of its own behind.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"grid_platform.xml"});
}

QTEST_MAIN(TstPlatformFolder)
#include "tst_platformfolder.moc"
