/*
 * Builds a numbered view of the scene for route finding. Grid nodes take vertices 0 to hosts-1 and
 * links follow, so a vertex number alone tells a host from a link. A hash from component to vertex
 * turns each connection into entries in both ends' neighbour lists, split into link and host
 * neighbours. Link names are ranked once so that routes can break ties by name.
 */
#include "platform/linkgraph.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"

namespace {

// Sorts and drops repeats, e.g. {7, 3, 7} becomes {3, 7}, so a neighbour drawn twice appears once.
void sortUnique(std::vector<int> &list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace

LinkGraph::LinkGraph(QGraphicsScene *scene)
{
    const ItemSet nodes = ItemQueries::itemsOfType(scene, GridNode::Type);
    const ItemSet linkItems = ItemQueries::itemsOfType(scene, Link::Type);
    // isHost compares against this count, which holds only because every node is pushed before any
    // link.
    hosts = int(nodes.size());
    vertices.reserve(size_t(nodes.size() + linkItems.size()));
    QHash<const DesignerComponent *, int> index;
    index.reserve(nodes.size() + linkItems.size());
    for (DesignerItem *item : nodes) {
        auto *node = static_cast<GridNode *>(item);
        Vertex vertex;
        vertex.item = node;
        vertex.name = node->name();
        vertex.value = node->power();
        // The size is read before push_back, so it is the number the new vertex gets.
        index.insert(node, int(vertices.size()));
        vertices.push_back(std::move(vertex));
    }
    for (DesignerItem *item : linkItems) {
        auto *link = static_cast<Link *>(item);
        Vertex vertex;
        vertex.item = link;
        vertex.name = link->name();
        vertex.value = link->bandwidth();
        vertex.latency = link->latency();
        vertex.latencyPs = picoseconds(link->latency());
        index.insert(link, int(vertices.size()));
        vertices.push_back(std::move(vertex));
    }

    // Only links are ranked; hosts keep nameOrder 0. Links "b", "a", "b" at vertices 2, 3, 4 sort
    // to 3, 2, 4 and get ranks 1, 0, 2; stable_sort keeps the equal names in vertex order.
    std::vector<int> byName;
    for (int v = hosts; v < size(); ++v)
        byName.push_back(v);
    std::stable_sort(byName.begin(), byName.end(), [this](int a, int b) {
        return QString::compare(vertices[size_t(a)].name, vertices[size_t(b)].name, Qt::CaseSensitive) < 0;
    });
    for (size_t n = 0; n < byName.size(); ++n)
        vertices[size_t(byName[n])].nameOrder = int(n);

    const auto join = [this](int from, int to) {
        Vertex &vertex = vertices[size_t(from)];
        (isHost(to) ? vertex.hosts : vertex.links).push_back(to);
    };
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Connection::Type)) {
        const auto *connection = static_cast<Connection *>(item);
        const int a = index.value(connection->source(), -1);
        const int b = index.value(connection->destination(), -1);
        // Skips ends that are missing or not in the graph (-1), a component joined to itself, and
        // two hosts joined directly.
        if (a < 0 || b < 0 || a == b || (isHost(a) && isHost(b)))
            continue;
        join(a, b);
        join(b, a);
    }
    // Drawing the same pair twice appends it twice; this leaves one entry.
    for (Vertex &vertex : vertices) {
        sortUnique(vertex.links);
        sortUnique(vertex.hosts);
    }
}

int LinkGraph::find(const DesignerComponent *component) const
{
    // A linear scan over all vertices, so each call costs time in proportion to the graph's size.
    for (int v = 0; v < size(); ++v) {
        if (vertices[size_t(v)].item == component)
            return v;
    }
    return -1;
}

std::int64_t LinkGraph::picoseconds(double seconds)
{
    // Negative and undefined latencies are errors of the network check; they weigh nothing
    // here. Beyond about fifty days a latency is held at that: sums saturate (addPs).
    constexpr double cap = 4e18;
    // Written as !(seconds > 0) so that NaN, which fails every comparison, also maps to 0.
    if (!(seconds > 0))
        return 0;
    // For example, 1.5e-6 s rounds to 1,500,000 ps.
    const double ps = std::round(seconds * 1e12);
    return ps >= cap ? std::int64_t(cap) : std::int64_t(ps);
}

std::int64_t LinkGraph::addPs(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t most = INT64_MAX;
    // This relies on b not being negative, as every value from picoseconds is. With a = INT64_MAX
    // - 5 and b = 10 it returns INT64_MAX instead of wrapping.
    return a > most - b ? most : a + b;
}
