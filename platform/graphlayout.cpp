#include "platform/graphlayout.h"

#include <gvc.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Graphviz measures in inches and points, the drawing in scene units: a unit is a point.
constexpr double pointsPerInch = 72;
// Above this many boxes, the multilevel layout: neato's time grows with the square of them.
constexpr size_t largeGraph = 1500;

void set(void *object, const char *name, const QByteArray &value)
{
    agsafeset(object, const_cast<char *>(name), const_cast<char *>(value.constData()), const_cast<char *>(""));
}

} // namespace

std::vector<QPointF> GraphLayout::arrange(const std::vector<QSizeF> &boxes, const std::vector<std::pair<int, int>> &edges)
{
    std::vector<QPointF> places(boxes.size());
    if (boxes.empty())
        return places;
    GVC_t *context = gvContext();
    Agraph_t *graph = agopen(const_cast<char *>("network"), Agundirected, nullptr);
    const bool large = boxes.size() > largeGraph;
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
    for (const auto &[a, b] : edges) {
        if (a == b || a < 0 || b < 0 || size_t(a) >= nodes.size() || size_t(b) >= nodes.size())
            continue;
        Agedge_t *edge = agedge(graph, nodes[size_t(a)], nodes[size_t(b)], nullptr, 1);
        set(edge, "len", "1.4");
    }
    gvLayout(context, graph, large ? "sfdp" : "neato");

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
    gvFreeLayout(context, graph);
    agclose(graph);
    gvFreeContext(context);
    return places;
}
