/*
 * Runs the tarvello-run program end to end. The clock printed by its own run of a two-actor
 * transfer is compared with the clock that a reference Python script prints when it runs the same
 * template on the platform exported with --export-platform. Further tests check that a network
 * failing its check, or an unknown --routing value, exports nothing, and that the routing rule
 * decides both the route in the exported XML and the simulated time. All files live in one
 * temporary folder; initTestCase checks that folder and writes the transfer template into it once
 * for every test.
 */
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "batch/runprocess.h"

// The SimGrid platform that tarvello-run --export-platform writes, loaded by SimGrid itself
// in a program of the user's own: a transfer takes to the last digit the simulated time it
// takes in Tarvello's own run, with the network as drawn and with properties set for the run.
class TstPlatformExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameTimeAsTarvellosRun_data();
    void sameTimeAsTarvellosRun();
    void refusesANetworkWithErrors();
    void routingRuleChoosesTheRoute_data();
    void routingRuleChoosesTheRoute();
    void refusesAnUnknownRoutingRule();

private:
    // Builds the path of a file inside the shared temporary folder.
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

namespace {

// A ring of links from A to B: the way through L2 is as long as the one through L4 but
// slower; the connections are drawn so that the search of earlier versions goes through L4.
QByteArray ringNetwork(const QString &routingAttribute)
{
    // The attribute is spliced raw into the opening tag, so it must carry its own leading space,
    // as the data rows' " routing=\"first-found\"" does.
    QByteArray text = "<network name=\"Ring\"" + routingAttribute.toUtf8() + ">\n";
    for (const char *host : {"A", "B"})
        text += QByteArray("<GridNode><name value=\"") + host + "\"/><power value=\"1e9\"/></GridNode>\n";
    // L4 has ten times the latency of the other links (0.01 against 0.001), and all share a
    // bandwidth of 1e8.
    for (const auto &[link, latency] : {std::pair{"L1", "0.001"}, {"L2", "0.001"}, {"L3", "0.001"}, {"L4", "0.01"}})
        text += QByteArray("<Link><name value=\"") + link + "\"/><latency value=\"" + latency
                + "\"/><bandwidth value=\"1e8\"/></Link>\n";
    // The links form the ring L1-L4-L3-L2-L1, with A on L1 and B on L3, so either way from A to B
    // crosses three links.
    for (const auto &[a, b] : {std::pair{"A", "L1"}, {"L1", "L4"}, {"L4", "L3"}, {"L3", "L2"}, {"L2", "L1"}, {"B", "L3"}})
        text += QByteArray("<Connection><source name=\"") + a + "\"/><destination name=\"" + b + "\"/></Connection>\n";
    return text + "</network>\n";
}

// Returns the first line starting with "clock ", or an empty string when none does, which the
// callers treat as failure.
QString clockLine(const QString &output)
{
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("clock ")))
            return line;
    }
    return QString();
}

} // namespace

void TstPlatformExport::initTestCase()
{
    QVERIFY(folder.isValid());
    RunProcess::writeFile(path("transfer.py"), RunProcess::transferTemplate);
}

void TstPlatformExport::sameTimeAsTarvellosRun_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("sets");
    QTest::addRow("Alpha to Beta") << "Alpha" << "Beta" << QStringList();
    QTest::addRow("Gamma to Alpha") << "Gamma" << "Alpha" << QStringList();
    QTest::addRow("to itself, through the loopback") << "Beta" << "Beta" << QStringList();
    QTest::addRow("slower link, longer latency")
        << "Alpha" << "Beta" << QStringList{"--set", "LB.bandwidth=8Mbps", "--set", "LA.latency=3ms"};
    QTest::addRow("faster backbone") << "Gamma" << "Beta" << QStringList{"--set", "Backbone.bandwidth=1.5e9"};
}

void TstPlatformExport::sameTimeAsTarvellosRun()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, sets);

    // The sender on the first host puts 2500000 bytes to the receiver on the second.
    const QString deployment = RunProcess::writeFile(
        path("transfer.xml"),
        QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                       "<platform version=\"4.1\">\n"
                       "  <actor host=\"%1\" function=\"sender\"><argument value=\"2500000\"/></actor>\n"
                       "  <actor host=\"%2\" function=\"receiver\"/>\n</platform>\n")
            .arg(from, to)
            .toUtf8());
    const QString grid = RunProcess::examples() + "/grid.net";
    // The same --set options go to both the run and the export, so both see the same properties.
    const RunProcess::Result run = RunProcess::run(QStringList{grid, path("transfer.py"), deployment} + sets);
    QCOMPARE(run.exitCode, 0);
    const QString tarvelloClock = clockLine(run.out);
    QVERIFY2(!tarvelloClock.isEmpty(), qPrintable(run.out));

    const QString platform = path("exported.xml");
    const RunProcess::Result exported = RunProcess::run(QStringList{grid, "--export-platform", platform} + sets);
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out, "Wrote the SimGrid platform of " + grid + " to " + platform + ".\n");
    const QByteArray text = RunProcess::readFile(platform);
    QVERIFY(text.contains("<platform version=\"4.1\">"));
    QVERIFY(text.contains("<zone id=\"AS0\" routing=\"Full\">"));

    QProcess simgrid;
    // The reference script runs the same template on the exported platform and deployment, naming
    // the sender and receiver functions.
    simgrid.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(TARVELLO_BUILD_DIR "/../tests/python/data/reference_run.py"), path("transfer.py"),
                   platform, deployment, "sender", "receiver"});
    QVERIFY(simgrid.waitForFinished(60000));
    const QString ownClock = clockLine(QString::fromUtf8(simgrid.readAllStandardOutput()));
    QVERIFY2(!ownClock.isEmpty(), simgrid.readAllStandardError().constData());
    // The whole clock lines are compared as text, so the times must agree to every printed digit.
    QCOMPARE(ownClock, tarvelloClock);
}

