/*
 * Checks the platform text that SimgridPlatformExport writes for a scene built from a small
 * network description. Numbers written as speed, bandwidth or time text must read back through
 * SimgridUnits with a unit and the same value. The exported routes must match the routes in the
 * file that PlatformGenerator writes for a run of the same scene. The zone id must not collide
 * with component names. routesOf turns either XML format into an ordered map, so route order in
 * the files does not matter; exported writes into memory only.
 */
#include <QBuffer>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QtTest>

#include "platform/platformgenerator.h"
#include "platform/simgridplatformexport.h"
#include "settings/simgridunits.h"
#include "support/networkbuilder.h"
#include "support/tempdiroverride.h"

// The SimGrid 4.1 platform of a network: values in SimGrid's units that read back exactly,
// and the very routes of the platform file a run uses.
class TstSimgridPlatformExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesReadBackExactly_data();
    void valuesReadBackExactly();
    void routesAreTheRunsRoutes_data();
    void routesAreTheRunsRoutes();
    void zoneNameAvoidsComponentNames();
};

namespace {

using Routes = QMap<QPair<QString, QString>, QStringList>;

// The routes of a platform file: (source, destination) to the links crossed, in order.
Routes routesOf(const QByteArray &xml, const QString &routeTag, const QString &linkTag, const QString &linkAttribute)
{
    QDomDocument document;
    // The single marker entry cannot pass the size check at 110, and it names the failure in the
    // comparison output; an empty map could instead compare equal to another empty one.
    if (!document.setContent(xml))
        return {{{"unreadable", "file"}, {}}};
    Routes routes;
    const QDomNodeList list = document.elementsByTagName(routeTag);
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement route = list.at(i).toElement();
        QStringList links;
        // Only direct children with the given tag count, in document order. The run file and the
        // export name their link elements and attributes differently, so callers pass both.
        for (QDomElement link = route.firstChildElement(linkTag); !link.isNull();
             link = link.nextSiblingElement(linkTag))
            links << link.attribute(linkAttribute);
        // A repeated (src, dst) pair overwrites the earlier one, so the last route listed for a
        // pair is kept.
        routes.insert({route.attribute("src"), route.attribute("dst")}, links);
    }
    return routes;
}

QByteArray exported(QGraphicsScene *scene)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // On a failed write the result is empty, which routesOf reports as the unreadable marker and
    // setContent at 120 rejects.
    if (!SimgridPlatformExport(scene).write(&buffer))
        return QByteArray();
    return buffer.data();
}

} // namespace

void TstSimgridPlatformExport::valuesReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addRow("whole") << 1e9;
    QTest::addRow("seven digits") << 1234567.0;
    // This case needs all seventeen significant digits to come back as the same double.
    QTest::addRow("binary fraction") << 0.30000000000000004;
    QTest::addRow("small") << 1.5e-05;
    QTest::addRow("zero") << 0.0;
    QTest::addRow("huge") << 3.2e+22;
}

void TstSimgridPlatformExport::valuesReadBackExactly()
{
    QFETCH(double, value);
    const QList<QPair<QString, SimgridUnits::Kind>> texts{
        {SimgridPlatformExport::speedText(value), SimgridUnits::Speed},
        {SimgridPlatformExport::bandwidthText(value), SimgridUnits::Bandwidth},
        {SimgridPlatformExport::timeText(value), SimgridUnits::Time}};
    // Each value goes through all three kinds, so a shortened text in any one of them fails here.
    for (const auto &text : texts) {
        const SimgridUnits::Reading reading = SimgridUnits::read(text.first, text.second);
        QCOMPARE(reading.status, SimgridUnits::Read);
        QVERIFY2(!reading.unit.isEmpty(), qPrintable(text.first));
        QCOMPARE(reading.value, value);
    }
}

void TstSimgridPlatformExport::routesAreTheRunsRoutes_data()
{
    QTest::addColumn<QString>("network");
    QTest::addRow("chain") << "N A 1e9; N B 2e9; L L1 1e8 0; L L2 1e8 0; C A L1; C L1 L2; C L2 B";
    QTest::addRow("two paths") << "N A 1e9; N B 2e9; L L1 1e8 0; L L2 1e8 0; C A L1; C L1 B; C A L2; C L2 B";
    // Each row gives the run file a different shape to route: a chain, two parallel links, a host
    // in the middle, and a star with a host left apart.
    QTest::addRow("no route through a host")
        << "N A 1e9; N C 1e9; N B 1e9; L L 1e8 0; L M 1e8 0; C A L; C L C; C C M; C M B";
    QTest::addRow("star with a lone host")
        << "N A 1e9; N B 1e9; N C 1e9; N D 1e9; L H 1e8 0; L X 1e8 0; C A H; C B H; C H X; C X C";
}

void TstSimgridPlatformExport::routesAreTheRunsRoutes()
{
    QFETCH(QString, network);
    QGraphicsScene scene;
    buildNetwork(&scene, network);
    TempDirOverride temporary;
    QVERIFY(temporary.isValid());
    const PlatformGenerator::Result run = PlatformGenerator(&scene, temporary.path() + "/net.net").createPlatformFile();
    QFile runFile(run.path);
    QVERIFY(runFile.open(QIODevice::ReadOnly));
    const Routes runRoutes = routesOf(runFile.readAll(), "route", "route_element", "name");
    // The run file uses route_element/name and the export uses link_ctn/id; both are read into the
    // same map shape.
    const Routes exportedRoutes = routesOf(exported(&scene), "route", "link_ctn", "id");
    // At least two routes must be present, so that two empty or broken files cannot compare equal.
    QVERIFY(runRoutes.size() >= 2);
    QCOMPARE(exportedRoutes, runRoutes);
}

// Zones and hosts share SimGrid's name space.
void TstSimgridPlatformExport::zoneNameAvoidsComponentNames()
{
    QGraphicsScene scene;
    // AS0 and AS1 are taken by a node and a link, so the zone id has to skip past both; the
    // expected id is AS2.
    buildNetwork(&scene, "N AS0 1e9; N B 1e9; L AS1 1e8 0; C AS0 AS1; C AS1 B");
    QDomDocument document;
    QVERIFY(document.setContent(exported(&scene)));
    const QDomElement zone = document.documentElement().firstChildElement("zone");
    QCOMPARE(zone.attribute("id"), QStringLiteral("AS2"));
    QCOMPARE(zone.attribute("routing"), QStringLiteral("Full"));
    QCOMPARE(document.documentElement().attribute("version"), QStringLiteral("4.1"));
    // Speeds carry SimGrid's flops unit, so 1e9 is written as 1e+09f.
    QCOMPARE(zone.firstChildElement("host").attribute("speed"), QStringLiteral("1e+09f"));
}

QTEST_MAIN(TstSimgridPlatformExport)
#include "tst_simgridplatformexport.moc"
