/*
 * Exercises RunRecord, a store of timed events addressed by ids from firstId up to endId.
 * Execution starts and task puts open intervals, and later finish or transfer-end calls close
 * those intervals instead of adding new rows. The tests check the window query intervals against a
 * full scan of all events, a bounded record that summarises its oldest events while keeping
 * totals, busy time with overlaps merged, and both CSV exports read back with parseCsv.
 * masterWorker builds one repeatable run that two of the tests share.
 */
#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

#include "graphs/csvtable.h"
#include "graphs/runrecord.h"

namespace {

// Returns an empty array when writeCsv fails, and parseCsv turns that into no rows, so the
// comparison in the caller fails.
QByteArray csvOf(const RunRecord &record)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!record.writeCsv(&buffer))
        return QByteArray();
    return bytes;
}

// A master handing tasks to two workers that compute them, shaped like a real run: each
// put, then the worker's execution once the task has arrived.
void masterWorker(RunRecord &record, int tasks)
{
    // Even tasks go to Jupiter with pid 2 and odd ones to Fafard with pid 3. Each worker therefore
    // gets a task every second and runs it for one second, so its executions follow one another
    // without a gap.
    record.addHosts({"Tremblay", "Jupiter", "Fafard"});
    record.addActorEvent(RunRecord::ActorStart, "Tremblay", "master", 1, 0);
    record.addActorEvent(RunRecord::ActorStart, "Jupiter", "worker", 2, 0);
    record.addActorEvent(RunRecord::ActorStart, "Fafard", "worker", 3, 0);
    double t = 0;
    for (int i = 0; i < tasks; ++i) {
        const QString worker = i % 2 ? QStringLiteral("Fafard") : QStringLiteral("Jupiter");
        const QString task = QStringLiteral("Task %1").arg(i);
        record.addTaskPut("Tremblay", worker, task, t, 1000);
        // The transfer ends at t + 0.5, the moment the execution starts, so every put is closed.
        record.addTransferEnd(worker, task, t + 0.5);
        record.addExecutionStart(worker, "worker", i % 2 ? 3 : 2, "2e+06 flops", t + 0.5);
        record.addExecutionFinish(worker, "worker", i % 2 ? 3 : 2, "2e+06 flops", t + 1.5);
        t += 0.5;
    }
}

} // namespace

// The run record: intervals made of start and end events, the window queries a timeline
// asks, its bound, statistics and CSV.
class TstRunRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void executionsPairUp();
    void transfersShowOnBothRows();
    void transferWithoutEndIsAnInstant();
    void runningExecutionGrowsUntilFinish();
    void windowQueriesMatchAFullScan_data();
    void windowQueriesMatchAFullScan();
    void boundedRecordSummarisesOldest();
    void busyTimeCountsOverlapsOnce();
    void csvHasOneRowPerEvent();
    void statisticsCsvHasTotals();
};

void TstRunRecord::executionsPairUp()
{
    RunRecord record;
    // Two actors on one host with the same task text: each finish ends its own actor's start.
    const qint64 a = record.addExecutionStart("h", "alpha", 1, "1e+06 flops", 1.0);
    const qint64 b = record.addExecutionStart("h", "beta", 2, "1e+06 flops", 2.0);
    // The optional last argument becomes the event's code. Without it, as for beta, the code is
    // Done.
    record.addExecutionFinish("h", "alpha", 1, "1e+06 flops", 5.0, 4);
    record.addExecutionFinish("h", "beta", 2, "1e+06 flops", 3.0);

    QCOMPARE(record.event(a).start, 1.0);
    QCOMPARE(record.event(a).end, 5.0);
    QCOMPARE(record.event(a).code, qint8(4));
    QCOMPARE(record.event(a).amount, 1e6);
    QCOMPARE(record.name(record.event(a).actor), QStringLiteral("alpha"));
    QCOMPARE(record.event(b).end, 3.0);
    QCOMPARE(record.event(b).code, qint8(RunRecord::Done));
    QCOMPARE(record.statistics("h").executions, 2);

    // A finish without its start is kept as an execution at its end; a text that is not a
    // count of flops gives no flops.
    record.addExecutionFinish("h", "gamma", 3, "compute", 6.0);
    // The unmatched finish added a new event, so that event is the last one, at endId() - 1.
    const RunRecord::Event &lone = record.event(record.endId() - 1);
    QCOMPARE(lone.start, 6.0);
    QCOMPARE(lone.end, 6.0);
    // "1e+06 flops" gave an amount of 1e6 above, but "compute" gives NaN.
    QVERIFY(std::isnan(lone.amount));
}

