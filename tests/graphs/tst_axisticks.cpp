/*
 * Checks AxisTicks against a table of ranges, where each row gives a low and high end, a limit on
 * the number of intervals, the expected step and the exact labels. ticksForRanges_data fills the
 * rows, and QtTest runs ticksForRanges once per row. For each row the test builds the ticks,
 * checks that every value lies in the range within a small tolerance, and compares the labels.
 * When any labels are expected, it also compares the step and checks that the range needs no more
 * intervals than allowed.
 */
#include <QtTest>

#include "graphs/axisticks.h"

// Axis ticks: steps of 1, 2 or 5 times a power of ten, and labels rounded to the step.
class TstAxisTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticksForRanges_data();
    void ticksForRanges();
};

// The step column is compared only when labels are expected, so the 1.0 in the empty-range row is
// never checked.
void TstAxisTicks::ticksForRanges_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("maxIntervals");
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("labels");

    // The graph that once showed only 0 and 1.00716 on its axis.
    QTest::addRow("just over one") << 0.0 << 1.00716 << 10 << 0.2
                                   << QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
    QTest::addRow("ten in five steps") << 0.0 << 10.0 << 5 << 2.0
                                       << QStringList{"0", "2", "4", "6", "8", "10"};
    // The span is 10 in at most 4 intervals: a step of 2 would need 5, so 5 is taken, giving ticks
    // at -5, 0 and 5.
    QTest::addRow("around zero") << -5.0 << 5.0 << 4 << 5.0 << QStringList{"-5", "0", "5"};
    // A step of 0.2 would need (1.45 - 0.3) / 0.2 = 5.75 intervals, over 5, so 0.5 is taken. Only
    // 0.5 and 1.0 fall inside; 0.0 and 1.5 lie outside the range.
    QTest::addRow("range not starting on a step")
        << 0.3 << 1.45 << 5 << 0.5 << QStringList{"0.5", "1.0"};
    // A step of 10 would need 11 intervals and 20 needs 5.5, so ticks stop at 100 because 120 is
    // past 110.
    QTest::addRow("headroom of 10 per cent") << 0.0 << 110.0 << 6 << 20.0
                                             << QStringList{"0", "20", "40", "60", "80", "100"};
    // Every label keeps the four decimals of a 1e-4 step, even 3.0000.
    QTest::addRow("narrow range far from zero")
        << 3.0 << 3.0004 << 4 << 1e-4
        << QStringList{"3.0000", "3.0001", "3.0002", "3.0003", "3.0004"};
    // Values in the millions are labelled in plain digits, while the rows below switch to exponent
    // form.
    QTest::addRow("millions") << 0.0 << 5e6 << 5 << 1e6
                              << QStringList{"0", "1000000", "2000000", "3000000", "4000000",
                                             "5000000"};
    QTest::addRow("very large") << 0.0 << 3e12 << 3 << 1e12
                                << QStringList{"0", "1e+12", "2e+12", "3e+12"};
    // A sweep over 5e8, 1e9 and 2e9 once read "500000000" beside "1e+09".
    QTest::addRow("crossing a billion") << 0.0 << 1.1e9 << 5 << 5e8
                                        << QStringList{"0", "5e+08", "1e+09"};
    // Over a span of 1.7e9, a step of 2e8 would need 8.5 intervals and 5e8 needs 3.4. Mixed labels
    // such as 1.5e+09 and 2e+09 stay in one exponent form.
    QTest::addRow("billions with digits") << 5e8 << 2.2e9 << 6 << 5e8
                                          << QStringList{"5e+08", "1e+09", "1.5e+09", "2e+09"};
    // A step of 2e-9 would need 3.5 intervals, over 3, so 5e-9 is taken and only 0 and 5e-09 fit
    // below 7e-9.
    QTest::addRow("very small") << 0.0 << 7e-9 << 3 << 5e-9 << QStringList{"0", "5e-09"};
    // The span of 4e-6 needs 4 intervals at 1e-6 and 2 at 2e-6, the first step within the limit of
    // 2.
    QTest::addRow("small with digits") << 1e-5 << 1.4e-5 << 2 << 2e-6
                                       << QStringList{"1e-05", "1.2e-05", "1.4e-05"};
    // Multiples of 0.2 inside the range are kept: -1.0 and 0 fall outside, so four ticks remain.
    QTest::addRow("negative range") << -0.9 << -0.1 << 4 << 0.2
                                    << QStringList{"-0.8", "-0.6", "-0.4", "-0.2"};
    // A step of 5 would need 1.4 intervals, so 10 is taken, and only 0 lies within 0 to 7.
    QTest::addRow("one interval at most") << 0.0 << 7.0 << 1 << 10.0 << QStringList{"0"};
    // A range of zero width gives no ticks.
    QTest::addRow("empty range") << 2.0 << 2.0 << 5 << 1.0 << QStringList{};
}

void TstAxisTicks::ticksForRanges()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, maxIntervals);
    QFETCH(double, step);
    QFETCH(QStringList, labels);

    const AxisTicks ticks(low, high, maxIntervals);
    QStringList shown;
    for (double value : ticks.values()) {
        // The tolerance of 1e-12 steps lets a tick computed by stepping land a rounding error past
        // an end without failing.
        QVERIFY(value >= low - 1e-12 * std::abs(step) && value <= high + 1e-12 * std::abs(step));
        shown << ticks.label(value);
    }
    QCOMPARE(shown, labels);
    // With labels, the span over the step must stay within the limit, plus 1e-9 of slack; for
    // example 110 / 20 = 5.5 <= 6.
    if (!labels.isEmpty()) {
        QCOMPARE(ticks.step(), step);
        QVERIFY((high - low) / ticks.step() <= maxIntervals + 1e-9);
    }
}

// Runs on a core application with no GUI, since only numbers and strings are tested.
QTEST_GUILESS_MAIN(TstAxisTicks)
#include "tst_axisticks.moc"
