// Times a simulation run shown in the application against the same run in the simulation
// child alone. A template keeps twenty actors passing work around a ring on a network of
// twenty grid nodes, making more than 20,000 trace events; the application shows every one of
// them (output panel, progress lines, red levels on the drawing), the child alone writes its
// records to nowhere. The goal is at most 3 for the ratio of the two. The peak memory of the
// application before and after the run shows what a run leaves behind.
// Usage: bench_simulation [rounds per actor] (default 350)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QProcess>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>

#include "app/netsmith.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "rundisplay/simulationdisplay.h"

#include "privaterunhome.h"
#include "processmeasure.h"

namespace {

const int hostCount = 20;
const double goal = 3.0;

const char ringTemplate[] = R"(
"""Twenty peers in a ring: each computes, passes a token to the next, takes one from the
previous, a given number of rounds."""
import gridsim
from simgrid import Mailbox, this_actor


def peer(index, count, rounds):
    index, count, rounds = int(index), int(count), int(rounds)
    inbox = Mailbox.by_name(f"ring{index}")
    outbox = Mailbox.by_name(f"ring{(index + 1) % count}")
    for step in range(rounds):
        this_actor.execute(1e6)
        sent = outbox.put_async(f"token {index}.{step}", 1000)
        inbox.get()
        sent.wait()
    print(f"peer {index} done")


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
)";

QString deployment(int rounds)
{
    QString xml = QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/"
                                 "simgrid.dtd\">\n<platform version=\"4.1\">\n");
    for (int i = 0; i < hostCount; ++i) {
        xml += QStringLiteral("    <actor host=\"Host%1\" function=\"peer\"><argument value=\"%1\"/>"
                              "<argument value=\"%2\"/><argument value=\"%3\"/></actor>\n")
                   .arg(i)
                   .arg(hostCount)
                   .arg(rounds);
    }
    return xml + QStringLiteral("</platform>\n");
}

// A number of kilobytes from /proc/self/status ("VmHWM" is the peak resident size).
long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Twenty grid nodes around one backbone link, each joined to it.
void drawStar(Netsmith &window)
{
    QGraphicsScene *scene = window.scene();
    auto *backbone = new Link(scene, window.takeNextId());
    backbone->setName(QStringLiteral("Backbone"));
    backbone->setBandwidth(1.25e8);
    backbone->setLatency(1e-4);
    backbone->setPos(480, 480);
    for (int i = 0; i < hostCount; ++i) {
        auto *node = new GridNode(scene, window.takeNextId());
        node->setName(QStringLiteral("Host%1").arg(i));
        node->setPower(1e9);
        node->setPos(40 + (i % 5) * 200, i < 10 ? 40 + (i / 5) * 150 : 700 + (i / 5 - 2) * 150);
        auto *connection = new Connection(scene, window.takeNextId());
        connection->setSource(node);
        connection->setDestination(backbone);
    }
}

// The same template run by the simulation child on its own, records thrown away.
double childAloneSeconds(const QString &script, const QString &platform, const QString &deploy)
{
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    child.start(QStringLiteral(TARVELLO_PYTHON_EXECUTABLE),
                {QStringLiteral("-E"), QStringLiteral("-u"), QDir::current().filePath("gridsim_child.py"),
                 QStringLiteral("--records"), QStringLiteral("1"), QStringLiteral("--directory"),
                 QFileInfo(script).absolutePath(), QStringLiteral("--module"), QStringLiteral("ring"),
                 QStringLiteral("--platform"), platform, QStringLiteral("--deployment"), deploy});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateRunHome home;
    QApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(TARVELLO_BUILD_DIR)); // where the Python side of a run lives

    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 350);
    const QString script = home.filePath("ring.py");
    const QString deploy = home.filePath("ring.xml");
    if (!writeFile(script, ringTemplate) || !writeFile(deploy, deployment(rounds).toUtf8())) {
        std::fprintf(stderr, "cannot write the template\n");
        return 1;
    }
    setShowSimulationOutput(true);
    setShowSimulationErrors(true);
    setShowSimulationProgressOutputWindow(true);
    setShowSimulationProgressNetwork(true);
    setChangeNodesColor(true);
    setCustomSimulationProgress(true);
    setDebugMode(false);
    const QString entry = addTemplateEntry(QStringLiteral("ring"), script);

    Netsmith window;
    drawStar(window);
    window.setFilePath(home.filePath("star.net"));
    if (!window.writeDocument()) {
        std::fprintf(stderr, "cannot save the network\n");
        return 1;
    }
    window.markSaved();
    window.show();
    QCoreApplication::processEvents();

    // The best of a few runs each way: the one least disturbed by whatever else the machine does.
    const long peakBefore = statusKilobytes("VmHWM:");
    double shown = 1e300;
    QString output;
    for (int run = 0; run < 2; ++run) {
        window.ui().outputEdit->clear();
        QElapsedTimer timer;
        timer.start();
        window.run(entry, script, deploy);
        shown = std::min(shown, timer.elapsed() / 1000.0);
        QCoreApplication::processEvents();
        if (run == 0)
            output = window.ui().outputEdit->toPlainText();
    }
    const long peakAfter = statusKilobytes("VmHWM:");

    const int lines = int(output.count(QLatin1Char('\n'))) + 1;
    const int executions = int(output.count(QStringLiteral(": Executing task ")));
    const bool finished = output.contains(QStringLiteral("SimulationTime: "))
        && output.contains(QStringLiteral("peer %1 done").arg(hostCount - 1));
    const QString platform = window.createPlatformFile();
    double alone = 1e300;
    for (int run = 0; run < 3; ++run) {
        const double seconds = childAloneSeconds(script, platform, deploy);
        alone = seconds < 0 ? -1 : std::min(alone, seconds);
        if (alone < 0)
            break;
    }

    std::printf("ring of %d peers on %d grid nodes, %d rounds each: at least %d trace events\n", hostCount,
                hostCount, rounds, 3 * hostCount * rounds);
    std::printf("output panel: %d lines, %d executions shown; times are the best of 2 and of 3 runs\n", lines,
                executions);
    std::printf("run shown in the application (every display flag on): %8.2f s\n", shown);
    std::printf("the same run in the simulation child alone:            %8.2f s\n", alone);
    const double ratio = alone > 0 ? shown / alone : 0;
    std::printf("ratio %.2f (goal: at most %.1f)%s\n", ratio, goal, ratio <= goal ? "" : "  (above the goal)");
    std::printf("peak memory of the application: %.1f MiB before the runs, %.1f MiB after (ratio %.2f)\n",
                peakBefore / 1024.0, peakAfter / 1024.0, double(peakAfter) / double(peakBefore));
    if (!finished || alone <= 0 || executions < hostCount * rounds) {
        std::printf("WRONG: the run did not go through as it should\n");
        return 1;
    }
    return ratio <= goal ? 0 : 1;
}
