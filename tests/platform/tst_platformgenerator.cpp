#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMainWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include "app/netsmith.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "platform/platformgenerator.h"
#include "support/standinpictures.h"
#include "support/testsettings.h"

namespace {

const QString Header = QStringLiteral("<?xml version='1.0'?>\n"
                                      "<!DOCTYPE platform_description SYSTEM \"surfxml.dtd\">\n"
                                      "<platform_description version=\"1\">\n");
const QString Footer = QStringLiteral("</platform_description>");
const QString LoopbackLink =
    QStringLiteral("<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"1.5e-05\"/>\n");

// Some other user for the tests that need a folder or file not owned by us.
constexpr uid_t OtherUser = 4242;

QString cpu(const QString &name, const QString &power)
{
    return QStringLiteral("<cpu name=\"%1\" power=\"%2\"/>\n").arg(name, power);
}

QString networkLink(const QString &name, const QString &bandwidth, const QString &latency)
{
    return QStringLiteral("<network_link name=\"%1\" bandwidth=\"%2\" latency=\"%3\"/>\n").arg(name, bandwidth, latency);
}

QString route(const QString &src, const QString &dst, const QStringList &links)
{
    if (links.isEmpty())
        return QStringLiteral("<route src=\"%1\" dst=\"%2\"/>\n").arg(src, dst);
    QString text = QStringLiteral("<route src=\"%1\" dst=\"%2\">\n").arg(src, dst);
    for (const QString &link : links)
        text += QStringLiteral("    <route_element name=\"%1\"/>\n").arg(link);
    return text + QStringLiteral("</route>\n");
}

QString loopbackRoute(const QString &node)
{
    return route(node, node, {QStringLiteral("loopback")});
}

// Builds a network from lines such as "N A 1e+09" (grid node, power), "L L1 1e+08 5e-05"
// (link, bandwidth, latency) and "C A L1" (connection from A to L1; "-" for no end). Items
// take ids in the order of the lines and are spread out so that none overlaps another.
void buildNetwork(QGraphicsScene *scene, const QString &description)
{
    QMap<QString, DesignerComponent *> byName;
    int id = 0;
    const QStringList lines = description.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.trimmed().split(QLatin1Char(' '));
        const QPointF at(40 + 120 * (id % 6), 40 + 120 * (id / 6));
        if (f[0] == QLatin1String("N")) {
            auto *node = new GridNode(scene, id++);
            node->setName(f[1]);
            node->setPower(f[2].toDouble());
            node->setPos(at);
            byName.insert(f[1], node);
        } else if (f[0] == QLatin1String("L")) {
            auto *link = new Link(scene, id++);
            link->setName(f[1]);
            link->setBandwidth(f[2].toDouble());
            link->setLatency(f[3].toDouble());
            link->setPos(at);
            byName.insert(f[1], link);
        } else {
            auto *connection = new Connection(scene, id++);
            connection->setSource(byName.value(f[1]));
            connection->setDestination(byName.value(f[2]));
        }
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

mode_t permissions(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The title, text and icon of the next modal message box, which is closed with OK.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

void closeNextBox(SeenBox *seen)
{
    QTimer::singleShot(0, qApp, [seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        }
    });
}

} // namespace

class TstPlatformGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(ensureComponentPictures()); }
    void init();
    void cleanup();

    void platformText_data();
    void platformText();
    void namesAndNumbersReadBack_data();
    void namesAndNumbersReadBack();
    void fileNamedAfterDocument_data();
    void fileNamedAfterDocument();
    void progressInStatusBar_data();
    void progressInStatusBar();
    void mainWindowWritesItsScene();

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
    // A fresh temporary directory per test, made the system's through TMPDIR.
    QString tempBase() const { return base->path(); }
    QString folder() const { return base->path() + QStringLiteral("/Netsmith"); }
    QString document(const QString &name = QStringLiteral("grid.net")) const { return docs->filePath(name); }

    QScopedPointer<QTemporaryDir> base;
    QScopedPointer<QTemporaryDir> docs;
    QByteArray savedTmpDir;
};

