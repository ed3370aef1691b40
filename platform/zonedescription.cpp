/*
 * Builds, from a RoutingPlan, a tree of SimGrid zone records and writes them out as one JSON text.
 * The constructor does all the building. It reserves every graph name and makes the top Full zone.
 * It counts the grid nodes below each link and gives each plan member a zone: a Star tree from
 * treeZone, or a one-host Star zone. The isolated hosts share one more zone. Last come the top
 * zone's routes between member zones. json() only reads the zones, the plan and the two platform
 * values that setPlatformFile sets, so that call must come before it.
 */
#include "platform/zonedescription.h"

#include <QLocale>

#include <charconv>
#include <cmath>

#include "platform/linkgraph.h"
#include "platform/routingplan.h"

namespace {

// The link of no route, in a list of links.
constexpr int deadLink = -1;
// Unreachable pairs named in the description; the rest are counted.
constexpr int namedPairs = 10;

// JSON text, written straight into a buffer: the description of a large network has hundreds
// of thousands of numbers.
class JsonText
{
public:
    // The whole document builds up here; no method writes commas between values, so callers place
    // them.
    QByteArray text;

    void string(const QString &value)
    {
        text += '"';
        const QByteArray utf8 = value.toUtf8();
        for (const char c : utf8) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                text += "\\u00";
                text += "0123456789abcdef"[(c >> 4) & 0xf];
                text += "0123456789abcdef"[c & 0xf];
            } else {
                text += c;
            }
        }
        text += '"';
    }
    // NaN and infinities are written as the bare words NaN, Infinity and -Infinity; finite values
    // take the shortest text that reads back as the same double, so 0.1 is written "0.1".
    void number(double value)
    {
        if (std::isnan(value))
            text += "NaN";
        else if (std::isinf(value))
            text += value > 0 ? "Infinity" : "-Infinity";
        else
            text += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    }
    // to_chars writes no locale marks; a 64-bit value needs at most 20 characters with its sign,
    // within the 24 here.
    void integer(qint64 value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text.append(digits, end - digits);
    }
    void integers(const std::vector<int> &values) { sequence(values, '[', ',', ']'); }
    // A list of links as one text of numbers apart: read into Python, a text of a route costs
    // a fraction of the memory of a list of numbers.
    void links(const std::vector<int> &values) { sequence(values, '"', ' ', '"'); }
    // For {3, 4, 5}, integers gives [3,4,5] and links gives "3 4 5"; an empty list gives [] or "".
    void sequence(const std::vector<int> &values, char open, char separator, char close)
    {
        text += open;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i)
                text += separator;
            integer(values[i]);
        }
        text += close;
    }
    // The name goes out unescaped, so only literal keys without quotes may be passed.
    void key(const char *name)
    {
        text += '"';
        text += name;
        text += "\":";
    }
};

} // namespace

// Seeding taken with every vertex name, hosts and links alike, keeps the zone and router names
// made below from colliding with them.
ZoneDescription::ZoneDescription(const RoutingPlan &plan)
    : plan(plan)
{
    const LinkGraph &graph = plan.graph();
    for (int v = 0; v < graph.size(); ++v)
        taken.insert(graph.name(v));

    const int top = addZone("Full", -1);
    // Grid nodes below each link, counted up the trees: children come before their parents.
    std::vector<int> below(size_t(graph.size()), 0);
    // Each host counts once, at its attachment link; a negative attachment counts nowhere.
    for (int host = 0; host < graph.hostCount(); ++host) {
        const int link = plan.attachment(host);
        if (link >= 0)
            ++below[size_t(link)];
    }
    // For a host on link 5 whose parent link is 2, below[5] becomes 1 and then adds 1 to below[2].
    for (int link : plan.pruned())
        below[size_t(plan.parent(link))] += below[size_t(link)];

    const std::vector<RoutingPlan::Member> &members = plan.members();
    std::vector<int> memberZones;
    for (const RoutingPlan::Member &member : members) {
        if (member.kind == RoutingPlan::Member::Tree) {
            memberZones.push_back(treeZone(member.vertex, top, below));
            continue;
        }
        // A member that is not a tree is a single host: its own centre and gateway, with empty up
        // and down lists.
        const int zone = addZone("Star", top);
        const Point host{'h', member.vertex};
        zones[size_t(zone)].hosts.push_back(member.vertex);
        zones[size_t(zone)].star.push_back({host, {}, {}, {}});
        zones[size_t(zone)].gateway = host;
        memberZones.push_back(zone);
    }
    int isolatedZone = -1;
    if (!plan.isolatedHosts().empty()) {
        isolatedZone = addZone("Star", top);
        for (int host : plan.isolatedHosts()) {
            zones[size_t(isolatedZone)].hosts.push_back(host);
            // The dead link on both ways makes every route into or out of an isolated host fail.
            zones[size_t(isolatedZone)].star.push_back({{'h', host}, {}, {deadLink}, {deadLink}});
        }
        const Point router = addRouter(isolatedZone);
        zones[size_t(isolatedZone)].star.push_back({router, {}, {}, {}});
    }

    // The reference stays valid because no zone is added after this point.
    std::vector<Route> &full = zones[size_t(top)].full;
    // Routes go both ways between each ordered pair: 3 members give 6 routes, and with an isolated
    // zone 6 more, two per member.
    for (size_t from = 0; from < members.size(); ++from) {
        const Point source{'z', memberZones[from]};
        for (size_t to = 0; to < members.size(); ++to) {
            if (from == to)
                continue;
            // The core routes are indexed by member position, the same order as memberZones.
            const bool joined = plan.coreJoined(int(from), int(to));
            full.push_back({source, {'z', memberZones[to]},
                            joined ? linkNumbers(plan.coreRoute(int(from), int(to))) : std::vector<int>{deadLink},
                            {}});
        }
        if (isolatedZone >= 0) {
            full.push_back({source, {'z', isolatedZone}, {deadLink}, {}});
            full.push_back({{'z', isolatedZone}, source, {deadLink}, {}});
        }
    }
}

