// Cost of writing a platform description, against the cost of writing the same bytes.
//
// Two networks, each at N and 2N grid nodes: a star (one link joined to every node, N·(N−1)
// routes of one link each) and a tree of links (a binary tree of N/4 links, the nodes hung
// on them in turn, so routes cross up to twice the tree's depth). For each it prints
//   - the generation time divided by the time a QTextStream takes to write the same text to
//     a file in the same folder (goal: at most 3);
//   - the growth of the generation time from N to 2N beside the growth of the output size
//     (goal: within 20% of it, so that the cost follows the output).
// Wall-clock and processor times are both shown. The growth goal is judged on processor time
// (user and system, so the copying into the page cache counts): the wall-clock time also
// holds the disk's write-back, which on a busy machine does not grow in proportion to the
// bytes even for the plain write, whose own growth is printed beside it for comparison.
//
// Usage: bench_platform [N]   (N defaults to 300)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTextStream>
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
    // No document file: every call writes the platform file anew.
    const QString missingDocument = QDir::tempPath() + QStringLiteral("/no-such-document.net");
    PlatformGenerator generator(&net.scene, missingDocument);

    const QString path = generator.createPlatformFile(); // also warms up
    QFile written(path);
    if (path.isEmpty() || !written.open(QIODevice::ReadOnly))
        qFatal("platform file not written");
    const QString text = QString::fromUtf8(written.readAll());
    Measure result;
    result.bytes = written.size();
    written.close();
    const QString copyPath = QFileInfo(path).dir().filePath(QStringLiteral("plain-copy.xml"));

    std::vector<double> generation, plain, generationCpu, plainCpu;
    QElapsedTimer total;
    total.start();
    for (int r = 0; r < MaxRuns && (r < MinRuns || total.elapsed() < MinSeconds * 1000); ++r) {
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuSeconds();
        if (generator.createPlatformFile().isEmpty())
            qFatal("platform file not written");
        generation.push_back(timer.nsecsElapsed() / 1e9);
        generationCpu.push_back(cpuSeconds() - cpu);

        timer.start();
        cpu = cpuSeconds();
        QFile file(copyPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            qFatal("copy not writable");
        QTextStream out(&file);
        out << text;
        out.flush();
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

void printLine(int n, const Measure &m)
{
    std::printf("  N=%-5d %10lld bytes  generation %8.1f ms (cpu %7.1f)  plain write %8.1f ms (cpu %7.1f)"
                "  ratio %.2f (cpu %.2f)\n",
                n, static_cast<long long>(m.bytes), m.generation * 1e3, m.generationCpu * 1e3, m.plainWrite * 1e3,
                m.plainWriteCpu * 1e3, m.generation / m.plainWrite, m.generationCpu / m.plainWriteCpu);
}

bool report(const char *name, const std::function<void(Network &, int)> &build, int n)
{
    const Measure small = measure(build, n);
    const Measure large = measure(build, 2 * n);
    const double sizeGrowth = double(large.bytes) / double(small.bytes);
    const double timeGrowth = large.generation / small.generation;
    const double cpuGrowth = large.generationCpu / small.generationCpu;
    const double plainGrowth = large.plainWrite / small.plainWrite;
    const double cpuDeviation = cpuGrowth / sizeGrowth - 1;
    std::printf("%s\n", name);
    printLine(n, small);
    printLine(2 * n, large);
    std::printf("  growth N -> 2N: output x%.2f; generation cpu x%.2f (%+.0f%%), wall x%.2f (%+.0f%%);"
                " plain write wall x%.2f\n",
                sizeGrowth, cpuGrowth, cpuDeviation * 100, timeGrowth, (timeGrowth / sizeGrowth - 1) * 100, plainGrowth);
    const bool ratioMet = small.generation / small.plainWrite <= 3 && large.generation / large.plainWrite <= 3;
    const bool growthMet = std::abs(cpuDeviation) <= 0.2;
    std::printf("  ratio <= 3: %s; cpu growth within 20%% of the output's: %s\n", ratioMet ? "met" : "NOT met",
                growthMet ? "met" : "NOT met");
    return ratioMet && growthMet;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(4, atoi(argv[1])) : 300;

    // The platform folder and the plain copy live in one private folder on the same disk.
    QTemporaryDir base;
    if (!base.isValid())
        qFatal("no temporary directory");
    qputenv("TMPDIR", QFile::encodeName(base.path()));

    const bool star = report("star (one link, N nodes)", buildStar, n);
    const bool tree = report("tree of links (N/4 links, N nodes)", buildTree, n);
    return star && tree ? 0 : 1;
}
