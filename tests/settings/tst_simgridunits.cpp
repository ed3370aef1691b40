/*
 * Qt Test cases for SimgridUnits::read, which turns text made of a number and a unit into a double
 * and a status for a speed, a bandwidth or a time. The accepted table drives the value checks. The
 * unknownUnits table drives the UnknownUnit refusals, whose unit is the text after its one leading
 * digit. agreesWithSimgrid pipes both tables to a Python script that uses the SimGrid bindings, so
 * the same rows test this parser and are checked against SimGrid.
 */
#include <QProcess>
#include <QtTest>

#include <cmath>

#include "settings/simgridunits.h"

// Registering both enums lets them serve as data columns.
Q_DECLARE_METATYPE(SimgridUnits::Kind)
Q_DECLARE_METATYPE(SimgridUnits::Status)

namespace {

// Factor of one binary prefix step, 2^10.
const double Ki = 1024.0;

// Each row holds a kind, the text to read and the exact double expected.
const struct Accepted
{
    SimgridUnits::Kind kind;
    const char *text;
    double value;
} accepted[] = {
    // Speeds: flops, with decimal prefixes only.
    {SimgridUnits::Speed, "2", 2},
    {SimgridUnits::Speed, "2f", 2},
    {SimgridUnits::Speed, "2flops", 2},
    {SimgridUnits::Speed, "3kf", 3e3},
    {SimgridUnits::Speed, "3Mf", 3e6},
    {SimgridUnits::Speed, "2Gf", 2e9},
    {SimgridUnits::Speed, "3Tf", 3e12},
    {SimgridUnits::Speed, "3Pf", 3e15},
    {SimgridUnits::Speed, "3Ef", 3e18},
    {SimgridUnits::Speed, "3Zf", 3e21},
    {SimgridUnits::Speed, "3Yf", 3e24},
    {SimgridUnits::Speed, "1.5Gf", 1.5e9},
    {SimgridUnits::Speed, "1e3kf", 1e6},
    {SimgridUnits::Speed, ".5Mf", 5e5},
    {SimgridUnits::Speed, "2.5E3Mf", 2.5e9},
    // Bandwidths: bytes, or bits at 8 to a byte; decimal and binary prefixes.
    {SimgridUnits::Bandwidth, "1e+07", 1e7},
    {SimgridUnits::Bandwidth, "5Bps", 5},
    {SimgridUnits::Bandwidth, "8bps", 1},
    {SimgridUnits::Bandwidth, "3kBps", 3e3},
    {SimgridUnits::Bandwidth, "3kbps", 375},
    {SimgridUnits::Bandwidth, "1.5GBps", 1.5e9},
    {SimgridUnits::Bandwidth, "100Mbps", 12.5e6},
    {SimgridUnits::Bandwidth, "3TBps", 3e12},
    {SimgridUnits::Bandwidth, "3PBps", 3e15},
    {SimgridUnits::Bandwidth, "3EBps", 3e18},
    {SimgridUnits::Bandwidth, "3ZBps", 3e21},
    {SimgridUnits::Bandwidth, "3YBps", 3e24},
    {SimgridUnits::Bandwidth, "8Ybps", 1e24},
    {SimgridUnits::Bandwidth, "3KiBps", 3 * Ki},
    {SimgridUnits::Bandwidth, "3Kibps", 3 * Ki / 8},
    {SimgridUnits::Bandwidth, "3MiBps", 3 * Ki * Ki},
    {SimgridUnits::Bandwidth, "1.5GiBps", 1.5 * Ki * Ki * Ki},
    {SimgridUnits::Bandwidth, "10Gibps", 10 * Ki * Ki * Ki / 8},
    {SimgridUnits::Bandwidth, "3TiBps", 3 * std::ldexp(1.0, 40)},
    {SimgridUnits::Bandwidth, "3PiBps", 3 * std::ldexp(1.0, 50)},
    {SimgridUnits::Bandwidth, "3EiBps", 3 * std::ldexp(1.0, 60)},
    {SimgridUnits::Bandwidth, "3ZiBps", 3 * std::ldexp(1.0, 70)},
    {SimgridUnits::Bandwidth, "3Yibps", 3 * std::ldexp(1.0, 77)},
    // Times: seconds down to picoseconds, and minutes up to weeks.
    {SimgridUnits::Time, "0.0005", 0.0005},
    {SimgridUnits::Time, "0", 0},
    {SimgridUnits::Time, "2s", 2},
    {SimgridUnits::Time, "10ms", 0.01},
    {SimgridUnits::Time, "50us", 5e-05},
    {SimgridUnits::Time, "7ns", 7e-09},
    {SimgridUnits::Time, "3ps", 3e-12},
    {SimgridUnits::Time, "2m", 120},
    {SimgridUnits::Time, "1.5h", 5400},
    {SimgridUnits::Time, "2d", 172800},
    {SimgridUnits::Time, "1w", 604800},
};

// Words after a number that are no unit of the kind, though they look like one.
const struct Unknown
{
    // Each text has a single leading digit, so the unit expected in the refusal is the text from
    // its second character on.
    SimgridUnits::Kind kind;
    const char *text;
} unknownUnits[] = {
    {SimgridUnits::Speed, "1Kf"},      // the kilo prefix is a lower-case k
    {SimgridUnits::Speed, "2Gif"},     // speeds take no binary prefix
    {SimgridUnits::Speed, "2Gflops"},  // a prefix goes with f only
    {SimgridUnits::Speed, "2gf"},
    {SimgridUnits::Speed, "2GF"},
    {SimgridUnits::Speed, "2mf"},
    {SimgridUnits::Speed, "2s"},       // a unit of another kind
    {SimgridUnits::Bandwidth, "1KBps"},
    {SimgridUnits::Bandwidth, "1kiBps"},
    {SimgridUnits::Bandwidth, "1MB"},
    {SimgridUnits::Bandwidth, "1Mbit"},
    {SimgridUnits::Bandwidth, "1MBPS"},
    {SimgridUnits::Bandwidth, "1mBps"},
    {SimgridUnits::Bandwidth, "1f"},
    {SimgridUnits::Time, "1min"},
    {SimgridUnits::Time, "1sec"},
    {SimgridUnits::Time, "1ks"},
    {SimgridUnits::Time, "1S"},
    {SimgridUnits::Time, "1y"},
    {SimgridUnits::Time, "1Bps"},
    {SimgridUnits::Time, "1e"},
};

// Any kind other than Speed or Bandwidth is named "time". These names are the words the Python
// script branches on, so they must stay in step with it.
const char *kindName(SimgridUnits::Kind kind)
{
    return kind == SimgridUnits::Speed ? "speed" : kind == SimgridUnits::Bandwidth ? "bandwidth" : "time";
}

// Hands each text to SimGrid itself, as a host's speed, a link's bandwidth or a latency; one
// line back per text, the value SimGrid read or "refused".
const char simgridReader[] = R"(
import sys
from simgrid import Engine, NetZone
engine = Engine(["units", "--log=root.thres:critical"])
zone = NetZone.create_full_zone("zone")
link = zone.create_link("latency", 1.0)
for i, line in enumerate(sys.stdin.read().splitlines()):
    kind, text = line.split("\t", 1)
    try:
        if kind == "speed":
            value = zone.create_host("h%d" % i, text).speed
        elif kind == "bandwidth":
            value = zone.create_link("l%d" % i, text).bandwidth
        else:
            value = link.set_latency(text).latency
        print(repr(value))
    except ValueError:
        print("refused")
)";

} // namespace

class TstSimgridUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsUnits_data();
    void readsUnits();
    void refusesWhatIsNoUnit_data();
    void refusesWhatIsNoUnit();
    void agreesWithSimgrid();
};

void TstSimgridUnits::readsUnits_data()
{
    QTest::addColumn<SimgridUnits::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Row tags such as "speed 2f" must be unique, so no table may repeat a kind and text pair.
    for (const Accepted &row : accepted)
        QTest::addRow("%s %s", kindName(row.kind), row.text) << row.kind << QString(row.text) << row.value;
    // The minus is read, not dropped, so that a field can refuse the value and say why.
    QTest::addRow("negative time") << SimgridUnits::Time << "-0.1" << -0.1;
    // 5 megabytes per second is -5e6 once the minus is applied.
    QTest::addRow("negative bandwidth") << SimgridUnits::Bandwidth << "-5MBps" << -5e6;
    // 8 kilobits per second is 1000 bytes per second, so the value is -1e3.
    QTest::addRow("negative bits") << SimgridUnits::Bandwidth << "-8kbps" << -1e3;
    // The expected value is 0.0, and the signbit check below requires a positive zero.
    QTest::addRow("minus zero") << SimgridUnits::Time << "-0ms" << 0.0;
}

void TstSimgridUnits::readsUnits()
{
    QFETCH(SimgridUnits::Kind, kind);
    QFETCH(QString, text);
    QFETCH(double, value);
    const SimgridUnits::Reading reading = SimgridUnits::read(text, kind);
    QCOMPARE(reading.status, SimgridUnits::Read);
    // Exactly the double nearest to the value written: "50us" is 5e-05, not 50 * 1e-06.
    QCOMPARE(reading.value, value);
    // Zero reads as 0, never as -0, which a document would show as "-0".
    QCOMPARE(std::signbit(reading.value), value < 0);
}