void ZoneDescription::setPlatformFile(qint64 size, qint64 modifiedNs)
{
    platformSize = size;
    platformModified = modifiedNs;
}

// A zone's number is its index, so "(zone 4)" is the fifth zone made. Parents must already exist,
// since the index is stored as given.
int ZoneDescription::addZone(const char *routing, int parent)
{
    Zone zone;
    zone.name = uniqueName(parent < 0 ? QStringLiteral("AS0") : QStringLiteral("(zone %1)").arg(zones.size()));
    zone.routing = routing;
    zone.parent = parent;
    zones.push_back(zone);
    return int(zones.size()) - 1;
}

// Router numbers run across all zones through one counter. Each new router replaces the zone's
// gateway.
ZoneDescription::Point ZoneDescription::addRouter(int zone)
{
    const Point router{'r', routers++};
    zones[size_t(zone)].routers.push_back(uniqueName(QStringLiteral("(router %1)").arg(router.index)));
    zones[size_t(zone)].gateway = router;
    return router;
}

// Appends apostrophes until the name is free: "(zone 3)" taken gives "(zone 3)'", then "(zone
// 3)''".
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
    // Only a child link with two or more grid nodes below it needs a zone of its own. If none
    // does, this link's single Star zone is the whole tree.
    bool zoneOfZones = false;
    for (int child : plan.children(link))
        zoneOfZones = zoneOfZones || below[size_t(child)] >= 2;

    const int outer = zoneOfZones ? addZone("Star", parent) : -1;
    const int nodes = addZone("Star", zoneOfZones ? outer : parent);
    const Point gateway = addRouter(nodes);
    zones[size_t(nodes)].star.push_back({gateway, {}, {}, {}});

    const auto addHost = [&](int host) {
        std::vector<int> up;
        plan.appendExit(host, up);
        // The path from the host's link up to this link, with it.
        while (up.back() != link)
            up.pop_back();
        // With up = [7, 4, 2] and link 2, down is [4, 7]: the way back without link. A host
        // directly on link gets up [link] and an empty down.
        const std::vector<int> down(up.rbegin() + 1, up.rend());
        zones[size_t(nodes)].hosts.push_back(host);
        zones[size_t(nodes)].star.push_back({{'h', host}, {}, linkNumbers(up), linkNumbers(down)});
    };
    for (int host : graph.hostsOn(link)) {
        if (plan.attachment(host) == link)
            addHost(host);
    }
    // A child subtree with exactly one grid node gets no zone; that host joins this zone with its
    // longer path. Subtrees with none are left out.
    for (int child : plan.children(link)) {
        if (below[size_t(child)] == 1)
            addHost(singleHostBelow(child, below));
    }
    if (!zoneOfZones)
        return nodes;

    // The outer zone leaves through the same router as the zone of its own grid nodes.
    zones[size_t(outer)].gateway = gateway;
    zones[size_t(outer)].star.push_back({{'z', nodes}, {}, {}, linkNumbers({link})});
    for (int child : plan.children(link)) {
        if (below[size_t(child)] < 2)
            continue;
        const int inner = treeZone(child, outer, below);
        zones[size_t(outer)].star.push_back({{'z', inner}, {}, linkNumbers({link}), linkNumbers({child})});
    }
    return outer;
}

