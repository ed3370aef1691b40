/*
 * Turns a drawn scene into findings, each with a severity, one sentence and the ids of the items
 * concerned. run calls each check in a fixed order, and every check appends to the same list. The
 * value, name, connection and deployment checks walk the scene's items directly. The route check
 * builds a LinkGraph and a RoutingPlan from the same scene and asks which host pairs are joined.
 * The deployment host names, set before run, decide which unreachable pairs are errors and which
 * findings are marked as about the deployment.
 */
#include "platform/networkcheck.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "platform/linkgraph.h"
#include "platform/platformgenerator.h"
#include "platform/routingplan.h"

namespace {

// The name of the link that the platform adds for the route of each host to itself.
const QLatin1String loopbackName("loopback");

// Leaves aboutDeployment false; checkDeploymentHosts sets it afterwards for its own findings.
NetworkCheck::Finding finding(NetworkCheck::Finding::Severity severity, const QString &text,
                              const QList<int> &ids)
{
    NetworkCheck::Finding f;
    f.severity = severity;
    f.text = text;
    f.itemIds = ids;
    return f;
}

// NaN and both infinities fail isfinite, and 0 and negatives fail the comparison, so only a finite
// positive number passes.
bool above0(double value)
{
    return std::isfinite(value) && value > 0;
}

// The bounds within which SimGrid's arithmetic keeps its meaning: a duration is an amount (up
// to a petabyte or a petaflop) divided by a rate, and a clock a sum of durations and latencies;
// beyond them, they overflow to infinity, and a run would end at an infinite time.
constexpr double smallestRate = 1e-290;
constexpr double largestLatency = 1e290;

} // namespace

NetworkCheck::NetworkCheck(QGraphicsScene *scene)
    : scene(scene)
{
}

// Keeps the first of each repeated name, so a host the network lacks is reported once however many
// actors name it.
void NetworkCheck::setDeploymentHosts(const QStringList &hosts)
{
    deploymentHosts = hosts;
    deploymentHosts.removeDuplicates();
}

// The call order fixes the order of the findings. checkRoutes uses a LinkGraph that ignores
// node-to-node connections; checkConnections reports those separately.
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
        // The size check sits in the else branch, so a node gets at most one power finding.
        if (!above0(node->power()))
            findings << finding(Finding::Error,
                                tr("Grid node %1 has a power of %2 flops; it must be a number above 0.")
                                    .arg(node->name(), numberText(node->power())),
                                {node->id()});
        else if (node->power() < smallestRate)
            findings << finding(Finding::Error,
                                tr("Grid node %1 has a power of %2 flops, too small for SimGrid to compute with; it "
                                   "must be at least %3.")
                                    .arg(node->name(), numberText(node->power()), numberText(smallestRate)),
                                {node->id()});
    }
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Link::Type)) {
        const auto *link = static_cast<Link *>(item);
        // Bandwidth and latency are checked independently, so one link can get two findings.
        if (!above0(link->bandwidth()))
            findings << finding(Finding::Error,
                                tr("Link %1 has a bandwidth of %2 bytes/s; it must be a number above 0.")
                                    .arg(link->name(), numberText(link->bandwidth())),
                                {link->id()});
        else if (link->bandwidth() < smallestRate)
            findings << finding(Finding::Error,
                                tr("Link %1 has a bandwidth of %2 bytes/s, too small for SimGrid to compute with; it "
                                   "must be at least %3.")
                                    .arg(link->name(), numberText(link->bandwidth()), numberText(smallestRate)),
                                {link->id()});
        // A latency of exactly 0 passes; NaN fails isfinite.
        if (!std::isfinite(link->latency()) || link->latency() < 0)
            findings << finding(Finding::Error,
                                tr("Link %1 has a latency of %2 s; it must be a number of 0 or more.")
                                    .arg(link->name(), numberText(link->latency())),
                                {link->id()});
        else if (link->latency() > largestLatency)
            findings << finding(Finding::Error,
                                tr("Link %1 has a latency of %2 s, too large for SimGrid to compute with; it must be "
                                   "at most %3.")
                                    .arg(link->name(), numberText(link->latency()), numberText(largestLatency)),
                                {link->id()});
    }
}

