#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

class RoutingPlan;

// The routes of a RoutingPlan as SimGrid zones, for the simulation child to build through
// SimGrid's own API, which then finds each route on need: a description in JSON whose size
// follows the network, where a list of routes would grow with the square of its hosts.
//
//   {"format": "tarvello-zones", "version": 1, "platform": {"size": "n", "mtime_ns": "n"},
//    "hosts": [[name, power], ...], "links": [[name, bandwidth, latency], ...],
//    "zones": [{"name", "routing": "Full" | "Star", "parent": index or -1,
//               "hosts": [host, ...], "routers": [name, ...], "gateway": point,
//               "star": [[point, up, down], ...], "full": [[point, point, links], ...]}, ...],
//    "unreachable": {"count": n, "pairs": [[host, host], ...]}}
// "platform" names the size and time of the platform file the description was written for.
// A point is ["h", host], ["r", router] (routers are numbered across all zones in order) or
// ["z", zone]; up, down and links are texts of link numbers apart ("3 4 5"), -1 standing for
// the link of no route, which the child turns off so that a communication over it fails.
// Zones come parents first.
//
// The zones mirror the plan. The top zone (Full) holds one zone per member, and one Star zone
// for the isolated grid nodes; its routes are the core routes, or the link of no route between
// members that are not joined. A tree is a Star zone of its root link t holding its grid nodes
// and a router, the zone's gateway; a grid node's up list is its path to t with t, its down
// list the path back without t, so that a route between two of them crosses t once. A child
// link with two grid nodes or more below it gets a zone of its own; the zone of t then holds
// zones only (SimGrid routes between a zone and a host of its parent zone wrongly): the Star
// zone of t's grid nodes (up: nothing, down: t) and the children's (up: t, down: the child).
// In SimGrid's hierarchy a route leaves a zone through its gateway, so every zone's route out
// ends with its root link and its route in starts after it; the core routes join the two. A
// grid node that is a member of its own has a Star zone of its own, and is its gateway.
class ZoneDescription
{
public:
    explicit ZoneDescription(const RoutingPlan &plan);

    // The platform file the description goes with.
    void setPlatformFile(qint64 size, qint64 modifiedNs);
    QByteArray json() const;

private:
    struct Point {
        char kind = 'h'; // 'h' host, 'r' router, 'z' zone
        int index = -1;
    };
    struct Route {
        Point from;
        Point to;       // for a star route: unused
        std::vector<int> up; // a full route's links, or a star route's way to the centre
        std::vector<int> down;
    };
    struct Zone {
        QString name;
        const char *routing = "Star";
        int parent = -1;
        std::vector<int> hosts;
        std::vector<QString> routers;
        Point gateway;
        std::vector<Route> star;
        std::vector<Route> full;
    };

    int addZone(const char *routing, int parent);
    // A router in a zone, which becomes its gateway.
    Point addRouter(int zone);
    QString uniqueName(const QString &stem);
    int treeZone(int link, int parent, const std::vector<int> &below);
    int singleHostBelow(int link, const std::vector<int> &below) const;
    std::vector<int> linkNumbers(const std::vector<int> &links) const;

    const RoutingPlan &plan;
    std::vector<Zone> zones;
    int routers = 0;
    // Names of grid nodes, links, zones and routers: one name space in SimGrid.
    QSet<QString> taken;
    qint64 platformSize = 0;
    qint64 platformModified = 0;
};