void TstPlatformGenerator::init()
{
    resetTestSettings();
    savedTmpDir = qgetenv("TMPDIR");
    base.reset(new QTemporaryDir);
    docs.reset(new QTemporaryDir);
    QVERIFY(base->isValid() && docs->isValid());
    qputenv("TMPDIR", QFile::encodeName(base->path()));
    QCOMPARE(QDir::tempPath(), base->path());
}

void TstPlatformGenerator::cleanup()
{
    if (savedTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmpDir);
    // Tests give files and folders away; take them back so that they can be removed.
    if (::geteuid() == 0 && base) {
        for (const QString &path : {folder(), folder() + QStringLiteral("/grid_platform.xml")})
            ::lchown(QFile::encodeName(path).constData(), 0, 0);
    }
    base.reset();
    docs.reset();
}

void TstPlatformGenerator::platformText_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("body");

    QTest::addRow("single node") << "N A 1e+09"
                                 << "<cpu name=\"A\" power=\"1e+09\"/>\n"
                                    "<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"1.5e-05\"/>\n"
                                    "<route src=\"A\" dst=\"A\">\n"
                                    "    <route_element name=\"loopback\"/>\n"
                                    "</route>\n";

    QTest::addRow("empty network") << "" << LoopbackLink;

    QTest::addRow("A-L-B") << "N A 1e+09; N B 2.5e+09; L L 1.25e+08 0.0005; C A L; C L B"
                           << cpu("A", "1e+09") + cpu("B", "2.5e+09") + networkLink("L", "1.25e+08", "5e-04")
                                  + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
                                  + route("A", "B", {"L"}) + route("B", "A", {"L"});

    // A reaches L2 through an older connection than L1, B the other way round.
    QTest::addRow("parallel links, by connection id")
        << "N A 1; N B 2; L L1 10 0.5; L L2 20 0.25; C A L2; C L1 B; C A L1; C L2 B"
        << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5") + networkLink("L2", "20", "0.25")
               + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + route("A", "B", {"L2"}) + route("A", "B", {"L1"})
               + route("B", "A", {"L1"}) + route("B", "A", {"L2"});

    QTest::addRow("chain A-L1-L2-B") << "N A 1; N B 2; L L1 10 0.5; L L2 20 0.25; C A L1; C L1 L2; C L2 B"
                                     << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5")
                                            + networkLink("L2", "20", "0.25") + LoopbackLink + loopbackRoute("A")
                                            + loopbackRoute("B") + route("A", "B", {"L1", "L2"})
                                            + route("B", "A", {"L2", "L1"});

    QTest::addRow("grid node in the middle of a chain")
        << "N A 1; N B 2; N C 3; L L 10 0.5; L M 20 0.25; C A L; C L C; C C M; C M B"
        << cpu("A", "1") + cpu("B", "2") + cpu("C", "3") + networkLink("L", "10", "0.5")
               + networkLink("M", "20", "0.25") + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + loopbackRoute("C") + route("A", "C", {"L"}) + route("B", "C", {"M"})
               + route("C", "A", {"L"}) + route("C", "B", {"M"});

    // Every simple path is a route; L2 is a dead end on the branch that reached L3 first.
    QTest::addRow("ring of links")
        << "N A 1; N B 2; L L1 10 0.5; L L2 10 0.5; L L3 10 0.5; C A L1; C L1 L2; C L2 L3; C L3 L1; C L3 B"
        << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5") + networkLink("L2", "10", "0.5")
               + networkLink("L3", "10", "0.5") + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + route("A", "B", {"L1", "L2", "L3"}) + route("A", "B", {"L1", "L3"})
               + route("B", "A", {"L3", "L2", "L1"}) + route("B", "A", {"L3", "L1"});

    QTest::addRow("isolated items and a loose connection")
        << "N A 1; L L 10 0.5; N C 3; L M 20 0.25; N B 2; C A L; C L B; C C -; C - M"
        << cpu("A", "1") + cpu("C", "3") + cpu("B", "2") + networkLink("L", "10", "0.5")
               + networkLink("M", "20", "0.25") + LoopbackLink + loopbackRoute("A") + loopbackRoute("C")
               + loopbackRoute("B") + route("A", "B", {"L"}) + route("B", "A", {"L"});

    // The editor refuses this, but a document may hold it.
    QTest::addRow("nodes joined directly") << "N A 1; N B 2; C A B"
                                           << cpu("A", "1") + cpu("B", "2") + LoopbackLink + loopbackRoute("A")
                                                  + loopbackRoute("B") + route("A", "B", {}) + route("B", "A", {});

    QTest::addRow("star of three") << "L S 10 0.5; N A 1; N B 2; N C 3; C A S; C S B; C C S"
                                   << cpu("A", "1") + cpu("B", "2") + cpu("C", "3") + networkLink("S", "10", "0.5")
                                          + LoopbackLink + loopbackRoute("A") + loopbackRoute("B") + loopbackRoute("C")
                                          + route("A", "B", {"S"}) + route("A", "C", {"S"})
                                          + route("B", "A", {"S"}) + route("B", "C", {"S"})
                                          + route("C", "A", {"S"}) + route("C", "B", {"S"});
}

