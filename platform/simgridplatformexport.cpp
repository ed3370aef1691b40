/*
 * Writes the scene as a SimGrid platform XML file: one zone with Full routing holding a host per
 * grid node, a link per scene link and a loopback link. It then writes a loopback route from each
 * host to itself and one route per ordered pair of hosts. Under the Shortest rule the pair routes
 * come from a RoutingPlan over a LinkGraph; otherwise a RouteGraph search from each host writes,
 * through RouteVisitor, a route to each host it reaches. save writes through QSaveFile, so the
 * target is replaced only when the whole write succeeds.
 */
#include "platform/simgridplatformexport.h"

#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

#include <vector>

#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "platform/linkgraph.h"
#include "platform/routegraph.h"
#include "platform/routingplan.h"

namespace {

// The loopback link of the platform that a run builds.
const QString loopbackName = QStringLiteral("loopback");
constexpr double loopbackBandwidth = 498000000;
constexpr double loopbackLatency = 0.000015;

// symmetrical is NO, so each direction is written as its own route, with the links listed in
// travel order.
void writeRoute(QXmlStreamWriter &xml, const QString &source, const QString &destination, const QStringList &links)
{
    xml.writeStartElement(QStringLiteral("route"));
    xml.writeAttribute(QStringLiteral("src"), source);
    xml.writeAttribute(QStringLiteral("dst"), destination);
    xml.writeAttribute(QStringLiteral("symmetrical"), QStringLiteral("NO"));
    for (const QString &link : links) {
        xml.writeEmptyElement(QStringLiteral("link_ctn"));
        xml.writeAttribute(QStringLiteral("id"), link);
    }
    xml.writeEndElement();
}

// Writes the route to each host that the search from source reaches, through the links of
// the path that the search took to it.
struct RouteVisitor {
    QXmlStreamWriter &xml;
    const RouteGraph &graph;
    QString source;
    QStringList links;
    std::vector<bool> entered; // whether each vertex on the path is a link

    void enter(int v)
    {
        // entered records, for each vertex on the path, whether enter added a name. leave then
        // removes a name only for links, and vertices that are grid nodes leave the list
        // untouched.
        entered.push_back(graph.isLink(v));
        if (graph.isLink(v))
            links << graph.item(v)->name();
    }
    void leave(int)
    {
        if (entered.back())
            links.removeLast();
        entered.pop_back();
    }
    // The route holds the names of the links on the path at the moment the host is found.
    void found(int node) { writeRoute(xml, source, graph.item(node)->name(), links); }
};

} // namespace

SimgridPlatformExport::SimgridPlatformExport(QGraphicsScene *scene)
    : scene(scene)
{
}

QString SimgridPlatformExport::speedText(double flops)
{
    // Values get SimGrid unit suffixes: f for flops, Bps for bytes per second, s for seconds.
    return numberText(flops) + QLatin1Char('f');
}

QString SimgridPlatformExport::bandwidthText(double bytesPerSecond)
{
    return numberText(bytesPerSecond) + QLatin1String("Bps");
}

QString SimgridPlatformExport::timeText(double seconds)
{
    return numberText(seconds) + QLatin1Char('s');
}

// Zones and hosts share SimGrid's name space: the zone takes a name no component has.
QString SimgridPlatformExport::zoneName() const
{
    // Grid node and link names are both taken. AS0, AS1 and so on are tried in turn until one is
    // free, which always ends because the taken set is finite.
    QSet<QString> taken;
    for (int type : {int(GridNode::Type), int(Link::Type)}) {
        for (DesignerItem *item : ItemQueries::itemsOfType(scene, type))
            taken.insert(static_cast<DesignerComponent *>(item)->name());
    }
    for (int n = 0;; ++n) {
        const QString name = QStringLiteral("AS%1").arg(n);
        if (!taken.contains(name))
            return name;
    }
}

bool SimgridPlatformExport::write(QIODevice *device) const
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">"));
    xml.writeStartElement(QStringLiteral("platform"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.1"));
    xml.writeStartElement(QStringLiteral("zone"));
    xml.writeAttribute(QStringLiteral("id"), zoneName());
    xml.writeAttribute(QStringLiteral("routing"), QStringLiteral("Full"));

    RouteGraph graph(scene);
    std::vector<int> nodes;
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, GridNode::Type)) {
        const auto *node = static_cast<GridNode *>(item);
        // nodes keeps the route-graph index of each grid node, in the order the hosts were
        // written, for the route loops below.
        nodes.push_back(graph.indexOf(static_cast<GridNode *>(item)));
        xml.writeEmptyElement(QStringLiteral("host"));
        xml.writeAttribute(QStringLiteral("id"), node->name());
        xml.writeAttribute(QStringLiteral("speed"), speedText(node->power()));
    }
    const auto writeLink = [&xml](const QString &name, double bandwidth, double latency) {
        xml.writeEmptyElement(QStringLiteral("link"));
        xml.writeAttribute(QStringLiteral("id"), name);
        xml.writeAttribute(QStringLiteral("bandwidth"), bandwidthText(bandwidth));
        xml.writeAttribute(QStringLiteral("latency"), timeText(latency));
    };
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Link::Type)) {
        const auto *link = static_cast<Link *>(item);
        writeLink(link->name(), link->bandwidth(), link->latency());
    }
    writeLink(loopbackName, loopbackBandwidth, loopbackLatency);
    // An attribute written right after an empty element belongs to that element, so only the
    // loopback link gets this sharing policy.
    xml.writeAttribute(QStringLiteral("sharing_policy"), QStringLiteral("FATPIPE"));

    for (int node : nodes) {
        const QString name = graph.item(node)->name();
        writeRoute(xml, name, name, {loopbackName});
    }
    if (routingRule == RoutingRule::Shortest) {
        writeShortestRoutes(xml);
    } else {
        std::vector<char> visited(graph.size());
        for (int node : nodes) {
            RouteVisitor visitor{xml, graph, graph.item(node)->name(), {}, {}};
            // visited is cleared before each search so that every source sees the whole graph
            // afresh.
            std::fill(visited.begin(), visited.end(), 0);
            graph.search(node, visited, visitor);
        }
    }

    xml.writeEndElement(); // zone
    xml.writeEndElement(); // platform
    xml.writeEndDocument();
    // A failed device write sets the writer's error, so false means the output may be incomplete.
    return !xml.hasError();
}

void SimgridPlatformExport::writeShortestRoutes(QXmlStreamWriter &xml) const
{
    const LinkGraph graph(scene);
    const RoutingPlan plan(graph);
    std::vector<int> links;
    QStringList names;
    // Each ordered pair is asked for separately because the routes are not symmetrical. The case a
    // == b is already covered by the loopback routes.
    for (int a = 0; a < graph.hostCount(); ++a) {
        for (int b = 0; b < graph.hostCount(); ++b) {
            // route appends to the list, so it is cleared first.
            links.clear();
            if (a == b || !plan.route(a, b, links))
                continue;
            names.clear();
            for (int link : links)
                names << graph.name(link);
            writeRoute(xml, graph.name(a), graph.name(b), names);
        }
    }
}

bool SimgridPlatformExport::save(const QString &path, QString *error) const
{
    // Nothing replaces the target until commit. A failure in write or commit leaves the old file
    // in place and reports the save file's error text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("Cannot write the SimGrid platform %1: %2.").arg(path, file.errorString());
        return false;
    }
    if (!write(&file) || !file.commit()) {
        *error = tr("Cannot write the SimGrid platform %1: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}