void TstRunRecord::transfersShowOnBothRows()
{
    RunRecord record;
    record.addHosts({"master", "w1", "w2"});
    // Only the first put has a size; the second has none.
    const qint64 first = record.addTaskPut("master", "w1", "Task 0", 1.0, 5e6);
    const qint64 second = record.addTaskPut("master", "w1", "Task 0", 2.0);
    QVERIFY(record.addTransferEnd("w1", "Task 0", 4.0)); // the older of the two ends first
    // No put to w2 carries this text, so there is nothing to close.
    QVERIFY(!record.addTransferEnd("w2", "Task 0", 4.0));
    QCOMPARE(record.event(first).end, 4.0);
    // The second put stays open, with NaN as its end.
    QVERIFY(std::isnan(record.event(second).end));

    // A transfer appears on the sender's row and on the receiver's row. In the window 3 to 3.5,
    // only the first put (1 to 4) is found: the open one is shown as the instant 2.
    QCOMPARE(record.intervals("master", 0, 10), (QVector<qint64>{first, second}));
    QCOMPARE(record.intervals("w1", 0, 10), (QVector<qint64>{first, second}));
    QVERIFY(record.intervals("w2", 0, 10).isEmpty());
    QCOMPARE(record.intervals("w1", 3, 3.5), (QVector<qint64>{first}));

    const RunRecord::HostStatistics master = record.statistics("master");
    // Only the known size is counted as bytes sent; the second put adds to the transfers of
    // unknown size.
    QCOMPARE(master.bytesSent, 5e6);
    QCOMPARE(master.transfersSent, 2);
    QCOMPARE(master.transfersOfUnknownSize, 1);
    QCOMPARE(record.statistics("w1").bytesReceived, 5e6);
    // Both puts count as received by w1, although only one has ended.
    QCOMPARE(record.statistics("w1").transfersReceived, 2);
}

void TstRunRecord::transferWithoutEndIsAnInstant()
{
    RunRecord record;
    record.addHosts({"a", "b"});
    const qint64 put = record.addTaskPut("a", "b", "t", 2.0);
    record.addOutput("later", 9.0);
    // Unlike an open execution, an open transfer does not grow with later events: its shown end
    // stays at its start, even after the output at 9.
    QCOMPARE(record.shownEnd(record.event(put)), 2.0);
    QCOMPARE(record.intervals("a", 1.5, 2.5), QVector<qint64>{put});
    QVERIFY(record.intervals("a", 3, 9).isEmpty());
}

void TstRunRecord::runningExecutionGrowsUntilFinish()
{
    RunRecord record;
    const qint64 id = record.addExecutionStart("h", "w", 1, "task", 1.0);
    record.addOutput("tick", 4.0);
    // An open execution is shown up to the latest time recorded, here the output at 4.
    QCOMPARE(record.shownEnd(record.event(id)), 4.0);
    QCOMPARE(record.intervals("h", 3.5, 3.6), QVector<qint64>{id});
    QCOMPARE(record.busyFraction("h"), 0.0); // nothing has finished yet

    // finish(6) closes the open execution at 6 but leaves its code Running. Busy time is 6 - 1 = 5
    // over a run of length 6.
    record.finish(6.0);
    QVERIFY(record.isFinished());
    QCOMPARE(record.event(id).end, 6.0);
    QCOMPARE(record.event(id).code, qint8(RunRecord::Running));
    QCOMPARE(record.statistics("h").busyTime, 5.0);
    QCOMPARE(record.busyFraction("h"), 5.0 / 6.0);
}

void TstRunRecord::windowQueriesMatchAFullScan_data()
{
    QTest::addColumn<double>("t0");
    QTest::addColumn<double>("t1");
    QTest::addRow("whole run") << -1.0 << 1000.0;
    QTest::addRow("early") << 0.0 << 3.0;
    QTest::addRow("middle") << 40.0 << 41.0;
    // Both ends are compared inclusively, so a window of zero width still finds the intervals that
    // cover 55.5.
    QTest::addRow("a single moment") << 55.5 << 55.5;
    QTest::addRow("after the run") << 500.0 << 600.0;
}