void TstPlatformGenerator::platformText()
{
    QFETCH(QString, network);
    QFETCH(QString, body);

    QGraphicsScene scene(0, 0, 1000, 1000);
    buildNetwork(&scene, network);
    PlatformGenerator generator(&scene, document());
    const QString path = generator.createPlatformFile();
    QCOMPARE(path, folder() + QStringLiteral("/grid_platform.xml"));
    // Line by line first, so that a failure names the first line that differs.
    const QString text = QString::fromUtf8(readFile(path));
    QCOMPARE(text.split(QLatin1Char('\n')), (Header + body + Footer).split(QLatin1Char('\n')));
    QCOMPARE(text, Header + body + Footer);
}

void TstPlatformGenerator::namesAndNumbersReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");

    QTest::addRow("plain") << "node-1" << 250.0;
    QTest::addRow("markup characters") << "a&b <c> \"d\" 'e'" << 0.5;
    QTest::addRow("white space kept") << "two\twords\nand a line" << 1e7;
    QTest::addRow("outside ASCII") << QStringLiteral("n\u0153ud \u00e9t\u00e9 \U0001F5A5") << 1.5e-05;
    QTest::addRow("many digits") << "x" << 1234567.8912345;
    QTest::addRow("tiny") << "y" << 5e-324;
}

// What the file says must read back, through an XML reader, to the names and values stored.
void TstPlatformGenerator::namesAndNumbersReadBack()
{
    QFETCH(QString, name);
    QFETCH(double, value);

    QGraphicsScene scene(0, 0, 1000, 1000);
    auto *node = new GridNode(&scene, 0);
    node->setName(name);
    node->setPower(value);
    auto *other = new GridNode(&scene, 1);
    other->setName(QStringLiteral("other"));
    other->setPos(300, 0);
    auto *link = new Link(&scene, 2);
    link->setName(name + QStringLiteral(" link"));
    link->setBandwidth(value);
    link->setLatency(value);
    link->setPos(150, 200);
    auto *first = new Connection(&scene, 3);
    first->setSource(node);
    first->setDestination(link);
    auto *second = new Connection(&scene, 4);
    second->setSource(link);
    second->setDestination(other);

    const QString path = PlatformGenerator(&scene, document()).createPlatformFile();
    QDomDocument platform;
    QVERIFY(platform.setContent(readFile(path)));
    const QDomElement cpu = platform.documentElement().firstChildElement(QStringLiteral("cpu"));
    QCOMPARE(cpu.attribute(QStringLiteral("name")), name);
    QCOMPARE(cpu.attribute(QStringLiteral("power")).toDouble(), value);
    const QDomElement netLink = platform.documentElement().firstChildElement(QStringLiteral("network_link"));
    QCOMPARE(netLink.attribute(QStringLiteral("name")), name + QStringLiteral(" link"));
    QCOMPARE(netLink.attribute(QStringLiteral("bandwidth")).toDouble(), value);
    QCOMPARE(netLink.attribute(QStringLiteral("latency")).toDouble(), value);

    QStringList routes;
    for (QDomElement r = platform.documentElement().firstChildElement(QStringLiteral("route")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("route"))) {
        QStringList hops{r.attribute(QStringLiteral("src"))};
        for (QDomElement e = r.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            hops << e.attribute(QStringLiteral("name"));
        routes << (hops << r.attribute(QStringLiteral("dst"))).join(QLatin1Char('|'));
    }
    const QString via = name + QStringLiteral(" link");
    QCOMPARE(routes, (QStringList{name + "|loopback|" + name, "other|loopback|other", name + "|" + via + "|other",
                                  "other|" + via + "|" + name}));
}

void TstPlatformGenerator::fileNamedAfterDocument_data()
{
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("platformName");
    QTest::addRow("plain") << "grid.net" << "grid_platform.xml";
    QTest::addRow("two dots") << "a.b.net" << "a_platform.xml";
    QTest::addRow("old copy") << "grid.old.net" << "grid_platform.xml";
    QTest::addRow("no extension") << "grid" << "grid_platform.xml";
}

void TstPlatformGenerator::fileNamedAfterDocument()
{
    QFETCH(QString, documentName);
    QFETCH(QString, platformName);

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QVERIFY(writeFile(document(documentName), "<network/>"));
    const QString path = PlatformGenerator(&scene, document(documentName)).createPlatformFile();
    QCOMPARE(path, folder() + QLatin1Char('/') + platformName);
    QVERIFY(readFile(path).startsWith(Header.toUtf8()));
}

void TstPlatformGenerator::progressInStatusBar_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("no grid node") << "L L 1 1" << QStringList{"Platform File: 0%"};
    QTest::addRow("three nodes, whole percents")
        << "N A 1; N B 1; N C 1"
        << QStringList{"Platform File: 0%", "Platform File: 33%", "Platform File: 66%", "Platform File: 100%"};
}

