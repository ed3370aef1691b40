#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class DesignerComponent;
class QGraphicsScene;

// The network as the routes see it: grid nodes (hosts) and links as numbered vertices, hosts
// first, then links, each in ascending id, and for every vertex the links it is joined to.
// Only links carry routes: a connection between two grid nodes joins nothing here, and a grid
// node is never crossed. Nothing depends on the order in which connections were drawn: the
// lists are sorted by vertex and hold each neighbour once.
class LinkGraph
{
public:
    explicit LinkGraph(QGraphicsScene *scene);

    int hostCount() const { return hosts; }
    int linkCount() const { return int(vertices.size()) - hosts; }
    int size() const { return int(vertices.size()); }
    bool isHost(int v) const { return v < hosts; }
    // The vertex of the n-th link.
    int link(int n) const { return hosts + n; }

    DesignerComponent *item(int v) const { return vertices[size_t(v)].item; }
    const QString &name(int v) const { return vertices[size_t(v)].name; }
    // The position of a link's name among all link names, ties by id: what the routes compare
    // when nothing else tells them apart.
    int nameOrder(int link) const { return vertices[size_t(link)].nameOrder; }
    double power(int host) const { return vertices[size_t(host)].value; }
    double bandwidth(int link) const { return vertices[size_t(link)].value; }
    double latency(int link) const { return vertices[size_t(link)].latency; }
    // A link's latency in whole picoseconds, as routes add them up: whole numbers add up to
    // the same total in any order.
    std::int64_t latencyPs(int link) const { return vertices[size_t(link)].latencyPs; }

    // The links a vertex is joined to, in ascending vertex.
    const std::vector<int> &links(int v) const { return vertices[size_t(v)].links; }
    // The hosts joined to a link, in ascending vertex.
    const std::vector<int> &hostsOn(int link) const { return vertices[size_t(link)].hosts; }

    // The vertex of a component, -1 for one that is neither a grid node nor a link here.
    int find(const DesignerComponent *component) const;

    static std::int64_t picoseconds(double seconds);
    // a + b, held at the largest value rather than overflowing.
    static std::int64_t addPs(std::int64_t a, std::int64_t b);

private:
    struct Vertex {
        DesignerComponent *item = nullptr;
        QString name;
        double value = 0;
        double latency = 0;
        std::int64_t latencyPs = 0;
        int nameOrder = 0;
        std::vector<int> links;
        std::vector<int> hosts;
    };

    int hosts = 0;
    std::vector<Vertex> vertices;
};