void TstSimgridUnits::refusesWhatIsNoUnit_data()
{
    QTest::addColumn<SimgridUnits::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<SimgridUnits::Status>("status");
    QTest::addColumn<QString>("unit");
    // The unit column holds the text with its single leading digit removed, for example "Kf" for
    // "1Kf".
    for (const Unknown &row : unknownUnits) {
        const QString text(row.text);
        QTest::addRow("%s %s", kindName(row.kind), row.text)
            << row.kind << text << SimgridUnits::UnknownUnit << text.mid(1);
    }
    const SimgridUnits::Status notANumber = SimgridUnits::NotANumber;
    QTest::addRow("empty") << SimgridUnits::Speed << "" << notANumber << "";
    QTest::addRow("a word") << SimgridUnits::Speed << "fast" << notANumber << "";
    QTest::addRow("a unit alone") << SimgridUnits::Speed << "Gf" << notANumber << "";
    // The unit column records whatever follows the part read as a number: here " Gf". A blank
    // before the number leaves nothing read, so the unit column stays empty.
    QTest::addRow("blank before the unit") << SimgridUnits::Speed << "1 Gf" << notANumber << " Gf";
    QTest::addRow("blank before the number") << SimgridUnits::Time << " 1s" << notANumber << "";
    QTest::addRow("blank after the unit") << SimgridUnits::Time << "1s " << SimgridUnits::UnknownUnit << "s ";
    QTest::addRow("decimal comma") << SimgridUnits::Time << "0,5" << notANumber << ",5";
    QTest::addRow("group separator") << SimgridUnits::Bandwidth << "1,000" << notANumber << ",000";
    QTest::addRow("beyond a double") << SimgridUnits::Bandwidth << "1e400" << notANumber << "";
    // 1e300 times the 1e24 of the Y prefix exceeds the largest double, about 1.8e308, so the unit
    // is reported with the refusal.
    QTest::addRow("beyond a double by its unit") << SimgridUnits::Speed << "1e300Yf" << notANumber << "Yf";
    QTest::addRow("huge exponent") << SimgridUnits::Time << "1e99999999999999999999" << notANumber << "";
    QTest::addRow("infinity") << SimgridUnits::Speed << "inf" << notANumber << "";
    QTest::addRow("not a number") << SimgridUnits::Speed << "nan" << notANumber << "";
}

void TstSimgridUnits::refusesWhatIsNoUnit()
{
    QFETCH(SimgridUnits::Kind, kind);
    QFETCH(QString, text);
    QFETCH(SimgridUnits::Status, status);
    QFETCH(QString, unit);
    const SimgridUnits::Reading reading = SimgridUnits::read(text, kind);
    QCOMPARE(reading.status, status);
    QCOMPARE(reading.unit, unit);
}

// The tables above are SimGrid's rules as this code understands them; SimGrid itself must read
// every accepted text to the same value and refuse every unknown unit.
void TstSimgridUnits::agreesWithSimgrid()
{
    // Accepted rows come first, then the unknown units, and the answers are read back in this same
    // order.
    QStringList lines;
    for (const Accepted &row : accepted)
        lines << QString("%1\t%2").arg(kindName(row.kind), row.text);
    for (const Unknown &row : unknownUnits)
        lines << QString("%1\t%2").arg(kindName(row.kind), row.text);

    QProcess python;
    // Runs the interpreter named by TARVELLO_PYTHON_EXECUTABLE, passing the script as source
    // through -c.
    python.start(TARVELLO_PYTHON_EXECUTABLE, {"-c", simgridReader});
    QVERIFY(python.waitForStarted());
    python.write((lines.join('\n') + '\n').toUtf8());
    // Closing stdin ends sys.stdin.read() in the script; without it, the script would wait for
    // more input.
    python.closeWriteChannel();
    // Waits up to 60 seconds for the script to finish.
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList answers = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Exactly one answer per line, checked before any answer is indexed.
    QCOMPARE(answers.size(), lines.size());

    int line = 0;
    for (const Accepted &row : accepted) {
        const QString &answer = answers.at(line++);
        bool ok = false;
        // A Python float printed by repr parses here, while "refused" leaves ok false.
        const double simgrid = answer.toDouble(&ok);
        QVERIFY2(ok, qPrintable(QString("SimGrid refused %1").arg(row.text)));
        // SimGrid multiplies by its factor ("50us" is 50 * 1e-06); one rounding step apart.
        QVERIFY2(std::abs(simgrid - row.value) <= 1e-15 * std::abs(row.value),
                 qPrintable(QString("%1: SimGrid %2, here %3").arg(row.text, answer).arg(row.value, 0, 'g', 17)));
    }
    // Continues from where the accepted rows ended, so each unknown unit meets its own answer.
    for (const Unknown &row : unknownUnits)
        QVERIFY2(answers.at(line++) == "refused", qPrintable(QString("SimGrid read %1").arg(row.text)));
}

QTEST_MAIN(TstSimgridUnits)
#include "tst_simgridunits.moc"