void NetworkCheck::checkNames(QList<Finding> &findings) const
{
    // Hosts and links in ascending id: one name space in the platform.
    ItemSet components = ItemQueries::itemsOfType(scene, GridNode::Type);
    // Inserting by key merges the links into the nodes' set, so one pass covers both kinds.
    const ItemSet links = ItemQueries::itemsOfType(scene, Link::Type);
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        components.insert(it.key(), it.value());

    QStringList order;
    QHash<QString, QList<int>> idsByName;
    for (DesignerItem *item : std::as_const(components)) {
        const auto *component = static_cast<DesignerComponent *>(item);
        const QString name = component->name();
        // A name of spaces only counts as no name. Such a component is left out of the duplicate
        // and loopback checks.
        if (name.trimmed().isEmpty()) {
            findings << finding(Finding::Error,
                                component->type() == GridNode::Type
                                    ? tr("A grid node has no name; every component needs one.")
                                    : tr("A link has no name; every component needs one."),
                                {component->id()});
            continue;
        }
        // order records each name at its first component, so the findings follow the components'
        // order and not the hash's.
        if (!idsByName.contains(name))
            order << name;
        idsByName[name] << component->id();
    }
    for (const QString &name : std::as_const(order)) {
        const QList<int> &ids = idsByName[name];
        // Names are compared exactly, with case and surrounding spaces, so "A" and "a" do not
        // collide.
        if (ids.size() > 1)
            findings << finding(Finding::Error,
                                tr("%1 components are named %2; each needs a name of its own.")
                                    .arg(ids.size())
                                    .arg(name),
                                ids);
        // A repeated name equal to loopbackName gets both findings, each listing every id.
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
        // A node joined to itself fails source != destination. It is not reported here and falls
        // through to the both-ends check below.
        if (source && destination && source->type() == GridNode::Type && destination->type() == GridNode::Type
            && source != destination) {
            findings << finding(Finding::Error,
                                tr("Grid nodes %1 and %2 are joined directly; routes run through links only: "
                                   "put a link between them.")
                                    .arg(source->name(), destination->name()),
                                {connection->id(), source->id(), destination->id()});
            continue;
        }
        // Any other connection with both ends, such as node to link or link to link, raises
        // nothing here.
        if (source && destination)
            continue;
        QString text;
        if (source)
            text = tr("A connection from %1 leads nowhere; it joins %1 to nothing.").arg(source->name());
        else if (destination)
            text = tr("A connection to %1 comes from nowhere; it joins %1 to nothing.").arg(destination->name());
        else
            text = tr("A connection has neither end; it joins nothing.");
        // Only a missing end is a warning. The text names whichever end exists.
        findings << finding(Finding::Warning, text, {connection->id()});
    }
}

