#include <QTest>

#include "rundisplay/runpacer.h"

Q_DECLARE_METATYPE(RunSpeed::Mode)

// When the events of a paced run may be shown.
class TstRunPacer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delays_data();
    void delays();
    void lateEventRestartsThePace();
};

void TstRunPacer::delays_data()
{
    QTest::addColumn<RunSpeed::Mode>("mode");
    QTest::addColumn<double>("amount");
    // The first event is shown at wall 1000 ms with simulated time 2 s; the second, of
    // simulated time t, comes at wall "now".
    QTest::addColumn<double>("t");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("delay");
    QTest::addRow("simulated: 0.5 s a second, 1 s later") << RunSpeed::SimulatedTime << 0.5 << 3.0 << qint64(1000) << qint64(2000);
    QTest::addRow("simulated: partly waited") << RunSpeed::SimulatedTime << 2.0 << 3.0 << qint64(1200) << qint64(300);
    QTest::addRow("simulated: same time") << RunSpeed::SimulatedTime << 1.0 << 2.0 << qint64(1000) << qint64(0);
    QTest::addRow("simulated: overdue") << RunSpeed::SimulatedTime << 1.0 << 2.5 << qint64(4000) << qint64(0);
    QTest::addRow("events: 4 a second") << RunSpeed::EventsPerSecond << 4.0 << 100.0 << qint64(1000) << qint64(250);
    QTest::addRow("events: partly waited") << RunSpeed::EventsPerSecond << 4.0 << 2.0 << qint64(1100) << qint64(150);
    QTest::addRow("events: overdue") << RunSpeed::EventsPerSecond << 4.0 << 2.0 << qint64(2000) << qint64(0);
}

void TstRunPacer::delays()
{
    QFETCH(RunSpeed::Mode, mode);
    QFETCH(double, amount);
    QFETCH(double, t);
    QFETCH(qint64, now);
    QFETCH(qint64, delay);
    RunPacer pacer;
    pacer.setSpeed(RunSpeed{mode, amount});
    QCOMPARE(pacer.delay(2.0, 1000), qint64(0)); // the first event never waits
    pacer.shown(2.0, 1000);
    QCOMPARE(pacer.delay(t, now), delay);
    QCOMPARE(pacer.lastShownTime(), 2.0);
}

void TstRunPacer::lateEventRestartsThePace()
{
    RunPacer pacer;
    pacer.setSpeed(RunSpeed{RunSpeed::SimulatedTime, 1});
    pacer.shown(0, 0);
    QCOMPARE(pacer.delay(10, 0), qint64(10000));
    // A run that falls far behind starts the pace afresh from the late event, rather than
    // showing the next ones in a rush.
    pacer.shown(10, 60000);
    QCOMPARE(pacer.delay(11, 60000), qint64(1000));
    pacer.setSpeed(RunSpeed());
    QCOMPARE(pacer.delay(1000, 60000), qint64(0));
    pacer.setSpeed(RunSpeed{RunSpeed::EventsPerSecond, 0});
    QVERIFY(!pacer.isPaced());
    pacer.shown(0, 0);
    QCOMPARE(pacer.delay(1, 0), qint64(0));
}

QTEST_APPLESS_MAIN(TstRunPacer)
#include "tst_runpacer.moc"
