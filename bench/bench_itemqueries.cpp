// Times the item queries on scenes of N and 2N components and prints how their cost grows.
// Every grid node is joined to a link by a connection. Both queries must go through the
// scene's spatial index, so doubling the scene should roughly double the time (goal: at most
// 2.4 times). Usage: bench_itemqueries [N] (default 10000 components, at least 5000).
// Where the component artwork is missing, the tests' stand-in pictures of the same size are
// used, so that connections end inside their components as they do with the real pictures.

#include <QApplication>
#include <QGraphicsScene>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"

#include "privaterunhome.h"
#include "threadclock.h"

namespace {

const double goal = 2.4;

struct Network
{
    std::unique_ptr<QGraphicsScene> scene;
    ItemSet components;
    int connections = 0;
};

// Grid node and link pairs on a square grid, each pair joined by a connection.
Network build(int componentCount)
{
    const int pairs = componentCount / 2;
    const int columns = int(std::ceil(std::sqrt(double(pairs))));
    const int rows = (pairs + columns - 1) / columns;
    Network network;
    network.scene = std::make_unique<QGraphicsScene>(0, 0, columns * 200.0, rows * 150.0);
    int nextId = 0;
    for (int i = 0; i < pairs; ++i) {
        const QPointF at((i % columns) * 200.0, (i / columns) * 150.0);
        auto *node = new GridNode(network.scene.get(), nextId++);
        node->setName(QStringLiteral("N%1").arg(i));
        node->setPos(at);
        auto *link = new Link(network.scene.get(), nextId++);
        link->setName(QStringLiteral("L%1").arg(i));
        link->setPos(at + QPointF(100, 40));
        auto *connection = new Connection(network.scene.get(), nextId++);
        connection->setSource(node);
        connection->setDestination(link);
        network.components.insert(node->id(), node);
        network.components.insert(link->id(), link);
        ++network.connections;
    }
    // The first query builds the scene's index; the timings are of the queries alone.
    ItemQueries::itemsOfType(network.scene.get(), 0, QRectF(0, 0, 1, 1));
    return network;
}

// The processor time of this thread, so that the time the thread waits while other processes
// run does not count: on a busy machine a longer query is interrupted more often.
double milliseconds(const std::function<void()> &run)
{
    const double start = threadMilliseconds();
    run();
    return threadMilliseconds() - start;
}

struct Growth
{
    double small = 1e300;
    double large = 1e300;
    double ratio() const { return large / small; }
};

// Runs a query on both scenes in turn, several times, and keeps the best time of each: the
// run least disturbed by whatever else the machine does. Alternating gives both sizes the
// same conditions, and an untimed run just before each timed one brings the scene back into
// the caches that other processes share, so that the times compare the queries' work.
Growth compare(int rounds, Network &small, Network &large, const std::function<bool(Network &)> &query,
               bool *correct)
{
    const auto warmTime = [&](Network &network) {
        *correct &= query(network);
        return milliseconds([&] { *correct &= query(network); });
    };
    Growth growth;
    for (int round = 0; round < rounds; ++round) {
        growth.small = std::min(growth.small, warmTime(small));
        growth.large = std::min(growth.large, warmTime(large));
    }
    return growth;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateRunHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int n = std::max(5000, argc > 1 ? std::atoi(argv[1]) : 10000);
    std::printf("building scenes of N = %d and 2N = %d components (half grid nodes, half links, "
                "one connection per pair)\n", n, 2 * n);
    Network small = build(n);
    Network large = build(2 * n);
    GridNode probe(nullptr, -1);
    std::printf("component picture height: %d\n", probe.iconHeight());

    bool correct = true;
    const auto allItems = [](Network &network) {
        return ItemQueries::itemsOfType(network.scene.get(), 0).size()
            == network.components.size() + network.connections;
    };
    const auto attached = [](Network &network) {
        ItemSet set = network.components;
        ItemQueries::attachedConnections(network.scene.get(), set);
        return set.size() == network.components.size() + network.connections;
    };
    const Growth typeGrowth = compare(31, small, large, allItems, &correct);
    const Growth attachedGrowth = compare(5, small, large, attached, &correct);

    std::printf("times are the best of several runs, in processor time of the querying thread\n");
    std::printf("itemsOfType(0): t(N) = %.2f ms, t(2N) = %.2f ms\n", typeGrowth.small, typeGrowth.large);
    std::printf("attachedConnections over every component: t(N) = %.2f ms, t(2N) = %.2f ms\n",
                attachedGrowth.small, attachedGrowth.large);
    std::printf("itemsOfType growth t(2N)/t(N) = %.2f (goal <= %.1f)\n", typeGrowth.ratio(), goal);
    std::printf("attachedConnections growth t(2N)/t(N) = %.2f (goal <= %.1f)\n", attachedGrowth.ratio(), goal);
    std::printf("results %s\n", correct ? "complete: every item and every attached connection found"
                                        : "WRONG: some items or connections were not found");
    return correct && typeGrowth.ratio() <= goal && attachedGrowth.ratio() <= goal ? 0 : 1;
}