void TstPlatformGenerator::progressInStatusBar()
{
    QFETCH(QString, network);
    QFETCH(QStringList, messages);

    QMainWindow window;
    QGraphicsScene scene;
    buildNetwork(&scene, network);
    QSignalSpy spy(window.statusBar(), &QStatusBar::messageChanged);
    QVERIFY(!PlatformGenerator(&scene, document(), &window, window.statusBar()).createPlatformFile().isEmpty());
    QStringList seen;
    for (const QList<QVariant> &arguments : std::as_const(spy))
        seen << arguments.at(0).toString();
    QCOMPARE(seen, messages);
    QCOMPARE(window.statusBar()->currentMessage(), messages.last());
}

void TstPlatformGenerator::mainWindowWritesItsScene()
{
    Netsmith window;
    auto *node = new GridNode(window.scene(), window.takeNextId());
    node->setName(QStringLiteral("Solo"));
    node->setPower(42);
    const QString path = window.createPlatformFile();
    QVERIFY(QFileInfo(path).isAbsolute());
    QCOMPARE(QString::fromUtf8(readFile(path)), Header + cpu("Solo", "42") + LoopbackLink + loopbackRoute("Solo") + Footer);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Platform File: 100%"));
}

void TstPlatformGenerator::reuseOrRegenerate_data()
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

void TstPlatformGenerator::reuseOrRegenerate()
{
    QFETCH(bool, documentExists);
    QFETCH(int, documentAge);
    QFETCH(bool, reused);

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QVERIFY(QDir().mkdir(folder()));
    QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString platform = folder() + QStringLiteral("/grid_platform.xml");
    QVERIFY(writeFile(platform, "earlier run"));
    const QDateTime platformTime = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(setModified(platform, platformTime));
    if (documentExists) {
        QVERIFY(writeFile(document(), "<network/>"));
        // -1 stands for one millisecond, the finest step file times are compared in.
        const QDateTime documentTime =
            documentAge == -1 ? platformTime.addMSecs(-1) : platformTime.addSecs(-documentAge);
        QVERIFY(setModified(document(), documentTime));
    }

    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform);
    const QByteArray content = readFile(platform);
    if (reused)
        QCOMPARE(content, QByteArray("earlier run"));
    else
        QVERIFY2(content.startsWith(Header.toUtf8()), content.constData());
}

void TstPlatformGenerator::missingFolderCreatedPrivate()
{
    QGraphicsScene scene;
    QVERIFY(!QFileInfo::exists(folder()));
    QVERIFY(!PlatformGenerator(&scene, document()).createPlatformFile().isEmpty());
    QCOMPARE(permissions(folder()), mode_t(0700));
    // The new file is as private as its folder.
    QCOMPARE(permissions(folder() + QStringLiteral("/grid_platform.xml")) & 077, mode_t(0));
}