void TstRunRecord::windowQueriesMatchAFullScan()
{
    QFETCH(double, t0);
    QFETCH(double, t1);
    // Intervals of very different lengths, one long one still running, transfers with and
    // without an end: the shortcut of the query must find what a full scan finds.
    RunRecord record;
    const QStringList hosts{"h0", "h1", "h2"};
    record.addHosts(hosts);
    // The fixed seed makes every run build the same events.
    QRandomGenerator random(7);
    double t = 0;
    // This execution never finishes, so its shown end keeps growing and it overlaps every later
    // window.
    record.addExecutionStart("h1", "long", 99, "forever", 0.5);
    for (int i = 0; i < 400; ++i) {
        t += random.bounded(0.3);
        const QString host = hosts.at(random.bounded(3));
        // Every 50th execution lasts 30, which tests that intervals starting long before the
        // window are still found.
        const double length = i % 50 == 0 ? 30.0 : random.bounded(2.0);
        record.addExecutionStart(host, "a", i, "x", t);
        record.addExecutionFinish(host, "a", i, "x", t + length);
        const QString peer = hosts.at(random.bounded(3));
        record.addTaskPut(host, peer, QString::number(i), t);
        // Transfers whose index is a multiple of 3 never end, so they stay instants at their
        // start.
        if (i % 3)
            record.addTransferEnd(peer, QString::number(i), t + length / 2);
    }
    for (const QString &host : hosts) {
        QVector<qint64> expected;
        // The expected ids are built in increasing order with inclusive overlap (start <= t1 and
        // shown end >= t0), so intervals must return ids in that order too.
        for (qint64 id = record.firstId(); id < record.endId(); ++id) {
            const RunRecord::Event &e = record.event(id);
            const bool onRow = record.name(e.host) == host
                || (e.kind == RunRecord::Transfer && record.name(e.peer) == host);
            const bool interval = e.kind == RunRecord::Execution || e.kind == RunRecord::Transfer;
            if (interval && onRow && e.start <= t1 && record.shownEnd(e) >= t0)
                expected.append(id);
        }
        QCOMPARE(record.intervals(host, t0, t1), expected);
    }
}

void TstRunRecord::boundedRecordSummarisesOldest()
{
    // The bound of 100 limits how many events are kept in detail.
    RunRecord record(100);
    masterWorker(record, 100); // 3 + 2 x 100 events: a put and an execution per task
    QVERIFY(record.endId() - record.firstId() <= 100);
    // totalCount counts all 203 events, kept or not.
    QCOMPARE(record.totalCount(), qint64(203));
    QCOMPARE(record.summarisedCount(), record.firstId());
    // Because summarisedCount equals firstId, the summarised events are exactly the ids below
    // firstId, and there are at least 203 - 100 of them.
    QVERIFY(record.summarisedCount() >= 103);
    // The oldest events went first: everything kept starts after what was summarised.
    QVERIFY(record.summarisedUntil() > 0);
    for (qint64 id = record.firstId(); id < record.endId(); ++id)
        QVERIFY(record.event(id).start >= record.summarisedUntil());
    // Statistics count every event, also the ones no longer kept in detail.
    QCOMPARE(record.statistics("Tremblay").transfersSent, 100);
    QCOMPARE(record.statistics("Tremblay").bytesSent, 100 * 1000.0);
    QCOMPARE(record.statistics("Jupiter").executions + record.statistics("Fafard").executions,
             100);
    // All 100 puts are counted, although most are no longer kept.
    QCOMPARE(record.countOf(RunRecord::Transfer), qint64(100));
    // Queries only return what is kept.
    const QVector<qint64> shown = record.intervals("Jupiter", 0, 1000);
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.first() >= record.firstId());
}

