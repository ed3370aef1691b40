// Times runs on networks whose routes used to grow with the square of their hosts. One
// transfer of 25 MB between two far hosts, run by tarvello-run, against plain SimGrid Python
// running the same actors on the platform that tarvello-run --export-platform writes (the
// same routes): on a 30 x 30 mesh of links with 100 hosts (goals: wall time and memory at most
// twice plain SimGrid's); on clusters drawn as SimGrid draws one, N hosts each on a private
// link to one backbone link (goals: 1,000 hosts in at most 3 s and 500 MB, growth from 500 to
// 1,000 hosts at most 2.4; 10,000 hosts start their run in at most 30 s and 2 GB). Memory is
// the largest sum of the proportional set sizes of the command's processes, sampled every
// 10 ms.
// Plain SimGrid runs the cluster on SimGrid's own <cluster>, what a user would write. Last,
// Run in the window on the cluster of 1,000 hosts: from the command to the run's first event
// (goal: at most 3 s).
// Usage: bench_routes [--large]   (--large adds the cluster of 10,000 hosts)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/netsmith.h"
#include "graphs/runrecord.h"
#include "settings/templatestore.h"
#include "rundisplay/runanalysis.h"
#include "rundisplay/runcontroller.h"

#include "privaterunhome.h"
#include "processmeasure.h"

namespace {

// The actors, in a module of their own that the template and plain SimGrid both import.
const char actors[] = R"(from simgrid import Engine, Mailbox


def sender(size):
    Mailbox.by_name("box").put("data", int(size))


def receiver():
    Mailbox.by_name("box").get()
    print(f"SimulationTime: {Engine.clock!r}", flush=True)
)";

const char transferTemplate[] = R"(import gridsim
from actors import receiver, sender


def main(platform, deployment):
    return gridsim.run(platform, deployment)
)";

// Plain SimGrid: the actors on SimGrid's own platform and deployment loaders.
const char plainRunner[] = R"(import importlib.util, os, sys
from simgrid import Engine
actors, platform, deployment = sys.argv[1:4]
engine = Engine([sys.argv[0], "--log=root.thres:critical"])
found = importlib.util.spec_from_file_location("actors", actors)
module = importlib.util.module_from_spec(found)
found.loader.exec_module(module)
engine.load_platform(platform)
for name in ("sender", "receiver"):
    engine.register_actor(name, getattr(module, name))
engine.load_deployment(deployment)
engine.run()
os._exit(0)
)";

QByteArray component(const char *kind, const QString &name, double x, double y, const QString &values)
{
    return QStringLiteral("<%1><x value=\"%2\"/><y value=\"%3\"/><name value=\"%4\"/>%5</%1>\n")
        .arg(QLatin1String(kind)).arg(x).arg(y).arg(name, values).toUtf8();
}

QByteArray connection(const QString &a, const QString &b)
{
    return QStringLiteral("<Connection><source name=\"%1\"/><destination name=\"%2\"/></Connection>\n").arg(a, b).toUtf8();
}

QByteArray link(const QString &name, double x, double y, const char *bandwidth, const char *latency)
{
    return component("Link", name, x, y,
                     QStringLiteral("<latency value=\"%1\"/><bandwidth value=\"%2\"/>")
                         .arg(QLatin1String(latency), QLatin1String(bandwidth)));
}

QByteArray host(const QString &name, double x, double y)
{
    return component("GridNode", name, x, y, QStringLiteral("<power value=\"1e9\"/>"));
}

// A k x k mesh of links, each joined to its right and lower neighbours, with a host on every
// (k * k / hosts)-th link: H0 on the first corner, the last host on the opposite one.
QByteArray meshNetwork(int k, int hosts)
{
    QByteArray text = "<network name=\"mesh\">\n";
    QByteArray joins;
    const auto at = [](int r, int c) { return QStringLiteral("M%1_%2").arg(r).arg(c); };
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            text += link(at(r, c), c * 120, r * 120, "1.25e8", "0.0001");
            if (c + 1 < k)
                joins += connection(at(r, c), at(r, c + 1));
            if (r + 1 < k)
                joins += connection(at(r, c), at(r + 1, c));
        }
    }
    for (int h = 0; h < hosts; ++h) {
        const int cell = h == hosts - 1 ? k * k - 1 : h * (k * k / hosts);
        text += host(QStringLiteral("H%1").arg(h), (cell % k) * 120 + 40, (cell / k) * 120 + 40);
        joins += connection(QStringLiteral("H%1").arg(h), at(cell / k, cell % k));
    }
    return text + joins + "</network>\n";
}

// SimGrid's cluster as a drawing: host i on its private link Pi, every Pi on the backbone.
QByteArray clusterNetwork(int hosts)
{
    QByteArray text = "<network name=\"cluster\">\n" + link(QStringLiteral("Backbone"), 0, 0, "1.25e9", "0.0001");
    QByteArray joins;
    for (int h = 0; h < hosts; ++h) {
        text += host(QStringLiteral("H%1").arg(h), (h % 100) * 80, 200 + (h / 100) * 160);
        text += link(QStringLiteral("P%1").arg(h), (h % 100) * 80, 280 + (h / 100) * 160, "1.25e8", "0.00005");
        joins += connection(QStringLiteral("H%1").arg(h), QStringLiteral("P%1").arg(h));
        joins += connection(QStringLiteral("P%1").arg(h), QStringLiteral("Backbone"));
    }
    return text + joins + "</network>\n";
}

