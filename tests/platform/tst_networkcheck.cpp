/*
 * Checks what NetworkCheck reports for networks that buildNetwork draws from short descriptions:
 * "N" is a grid node with its power, "L" a link with its bandwidth and latency, "C" a connection,
 * and "-" an absent end. Each check is first given the deployment hosts and its reporting
 * switches, then run. Its findings are turned into text by lineOf, followed by the names of the
 * items they mark. The file also covers reading the hosts from a deployment file, and the count
 * text that sums up findings by severity.
 */
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QtTest>

#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "platform/networkcheck.h"
#include "support/networkbuilder.h"

// What a check says of a network, line by line, and which items each finding names.
class TstNetworkCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findings_data();
    void findings();
    void namesAreKeptApart();
    void manyUnreachablePairsAreCounted();
    void deploymentHosts_data();
    void deploymentHosts();
    void countText_data();
    void countText();
};

namespace {

// "A, B" for the ids of a finding: the names of the items, "connection" for a connection.
QString namesOf(QGraphicsScene *scene, const QList<int> &ids)
{
    // Finding ids index this set; an id whose item is no designer component prints as
    // "connection".
    const ItemSet items = ItemQueries::itemsOfType(scene, 0);
    QStringList names;
    for (int id : ids) {
        DesignerComponent *component = DesignerComponent::fromItem(items.value(id));
        // A name of a single space prints as is, so the blank-named node of namesAreKeptApart ends
        // its line with "|" and two spaces.
        names << (component ? component->name() : QStringLiteral("connection"));
    }
    return names.join(QStringLiteral(", "));
}

// Two grid nodes through one link: the smallest network with no finding, extended by several rows.
const char chain[] = "N A 1e9; N B 1e9; L L1 1e8 1e-4; C A L1; C L1 B";

} // namespace

