// Cost of writing a platform description, against the physical limit of the job: writing
// the same bytes, already prepared in memory, to a new file with one QFile::write.
//
// Three networks, each at two sizes: a star (one link joined to every node, N·(N−1) routes of
// one link each), a tree of links (a binary tree of N/4 links, the nodes hung on them in
// turn, so routes cross up to twice the tree's depth) and a mesh (k × k links, each joined to
// its neighbours, with 4k nodes hung around the edge, where depth-first routes wander across
// much of the mesh), at N and 2N nodes, k and 2k. For each it prints
//   - the generation time divided by the time of the plain write (goal: at most 3);
//   - the growth of the generation time from the small size to the large one beside the
//     growth of the output size (goal: at most 20% above it, so that the cost follows the
//     output and no more).
// Both goals are judged on processor time (user and system, so the copying into the page
// cache counts); wall-clock times are shown beside them. On a shared machine the wall clock
// mostly measures the wait for a processor and the disk's write-back, which do not grow in
// proportion to the bytes even for the plain write, whose own growth is printed for
// comparison. The generation grows less than its output where the work per component (the
// scene, the names, one search per node) still weighs beside the routes.
//
// Usage: bench_platform [N [k]]   (N defaults to 300, k to 15: the large mesh is 30 × 30
// links with 120 nodes)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "platform/platformgenerator.h"

#include "privaterunhome.h"

namespace {

// Runs per measure: at least MinRuns, more for small outputs until MinSeconds have passed.
constexpr int MinRuns = 7;
constexpr int MaxRuns = 40;
constexpr double MinSeconds = 3;

struct Network {
    QGraphicsScene scene;
    int nextId = 0;

    GridNode *node(const QPointF &at)
    {
        auto *item = new GridNode(&scene, nextId);
        item->setName(QStringLiteral("node-%1").arg(nextId++));
        item->setPower(1e9);
        item->setPos(at);
        return item;
    }
    Link *link(const QPointF &at)
    {
        auto *item = new Link(&scene, nextId);
        item->setName(QStringLiteral("link-%1").arg(nextId++));
        item->setBandwidth(1.25e8);
        item->setLatency(5e-5);
        item->setPos(at);
        return item;
    }
    void connect(DesignerComponent *from, DesignerComponent *to)
    {
        auto *connection = new Connection(&scene, nextId++);
        connection->setSource(from);
        connection->setDestination(to);
    }
};

// The nodes on a circle wide enough for none to overlap another, the link at its centre.
void buildStar(Network &net, int n)
{
    const double radius = std::max(300.0, n * 80 / (2 * M_PI));
    Link *hub = net.link(QPointF(0, 0));
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        net.connect(net.node(QPointF(radius * std::cos(angle), radius * std::sin(angle))), hub);
    }
}

// Link i is joined to its parent (i - 1) / 2; levels are rows, each link with the nodes hung
// on it in a small column under it.
void buildTree(Network &net, int n)
{
    const int links = std::max(1, n / 4);
    int depth = 0;
    while ((2 << depth) - 1 < links)
        ++depth;
    const double width = 200.0 * (1 << depth);
    std::vector<Link *> tree;
    for (int i = 0; i < links; ++i) {
        const int level = int(std::log2(i + 1));
        const int place = i + 1 - (1 << level);
        const double x = (place + 0.5) * width / (1 << level);
        tree.push_back(net.link(QPointF(x, level * 700.0)));
        if (i > 0)
            net.connect(tree[size_t(i)], tree[size_t((i - 1) / 2)]);
    }
    for (int j = 0; j < n; ++j) {
        Link *owner = tree[size_t(j % links)];
        const int slot = j / links;
        net.connect(net.node(owner->pos() + QPointF(-60 + 120 * (slot % 2), 100 + 100 * (slot / 2))), owner);
    }
}

// Links on a k × k grid, each joined to the one on its right and the one below; the nodes
// stand outside the edge, one beside each edge link of every side.
void buildMesh(Network &net, int k)
{
    const double step = 150;
    std::vector<Link *> grid;
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c)
            grid.push_back(net.link(QPointF(c * step, r * step)));
    }
    const auto at = [&](int r, int c) { return grid[size_t(r * k + c)]; };
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            if (c + 1 < k)
                net.connect(at(r, c), at(r, c + 1));
            if (r + 1 < k)
                net.connect(at(r, c), at(r + 1, c));
        }
    }
    for (int i = 0; i < k; ++i) {
        net.connect(net.node(QPointF(i * step, -step)), at(0, i));
        net.connect(net.node(QPointF(k * step, i * step)), at(i, k - 1));
        net.connect(net.node(QPointF((k - 1 - i) * step, k * step)), at(k - 1, k - 1 - i));
        net.connect(net.node(QPointF(-step, (k - 1 - i) * step)), at(k - 1 - i, 0));
    }
}

// The fastest run: the one least disturbed by other work on the machine and its disk.
double fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

double cpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Measure {
    double generation = 0; // wall-clock seconds, fastest run
    double plainWrite = 0;
    double generationCpu = 0; // processor seconds, fastest run
    double plainWriteCpu = 0;
    qint64 bytes = 0;
};

// Generation and the plain write take turns, so that both meet the same state of the disk's
// write-back; each figure is the fastest of its runs.
Measure measure(const std::function<void(Network &, int)> &build, int n)
{
    Network net;
    build(net, n);
    PlatformGenerator generator(&net.scene, QDir::tempPath() + QStringLiteral("/network.net"));

    const QString path = generator.createPlatformFile().path; // also warms up
    QFile written(path);
    if (path.isEmpty() || !written.open(QIODevice::ReadOnly))
        qFatal("platform file not written");
    const QByteArray bytes = written.readAll();
    written.close();
    Measure result;
    result.bytes = bytes.size();
    const QString copyPath = QFileInfo(path).dir().filePath(QStringLiteral("plain-copy.xml"));

    std::vector<double> generation, plain, generationCpu, plainCpu;
    QElapsedTimer total;
    total.start();
    for (int r = 0; r < MaxRuns && (r < MinRuns || total.elapsed() < MinSeconds * 1000); ++r) {
        // Both write a new file: the file of the previous run is removed beforehand, since
        // freeing its pages may wait for the disk to finish writing them.
        QFile::remove(path);
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuSeconds();
        if (generator.createPlatformFile().path.isEmpty())
            qFatal("platform file not written");
        generation.push_back(timer.nsecsElapsed() / 1e9);
        generationCpu.push_back(cpuSeconds() - cpu);

        QFile::remove(copyPath);
        timer.start();
        cpu = cpuSeconds();
        QFile file(copyPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("copy not written");
        file.close();
        plain.push_back(timer.nsecsElapsed() / 1e9);
        plainCpu.push_back(cpuSeconds() - cpu);
    }
    QFile::remove(copyPath);
    result.generation = fastest(generation);
    result.plainWrite = fastest(plain);
    result.generationCpu = fastest(generationCpu);
    result.plainWriteCpu = fastest(plainCpu);
    return result;
}

void printLine(const char *size, int n, const Measure &m)
{
    std::printf("  %s=%-5d %10lld bytes  generation %8.1f ms (cpu %7.1f)  plain write %8.1f ms (cpu %7.1f)"
                "  ratio %.2f (cpu %.2f)\n",
                size, n, static_cast<long long>(m.bytes), m.generation * 1e3, m.generationCpu * 1e3, m.plainWrite * 1e3,
                m.plainWriteCpu * 1e3, m.generation / m.plainWrite, m.generationCpu / m.plainWriteCpu);
}

bool report(const char *name, const char *size, const std::function<void(Network &, int)> &build, int n)
{
    const Measure small = measure(build, n);
    const Measure large = measure(build, 2 * n);
    const double sizeGrowth = double(large.bytes) / double(small.bytes);
    const double timeGrowth = large.generation / small.generation;
    const double cpuGrowth = large.generationCpu / small.generationCpu;
    const double plainGrowth = large.plainWrite / small.plainWrite;
    const double plainCpuGrowth = large.plainWriteCpu / small.plainWriteCpu;
    const double cpuDeviation = cpuGrowth / sizeGrowth - 1;
    std::printf("%s\n", name);
    printLine(size, n, small);
    printLine(size, 2 * n, large);
    std::printf("  growth x2: output x%.2f; generation cpu x%.2f (%+.0f%%), wall x%.2f (%+.0f%%);"
                " plain write cpu x%.2f, wall x%.2f\n",
                sizeGrowth, cpuGrowth, cpuDeviation * 100, timeGrowth, (timeGrowth / sizeGrowth - 1) * 100,
                plainCpuGrowth, plainGrowth);
    const bool ratioMet = small.generationCpu / small.plainWriteCpu <= 3 && large.generationCpu / large.plainWriteCpu <= 3;
    const bool growthMet = cpuDeviation <= 0.2;
    std::printf("  cpu ratio <= 3: %s; cpu growth at most 20%% above the output's: %s\n", ratioMet ? "met" : "NOT met",
                growthMet ? "met" : "NOT met");
    return ratioMet && growthMet;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateRunHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(4, atoi(argv[1])) : 300;
    const int k = argc > 2 ? std::max(2, atoi(argv[2])) : 15;

    // The platform folder and the plain copy live in one private folder on the same disk.
    QTemporaryDir base;
    if (!base.isValid())
        qFatal("no temporary directory");
    qputenv("TMPDIR", QFile::encodeName(base.path()));

    const bool star = report("star (one link, N nodes)", "N", buildStar, n);
    const bool tree = report("tree of links (N/4 links, N nodes)", "N", buildTree, n);
    const bool mesh = report("mesh (k x k links, 4k nodes around the edge)", "k", buildMesh, k);
    return star && tree && mesh ? 0 : 1;
}
