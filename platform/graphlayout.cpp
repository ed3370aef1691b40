#include "platform/graphlayout.h"

#include <gvc.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/networkcontent.h"

namespace {

// Graphviz measures in inches and points, the drawing in scene units: a unit is a point.
constexpr double pointsPerInch = 72;
// Above this many boxes, the multilevel layout: neato's time grows with the square of them.
constexpr size_t largeGraph = 1500;
// Above this many, even the multilevel layout takes minutes around a hub of thousands of
// links: the boxes are packed instead, each with what hangs from it.
constexpr size_t hugeGraph = 6000;

void set(void *object, const char *name, const QByteArray &value)
{
    agsafeset(object, const_cast<char *>(name), const_cast<char *>(value.constData()), const_cast<char *>(""));
}

// For each box, the box it hangs from (-1 for the boxes of the core): boxes with a single
// neighbour are taken off one after the other, as leaves of trees hanging from the rest.
std::vector<int> hangingFrom(size_t count, const std::vector<std::pair<int, int>> &edges)
{
    std::vector<std::vector<int>> neighbours(count);
    for (const auto &[a, b] : edges) {
        if (a != b && a >= 0 && b >= 0 && size_t(a) < count && size_t(b) < count) {
            neighbours[size_t(a)].push_back(b);
            neighbours[size_t(b)].push_back(a);
        }
    }
    std::vector<int> degree(count);
    std::vector<int> leaves;
    for (size_t v = 0; v < count; ++v) {
        degree[v] = int(neighbours[v].size());
        if (degree[v] == 1)
            leaves.push_back(int(v));
    }
    std::vector<int> parent(count, -1);
    std::vector<bool> removed(count, false);
    while (!leaves.empty()) {
        const int leaf = leaves.back();
        leaves.pop_back();
        if (removed[size_t(leaf)] || degree[size_t(leaf)] != 1)
            continue;
        removed[size_t(leaf)] = true;
        for (int next : neighbours[size_t(leaf)]) {
            if (removed[size_t(next)])
                continue;
            parent[size_t(leaf)] = next;
            if (--degree[size_t(next)] == 1)
                leaves.push_back(next);
        }
    }
    return parent;
}

// Packs the boxes with osage: every box with boxes hanging from it makes a cluster of them.
void packTrees(Agraph_t *graph, const std::vector<Agnode_t *> &nodes, const std::vector<int> &parent)
{
    std::vector<std::vector<int>> children(nodes.size());
    for (size_t v = 0; v < nodes.size(); ++v) {
        if (parent[v] >= 0)
            children[size_t(parent[v])].push_back(int(v));
    }
    // Depth first from the roots, without recursion: a hanging chain may be long.
    std::vector<std::pair<int, Agraph_t *>> pending;
    for (size_t v = nodes.size(); v-- > 0;) {
        if (parent[v] < 0)
            pending.emplace_back(int(v), graph);
    }
    while (!pending.empty()) {
        const auto [v, into] = pending.back();
        pending.pop_back();
        if (children[size_t(v)].empty()) {
            agsubnode(into, nodes[size_t(v)], 1);
            continue;
        }
        Agraph_t *cluster = agsubg(into, const_cast<char *>(QByteArray("cluster_" + QByteArray::number(v)).constData()), 1);
        set(cluster, "pack", "12");
        agsubnode(cluster, nodes[size_t(v)], 1);
        for (auto child = children[size_t(v)].rbegin(); child != children[size_t(v)].rend(); ++child)
            pending.emplace_back(*child, cluster);
    }
}

} // namespace

QSizeF GraphLayout::roomFor(const QString &name)
{
    // The picture is about 40 units wide, a name about 7 units a character.
    return QSizeF(std::max(64.0, 7.0 * name.size() + 16), 76);
}