void TstNetworkCheck::findings_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QStringList>("deploymentHosts");
    // When false, an unreachable pair is left out unless the deployment runs actors on both hosts,
    // in which case it is an error.
    QTest::addColumn<bool>("reportUnreachable");
    // Each finding: its line, then " | " and the names of what it marks.
    QTest::addColumn<QStringList>("expected");

    // An empty list means no deployment is known.
    const QStringList none;
    QTest::addRow("sound chain") << chain << QStringList{"A", "B"} << true << QStringList();
    QTest::addRow("latency 0 is fine") << "N A 1e9; N B 1e9; L L1 1e8 0; C A L1; C L1 B" << none << true
                                       << QStringList();
    QTest::addRow("power 0") << "N A 0; N B 1e9; L L1 1e8 1e-4; C A L1; C L1 B" << none << true
                             << QStringList{"Error: Grid node A has a power of 0 flops; it must be a number above 0. | A"};
    QTest::addRow("negative power") << "N A -5; N B 1e9; L L1 1e8 1e-4; C A L1; C L1 B" << none << true
                                    << QStringList{"Error: Grid node A has a power of -5 flops; it must be a number above 0. | A"};
    QTest::addRow("power too small to compute with")
        << "N A 1e-300; N B 1e9; L L1 1e8 1e-4; C A L1; C L1 B" << none << true
        << QStringList{"Error: Grid node A has a power of 1e-300 flops, too small for SimGrid to compute with; it must "
                       "be at least 1e-290. | A"};
    QTest::addRow("bandwidth too small, latency too large")
        << "N A 1e9; N B 1e9; L L1 1e-300 1e300; C A L1; C L1 B" << none << true
        << QStringList{"Error: Link L1 has a bandwidth of 1e-300 bytes/s, too small for SimGrid to compute with; it "
                       "must be at least 1e-290. | L1",
                       "Error: Link L1 has a latency of 1e+300 s, too large for SimGrid to compute with; it must be at "
                       "most 1e+290. | L1"};
    QTest::addRow("bandwidth 0 and negative latency")
        << "N A 1e9; N B 1e9; L L1 0 -0.5; C A L1; C L1 B" << none << true
        << QStringList{"Error: Link L1 has a bandwidth of 0 bytes/s; it must be a number above 0. | L1",
                       "Error: Link L1 has a latency of -0.5 s; it must be a number of 0 or more. | L1"};
    // With no connections and unreachable warnings off, only the clash shows, marking both the
    // host and the link named A.
    QTest::addRow("host and link share a name")
        << "N A 1e9; N B 1e9; L A 1e8 1e-4" << none << false
        << QStringList{"Error: 2 components are named A; each needs a name of its own. | A, A"};
    QTest::addRow("link named loopback")
        << "N A 1e9; N B 1e9; L loopback 1e8 1e-4; C A loopback; C loopback B" << none << true
        << QStringList{"Error: The name loopback is kept for the link from each host to itself; give the "
                       "component another name. | loopback"};
    // A connection with no destination warns and marks the connection itself, not A.
    QTest::addRow("connection without destination")
        << QString(chain) + "; C A -" << none << true
        << QStringList{"Warning: A connection from A leads nowhere; it joins A to nothing. | connection"};
    QTest::addRow("connection without source")
        << QString(chain) + "; C - B" << none << true
        << QStringList{"Warning: A connection to B comes from nowhere; it joins B to nothing. | connection"};
    QTest::addRow("unreachable pair, no deployment")
        << "N A 1e9; N B 1e9; L L1 1e8 1e-4; C A L1" << none << true
        << QStringList{"Warning: Hosts A and B cannot reach each other. | A, B"};
    // The route search never passes through a grid node: A reaches C and C reaches B only.
    QTest::addRow("no route through a host")
        << "N A 1e9; N C 1e9; N B 1e9; L L 1e8 0; L M 1e8 0; C A L; C L C; C C M; C M B" << none << true
        << QStringList{"Warning: Hosts A and B cannot reach each other. | A, B"};
    // A appears twice in the deployment yet gives one finding. The pair B and G is unreachable as
    // well but stays silent, since G has no actor and warnings are off.
    QTest::addRow("unreachable pair both deployed")
        << "N A 1e9; N B 1e9; N G 1e9; L L1 1e8 1e-4; C A L1; C L1 G" << QStringList{"A", "B", "A"} << false
        << QStringList{"Error: Hosts A and B cannot reach each other, and the deployment runs actors on both. | A, B"};
    // Only one of the two hosts is deployed and warnings are off, so nothing is reported.
    QTest::addRow("unreachable pair, one deployed, before a run")
        << "N A 1e9; N B 1e9; L L1 1e8 1e-4; C A L1" << QStringList{"A"} << false << QStringList();
    QTest::addRow("unreachable pair, one deployed, checked")
        << "N A 1e9; N B 1e9; L L1 1e8 1e-4; C A L1" << QStringList{"A"} << true
        << QStringList{"Warning: Hosts A and B cannot reach each other. | A, B"};
    // Z names no item, so the finding marks nothing and its line ends after the bar.
    QTest::addRow("deployment host missing")
        << chain << QStringList{"A", "Z"} << true
        << QStringList{"Error: The deployment runs actors on host Z, which the network does not have. | "};
    QTest::addRow("deployment host is a link")
        << chain << QStringList{"L1"} << true
        << QStringList{"Error: The deployment runs actors on L1, which is a link, not a grid node. | L1"};
    // SimGrid refuses a route of no link: a run on such a network could only fail.
    QTest::addRow("grid nodes joined directly")
        << "N A 1e9; N B 1e9; C A B" << none << true
        << QStringList{"Error: Grid nodes A and B are joined directly; routes run through links only: put a link "
                       "between them. | connection, A, B",
                       "Warning: Hosts A and B cannot reach each other. | A, B"};
    // Two separate pairs, A and B, C and D, each joined by two one-link routes of equal latency.
    // L2 is listed before L1, so the choice of L1 comes from name order, not from the order of the
    // description.
    const QString parallel = QStringLiteral("N A 1e9; N B 1e9; L L2 1e8 1e-4; L L1 1e8 1e-4; C A L2; C L2 B; C A L1; "
                                            "C L1 B; N C 1e9; N D 1e9; L M2 1e8 1e-4; L M1 1e8 1e-4; C C M2; C M2 D; "
                                            "C C M1; C M1 D");
    // Both pairs tie, yet a single note names only A and B. It comes after the four cross-pair
    // warnings.
    QTest::addRow("tied routes, noted once")
        << parallel << none << true
        << QStringList{"Warning: Hosts A and C cannot reach each other. | A, C",
                       "Warning: Hosts A and D cannot reach each other. | A, D",
                       "Warning: Hosts B and C cannot reach each other. | B, C",
                       "Warning: Hosts B and D cannot reach each other. | B, D",
                       "Note: Some hosts are joined by more than one route of the fewest links and the least latency, "
                       "such as A and B; their runs take the one whose link names come first in alphabetical order "
                       "(L1). | A, B"};
    // L2 has half the latency of L1, so the two one-link routes do not tie and no note appears.
    QTest::addRow("latency decides: no tie")
        << "N A 1e9; N B 1e9; L L2 1e8 1e-4; L L1 1e8 2e-4; C A L2; C L2 B; C A L1; C L1 B" << none << true
        << QStringList();
}