void TstPlatformGenerator::looseFolderOfOursClosed()
{
    QGraphicsScene scene;
    QVERIFY(QDir().mkdir(folder()));
    QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    QVERIFY(!PlatformGenerator(&scene, document()).createPlatformFile().isEmpty());
    QCOMPARE(permissions(folder()), mode_t(0700));
}

void TstPlatformGenerator::unsafeFolderRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addRow("symbolic link to a folder of ours") << "link";
    QTest::addRow("folder of another user") << "foreign";
    QTest::addRow("regular file in its place") << "file";
    QTest::addRow("temporary directory unusable") << "no base";
}

void TstPlatformGenerator::unsafeFolderRefused()
{
    QFETCH(QString, setup);

    const QString elsewhere = docs->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    if (setup == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, folder()));
    } else if (setup == QLatin1String("foreign")) {
        QVERIFY(QDir().mkdir(folder()));
        QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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
    SeenBox box;
    closeNextBox(&box);
    QCOMPARE(PlatformGenerator(&scene, document(), &parent).createPlatformFile(), QString());
    QCOMPARE(box.title, QStringLiteral("Simgrid Simulation Error"));
    QCOMPARE(box.text, QStringLiteral("Cannot create directory to store Platform file."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(QDir(elsewhere).isEmpty());
    if (setup == QLatin1String("link") || setup == QLatin1String("foreign"))
        QVERIFY(QDir(folder()).isEmpty());
    if (setup == QLatin1String("foreign"))
        QCOMPARE(permissions(folder()), mode_t(0700));
}

void TstPlatformGenerator::plantedLinkReplacedNotFollowed()
{
    QVERIFY(QDir().mkdir(folder()));
    QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A newer "platform" reached through a link must be neither reused nor overwritten.
    const QString victim = docs->filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "victim"));
    const QString platform = folder() + QStringLiteral("/grid_platform.xml");
    QVERIFY(QFile::link(victim, platform));
    QVERIFY(writeFile(document(), "<network/>"));
    QVERIFY(setModified(document(), QDateTime::currentDateTime().addSecs(-3600)));

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform);
    QCOMPARE(readFile(victim), QByteArray("victim"));
    QVERIFY(!QFileInfo(platform).isSymLink());
    QCOMPARE(QString::fromUtf8(readFile(platform)), Header + cpu("A", "1") + LoopbackLink + loopbackRoute("A") + Footer);
}

void TstPlatformGenerator::foreignFileNotReused()
{
    QVERIFY(QDir().mkdir(folder()));
    QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString platform = folder() + QStringLiteral("/grid_platform.xml");
    QVERIFY(writeFile(platform, "planted"));
    if (::chown(QFile::encodeName(platform).constData(), OtherUser, OtherUser) != 0)
        QSKIP("Giving a file to another user needs root; this test does not run as root");
    QVERIFY(writeFile(document(), "<network/>"));
    QVERIFY(setModified(document(), QDateTime::currentDateTime().addSecs(-3600)));

    QGraphicsScene scene;
    QCOMPARE(PlatformGenerator(&scene, document()).createPlatformFile(), platform);
    QVERIFY(readFile(platform).startsWith(Header.toUtf8()));
    QCOMPARE(QFileInfo(platform).ownerId(), uint(::geteuid()));
}

void TstPlatformGenerator::unwritableFileReported()
{
    // A folder under the file's name cannot be replaced by a file.
    QVERIFY(QDir().mkpath(folder() + QStringLiteral("/grid_platform.xml/inside")));
    QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QWidget parent;
    SeenBox box;
    closeNextBox(&box);
    QCOMPARE(PlatformGenerator(&scene, document(), &parent).createPlatformFile(), QString());
    QCOMPARE(box.title, QStringLiteral("Tarvello"));
    QCOMPARE(box.text, QStringLiteral("Cannot write Platform file."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The attempt leaves nothing of its own behind.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"grid_platform.xml"});
}

QTEST_MAIN(TstPlatformGenerator)
#include "tst_platformgenerator.moc"