QByteArray simgridCluster(int hosts)
{
    return QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                          "<platform version=\"4.1\">\n<cluster id=\"C\" prefix=\"H\" suffix=\"\" radical=\"0-%1\" "
                          "speed=\"1e9f\" bw=\"1.25e8Bps\" lat=\"0.00005s\" bb_bw=\"1.25e9Bps\" bb_lat=\"0.0001s\" "
                          "sharing_policy=\"SHARED\"/>\n</platform>\n")
        .arg(hosts - 1)
        .toUtf8();
}

QByteArray deployment(const QString &from, const QString &to)
{
    return QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
                          "<platform version=\"4.1\">\n<actor host=\"%1\" function=\"sender\">"
                          "<argument value=\"25000000\"/></actor>\n<actor host=\"%2\" function=\"receiver\"/>\n"
                          "</platform>\n")
        .arg(from, to)
        .toUtf8();
}

// Seconds from Run in the window to the run's first event; negative when there was none.
double windowStart(const QString &network, const QString &script, const QString &deployment)
{
    Netsmith window;
    window.fileOpen(network);
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    const QString entry = addTemplateEntry(QStringLiteral("transfer"), script);
    QElapsedTimer clock;
    double first = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (first < 0 && window.runController()->analysis().eventCount() > 0)
            first = clock.nsecsElapsed() / 1e9;
    });
    poll.start(2);
    clock.start();
    window.run(entry, script, deployment);
    return first;
}

QByteArray clockOf(const QByteArray &out)
{
    const qsizetype at = out.indexOf("SimulationTime: ");
    return at < 0 ? QByteArray("?") : out.mid(at + 16, out.indexOf('\n', at) - at - 16).trimmed();
}

} // namespace

int main(int argc, char *argv[])
{
    const PrivateRunHome home;
    QApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(TARVELLO_BUILD_DIR)); // where the Python side of a run lives
    const bool large = app.arguments().contains(QStringLiteral("--large"));
    QTemporaryDir folder;
    const auto path = [&folder](const QString &name) { return folder.filePath(name); };
    if (!folder.isValid() || !writeFile(path("transfer.py"), transferTemplate) || !writeFile(path("actors.py"), actors)
        || !writeFile(path("plain.py"), plainRunner))
        return 1;

    // The mesh: tarvello-run against plain SimGrid on the exported platform.
    if (!writeFile(path("mesh.net"), meshNetwork(30, 100)) || !writeFile(path("mesh.xml"), deployment("H0", "H99")))
        return 1;
    if (measured(program(), {path("mesh.net"), "--export-platform", path("mesh_simgrid.xml")}).seconds < 0) {
        std::printf("tarvello-run could not export the mesh\n");
        return 1;
    }
    const Measure meshRun = medianOf([&] { return measured(program(), {path("mesh.net"), path("transfer.py"), path("mesh.xml")}); });
    const Measure meshPlain = medianOf([&] {
        return measured("/usr/bin/python3", {path("plain.py"), path("actors.py"), path("mesh_simgrid.xml"), path("mesh.xml")});
    });
    std::printf("30x30 mesh, 100 hosts, one transfer H0 -> H99: tarvello-run %.2f s %.0f MB (simulated %s), plain "
                "SimGrid %.2f s %.0f MB (simulated %s); ratios: time %.2f, memory %.2f (goals <= 2)\n",
                meshRun.seconds, meshRun.megabytes, clockOf(meshRun.out).constData(), meshPlain.seconds,
                meshPlain.megabytes, clockOf(meshPlain.out).constData(), meshRun.seconds / meshPlain.seconds, meshRun.megabytes / meshPlain.megabytes);

    // Clusters: tarvello-run alone against the goals, SimGrid's own cluster beside it.
    QList<int> sizes{500, 1000};
    if (large)
        sizes << 10000;
    QList<Measure> clusterRuns;
    for (int n : sizes) {
        const QString name = QStringLiteral("cluster%1").arg(n);
        if (!writeFile(path(name + ".net"), clusterNetwork(n)) || !writeFile(path(name + "_own.xml"), simgridCluster(n))
            || !writeFile(path(name + ".xml"), deployment("H0", QStringLiteral("H%1").arg(n - 1))))
            return 1;
        // The biggest starts its run: the time to its first event, the receiver's line.
        const bool startOnly = n >= 10000;
        const QStringList runArguments{path(name + ".net"), path("transfer.py"), path(name + ".xml")};
        const Measure run = startOnly ? measured(program(), runArguments, "SimulationTime")
                                      : medianOf([&] { return measured(program(), runArguments); });
        const Measure own = medianOf([&] {
            return measured("/usr/bin/python3", {path("plain.py"), path("actors.py"), path(name + "_own.xml"), path(name + ".xml")});
        });
        clusterRuns << run;
        std::printf("cluster of %d hosts, one transfer: tarvello-run %.2f s %.0f MB%s (simulated %s); SimGrid's own "
                    "<cluster> %.2f s %.0f MB (simulated %s)\n",
                    n, run.seconds, run.megabytes, startOnly ? " to its first event" : "", clockOf(run.out).constData(),
                    own.seconds, own.megabytes, clockOf(own.out).constData());
    }
    std::printf("goals: 1,000 hosts <= 3 s and <= 500 MB; growth 500 -> 1,000: %.2f (goal <= 2.4)%s\n",
                clusterRuns.at(1).seconds / clusterRuns.at(0).seconds,
                large ? "; 10,000 hosts start <= 30 s and <= 2 GB" : "");

    QList<double> starts;
    for (int i = 0; i < repeats; ++i)
        starts << windowStart(path("cluster1000.net"), path("transfer.py"), path("cluster1000.xml"));
    std::sort(starts.begin(), starts.end());
    std::printf("the window, Run on the cluster of 1,000 hosts: first event after %.2f s (median of %d; goal <= 3 s)\n",
                starts.at(repeats / 2), repeats);
    return 0;
}