void TstNetworkCheck::findings()
{
    QFETCH(QString, network);
    QFETCH(QStringList, deploymentHosts);
    QFETCH(bool, reportUnreachable);
    QFETCH(QStringList, expected);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    NetworkCheck check(&scene);
    check.setDeploymentHosts(deploymentHosts);
    check.setReportUnreachableWarnings(reportUnreachable);
    // Tie notes are switched on for every row, so the rows that expect none show that none was
    // found.
    check.setReportTies(true);
    QStringList found;
    const QList<NetworkCheck::Finding> findings = check.run();
    for (const NetworkCheck::Finding &finding : findings)
        found << NetworkCheck::lineOf(finding) + QStringLiteral(" | ") + namesOf(&scene, finding.itemIds);
    QCOMPARE(found, expected);
    // Only lines starting with "Error" must make hasErrors true; warnings and notes never do.
    const bool errors = std::any_of(expected.cbegin(), expected.cend(),
                                    [](const QString &line) { return line.startsWith(QLatin1String("Error")); });
    QCOMPARE(NetworkCheck::hasErrors(findings), errors);
}

// A name without text and the same name on three components each say so once.
void TstNetworkCheck::namesAreKeptApart()
{
    QGraphicsScene scene;
    // X joins only the link A2. Renaming X to a space makes it nameless, and renaming A2 to A
    // makes three components share the name A: the host A and the links A and A2.
    buildNetwork(&scene, "N A 1e9; N X 1e9; L A 1e8 0; L A2 1e8 0; C A A2; C X A2");
    findComponent(&scene, "X")->setName(QStringLiteral(" "));
    findComponent(&scene, "A2")->setName(QStringLiteral("A"));
    NetworkCheck check(&scene);
    // Unreachable warnings are off so that only the two name findings remain.
    check.setReportUnreachableWarnings(false);
    QStringList found;
    for (const NetworkCheck::Finding &finding : check.run())
        found << NetworkCheck::lineOf(finding) + QStringLiteral(" | ") + namesOf(&scene, finding.itemIds);
    QCOMPARE(found, (QStringList{"Error: A grid node has no name; every component needs one. |  ",
                                 "Error: 3 components are named A; each needs a name of its own. | A, A, A"}));
}