void TstPlatformExport::refusesANetworkWithErrors()
{
    const QString platform = path("refused.xml");
    const RunProcess::Result result = RunProcess::run(
        {RunProcess::examples() + "/grid.net", "--export-platform", platform, "--set", "LC.bandwidth=0"});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.contains("Error: Link LC has a bandwidth of 0 bytes/s"));
    // The check's error goes to standard output; the error stream must hold one line only, the
    // refusal.
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY(result.err.contains("fails the network check (1 error); no platform written"));
    QVERIFY(!QFile::exists(platform));
}

// The network's routing rule, or the one --routing gives, decides the route of a run and of
// the platform exported, and so the simulated time.
void TstPlatformExport::routingRuleChoosesTheRoute_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("route");

    const QString shortest = QStringLiteral("L1 L2 L3");
    const QString firstFound = QStringLiteral("L1 L4 L3");
    // The default and an explicit "--routing shortest" take L1 L2 L3, first-found takes L1 L4 L3,
    // and the command-line option overrides the network's attribute.
    QTest::addRow("the default") << QString() << QStringList() << shortest;
    QTest::addRow("the network's rule") << " routing=\"first-found\"" << QStringList() << firstFound;
    QTest::addRow("--routing first-found") << QString() << QStringList{"--routing", "first-found"} << firstFound;
    QTest::addRow("--routing over the network's rule")
        << " routing=\"first-found\"" << QStringList{"--routing", "shortest"} << shortest;
}

void TstPlatformExport::routingRuleChoosesTheRoute()
{
    QFETCH(QString, attribute);
    QFETCH(QStringList, options);
    QFETCH(QString, route);

    const QString network = RunProcess::writeFile(path("ring.net"), ringNetwork(attribute));
    const QString platform = path("ring_simgrid.xml");
    // Removes the file left by an earlier row, so a failed export cannot pass on an old platform.
    QFile::remove(platform);
    const RunProcess::Result exported = RunProcess::run(QStringList{network, "--export-platform", platform} + options);
    QCOMPARE(exported.exitCode, 0);
    QDomDocument document;
    QVERIFY(document.setContent(RunProcess::readFile(platform)));
    QString found;
    const QDomNodeList routes = document.elementsByTagName(QStringLiteral("route"));
    // Joins the link ids of the A-to-B route, e.g. "L1 L2 L3"; if several such routes exist the
    // last one wins, and with none found stays empty.
    for (int i = 0; i < routes.size(); ++i) {
        const QDomElement element = routes.at(i).toElement();
        if (element.attribute(QStringLiteral("src")) != QLatin1String("A")
            || element.attribute(QStringLiteral("dst")) != QLatin1String("B"))
            continue;
        QStringList links;
        for (QDomElement l = element.firstChildElement(); !l.isNull(); l = l.nextSiblingElement())
            links << l.attribute(QStringLiteral("id"));
        found = links.join(QLatin1Char(' '));
    }
    QCOMPARE(found, route);

    // The run takes that route: through L4 it takes longer than through L2.
    const QString deployment = RunProcess::writeFile(
        path("ring.xml"), "<?xml version='1.0'?>\n<platform version=\"4.1\">\n<actor host=\"A\" function=\"sender\">"
                          "<argument value=\"1000000\"/></actor>\n<actor host=\"B\" function=\"receiver\"/>\n"
                          "</platform>\n");
    const auto clockOf = [&](const QStringList &runOptions) {
        const RunProcess::Result run = RunProcess::run(QStringList{network, path("transfer.py"), deployment} + runOptions);
        // Takes the second field of the clock line, e.g. "clock 0.0123" gives 0.0123, or -1 when
        // the run fails, which the check below rejects.
        return run.exitCode == 0 ? clockLine(run.out).section(QLatin1Char(' '), 1).toDouble() : -1.0;
    };
    const double clock = clockOf(options);
    const double throughL4 = clockOf({"--routing", "first-found"});
    QVERIFY(clock > 0 && throughL4 > 0);
    // A first-found route must match the run forced through L4; otherwise the route avoiding L4's
    // longer latency must finish sooner.
    if (route == QLatin1String("L1 L4 L3"))
        QCOMPARE(clock, throughL4);
    else
        QVERIFY2(clock < throughL4, qPrintable(QStringLiteral("%1 against %2").arg(clock).arg(throughL4)));
}

void TstPlatformExport::refusesAnUnknownRoutingRule()
{
    const RunProcess::Result result =
        RunProcess::run({RunProcess::examples() + "/grid.net", "--export-platform", path("never.xml"), "--routing", "fastest"});
    QCOMPARE(result.exitCode, 2);
    // Refused before any platform is written, with the message on the error stream.
    QVERIFY2(result.err.contains("--routing takes shortest or first-found, not 'fastest'."), qPrintable(result.err));
    QVERIFY(!QFile::exists(path("never.xml")));
}

QTEST_MAIN(TstPlatformExport)
#include "tst_platformexport.moc"
