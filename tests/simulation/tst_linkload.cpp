#include <QTest>

#include "simulation/linkload.h"

using Routes = QList<QStringList>;
using Numbers = QList<double>;

// The links' load worked out from the transfers in progress: max-min fair sharing of their
// bandwidths, on a network of links A (100 B/s), B (100 B/s), C (300 B/s).
class TstLinkLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharing_data();
    void sharing();
    void endsAndUnknownLinks();
};

void TstLinkLoad::sharing_data()
{
    QTest::addColumn<Routes>("routes");
    QTest::addColumn<Numbers>("rates");        // per transfer, in order
    QTest::addColumn<Numbers>("utilisations"); // of A, B, C
    QTest::addRow("one transfer, slowest link rules")
        << Routes{{"A", "C"}} << Numbers{100} << Numbers{1, 0, 100.0 / 300};
    QTest::addRow("two share a link equally")
        << Routes{{"A"}, {"A"}} << Numbers{50, 50} << Numbers{1, 0, 0};
    // Two held back on A at 50 each leave C's rest to the third.
    QTest::addRow("the rest goes to the unhindered")
        << Routes{{"A", "C"}, {"A", "C"}, {"C"}} << Numbers{50, 50, 200} << Numbers{1, 0, 1};
    QTest::addRow("a link crossed twice counts once")
        << Routes{{"B", "C", "B"}} << Numbers{100} << Numbers{0, 1, 100.0 / 300};
    QTest::addRow("three on C, one of them also on B")
        << Routes{{"C"}, {"C"}, {"C", "B"}} << Numbers{100, 100, 100} << Numbers{0, 1, 1};
}

void TstLinkLoad::sharing()
{
    QFETCH(Routes, routes);
    QFETCH(Numbers, rates);
    QFETCH(Numbers, utilisations);
    LinkLoad load;
    load.setBandwidths({{"A", 100}, {"B", 100}, {"C", 300}});
    for (int i = 0; i < routes.size(); ++i)
        load.start(i, routes.at(i), 1000);
    for (int i = 0; i < routes.size(); ++i)
        QVERIFY2(qAbs(load.rate(i) - rates.at(i)) < 1e-9, qPrintable(QString::number(load.rate(i))));
    const QHash<QString, LinkLoad::Use> uses = load.uses();
    const QStringList links{"A", "B", "C"};
    for (int i = 0; i < links.size(); ++i) {
        QCOMPARE(uses.contains(links.at(i)), utilisations.at(i) > 0);
        QVERIFY2(qAbs(uses.value(links.at(i)).utilisation - utilisations.at(i)) < 1e-9, qPrintable(links.at(i)));
    }
}

void TstLinkLoad::endsAndUnknownLinks()
{
    LinkLoad load;
    load.setBandwidths({{"A", 100}, {"C", 300}});
    load.start(1, {"A"}, 10);
    load.start(2, {"A", "C"}, -1);  // size not known: it still moves
    load.start(3, {"loopback"}, 10); // no followed link
    load.start(4, {"C"}, 0);         // no data
    QCOMPARE(load.uses().value("A").transfers, 2);
    QCOMPARE(load.uses().value("C").rate, 50.0);
    QCOMPARE(load.rate(3), 0.0);
    QCOMPARE(load.rate(4), 0.0);
    load.end(1);
    QCOMPARE(load.rate(2), 100.0);
    QCOMPARE(load.uses().value("A").utilisation, 1.0);
    load.end(2);
    QVERIFY(load.isIdle());
    QVERIFY(load.uses().isEmpty());
}

QTEST_APPLESS_MAIN(TstLinkLoad)
#include "tst_linkload.moc"
