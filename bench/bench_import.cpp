// Times tarvello-run --import-platform against SimGrid loading the same platform in the same
// run (Engine.load_platform and the sealing of its zones in plain SimGrid Python, what any
// reading of the platform costs): a cluster of 1,000 hosts (goal: at most 5 s), a grid of
// 1,528 hosts in 8 sites, each a cluster behind its router, joined by wide-area links between
// zones (goal: at most 10 s), and with --large a cluster of 65,536 hosts (goal: at most
// 5 minutes and 4 GB). Memory is the largest sum of the proportional set sizes of the
// command's processes. Last, the window opening the imported 1,000-host network against the
// document reader alone reading it (goal: at most 3 times).
// Usage: bench_import [--large | --opening]   (--opening: only the window's opening, repeated
// ten times, for a profiler)

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "app/netsmith.h"
#include "model/networkcontent.h"
#include "model/networkdocument.h"

#include "privaterunhome.h"
#include "processmeasure.h"

namespace {

const char simgridLoad[] = R"(import os, sys
from simgrid import Engine
engine = Engine([sys.argv[0], "--log=root.thres:critical"])
engine.load_platform(sys.argv[1])
engine.netzone_root.seal()
print(len(engine.all_hosts), flush=True)
os._exit(0)
)";

QByteArray platformHead()
{
    return "<?xml version='1.0'?>\n<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
           "<platform version=\"4.1\">\n";
}

QByteArray cluster(const QString &id, int hosts, const QString &router = QString())
{
    return QStringLiteral("<cluster id=\"%1\" prefix=\"%1-\" suffix=\"\" radical=\"0-%2\" speed=\"1Gf\" bw=\"125MBps\" "
                          "lat=\"50us\" bb_bw=\"2.25GBps\" bb_lat=\"500us\"%3/>\n")
        .arg(id)
        .arg(hosts - 1)
        .arg(router.isEmpty() ? QString() : QStringLiteral(" router_id=\"%1\"").arg(router))
        .toUtf8();
}

// Sites of a grid, each a cluster behind its router, every two sites joined by a link of
// their own between the zones.
QByteArray gridPlatform(int sites, int hostsPerSite)
{
    QByteArray text = platformHead() + "<zone id=\"grid\" routing=\"Full\">\n";
    for (int s = 0; s < sites; ++s)
        text += cluster(QStringLiteral("site%1").arg(s), hostsPerSite, QStringLiteral("site%1-router").arg(s));
    for (int a = 0; a < sites; ++a) {
        for (int b = a + 1; b < sites; ++b)
            text += QStringLiteral("<link id=\"wan%1-%2\" bandwidth=\"%3MBps\" latency=\"%4ms\"/>\n")
                        .arg(a).arg(b).arg(10 + 5 * ((a + b) % 4)).arg(5 + (a * b) % 20).toUtf8();
    }
    for (int a = 0; a < sites; ++a) {
        for (int b = a + 1; b < sites; ++b)
            text += QStringLiteral("<zoneRoute src=\"site%1\" dst=\"site%2\" gw_src=\"site%1-router\" "
                                   "gw_dst=\"site%2-router\"><link_ctn id=\"wan%1-%2\"/></zoneRoute>\n")
                        .arg(a).arg(b).toUtf8();
    }
    return text + "</zone>\n</platform>\n";
}

// Imports the platform and loads it in plain SimGrid; prints both and their ratio. False when
// the import failed.
bool compare(const QString &what, const QString &platform, const QString &network, double goalSeconds,
             double goalMegabytes, bool once)
{
    const QString folder = QFileInfo(platform).absolutePath();
    const auto import = [&] { return measured(program(), {"--import-platform", platform, network}); };
    const auto load = [&] { return measured("/usr/bin/python3", {folder + "/load.py", platform}); };
    const Measure ours = once ? import() : medianOf(import);
    const Measure theirs = once ? load() : medianOf(load);
    if (ours.seconds < 0 || theirs.seconds < 0) {
        std::printf("%s: FAILED\n%s\n%s\n", qPrintable(what), ours.out.constData(), theirs.out.constData());
        return false;
    }
    std::printf("%-34s import %7.2f s %7.0f MB   SimGrid's load %6.2f s %6.0f MB   ratio %5.1f   goal <= %.0f s, "
                "%.0f MB: %s\n",
                qPrintable(what), ours.seconds, ours.megabytes, theirs.seconds, theirs.megabytes,
                ours.seconds / theirs.seconds, goalSeconds, goalMegabytes,
                ours.seconds <= goalSeconds && ours.megabytes <= goalMegabytes ? "met" : "MISSED");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    PrivateRunHome home;
    QApplication application(argc, argv);
    const bool large = application.arguments().contains(QStringLiteral("--large"));
    const bool openingOnly = application.arguments().contains(QStringLiteral("--opening"));
    const auto path = [&](const QString &name) { return home.filePath(name); };
    writeFile(path("load.py"), simgridLoad);

    writeFile(path("cluster1000.xml"), platformHead() + cluster("c", 1000) + "</platform>\n");
    writeFile(path("grid1528.xml"), gridPlatform(8, 191));
    if (openingOnly) {
        if (measured(program(), {"--import-platform", path("cluster1000.xml"), path("cluster1000.net")}).seconds < 0)
            return 1;
    } else if (!compare("cluster of 1,000 hosts", path("cluster1000.xml"), path("cluster1000.net"), 5, 4000, false)
               || !compare("grid of 1,528 hosts in 8 sites", path("grid1528.xml"), path("grid1528.net"), 10, 4000,
                           false)) {
        return 1;
    }
    if (large && !openingOnly) {
        writeFile(path("cluster65536.xml"), platformHead() + cluster("c", 65536) + "</platform>\n");
        if (!compare("cluster of 65,536 hosts", path("cluster65536.xml"), path("cluster65536.net"), 300, 4000, true))
            return 1;
    }

    // The window opening the imported network, against reading the document alone.
    QFile document(path("cluster1000.net"));
    if (!document.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = document.readAll();
    double reader = 1e9;
    double window = 1e9;
    for (int i = 0; i < (openingOnly ? 10 : repeats); ++i) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        NetworkContent content;
        NetworkDocument::ParseError error;
        QElapsedTimer clock;
        clock.start();
        NetworkDocument::parse(&buffer, &content, &error);
        reader = std::min(reader, clock.nsecsElapsed() / 1e9);

        Netsmith netsmith;
        clock.restart();
        netsmith.openFile(path("cluster1000.net"));
        QCoreApplication::processEvents();
        window = std::min(window, clock.nsecsElapsed() / 1e9);
    }
    std::printf("%-34s window %7.3f s   reader alone %6.3f s   ratio %5.1f   goal <= 3: %s\n",
                "opening the imported 1,000 hosts", window, reader, window / reader, window <= 3 * reader ? "met" : "MISSED");
    return 0;
}
