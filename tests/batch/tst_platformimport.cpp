/*
 * Drives tarvello-run through RunProcess to turn SimGrid platform fixtures into network files in
 * one temporary folder, export them again, and ask a Python helper running SimGrid for a JSON
 * table of host speeds and route latencies and bandwidths for both files. differingRoutes compares
 * two such tables. A transfer is timed against reference_run.py on the original platform. Other
 * slots round-trip a network that starts as a network file, compare an in-process
 * PlatformImport::read with ClusterShape::content, and check refused inputs. initTestCase must run
 * first, because it writes the transfer.py script that every transfer row uses.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <tuple>

#include "batch/platformimport.h"
#include "batch/runprocess.h"
#include "editor/editingcontext.h"
#include "platform/clustershape.h"
#include "settings/simgridunits.h"

// tarvello-run --import-platform on SimGrid platforms of many forms. SimGrid is the judge:
// the network imported, exported again and loaded by SimGrid, gives every pair of hosts the
// route latency and narrowest bandwidth that SimGrid gives on the original file, and a
// transfer run by tarvello-run on the network takes the simulated time it takes in a plain
// SimGrid run of the original.
class TstPlatformImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void routesAsSimGridsOwn_data();
    void routesAsSimGridsOwn();
    void transferTakesSimGridsTime_data();
    void transferTakesSimGridsTime();
    void roundTripKeepsEveryRoute_data();
    void roundTripKeepsEveryRoute();
    void clusterAsImported_data();
    void clusterAsImported();
    void refusedPlatformWritesNothing_data();
    void refusedPlatformWritesNothing();

private:
    // Every slot writes into this one folder, so a name used by several rows, such as transfer.xml
    // or refused.net, is overwritten row by row.
    QString path(const QString &name) const { return folder.filePath(name); }

    // QTemporaryDir removes the folder and everything the runs wrote into it when the test object
    // is destroyed.
    QTemporaryDir folder;
};

namespace {

// The cleaned path is both passed to tarvello-run and expected back in its stdout message, so the
// two strings match exactly, with no "/.." left in them.
QString fixture(const QString &name)
{
    // TARVELLO_BUILD_DIR must expand to a string literal, because it is joined to the next literal
    // at compile time.
    return QDir::cleanPath(QStringLiteral(TARVELLO_BUILD_DIR "/../tests/batch/platforms/") + name);
}

// Not cleaned: this path is only handed to python3 as a script name and is never compared with
// anything.
QString dataScript(const QString &name)
{
    return QStringLiteral(TARVELLO_BUILD_DIR "/../tests/python/data/") + name;
}

// SimGrid's view of a platform: {"hosts": {name: speed}, "routes": {"A -> B": [latency, bw]}}.
QJsonObject routeTable(const QString &platform)
{
    // The helper's exit code and a two-minute limit decide failure; an empty object goes back to
    // the caller, who must test for it.
    QProcess simgrid;
    simgrid.start(QStringLiteral("/usr/bin/python3"), {dataScript(QStringLiteral("route_table.py")), platform});
    if (!simgrid.waitForFinished(120000) || simgrid.exitCode() != 0)
        return QJsonObject();
    // Output that is not JSON gives a null document, whose object() is also empty.
    return QJsonDocument::fromJson(simgrid.readAllStandardOutput()).object();
}

// Relative tolerance of 1e-12 of the larger magnitude: 0.001 and 0.001 × (1 + 1e-13) count as the
// same, 0.001 and 0.0010001 do not; two zeros pass because 0 <= 0.
bool sameNumber(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// The pairs whose route differs between two tables, "A -> B" each, with what differs.
QStringList differingRoutes(const QJsonObject &original, const QJsonObject &imported)
{
    // Keys come out in QJsonObject's sorted order, so the expected lists in the data rows must be
    // sorted too, as "b1 -> b2" before "b2 -> b1".
    QStringList differing;
    const QJsonObject theirs = original.value(QLatin1String("routes")).toObject();
    const QJsonObject ours = imported.value(QLatin1String("routes")).toObject();
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        // A key missing from ours gives an Undefined value, which isNull() does not catch; the
        // contains test below reports it whatever the numbers read.
        const QJsonValue other = ours.value(it.key());
        const QJsonArray a = it.value().toArray();
        const QJsonArray b = other.toArray();
        // A null route in the original (a pair with no route) matches only a null route in the
        // copy. Otherwise latency may differ by rounding, but the narrowest bandwidth must be
        // bit-equal.
        const bool same = it.value().isNull()
                              ? other.isNull()
                              : !other.isNull() && sameNumber(a.at(0).toDouble(), b.at(0).toDouble())
                                    && a.at(1).toDouble() == b.at(1).toDouble();
        if (!same || !ours.contains(it.key()))
            differing << it.key();
    }
    // Pairs found only in the imported table are not named one by one; the count line, added last,
    // is what reveals them.
    if (ours.size() != theirs.size())
        differing << QStringLiteral("%1 pairs against %2").arg(ours.size()).arg(theirs.size());
    return differing;
}

// Takes the first line of the form "clock <number>". If there is none it gives -1, and text that
// does not parse gives 0, so a caller's "> 0" check catches both.
double clockIn(const QString &output)
{
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("clock ")))
            return line.mid(6).toDouble();
    }
    return -1;
}

} // namespace

void TstPlatformImport::initTestCase()
{
    // Every later path() call depends on the folder having been created.
    QVERIFY(folder.isValid());
    // Written once; all transferTakesSimGridsTime rows share this script.
    RunProcess::writeFile(path("transfer.py"), RunProcess::transferTemplate);
}

void TstPlatformImport::routesAsSimGridsOwn_data()
{
    // notes are substrings expected on the import's stderr; differing is the exact list, in order,
    // that differingRoutes must return.
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QStringList>("differing");

    QTest::addRow("hosts, links and Full routes") << "full-routes.xml" << QStringList() << QStringList();
    QTest::addRow("a cluster with a backbone")
        << "cluster-backbone.xml" << QStringList{"8 split-duplex link(s) drawn as one link"} << QStringList();
    QTest::addRow("a cluster without a backbone")
        << "cluster-crossbar.xml" << QStringList{"Added 1 junction link(s)", "xb_junction"} << QStringList();
    QTest::addRow("two clusters joined through their routers")
        << "two-clusters.xml" << QStringList{"9 split-duplex link(s)"} << QStringList();
    QTest::addRow("split-duplex links through a router")
        << "split-duplex.xml" << QStringList{"1 split-duplex link(s)", "(uplink)", "junction"} << QStringList();
    // Floyd's route from b1 to b2 goes up b-lan to the router and down again: a drawing
    // crosses a link once, and the import says so.
    QTest::addRow("zones with gateways")
        << "zone-hierarchy.xml"
        << QStringList{"Added 2 junction link(s)", "1 host(s) with several cores", "(b3)",
                       "2 route(s) crossing a link twice", "2 route(s) whose latency or narrowest bandwidth differ "
                                                           "from SimGrid's (b1 -> b2, b2 -> b1)"}
        << QStringList{"b1 -> b2", "b2 -> b1"};
}

void TstPlatformImport::routesAsSimGridsOwn()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, differing);

    // The network takes its name from the fixture, so each row writes a file of its own.
    const QString network = path(platform + ".net");
    const RunProcess::Result imported = RunProcess::run({"--import-platform", fixture(platform), network});
    QCOMPARE(imported.exitCode, 0);
    // Exact stdout: a changed wording or an unclean path fails here.
    QCOMPARE(imported.out, "Wrote the network of " + fixture(platform) + " to " + network + ".\n");
    // Every note must appear; notes not listed may be present as well.
    for (const QString &note : notes)
        QVERIFY2(imported.err.contains(note), qPrintable(imported.err));
    // When no route is expected to differ, the import's own check must not report one either, so
    // its verdict agrees with SimGrid's.
    if (differing.isEmpty())
        QVERIFY2(!imported.err.contains("differ from SimGrid's"), qPrintable(imported.err));

    const QString exported = path(platform + ".exported.xml");
    // The network is exported back to a platform file, because SimGrid can only judge a platform.
    const RunProcess::Result again = RunProcess::run({network, "--export-platform", exported});
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));

    const QJsonObject original = routeTable(fixture(platform));
    const QJsonObject ours = routeTable(exported);
    // An empty table means the helper failed; without this check, two empty tables would compare
    // as equal.
    QVERIFY(!original.isEmpty() && !ours.isEmpty());
    // Compares the whole hosts object: every host name and its speed.
    QCOMPARE(ours.value(QLatin1String("hosts")), original.value(QLatin1String("hosts")));
    // The comparison is against an exact list, order included, so an extra route difference fails
    // as surely as a missing one.
    QCOMPARE(differingRoutes(original, ours), differing);
}

void TstPlatformImport::transferTakesSimGridsTime_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The narrowest link is split-duplex in SimGrid and one shared link on the drawing, where
    // the transfer's acknowledgements (SimGrid's cross-traffic) take a share of it.
    QTest::addColumn<bool>("splitDuplexNarrowest");

    // Each row names the fixture, the sender's host, the receiver's host, and whether the
    // narrowest link on that route is split-duplex.
    QTest::addRow("Full routes, over two links") << "full-routes.xml" << "alpha" << "beta" << false;
    QTest::addRow("Full routes, the slow link") << "full-routes.xml" << "gamma" << "alpha" << false;
    QTest::addRow("through a backbone") << "cluster-backbone.xml" << "bob-0.hpc" << "bob-7.hpc" << true;
    QTest::addRow("through a crossbar") << "cluster-crossbar.xml" << "node-2" << "node-5" << true;
    QTest::addRow("from cluster to cluster") << "two-clusters.xml" << "left-1" << "right-3" << false;
    QTest::addRow("down a split-duplex link") << "split-duplex.xml" << "server" << "client" << true;
    QTest::addRow("from a split-duplex link") << "split-duplex.xml" << "client" << "mirror" << true;
    QTest::addRow("between zones") << "zone-hierarchy.xml" << "a2" << "b3" << false;
}

void TstPlatformImport::transferTakesSimGridsTime()
{
    QFETCH(QString, platform);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, splitDuplexNarrowest);

    // The ".transfer.net" suffix keeps this file apart from the networks that routesAsSimGridsOwn
    // writes for the same fixtures.
    const QString network = path(platform + ".transfer.net");
    QCOMPARE(RunProcess::run({"--import-platform", fixture(platform), network}).exitCode, 0);
    // The sender gets the argument 25000000 and runs on from, the receiver on to; the same
    // deployment file is given to both runs.
    const QString deployment = RunProcess::writeFile(
        path("transfer.xml"),
        QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                       "<platform version=\"4.1\">\n"
                       "  <actor host=\"%1\" function=\"sender\"><argument value=\"25000000\"/></actor>\n"
                       "  <actor host=\"%2\" function=\"receiver\"/>\n</platform>\n")
            .arg(from, to)
            .toUtf8());
    // tarvello-run simulates the imported network with the shared script.
    const RunProcess::Result run = RunProcess::run({network, path("transfer.py"), deployment});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const double ours = clockIn(run.out);

    // The reference is a plain SimGrid run of the same script and deployment on the original
    // fixture.
    QProcess simgrid;
    simgrid.start(QStringLiteral("/usr/bin/python3"), {dataScript(QStringLiteral("reference_run.py")), path("transfer.py"),
                                                       fixture(platform), deployment, "sender", "receiver"});
    // The exit code is not checked here; a failed run prints no clock line, and the check below
    // then fails on -1.
    QVERIFY(simgrid.waitForFinished(60000));
    const double theirs = clockIn(QString::fromUtf8(simgrid.readAllStandardOutput()));
    QVERIFY2(ours > 0 && theirs > 0, qPrintable(run.out));
    const QString times = QString::number(ours, 'g', 17) + " against " + QString::number(theirs, 'g', 17);
    // Split-duplex case: ours must be strictly slower and under 6 % slower, so a reference of 1.0
    // s allows anything in (1.0, 1.06) s. Every other case must agree to 1e-12.
    if (splitDuplexNarrowest)
        QVERIFY2(ours > theirs && ours < theirs * 1.06, qPrintable(times));
    else
        QVERIFY2(sameNumber(ours, theirs), qPrintable(times));
}

// A network exported for SimGrid and imported back routes every pair as before; exported again
// it gives SimGrid the same routes.
void TstPlatformImport::roundTripKeepsEveryRoute_data()
{
    // Each row is the bytes of a network file.
    QTest::addColumn<QByteArray>("network");
    QTest::addRow("the grid example") << RunProcess::readFile(RunProcess::examples() + "/grid.net");
    // Two ways from A to C, one of them slower; D hangs from a link of the loop.
    QByteArray ring = "<network name=\"Ring\">\n";
    for (const char *host : {"A", "B", "C", "D"})
        ring += QByteArray("<GridNode><name value=\"") + host + "\"/><power value=\"1e9\"/></GridNode>\n";
    // Each tuple gives a link's name, latency and bandwidth, written verbatim into the XML.
    for (const auto &[link, latency, bandwidth] : {std::tuple{"L1", "0.001", "1e8"}, {"L2", "0.002", "5e7"},
                                                   {"L3", "0.001", "1e8"}, {"L4", "0.01", "2e8"}, {"L5", "1e-4", "1e9"}})
        ring += QByteArray("<Link><name value=\"") + link + "\"/><latency value=\"" + latency
                + "\"/><bandwidth value=\"" + bandwidth + "\"/></Link>\n";
    // Each pair is one connection, from source to destination.
    for (const auto &[a, b] : {std::pair{"A", "L1"}, {"L1", "L2"}, {"L2", "L3"}, {"L3", "L4"}, {"L4", "L1"},
                               {"B", "L2"}, {"C", "L3"}, {"L4", "L5"}, {"L5", "D"}})
        ring += QByteArray("<Connection><source name=\"") + a + "\"/><destination name=\"" + b + "\"/></Connection>\n";
    QTest::addRow("a ring with a branch") << ring + "</network>\n";
}

void TstPlatformImport::roundTripKeepsEveryRoute()
{
    QFETCH(QByteArray, network);

    // Chain: original.net, exported to first.xml, imported to imported.net, exported to
    // second.xml; SimGrid judges first.xml against second.xml.
    const QString original = RunProcess::writeFile(path("original.net"), network);
    const QString first = path("first.xml");
    const QString imported = path("imported.net");
    const QString second = path("second.xml");
    QCOMPARE(RunProcess::run({original, "--export-platform", first}).exitCode, 0);
    const RunProcess::Result in = RunProcess::run({"--import-platform", first, imported});
    // stderr is printed on failure, because that is where the import reports its reasons.
    QVERIFY2(in.exitCode == 0, qPrintable(in.err));
    QCOMPARE(RunProcess::run({imported, "--export-platform", second}).exitCode, 0);

    const QJsonObject before = routeTable(first);
    const QJsonObject after = routeTable(second);
    // Guards against a helper failure: two empty tables would give no differing routes and pass.
    QVERIFY(!before.value(QLatin1String("routes")).toObject().isEmpty());
    QCOMPARE(after.value(QLatin1String("hosts")), before.value(QLatin1String("hosts")));
    QCOMPARE(differingRoutes(before, after), QStringList());
}

// Add Cluster's network is the one an import of the same <cluster> makes.
void TstPlatformImport::clusterAsImported_data()
{
    // radical repeats the element's attribute for ClusterShape. A backboneBandwidth of 0 marks the
    // row without a backbone and also chooses the id, prefix and suffix below.
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("radical");
    QTest::addColumn<double>("backboneBandwidth");
    // bb_bw is 2.25 GBps, which is the 2.25e9 in the last column.
    QTest::addRow("with a backbone") << R"(<cluster id="c" prefix="c-" suffix=".lan" radical="0-5,9" speed="2Gf"
        bw="125MBps" lat="50us" bb_bw="2.25GBps" bb_lat="500us"/>)" << "0-5,9" << 2.25e9;
    QTest::addRow("without") << R"(<cluster id="x" prefix="node" suffix="" radical="1-4" speed="2Gf"
        bw="125MBps" lat="50us"/>)" << "1-4" << 0.0;
}

void TstPlatformImport::clusterAsImported()
{
    QFETCH(QString, element);
    QFETCH(QString, radical);
    QFETCH(double, backboneBandwidth);

    // The element is wrapped in a minimal platform document and written to cluster.xml.
    const QString platform = RunProcess::writeFile(
        path("cluster.xml"), ("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                              "<platform version=\"4.1\">\n" + element + "\n</platform>\n")
                                 .toUtf8());
    EditingContext context;
    // The import runs in process, with no tarvello-run, so its NetworkContent can be compared
    // field by field.
    const PlatformImport::Result imported = PlatformImport::read(platform, &context);
    QVERIFY2(imported.ok, qPrintable(imported.error));

    ClusterShape shape;
    // Each of the following fields is set to the same value as the matching attribute of that
    // row's element.
    const bool backbone = backboneBandwidth > 0;
    shape.id = backbone ? "c" : "x";
    shape.prefix = backbone ? "c-" : "node";
    shape.suffix = backbone ? ".lan" : "";
    shape.radical = radical;
    // As the dialog reads them.
    shape.speed = SimgridUnits::read("2Gf", SimgridUnits::Speed).value;
    shape.bandwidth = SimgridUnits::read("125MBps", SimgridUnits::Bandwidth).value;
    shape.latency = SimgridUnits::read("50us", SimgridUnits::Time).value;
    shape.backboneBandwidth = backboneBandwidth;
    // Set in both rows; the row without a backbone passes 0 as its backbone bandwidth.
    shape.backboneLatency = SimgridUnits::read("500us", SimgridUnits::Time).value;
    QString problem;
    const NetworkContent made = shape.content(&problem);
    // An empty problem means the shape accepted these values.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Latencies to 15 digits: "50us" is the double nearest 0.00005 in the dialog, 50 times
    // 1e-6 in SimGrid, one unit of the last place apart.
    const auto describe = [](const NetworkContent &content) {
        QStringList lines;
        for (const NetworkContent::Component &c : content.components)
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(c.kind).arg(c.name).arg(c.power, 0, 'g', 17)
                         .arg(c.bandwidth, 0, 'g', 17).arg(c.latency, 0, 'g', 15);
        for (const NetworkContent::Connection &c : content.connections)
            lines << (c.source < c.destination ? c.source + " - " + c.destination : c.destination + " - " + c.source);
        lines.sort();
        return lines;
    };
    // Positions are left out of describe, because only the dialog's own layout sets them; they are
    // checked separately below.
    QCOMPARE(describe(made), describe(imported.content));
    // Laid out: no two components on one place.
    QSet<QPair<qreal, qreal>> places;
    for (const NetworkContent::Component &c : made.components)
        places.insert({c.pos.x(), c.pos.y()});
    QCOMPARE(places.size(), made.components.size());
}

void TstPlatformImport::refusedPlatformWritesNothing_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("reason");
    // Each row gives the platform path and a substring the single stderr line must contain; the
    // fixture's error includes file and line.
    QTest::addRow("a speed SimGrid cannot read")
        << fixture("refused.xml") << "refused.xml:5: cannot parse number:fast";
    // The path is in the temporary folder, which has no such file.
    QTest::addRow("no file") << path("missing.xml") << "missing.xml is not a file.";
    // A network file offered as a platform is passed on to SimGrid, which rejects it.
    QTest::addRow("a network, not a platform") << RunProcess::examples() + "/grid.net" << "SimGrid cannot read";
}

void TstPlatformImport::refusedPlatformWritesNothing()
{
    QFETCH(QString, platform);
    QFETCH(QString, reason);

    // Every row targets the same network path; since no row may write it, the existence check
    // holds row after row.
    const QString network = path("refused.net");
    const RunProcess::Result result = RunProcess::run({"--import-platform", platform, network});
    // Exit code 2 marks refused input; the sweep tests expect the same code for refused options.
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.err.startsWith("tarvello-run: "), qPrintable(result.err));
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    // The refusal must be a one-line message, not a crash dump.
    QVERIFY(!result.err.contains("Backtrace"));
    QVERIFY(!QFile::exists(network));
}

QTEST_MAIN(TstPlatformImport)
#include "tst_platformimport.moc"