void TstRunRecord::busyTimeCountsOverlapsOnce()
{
    RunRecord record;
    // 0-4 and 2-6 overlap (busy 0-6), 8-9 stands alone, 5.5-7 joins the first stretch.
    record.addExecutionStart("h", "a", 1, "t", 0);
    record.addExecutionStart("h", "b", 2, "t", 2);
    record.addExecutionFinish("h", "a", 1, "t", 4);
    record.addExecutionFinish("h", "b", 2, "t", 6);
    record.addExecutionStart("h", "c", 3, "t", 8);
    record.addExecutionFinish("h", "c", 3, "t", 9);
    record.addExecutionStart("h", "d", 4, "t", 5.5);
    record.addExecutionFinish("h", "d", 4, "t", 7);
    // The output at 10 makes the run 10 long, so the fraction is 8 / 10.
    record.addOutput("end", 10);
    QCOMPARE(record.statistics("h").busyTime, 8.0);
    QCOMPARE(record.busyFraction("h"), 0.8);
}

void TstRunRecord::csvHasOneRowPerEvent()
{
    RunRecord record;
    record.addHosts({"Tremblay", "Jupiter"});
    // The last argument, Tremblay, appears in the peer column of the actor row.
    record.addActorEvent(RunRecord::ActorCreate, "Jupiter", "worker", 2, 0.25, "Tremblay");
    // A task text with quotes and a comma exercises the quoting of the export, which parseCsv
    // undoes.
    record.addTaskPut("Tremblay", "Jupiter", "Task \"0\", first", 0.5, 1e6);
    record.addTransferEnd("Jupiter", "Task \"0\", first", 0.75);
    record.addExecutionStart("Jupiter", "worker", 2, "5e+07 flops", 0.75);
    // An end of 4/3 needs 17 significant digits, and the check at the end reads it back exactly.
    record.addExecutionFinish("Jupiter", "worker", 2, "5e+07 flops", 1.0 / 3.0 + 1);
    record.addOutput("done\nreally", 2);
    record.addRedLevel("Jupiter", 40, 2);

    const QList<QStringList> rows = parseCsv(csvOf(record));
    // There is one header and then one row per event. The transfer end and the execution finish
    // add no rows; they fill the end column of the put and the execution. Sizes and flops are
    // written as plain digits, and the red level goes into the text column.
    const QList<QStringList> expected{
        {"kind", "host", "actor", "start", "end", "peer", "size", "flops", "text"},
        {"actor create", "Jupiter", "worker", "0.25", "", "Tremblay", "", "", ""},
        {"transfer", "Tremblay", "", "0.5", "0.75", "Jupiter", "1000000", "",
         "Task \"0\", first"},
        {"execution", "Jupiter", "worker", "0.75", "1.3333333333333333", "", "", "50000000",
         "5e+07 flops"},
        {"output", "", "", "2", "", "", "", "", "done\nreally"},
        {"red level", "Jupiter", "", "2", "", "", "", "", "40"},
    };
    QCOMPARE(rows, expected);
    QCOMPARE(rows.at(3).at(4).toDouble(), 1.0 / 3.0 + 1); // reads back exactly
}

void TstRunRecord::statisticsCsvHasTotals()
{
    RunRecord record;
    // This builds four tasks, so puts cover 0 to 1.5 and executions 0.5 to 3.5, and the run is
    // closed at 3.5.
    masterWorker(record, 4);
    record.finish(3.5);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(record.writeStatisticsCsv(&buffer));
    const QList<QStringList> rows = parseCsv(bytes);
    // The five rows are the header, Tremblay, Jupiter, Fafard and a totals row.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0).first(), QStringLiteral("host"));
    // Jupiter computes tasks 0 and 2: 0.5-1.5 and 1.5-2.5, two seconds of 3.5.
    QStringList jupiter = rows.at(2);
    // Column 2 holds the fraction 2 / 3.5, which has no short decimal form, so it is taken out and
    // compared as a double.
    QCOMPARE(jupiter.takeAt(2).toDouble(), 2 / 3.5);
    // The 2000 matches the two puts of 1000 bytes that Jupiter received.
    QCOMPARE(jupiter, (QStringList{"Jupiter", "2", "2", "0", "2000", "0", "2"}));
    // Row 1 is Tremblay, which sent all four puts, giving 4000.
    QCOMPARE(rows.at(1).mid(4, 4), (QStringList{"4000", "0", "4", "0"}));
    // The totals row leaves the fraction column empty. It shows 4000 twice: once for what Tremblay
    // sent and once for what the workers received, 2000 each.
    QCOMPARE(rows.at(4), (QStringList{"total", "4", "", "4", "4000", "4000", "4", "4"}));
}

QTEST_GUILESS_MAIN(TstRunRecord)
#include "tst_runrecord.moc"
