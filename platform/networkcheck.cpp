#include "platform/networkcheck.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "platform/platformgenerator.h"
#include "platform/routegraph.h"

namespace {

// The name of the link that the platform adds for the route of each host to itself.
const QLatin1String loopbackName("loopback");

NetworkCheck::Finding finding(NetworkCheck::Finding::Severity severity, const QString &text,
                              const QList<int> &ids)
{
    NetworkCheck::Finding f;
    f.severity = severity;
    f.text = text;
    f.itemIds = ids;
    return f;
}

bool above0(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

NetworkCheck::NetworkCheck(QGraphicsScene *scene)
    : scene(scene)
{
}

void NetworkCheck::setDeploymentHosts(const QStringList &hosts)
{
    deploymentHosts = hosts;
    deploymentHosts.removeDuplicates();
}

QList<NetworkCheck::Finding> NetworkCheck::run() const
{
    QList<Finding> findings;
    checkValues(findings);
    checkNames(findings);
    checkConnections(findings);
    checkDeploymentHosts(findings);
    checkRoutes(findings);
    return findings;
}

void NetworkCheck::checkValues(QList<Finding> &findings) const
{
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, GridNode::Type)) {
        const auto *node = static_cast<GridNode *>(item);
        if (!above0(node->power()))
            findings << finding(Finding::Error,
                                tr("Grid node %1 has a power of %2 flops; it must be a number above 0.")
                                    .arg(node->name(), numberText(node->power())),
                                {node->id()});
    }
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Link::Type)) {
        const auto *link = static_cast<Link *>(item);
        if (!above0(link->bandwidth()))
            findings << finding(Finding::Error,
                                tr("Link %1 has a bandwidth of %2 bytes/s; it must be a number above 0.")
                                    .arg(link->name(), numberText(link->bandwidth())),
                                {link->id()});
        if (!std::isfinite(link->latency()) || link->latency() < 0)
            findings << finding(Finding::Error,
                                tr("Link %1 has a latency of %2 s; it must be a number of 0 or more.")
                                    .arg(link->name(), numberText(link->latency())),
                                {link->id()});
    }
}

void NetworkCheck::checkNames(QList<Finding> &findings) const
{
    // Hosts and links in ascending id: one name space in the platform.
    ItemSet components = ItemQueries::itemsOfType(scene, GridNode::Type);
    const ItemSet links = ItemQueries::itemsOfType(scene, Link::Type);
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        components.insert(it.key(), it.value());

    QStringList order;
    QHash<QString, QList<int>> idsByName;
    for (DesignerItem *item : std::as_const(components)) {
        const auto *component = static_cast<DesignerComponent *>(item);
        const QString name = component->name();
        if (name.trimmed().isEmpty()) {
            findings << finding(Finding::Error,
                                component->type() == GridNode::Type
                                    ? tr("A grid node has no name; every component needs one.")
                                    : tr("A link has no name; every component needs one."),
                                {component->id()});
            continue;
        }
        if (!idsByName.contains(name))
            order << name;
        idsByName[name] << component->id();
    }
    for (const QString &name : std::as_const(order)) {
        const QList<int> &ids = idsByName[name];
        if (ids.size() > 1)
            findings << finding(Finding::Error,
                                tr("%1 components are named %2; each needs a name of its own.")
                                    .arg(ids.size())
                                    .arg(name),
                                ids);
        if (name == loopbackName)
            findings << finding(Finding::Error,
                                tr("The name %1 is kept for the link from each host to itself; "
                                   "give the component another name.")
                                    .arg(name),
                                ids);
    }
}

void NetworkCheck::checkConnections(QList<Finding> &findings) const
{
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Connection::Type)) {
        const auto *connection = static_cast<Connection *>(item);
        DesignerComponent *source = connection->source();
        DesignerComponent *destination = connection->destination();
        if (source && destination)
            continue;
        QString text;
        if (source)
            text = tr("A connection from %1 leads nowhere; it joins %1 to nothing.").arg(source->name());
        else if (destination)
            text = tr("A connection to %1 comes from nowhere; it joins %1 to nothing.").arg(destination->name());
        else
            text = tr("A connection has neither end; it joins nothing.");
        findings << finding(Finding::Warning, text, {connection->id()});
    }
}

