#include "platform/zonedescription.h"

#include <QIODevice>
#include <QJsonDocument>

#include "platform/linkgraph.h"
#include "platform/routingplan.h"

namespace {

// The link of no route, in a list of links.
constexpr int deadLink = -1;
// Unreachable pairs named in the description; the rest are counted.
constexpr int namedPairs = 10;

} // namespace

ZoneDescription::ZoneDescription(const RoutingPlan &plan)
    : plan(plan)
{
    const LinkGraph &graph = plan.graph();
    for (int v = 0; v < graph.size(); ++v)
        taken.insert(graph.name(v));

    const int top = addZone(QStringLiteral("Full"), -1);
    // Grid nodes below each link, counted up the trees: children come before their parents.
    std::vector<int> below(size_t(graph.size()), 0);
    for (int host = 0; host < graph.hostCount(); ++host) {
        const int link = plan.attachment(host);
        if (link >= 0)
            ++below[size_t(link)];
    }
    for (int link : plan.pruned())
        below[size_t(plan.parent(link))] += below[size_t(link)];

    const std::vector<RoutingPlan::Member> &members = plan.members();
    std::vector<int> memberZones;
    for (const RoutingPlan::Member &member : members) {
        if (member.kind == RoutingPlan::Member::Tree) {
            memberZones.push_back(treeZone(member.vertex, top, below));
            continue;
        }
        const int zone = addZone(QStringLiteral("Star"), top);
        const QJsonArray host = point("h", member.vertex);
        zones[size_t(zone)].hosts.append(member.vertex);
        zones[size_t(zone)].star.append(QJsonArray{host, QJsonArray(), QJsonArray()});
        zones[size_t(zone)].gateway = host;
        memberZones.push_back(zone);
    }
    int isolatedZone = -1;
    if (!plan.isolatedHosts().empty()) {
        isolatedZone = addZone(QStringLiteral("Star"), top);
        Zone &zone = zones[size_t(isolatedZone)];
        for (int host : plan.isolatedHosts()) {
            zone.hosts.append(host);
            zone.star.append(QJsonArray{point("h", host), QJsonArray{deadLink}, QJsonArray{deadLink}});
        }
        zone.star.append(QJsonArray{addRouter(isolatedZone), QJsonArray(), QJsonArray()});
    }

    QJsonArray &full = zones[size_t(top)].full;
    const QJsonArray dead{deadLink};
    for (size_t from = 0; from < members.size(); ++from) {
        const QJsonArray source = point("z", memberZones[from]);
        for (size_t to = 0; to < members.size(); ++to) {
            if (from == to)
                continue;
            const bool joined = plan.coreJoined(int(from), int(to));
            full.append(QJsonArray{source, point("z", memberZones[to]),
                                   joined ? linkList(plan.coreRoute(int(from), int(to))) : dead});
        }
        if (isolatedZone >= 0) {
            full.append(QJsonArray{source, point("z", isolatedZone), dead});
            full.append(QJsonArray{point("z", isolatedZone), source, dead});
        }
    }
}

int ZoneDescription::addZone(const QString &routing, int parent)
{
    Zone zone;
    zone.name = uniqueName(parent < 0 ? QStringLiteral("AS0") : QStringLiteral("(zone %1)").arg(zones.size()));
    zone.routing = routing;
    zone.parent = parent;
    zones.push_back(zone);
    return int(zones.size()) - 1;
}

QJsonArray ZoneDescription::addRouter(int zone)
{
    const QJsonArray router = point("r", routers++);
    zones[size_t(zone)].routers.append(uniqueName(QStringLiteral("(router %1)").arg(router.at(1).toInt())));
    zones[size_t(zone)].gateway = router;
    return router;
}

QString ZoneDescription::uniqueName(const QString &stem)
{
    QString name = stem;
    while (taken.contains(name))
        name += QLatin1Char('\'');
    taken.insert(name);
    return name;
}