// Twelve hosts on their own: 66 pairs, ten named, the rest counted in one line.
void TstNetworkCheck::manyUnreachablePairsAreCounted()
{
    // Twelve hosts with no links give 12 × 11 / 2 = 66 unreachable pairs.
    QGraphicsScene scene;
    QString network;
    for (int n = 0; n < 12; ++n)
        network += QStringLiteral("N H%1 1e9;").arg(n);
    buildNetwork(&scene, network);
    // With no setter called, the check reports unreachable pairs: 10 named findings plus one
    // summary, 11 in all.
    const QList<NetworkCheck::Finding> findings = NetworkCheck(&scene).run();
    QCOMPARE(findings.size(), 11);
    QCOMPARE(findings.first().text, QStringLiteral("Hosts H0 and H1 cannot reach each other."));
    // The summary counts the 66 - 10 = 56 pairs not named one by one, and marks no item.
    QCOMPARE(findings.last().text, QStringLiteral("And 56 more pairs of hosts cannot reach each other."));
    QVERIFY(findings.last().itemIds.isEmpty());
    // Unreachable pairs are warnings only, so no error is counted.
    QVERIFY(!NetworkCheck::hasErrors(findings));
}

void TstNetworkCheck::deploymentHosts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QString>("errorWords");

    QTest::addRow("actors and processes")
        << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                      "<platform version=\"4.1\"><actor host=\"Alpha\" function=\"master\"><argument value=\"Beta\"/>"
                      "</actor><process host=\"Beta\" function=\"worker\"/></platform>")
        << true << QStringList{"Alpha", "Beta"} << QString();
    // The actor element is never closed, so the file is not well-formed XML.
    QTest::addRow("not well-formed") << QByteArray("<platform><actor host=\"A\"></platform>") << false << QStringList()
                                     << QStringLiteral("not well-formed XML");
}

void TstNetworkCheck::deploymentHosts()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(QStringList, hosts);
    QFETCH(QString, errorWords);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deployment.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QStringList read;
    QString error;
    QCOMPARE(NetworkCheck::readDeploymentHosts(path, &read, &error), readable);
    // After a failed read the host list must be empty.
    QCOMPARE(read, hosts);
    QVERIFY2(error.contains(errorWords), qPrintable(error));
    // A failure names the path of the file it could not read.
    if (!readable)
        QVERIFY(error.contains(path));

    // A file that does not exist fails with a message of its own, distinct from the one for a
    // malformed file.
    QVERIFY(!NetworkCheck::readDeploymentHosts(folder.filePath(QStringLiteral("missing.xml")), &read, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot read the deployment file")), qPrintable(error));
}

void TstNetworkCheck::countText_data()
{
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("notes");
    QTest::addColumn<QString>("text");
    QTest::addRow("none") << 0 << 0 << 0 << "no problem found";
    QTest::addRow("one error") << 1 << 0 << 0 << "1 error";
    QTest::addRow("both, plural") << 2 << 3 << 0 << "2 errors and 3 warnings";
    QTest::addRow("one warning") << 0 << 1 << 0 << "1 warning";
    // Notes alone still count as no problem found; the note count follows after a comma.
    QTest::addRow("a note alone") << 0 << 0 << 1 << "no problem found, 1 note";
    QTest::addRow("a warning and a note") << 0 << 1 << 1 << "1 warning, 1 note";
}

void TstNetworkCheck::countText()
{
    QFETCH(int, errors);
    QFETCH(int, warnings);
    QFETCH(int, notes);
    QFETCH(QString, text);
    QList<NetworkCheck::Finding> findings;
    // Errors come first, then warnings, then notes; each finding has only its severity set, since
    // countText reads nothing else.
    for (int i = 0; i < errors + warnings + notes; ++i) {
        NetworkCheck::Finding finding;
        finding.severity = i < errors                ? NetworkCheck::Finding::Error
                           : i < errors + warnings ? NetworkCheck::Finding::Warning
                                                   : NetworkCheck::Finding::Note;
        findings << finding;
    }
    // Singular and plural follow each count, and errors and warnings are joined by "and".
    QCOMPARE(NetworkCheck::countText(findings), text);
}

QTEST_MAIN(TstNetworkCheck)
#include "tst_networkcheck.moc"