void NetworkCheck::checkDeploymentHosts(QList<Finding> &findings) const
{
    const ItemSet nodes = ItemQueries::itemsOfType(scene, GridNode::Type);
    const ItemSet links = ItemQueries::itemsOfType(scene, Link::Type);
    // first marks where this check's findings begin. When the function returns, the guard flags
    // every finding appended after it as being about the deployment.
    const qsizetype first = findings.size();
    const auto markDeployment = qScopeGuard([&] {
        for (qsizetype i = first; i < findings.size(); ++i)
            findings[i].aboutDeployment = true;
    });
    for (const QString &host : deploymentHosts) {
        if (nodes.findComponentByName(host))
            continue;
        // A name that belongs to a link points at that link. A name that belongs to nothing has no
        // item to cite, so its id list is empty.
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

// Uses the routes of the platform: a host reaches another exactly when the platform gets a
// route between them.
void NetworkCheck::checkRoutes(QList<Finding> &findings) const
{
    const LinkGraph graph(scene);
    // With fewer than two hosts there is no pair to test, and no tie note either.
    if (graph.hostCount() < 2)
        return;
    const RoutingPlan plan(graph);
    const QSet<QString> usedNames(deploymentHosts.cbegin(), deploymentHosts.cend());
    // used is indexed by host vertex and marks hosts that some actor runs on. usedHosts lists them
    // in ascending vertex, so each named error pair has a < b.
    std::vector<char> used(size_t(graph.hostCount()), 0);
    std::vector<int> usedHosts;
    for (int host = 0; host < graph.hostCount(); ++host) {
        if (usedNames.contains(graph.name(host))) {
            used[size_t(host)] = 1;
            usedHosts.push_back(host);
        }
    }

    // Each severity names its first pairs, by their first host, then their second, and
    // counts the others, as the generator does.
    struct Pair {
        int a, b;
        bool error;
    };
    std::vector<Pair> named;
    int errorsNamed = 0;
    // Both loops stop once Named error pairs are collected; the rest are only counted.
    for (size_t i = 0; i < usedHosts.size() && errorsNamed < UnreachableHosts::Named; ++i) {
        for (size_t j = i + 1; j < usedHosts.size() && errorsNamed < UnreachableHosts::Named; ++j) {
            if (!plan.joined(usedHosts[i], usedHosts[j])) {
                named.push_back({usedHosts[i], usedHosts[j], true});
                ++errorsNamed;
            }
        }
    }
    // The count restricted by used is the error count. Subtracting it from the count of all
    // unjoined pairs leaves the warnings.
    const qint64 errorCount = plan.unjoinedPairCount(&used);
    qint64 warningCount = 0;
    // When unreachable warnings are turned off, warningCount stays 0, so neither warning pairs nor
    // a warning summary appear.
    if (reportUnreachable) {
        warningCount = plan.unjoinedPairCount() - errorCount;
        int warningsNamed = 0;
        if (warningCount > 0) {
            plan.forEachUnjoinedPair([&](int a, int b) {
                // Pairs of two used hosts are already errors; returning true skips them and goes
                // on.
                if (used[size_t(a)] && used[size_t(b)])
                    return true;
                named.push_back({a, b, false});
                // The return turns false when Named warning pairs have been collected, the same
                // limit the error loops keep.
                return ++warningsNamed < UnreachableHosts::Named;
            });
        }
    }
    // Errors and warnings are interleaved by first host, then second host. No pair can be both,
    // because warnings skip pairs of two used hosts.
    std::stable_sort(named.begin(), named.end(),
                     [](const Pair &x, const Pair &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    for (const Pair &pair : named) {
        const QString a = graph.name(pair.a), b = graph.name(pair.b);
        const QString text =
            pair.error ? tr("Hosts %1 and %2 cannot reach each other, and the deployment runs actors on both.").arg(a, b)
                       : tr("Hosts %1 and %2 cannot reach each other.").arg(a, b);
        findings << finding(pair.error ? Finding::Error : Finding::Warning, text,
                            {graph.item(pair.a)->id(), graph.item(pair.b)->id()});
    }
    // The second entry subtracts the warnings named, that is, all named pairs minus the error
    // pairs. With 5 error pairs and 3 named, the first line reads "And 2 more pairs".
    const qint64 others[] = {errorCount - errorsNamed, warningCount - (qint64(named.size()) - errorsNamed)};
    for (int kind = 0; kind < 2; ++kind) {
        if (others[kind] <= 0)
            continue;
        const QString text = others[kind] == 1 ? tr("And 1 more pair of hosts cannot reach each other.")
                                               : tr("And %1 more pairs of hosts cannot reach each other.").arg(others[kind]);
        findings << finding(kind == 0 ? Finding::Error : Finding::Warning, text, {});
    }

    int a = -1, b = -1;
    // Only asked when tie notes are wanted and routing is shortest. firstTiedPair fills a and b
    // with a single pair, so at most one note is given per run.
    if (reportTies && routingRule == RoutingRule::Shortest && plan.firstTiedPair(&a, &b)) {
        std::vector<int> links;
        // route fills links with the route the run takes, and its link names are quoted in the
        // note.
        plan.route(a, b, links);
        QStringList names;
        for (int link : links)
            names << graph.name(link);
        findings << finding(Finding::Note,
                            tr("Some hosts are joined by more than one route of the fewest links and the "
                               "least latency, such as %1 and %2; their runs take the one whose link names "
                               "come first in alphabetical order (%3).")
                                .arg(graph.name(a), graph.name(b), names.join(QStringLiteral(", "))),
                            {graph.item(a)->id(), graph.item(b)->id()});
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

// No errors at all gives false, so a clean network is not taken for a deployment-only failure.
bool NetworkCheck::onlyDeploymentErrors(const QList<Finding> &findings)
{
    bool any = false;
    for (const Finding &f : findings) {
        if (f.severity != Finding::Error)
            continue;
        if (!f.aboutDeployment)
            return false;
        any = true;
    }
    return any;
}

QString NetworkCheck::lineOf(const Finding &finding)
{
    switch (finding.severity) {
    case Finding::Error:
        return tr("Error: %1").arg(finding.text);
    case Finding::Warning:
        return tr("Warning: %1").arg(finding.text);
    // Note breaks out of the switch so that the function ends with a return after it.
    case Finding::Note:
        break;
    }
    return tr("Note: %1").arg(finding.text);
}

QString NetworkCheck::countText(const QList<Finding> &findings)
{
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    for (const Finding &f : findings) {
        // Each finding adds 1 to exactly one counter. With 2 errors and 1 note, the result reads
        // "2 errors, 1 note".
        errors += f.severity == Finding::Error ? 1 : 0;
        warnings += f.severity == Finding::Warning ? 1 : 0;
        notes += f.severity == Finding::Note ? 1 : 0;
    }
    const QString problems = problemCountText(errors, warnings);
    if (notes == 0)
        return problems;
    return tr("%1, %2").arg(problems, notes == 1 ? tr("1 note") : tr("%1 notes").arg(notes));
}

// Zero counts are left out. 0 errors and 3 warnings give "3 warnings", and none of either gives
// "no problem found".
QString NetworkCheck::problemCountText(int errors, int warnings)
{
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

QString NetworkCheck::unreadDeploymentText(const QString &error)
{
    // error is expected to be a full sentence from readDeploymentHosts, and this sentence follows
    // it.
    return tr("%1 The template gets it as it is; the hosts it names are not checked.").arg(error);
}

// error must point to a string, since it is written without a check on each failure. hosts is
// appended to, not replaced.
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
        // Only opening tags matter; attributes are read from start elements alone.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("actor") || reader.name() == QLatin1String("process")) {
            const QString host = reader.attributes().value(QLatin1String("host")).toString();
            // An actor without a host attribute, or with an empty one, adds nothing.
            if (!host.isEmpty())
                found << host;
        }
    }
    // Hosts are gathered in found and added only after the whole file has parsed. A parse error
    // part way through therefore leaves *hosts unchanged.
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
