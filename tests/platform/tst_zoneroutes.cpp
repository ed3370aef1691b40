#include <QDomDocument>
#include <QJsonArray>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/platformgenerator.h"
#include "platformtext.h"
#include "routereference.h"
#include "support/networkbuilder.h"
#include "support/platformtestfolders.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

namespace {

// What SimGrid knows of a platform once gridsim has built it (tests/python/data).
QJsonObject dumpPlatform(const QString &path, QString *error)
{
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(TARVELLO_BUILD_DIR));
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TARVELLO_BUILD_DIR "/../tests/python/data/dump_platform.py"), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString meshWithHosts(int k, int hostEvery)
{
    QStringList items;
    const auto at = [](int r, int c) { return QStringLiteral("M%1_%2").arg(r).arg(c); };
    // Every link before the connections that name it.
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c)
            items << QStringLiteral("L %1 1e8 %2").arg(at(r, c)).arg((r * 7 + c * 3) % 4 == 0 ? "0.002" : "0.001");
    }
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            if (c + 1 < k)
                items << QStringLiteral("C %1 %2").arg(at(r, c), at(r, c + 1));
            if (r + 1 < k)
                items << QStringLiteral("C %1 %2").arg(at(r, c), at(r + 1, c));
            if ((r * k + c) % hostEvery == 0)
                items << QStringLiteral("N H%1_%2 1e9; C H%1_%2 %3").arg(r).arg(c).arg(at(r, c));
        }
    }
    return items.join(QStringLiteral("; "));
}


} // namespace

// The zones that a run builds in SimGrid carry, for every pair of hosts, the route the rule
// gives: SimGrid's own Host.route_to, asked of every pair, answers with the rule's links.
class TstZoneRoutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void simgridRoutesAreTheRules_data();
    void simgridRoutesAreTheRules();

private:
    PlatformTestFolders folders;
};

void TstZoneRoutes::init()
{
    QVERIFY(folders.start());
}

void TstZoneRoutes::cleanup()
{
    const QString stray = folders.finish();
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("Unexpected message: ") + stray));
}

void TstZoneRoutes::simgridRoutesAreTheRules_data()
{
    QTest::addColumn<QString>("network");
    // Whether to ask the test's own reading of the rule too: it tries every path, which a
    // large mesh has too many of.
    QTest::addColumn<bool>("withReference");

    QTest::addRow("4x4 mesh") << meshWithHosts(4, 3) << true;
    QTest::addRow("10x10 mesh") << meshWithHosts(10, 7) << false;
    // Trees below a backbone: private links, a branch with grid nodes on two levels, a chain
    // that ends in one grid node, and a grid node on two links.
    QTest::addRow("trees and a grid node on two links")
        << QStringLiteral("L BB 1e9 0.0001; L B2 1e9 0.0002; C BB B2; L C1 1e9 0.0002; C C1 BB; C C1 B2; "
                          "N P 1; N Q 1; L PL 1e8 0.001; L QL 1e8 0.001; C P PL; C Q QL; C PL BB; C QL BB; "
                          "L Br 1e8 0.001; C Br BB; N A 1; N B 1; C A Br; C B Br; L Tw 1e8 0.003; C Tw Br; "
                          "N T1 1; N T2 1; C T1 Tw; C T2 Tw; L Ch1 1e8 0.001; L Ch2 1e8 0.001; C Ch1 B2; "
                          "C Ch2 Ch1; N E 1; C E Ch2; N M 1; C M PL; C M B2; N Z 1; L Far 1e8 0.001; C Z Far")
        << true;
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("random %u", seed) << randomRoutedNetwork(seed * 7919, 6 + int(seed), 7, 1 + int(seed % 3))
                                         << true;
}

void TstZoneRoutes::simgridRoutesAreTheRules()
{
    QFETCH(QString, network);
    QFETCH(bool, withReference);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    const PlatformGenerator::Result result =
        PlatformGenerator(&scene, folders.document(QStringLiteral("net.net"))).createPlatformFile();
    QVERIFY(!result.path.isEmpty());
    QVERIFY(QFileInfo::exists(PlatformGenerator::zonesPath(result.path)));

    QString error;
    const QJsonObject dump = dumpPlatform(result.path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    QVERIFY(dump.value(QStringLiteral("zoned")).toBool());
    const QJsonObject routes = dump.value(QStringLiteral("routes")).toObject();
    const QHash<QPair<QString, QString>, QString> listed = listedRoutes(QString::fromUtf8(readFile(result.path)));
    const std::optional<RouteReference> reference =
        withReference ? std::make_optional<RouteReference>(network) : std::nullopt;
    int compared = 0;
    for (auto it = routes.begin(); it != routes.end(); ++it) {
        const QString from = it.key().section(QStringLiteral(" -> "), 0, 0);
        const QString to = it.key().section(QStringLiteral(" -> "), 1, 1);
        QStringList links;
        for (const QJsonValue &link : it.value().toArray())
            links << link.toString();
        const QString simgrid = it.key() + QStringLiteral(": ") + links.join(QLatin1Char('>'));
        if (!listed.contains({from, to})) {
            // A route through the link that is turned off: a communication fails.
            QVERIFY2(links.contains(QStringLiteral("(no route)")), qPrintable(simgrid));
            QVERIFY(!reference || !reference->route(from, to));
            continue;
        }
        QCOMPARE(simgrid, it.key() + QStringLiteral(": ") + listed.value({from, to}));
        if (reference && from != to)
            QCOMPARE(simgrid, it.key() + QStringLiteral(": ") + reference->route(from, to)->links.join(QLatin1Char('>')));
        ++compared;
    }
    // SimGrid has every route the file lists, the loopbacks included.
    QCOMPARE(compared, int(listed.size()));
}

QTEST_MAIN(TstZoneRoutes)
#include "tst_zoneroutes.moc"