void GraphLayout::arrange(NetworkContent *content)
{
    QHash<QString, int> indexOf;
    std::vector<QSizeF> rooms;
    for (const NetworkContent::Component &component : std::as_const(content->components)) {
        indexOf.insert(component.name, int(rooms.size()));
        rooms.push_back(roomFor(component.name));
    }
    std::vector<std::pair<int, int>> edges;
    for (NetworkContent::Connection &connection : content->connections) {
        connection.points.clear();
        edges.emplace_back(indexOf.value(connection.source, -1), indexOf.value(connection.destination, -1));
    }
    const std::vector<QPointF> places = arrange(rooms, edges);
    for (qsizetype i = 0; i < content->components.size(); ++i)
        content->components[i].pos = places[size_t(i)];
}

std::vector<QPointF> GraphLayout::arrange(const std::vector<QSizeF> &boxes, const std::vector<std::pair<int, int>> &edges)
{
    std::vector<QPointF> places(boxes.size());
    if (boxes.empty())
        return places;
    GVC_t *context = gvContext();
    Agraph_t *graph = agopen(const_cast<char *>("network"), Agundirected, nullptr);
    const bool large = boxes.size() > largeGraph;
    const bool huge = boxes.size() > hugeGraph;
    // Boxes never overlap, and keep a margin; edges are lines, drawn by the application.
    set(graph, "overlap", large ? "prism" : "false");
    set(graph, "sep", "+12");
    set(graph, "splines", "false");
    set(graph, "outputorder", "edgesfirst");
    std::vector<Agnode_t *> nodes;
    nodes.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        Agnode_t *node = agnode(graph, const_cast<char *>(QByteArray::number(qulonglong(i)).constData()), 1);
        set(node, "shape", "box");
        set(node, "fixedsize", "true");
        set(node, "label", "");
        set(node, "width", QByteArray::number(boxes[i].width() / pointsPerInch));
        set(node, "height", QByteArray::number(boxes[i].height() / pointsPerInch));
        nodes.push_back(node);
    }
    if (huge) {
        // osage packs; it draws no edges and needs none.
        set(graph, "pack", "12");
        packTrees(graph, nodes, hangingFrom(boxes.size(), edges));
        gvLayout(context, graph, "osage");
    } else {
        // A box with many neighbours needs a ring of room around it for them, side by side:
        // an edge is as long as the ring of its busier end, so that a backbone's links stand on
        // a circle wide enough for all of them, each host straight outside its own link, and
        // the layout's removal of overlaps has little to move (moving boxes crosses edges).
        std::vector<int> degree(boxes.size(), 0);
        double widths = 0;
        for (const QSizeF &box : boxes)
            widths += box.width();
        const double pitch = widths / double(boxes.size()) + 24;
        for (const auto &[a, b] : edges) {
            if (a != b && a >= 0 && b >= 0 && size_t(a) < nodes.size() && size_t(b) < nodes.size()) {
                ++degree[size_t(a)];
                ++degree[size_t(b)];
            }
        }
        for (const auto &[a, b] : edges) {
            if (a == b || a < 0 || b < 0 || size_t(a) >= nodes.size() || size_t(b) >= nodes.size())
                continue;
            Agedge_t *edge = agedge(graph, nodes[size_t(a)], nodes[size_t(b)], nullptr, 1);
            const int busier = std::max(degree[size_t(a)], degree[size_t(b)]);
            const double ring = busier * pitch / (2 * M_PI) / pointsPerInch;
            set(edge, "len", QByteArray::number(std::max(1.4, ring)));
        }
        gvLayout(context, graph, large ? "sfdp" : "neato");
    }

    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Graphviz gives the centre, y upwards.
        const pointf centre = ND_coord(nodes[i]);
        places[i] = QPointF(centre.x - boxes[i].width() / 2, -centre.y - boxes[i].height() / 2);
        left = std::min(left, places[i].x());
        top = std::min(top, places[i].y());
    }
    for (QPointF &place : places)
        place = QPointF(std::round(place.x() - left + 40), std::round(place.y() - top + 40));
    // osage's own clean-up takes time growing with the square of its clusters (minutes for tens
    // of thousands); closing the graph frees the graph's records, leaving osage's few arrays.
    if (!huge)
        gvFreeLayout(context, graph);
    agclose(graph);
    gvFreeContext(context);
    return places;
}