// With below[link] equal to 1, either the host hangs on this link or exactly one child holds it,
// so the walk goes down until it finds the host.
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

// Link vertices follow the hosts in the graph, so subtracting the first gives the position in the
// "links" array. If link(0) is vertex 12, vertex 15 becomes 3.
std::vector<int> ZoneDescription::linkNumbers(const std::vector<int> &links) const
{
    std::vector<int> numbers;
    numbers.reserve(links.size());
    const int first = plan.graph().link(0);
    for (int link : links)
        numbers.push_back(link - first);
    return numbers;
}

QByteArray ZoneDescription::json() const
{
    const LinkGraph &graph = plan.graph();
    JsonText out;
    // 64 KiB reserved up front saves the early reallocations.
    out.text.reserve(1 << 16);
    // The kind is one raw character: h, r or z.
    const auto point = [&out](const Point &p) {
        out.text += "[\"";
        out.text += p.kind;
        out.text += "\",";
        out.integer(p.index);
        out.text += ']';
    };
    // Size and time are written as strings of digits, not as numbers.
    out.text += "{\"format\":\"tarvello-zones\",\"version\":1,\"platform\":{\"size\":\"";
    out.integer(platformSize);
    out.text += "\",\"mtime_ns\":\"";
    out.integer(platformModified);
    out.text += "\"},";
    out.key("hosts");
    out.text += '[';
    // A host's place in this array is its host number.
    for (int host = 0; host < graph.hostCount(); ++host) {
        out.text += host ? ",[" : "[";
        out.string(graph.name(host));
        out.text += ',';
        out.number(graph.power(host));
        out.text += ']';
    }
    out.text += "],";
    out.key("links");
    out.text += '[';
    // A link's place in this array is the number linkNumbers gives it.
    for (int link = graph.link(0); link < graph.size(); ++link) {
        out.text += link > graph.link(0) ? ",[" : "[";
        out.string(graph.name(link));
        out.text += ',';
        out.number(graph.bandwidth(link));
        out.text += ',';
        out.number(graph.latency(link));
        out.text += ']';
    }
    out.text += "],";
    out.key("zones");
    out.text += '[';
    for (size_t z = 0; z < zones.size(); ++z) {
        const Zone &zone = zones[z];
        out.text += z ? ",{" : "{";
        out.key("name");
        out.string(zone.name);
        out.text += ",\"routing\":\"";
        out.text += zone.routing;
        out.text += "\",";
        out.key("parent");
        out.integer(zone.parent);
        out.text += ',';
        out.key("hosts");
        out.integers(zone.hosts);
        out.text += ',';
        out.key("routers");
        out.text += '[';
        for (size_t r = 0; r < zone.routers.size(); ++r) {
            if (r)
                out.text += ',';
            out.string(zone.routers[r]);
        }
        out.text += "],";
        out.key("gateway");
        // A default gateway has index -1, as the top Full zone keeps, and is written as an empty
        // list.
        if (zone.gateway.index < 0)
            out.text += "[]";
        else
            point(zone.gateway);
        out.text += ',';
        out.key("star");
        out.text += '[';
        // Star entries are written as [point, up, down]; their to field is left out.
        for (size_t i = 0; i < zone.star.size(); ++i) {
            out.text += i ? ",[" : "[";
            point(zone.star[i].from);
            out.text += ',';
            out.links(zone.star[i].up);
            out.text += ',';
            out.links(zone.star[i].down);
            out.text += ']';
        }
        out.text += "],";
        out.key("full");
        out.text += '[';
        for (size_t i = 0; i < zone.full.size(); ++i) {
            out.text += i ? ",[" : "[";
            point(zone.full[i].from);
            out.text += ',';
            point(zone.full[i].to);
            out.text += ',';
            out.links(zone.full[i].up);
            out.text += ']';
        }
        out.text += "]}";
    }
    out.text += "],";
    // The count covers every unjoined pair; the callback answers false after the tenth pair named.
    out.key("unreachable");
    out.text += "{\"count\":";
    out.integer(plan.unjoinedPairCount());
    out.text += ",\"pairs\":[";
    int named = 0;
    plan.forEachUnjoinedPair([&](int a, int b) {
        out.text += named ? ",[" : "[";
        out.integer(a);
        out.text += ',';
        out.integer(b);
        out.text += ']';
        return ++named < namedPairs;
    });
    out.text += "]}}";
    return out.text;
}