void NetworkCheck::checkDeploymentHosts(QList<Finding> &findings) const
{
    const ItemSet nodes = ItemQueries::itemsOfType(scene, GridNode::Type);
    const ItemSet links = ItemQueries::itemsOfType(scene, Link::Type);
    for (const QString &host : deploymentHosts) {
        if (nodes.findComponentByName(host))
            continue;
        if (DesignerItem *link = links.findComponentByName(host))
            findings << finding(Finding::Error,
                                tr("The deployment runs actors on %1, which is a link, not a grid node.").arg(host),
                                {link->id()});
        else
            findings << finding(Finding::Error,
                                tr("The deployment runs actors on host %1, which the network does not have.")
                                    .arg(host),
                                {});
    }
}

// Reuses the route search of the platform: a host reaches another exactly when the platform
// gets a route between them.
void NetworkCheck::checkRoutes(QList<Finding> &findings) const
{
    const ItemSet nodeSet = ItemQueries::itemsOfType(scene, GridNode::Type);
    if (nodeSet.size() < 2)
        return;
    const QSet<QString> used(deploymentHosts.cbegin(), deploymentHosts.cend());
    RouteGraph graph(scene);
    std::vector<int> nodes;
    for (DesignerItem *item : nodeSet)
        nodes.push_back(graph.indexOf(static_cast<GridNode *>(item)));

    struct NoVisit {
        void enter(int) {}
        void leave(int) {}
        void found(int) {}
    } visitor;
    // Each severity names its first pairs, then counts the others, as the generator does.
    UnreachableHosts errors;
    UnreachableHosts warnings;
    std::vector<char> visited(graph.size());
    for (size_t s = 0; s < nodes.size(); ++s) {
        std::fill(visited.begin(), visited.end(), 0);
        graph.search(nodes[s], visited, visitor);
        const QString source = graph.item(nodes[s])->name();
        for (size_t d = s + 1; d < nodes.size(); ++d) {
            if (visited[size_t(nodes[d])])
                continue;
            const QString destination = graph.item(nodes[d])->name();
            const bool bothUsed = used.contains(source) && used.contains(destination);
            if (!bothUsed && !reportUnreachable)
                continue;
            UnreachableHosts &pairs = bothUsed ? errors : warnings;
            if (pairs.firstPairs.size() < UnreachableHosts::Named) {
                pairs.firstPairs.append({source, destination});
                const QString text =
                    bothUsed ? tr("Hosts %1 and %2 cannot reach each other, and the deployment runs actors on both.")
                                   .arg(source, destination)
                             : tr("Hosts %1 and %2 cannot reach each other.").arg(source, destination);
                findings << finding(bothUsed ? Finding::Error : Finding::Warning, text,
                                    {graph.item(nodes[s])->id(), graph.item(nodes[d])->id()});
            }
            ++pairs.count;
        }
    }
    for (const UnreachableHosts *pairs : {&errors, &warnings}) {
        const qint64 others = pairs->count - pairs->firstPairs.size();
        if (others <= 0)
            continue;
        const QString text = others == 1 ? tr("And 1 more pair of hosts cannot reach each other.")
                                         : tr("And %1 more pairs of hosts cannot reach each other.").arg(others);
        findings << finding(pairs == &errors ? Finding::Error : Finding::Warning, text, {});
    }
}

bool NetworkCheck::hasErrors(const QList<Finding> &findings)
{
    for (const Finding &f : findings) {
        if (f.severity == Finding::Error)
            return true;
    }
    return false;
}

QString NetworkCheck::lineOf(const Finding &finding)
{
    return finding.severity == Finding::Error ? tr("Error: %1").arg(finding.text)
                                              : tr("Warning: %1").arg(finding.text);
}

QString NetworkCheck::countText(const QList<Finding> &findings)
{
    int errors = 0;
    for (const Finding &f : findings)
        errors += f.severity == Finding::Error ? 1 : 0;
    const int warnings = int(findings.size()) - errors;
    const QString errorText = errors == 1 ? tr("1 error") : tr("%1 errors").arg(errors);
    const QString warningText = warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings);
    if (errors && warnings)
        return tr("%1 and %2").arg(errorText, warningText);
    if (errors)
        return errorText;
    if (warnings)
        return warningText;
    return tr("no problem found");
}

bool NetworkCheck::readDeploymentHosts(const QString &path, QStringList *hosts, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read the deployment file %1: %2.").arg(path, file.errorString());
        return false;
    }
    QStringList found;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("actor") || reader.name() == QLatin1String("process")) {
            const QString host = reader.attributes().value(QLatin1String("host")).toString();
            if (!host.isEmpty())
                found << host;
        }
    }
    if (reader.hasError()) {
        *error = tr("The deployment file %1 is not well-formed XML: %2 (line %3, column %4).")
                     .arg(path, reader.errorString())
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber());
        return false;
    }
    *hosts << found;
    return true;
}
