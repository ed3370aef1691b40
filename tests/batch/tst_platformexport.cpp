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

private:
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

namespace {

// The sender prints the clock when its transfer is over, with every digit.
const QByteArray transferTemplate = R"(from simgrid import Engine, Mailbox


def sender(size):
    Mailbox.by_name("box").put("payload", int(size))


def receiver():
    Mailbox.by_name("box").get()
    print("clock", repr(Engine.clock), flush=True)


def main(platform, deployment):
    import gridsim
    return gridsim.run(platform, deployment)
)";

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
    RunProcess::writeFile(path("transfer.py"), transferTemplate);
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

    const QString deployment = RunProcess::writeFile(
        path("transfer.xml"),
        QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                       "<platform version=\"4.1\">\n"
                       "  <actor host=\"%1\" function=\"sender\"><argument value=\"2500000\"/></actor>\n"
                       "  <actor host=\"%2\" function=\"receiver\"/>\n</platform>\n")
            .arg(from, to)
            .toUtf8());
    const QString grid = RunProcess::examples() + "/grid.net";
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
    simgrid.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(TARVELLO_BUILD_DIR "/../tests/python/data/reference_run.py"), path("transfer.py"),
                   platform, deployment, "sender", "receiver"});
    QVERIFY(simgrid.waitForFinished(60000));
    const QString ownClock = clockLine(QString::fromUtf8(simgrid.readAllStandardOutput()));
    QVERIFY2(!ownClock.isEmpty(), simgrid.readAllStandardError().constData());
    QCOMPARE(ownClock, tarvelloClock);
}

void TstPlatformExport::refusesANetworkWithErrors()
{
    const QString platform = path("refused.xml");
    const RunProcess::Result result = RunProcess::run(
        {RunProcess::examples() + "/grid.net", "--export-platform", platform, "--set", "LC.bandwidth=0"});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.contains("Error: Link LC has a bandwidth of 0 bytes/s"));
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY(result.err.contains("fails the network check (1 error); no platform written"));
    QVERIFY(!QFile::exists(platform));
}

QTEST_MAIN(TstPlatformExport)
#include "tst_platformexport.moc"