// The zone of the tree below link (at least one grid node is below it).
int ZoneDescription::treeZone(int link, int parent, const std::vector<int> &below)
{
    const LinkGraph &graph = plan.graph();
    bool zoneOfZones = false;
    for (int child : plan.children(link))
        zoneOfZones = zoneOfZones || below[size_t(child)] >= 2;

    const int outer = zoneOfZones ? addZone(QStringLiteral("Star"), parent) : -1;
    const int nodes = addZone(QStringLiteral("Star"), zoneOfZones ? outer : parent);
    const QJsonArray gateway = addRouter(nodes);
    zones[size_t(nodes)].star.append(QJsonArray{gateway, QJsonArray(), QJsonArray()});

    const auto addHost = [&](int host) {
        std::vector<int> up;
        plan.appendExit(host, up);
        // The path from the host's link up to this link, without it.
        while (up.back() != link)
            up.pop_back();
        std::vector<int> down(up.rbegin() + 1, up.rend());
        zones[size_t(nodes)].hosts.append(host);
        zones[size_t(nodes)].star.append(QJsonArray{point("h", host), linkList(up), linkList(down)});
    };
    for (int host : graph.hostsOn(link)) {
        if (plan.attachment(host) == link)
            addHost(host);
    }
    for (int child : plan.children(link)) {
        if (below[size_t(child)] == 1)
            addHost(singleHostBelow(child, below));
    }
    if (!zoneOfZones)
        return nodes;

    Zone &zone = zones[size_t(outer)];
    zone.gateway = gateway;
    zone.star.append(QJsonArray{point("z", nodes), QJsonArray(), linkList({link})});
    for (int child : plan.children(link)) {
        if (below[size_t(child)] < 2)
            continue;
        const int inner = treeZone(child, outer, below);
        zones[size_t(outer)].star.append(QJsonArray{point("z", inner), linkList({link}), linkList({child})});
    }
    return outer;
}

int ZoneDescription::singleHostBelow(int link, const std::vector<int> &below) const
{
    for (;;) {
        for (int host : plan.graph().hostsOn(link)) {
            if (plan.attachment(host) == link)
                return host;
        }
        for (int child : plan.children(link)) {
            if (below[size_t(child)] == 1) {
                link = child;
                break;
            }
        }
    }
}

QJsonArray ZoneDescription::linkList(const std::vector<int> &links) const
{
    QJsonArray list;
    const int first = plan.graph().link(0);
    for (int link : links)
        list.append(link - first);
    return list;
}

QJsonArray ZoneDescription::point(const char *kind, int index)
{
    return QJsonArray{QLatin1String(kind), index};
}

QJsonObject ZoneDescription::toJson() const
{
    const LinkGraph &graph = plan.graph();
    QJsonArray hosts;
    for (int host = 0; host < graph.hostCount(); ++host)
        hosts.append(QJsonArray{graph.name(host), graph.power(host)});
    QJsonArray links;
    for (int link = graph.link(0); link < graph.size(); ++link)
        links.append(QJsonArray{graph.name(link), graph.bandwidth(link), graph.latency(link)});
    QJsonArray zoneList;
    for (const Zone &zone : zones) {
        zoneList.append(QJsonObject{{QStringLiteral("name"), zone.name},
                                    {QStringLiteral("routing"), zone.routing},
                                    {QStringLiteral("parent"), zone.parent},
                                    {QStringLiteral("hosts"), zone.hosts},
                                    {QStringLiteral("routers"), zone.routers},
                                    {QStringLiteral("gateway"), zone.gateway},
                                    {QStringLiteral("star"), zone.star},
                                    {QStringLiteral("full"), zone.full}});
    }
    QJsonArray pairs;
    plan.forEachUnjoinedPair([&pairs](int a, int b) {
        pairs.append(QJsonArray{a, b});
        return pairs.size() < namedPairs;
    });
    const QJsonObject unreachable{{QStringLiteral("count"), double(plan.unjoinedPairCount())},
                                  {QStringLiteral("pairs"), pairs}};
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("tarvello-zones")},
                       {QStringLiteral("version"), 1},
                       {QStringLiteral("hosts"), hosts},
                       {QStringLiteral("links"), links},
                       {QStringLiteral("zones"), zoneList},
                       {QStringLiteral("unreachable"), unreachable}};
}

bool ZoneDescription::write(QIODevice *device) const
{
    const QByteArray text = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    return device->write(text) == text.size();
}
