/*
 * Finds the links between two grid nodes by the chosen rule and sums them up. Shortest asks a
 * RoutingPlan built over a LinkGraph of the scene. The other rule takes the first route from the
 * start node, as PlatformGenerator finds them, that ends at the target. Both rules fill links, and
 * the latency and narrowest bandwidth are derived from them. description and the text helpers
 * format the result.
 */
#include "platform/hostroute.h"

#include <QLocale>

#include <cmath>
#include <vector>

#include "model/gridnode.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "platform/linkgraph.h"
#include "platform/platformgenerator.h"
#include "platform/routingplan.h"

namespace {

// Uses the first prefix whose factor the magnitude reaches, or the last prefix when none does, so
// factors must be listed largest first. For example, 0.0015 with the time prefixes fails 1,
// reaches 1e-3 and shows "1.5ms", with at most 4 significant digits.
QString scaled(double value, const char *unit, std::initializer_list<std::pair<double, const char *>> prefixes)
{
    for (const auto &[factor, prefix] : prefixes) {
        if (std::fabs(value) >= factor || factor == std::data(prefixes)[prefixes.size() - 1].first) {
            const double shown = value / factor;
            return QLocale::c().toString(shown, 'g', 4) + QLatin1String(prefix) + QLatin1String(unit);
        }
    }
    return numberText(value) + QLatin1String(unit);
}

} // namespace

HostRoute HostRoute::between(QGraphicsScene *scene, RoutingRule::Rule rule, GridNode *from, GridNode *to)
{
    HostRoute route;
    if (from == to)
        return route;
    if (rule == RoutingRule::Shortest) {
        const LinkGraph graph(scene);
        const RoutingPlan plan(graph);
        std::vector<int> links;
        const int a = graph.find(from), b = graph.find(to);
        // A node missing from the graph, or no path between them, leaves found false and links
        // empty.
        if (a < 0 || b < 0 || !plan.route(a, b, links))
            return route;
        route.found = true;
        for (int link : links)
            route.links << graph.item(link);
    } else {
        const QList<PlatformGenerator::Path> paths = PlatformGenerator(scene, QString()).findRoutes(from);
        for (const PlatformGenerator::Path &path : paths) {
            if (path.last() != to)
                continue;
            route.found = true;
            // A path's first and last entries are the two nodes. Of the entries between them, only
            // links are kept.
            for (qsizetype i = 1; i + 1 < path.size(); ++i) {
                if (path.at(i)->type() == Link::Type)
                    route.links << static_cast<DesignerComponent *>(path.at(i));
            }
            // Only the first path reaching the target counts.
            break;
        }
    }
    for (DesignerComponent *component : std::as_const(route.links)) {
        const auto *link = static_cast<Link *>(component);
        route.latency += link->latency();
        // The first link always sets the bottleneck. A later link replaces it only when strictly
        // narrower, so among equal bandwidths the earliest is named. For example, links of
        // 100MBps, 50MBps and 50MBps name the second.
        if (!route.bottleneckLink || link->bandwidth() < route.bottleneck) {
            route.bottleneck = link->bandwidth();
            route.bottleneckLink = component;
        }
    }
    return route;
}

QString HostRoute::description(const QString &from, const QString &to) const
{
    if (!found)
        return tr("No route from %1 to %2: no chain of links joins them.").arg(from, to);
    QStringList names;
    for (DesignerComponent *link : links)
        names << link->name();
    const QString count = links.size() == 1 ? tr("1 link") : tr("%1 links").arg(links.size());
    // A found route without links gives an empty name and "0Bps" for the bottleneck.
    return tr("Route from %1 to %2: %3 (%4); latency %5, narrowest link %6 at %7")
        .arg(from, to, names.join(QStringLiteral(", ")), count, timeText(latency),
             bottleneckLink ? bottleneckLink->name() : QString(), bandwidthText(bottleneck));
}

QString HostRoute::timeText(double seconds)
{
    // Zero would otherwise fall through to the smallest prefix and read "0ns".
    if (seconds == 0)
        return QStringLiteral("0s");
    return scaled(seconds, "s", {{1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}});
}

QString HostRoute::bandwidthText(double bytesPerSecond)
{
    return scaled(bytesPerSecond, "Bps", {{1e12, "T"}, {1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}});
}
