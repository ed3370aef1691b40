/*
 * Writes a scene's network as a platform file in the private folder and reports which grid nodes
 * cannot reach each other. createPlatformFile prepares the folder and removes leftovers, then
 * picks a writer by routing rule. writeShortest walks a RoutingPlan built over a LinkGraph, while
 * writePlatform runs RouteGraph's depth-first search from each grid node. Both stream through a
 * PlatformWriter into a temporary file, which giveName then moves onto the target name, and the
 * shortest rule adds a zone description beside it. findRoutes, findPaths and neighbours answer
 * route questions on the same scene without writing anything.
 */
#include "platform/platformgenerator.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "platform/platformfolder.h"
#include "platform/linkgraph.h"
#include "platform/platformwriter.h"
#include "platform/routegraph.h"
#include "platform/routingplan.h"
#include "platform/zonedescription.h"

// Gives one line per named pair, then one summary line for the rest. With count 12 and ten named
// pairs, others is 2 and the plural line reads "And 2 more pairs"; with count 11 the singular line
// is used; when count equals the named pairs no summary line follows.
QStringList UnreachableHosts::messageLines() const
{
    QStringList lines;
    for (const QPair<QString, QString> &pair : firstPairs)
        lines << tr("Hosts %1 and %2 cannot reach each other.").arg(pair.first, pair.second);
    const qint64 others = count - firstPairs.size();
    if (others == 1)
        lines << tr("And 1 more pair of hosts cannot reach each other.");
    else if (others > 1)
        lines << tr("And %1 more pairs of hosts cannot reach each other.").arg(others);
    return lines;
}

namespace {

// Renames a finished file to its target name. The file of an earlier run under that name is
// only this process's own (the name holds its id): removed first, so that the rename does not
// replace a file, which makes ext4 write the new one to disk at once.
bool giveName(const QString &written, const QString &target)
{
    const QByteArray to = QFile::encodeName(target);
    ::unlink(to.constData());
    // std::rename sets errno on failure, which the caller turns into the reason. The unlink result
    // is ignored because a missing target is not an error here.
    return std::rename(QFile::encodeName(written).constData(), to.constData()) == 0;
}

} // namespace

// Only stores its arguments; the routing rule stays Shortest until setRoutingRule changes it.
PlatformGenerator::PlatformGenerator(QGraphicsScene *scene, const QString &documentPath, Progress progress)
    : scene(scene)
    , documentPath(documentPath)
    , progress(std::move(progress))
{
}

QString PlatformGenerator::folderError()
{
    return tr("Cannot create directory to store Platform file.");
}

QString PlatformGenerator::fileError()
{
    return tr("Cannot write Platform file.");
}

QString PlatformGenerator::progressMessage(int percent)
{
    return tr("Platform File: %1%").arg(percent);
}

QString PlatformGenerator::zonesPath(const QString &platformPath)
{
    return platformPath + QStringLiteral(".zones");
}

PlatformGenerator::Result PlatformGenerator::createPlatformFile()
{
    Result result;
    const PlatformFolder folder;
    QString reason;
    // A folder that cannot be used ends the call before anything is written, with the folder's own
    // reason on the error's second line.
    if (!folder.prepare(&reason)) {
        result.failure = Failure::Folder;
        result.error = folderError() + QLatin1Char('\n') + reason;
        return result;
    }
    // Leftovers are cleared before each write, so files of processes that ended without removing
    // their own do not pile up.
    folder.removeLeftovers();

    // The absolute path is what result.path reports, and both the zones name and the temporary
    // name derive from it.
    const QString target = QFileInfo(folder.platformFilePath(documentPath)).absoluteFilePath();
    // Written under a new private name, then given the target's name: whatever lay under that
    // name (a link, a file of an earlier run) is replaced, never followed, and the name never
    // holds a partly written file.
    // Zones of an earlier file under that name would describe another network.
    ::unlink(QFile::encodeName(zonesPath(target)).constData());
    // Only the shortest rule builds a plan; a null plan selects writePlatform below and skips the
    // zones.
    std::unique_ptr<LinkGraph> graph;
    std::unique_ptr<RoutingPlan> plan;
    if (routingRule == RoutingRule::Shortest) {
        graph = std::make_unique<LinkGraph>(scene);
        plan = std::make_unique<RoutingPlan>(*graph);
    }
    // Qt replaces the XXXXXX suffix with a unique string, and the file lies in the target's
    // folder, so the rename in giveName stays within one file system.
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        reason = file.errorString();
    } else if (plan ? !writeShortest(&file, *plan) : !writePlatform(&file, &result.unreachable)) {
        reason = file.errorString();
    } else {
        // Closing can still fail, so the error is checked once more before the file is named.
        file.close();
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (!giveName(file.fileName(), target))
            reason = qt_error_string(errno);
        else if (plan)
            writeZones(*plan, target, &reason);
    }
    // Any reason at all, from opening, writing, closing, renaming or the zones, makes a File
    // failure; the unreachable pairs are cleared so a failed result reports none.
    if (!reason.isEmpty()) {
        result.failure = Failure::File;
        result.error = fileError() + QLatin1Char('\n') + tr("%1 could not be written: %2.").arg(target, reason);
        result.unreachable = UnreachableHosts();
        return result;
    }
    // Auto-removal is turned off only here; on every failure path above it stays on, so the
    // temporary file is deleted when file goes out of scope.
    file.setAutoRemove(false);
    result.path = target;
    if (plan) {
        const LinkGraph &links = plan->graph();
        // Pairs are named while fewer than Named are held, which is what the callback returns; the
        // total comes separately from unjoinedPairCount.
        plan->forEachUnjoinedPair([&](int a, int b) {
            result.unreachable.firstPairs.append({links.name(a), links.name(b)});
            return result.unreachable.firstPairs.size() < UnreachableHosts::Named;
        });
        result.unreachable.count = plan->unjoinedPairCount();
    }
    return result;
}

bool PlatformGenerator::writeShortest(QIODevice *device, const RoutingPlan &plan)
{
    const LinkGraph &graph = plan.graph();
    PlatformWriter writer(device);
    writer.writeHeader();
    // Each vertex name is escaped once and reused by its cpu or link line and by every route line
    // that mentions it.
    std::vector<QByteArray> names;
    names.reserve(size_t(graph.size()));
    for (int v = 0; v < graph.size(); ++v)
        names.push_back(PlatformWriter::attributeText(graph.name(v)));
    for (int host = 0; host < graph.hostCount(); ++host)
        writer.writeCpu(names[size_t(host)], graph.power(host));
    for (int link = graph.link(0); link < graph.size(); ++link)
        writer.writeNetworkLink(names[size_t(link)], graph.bandwidth(link), graph.latency(link));
    writer.writeLoopbackLink();
    for (int host = 0; host < graph.hostCount(); ++host)
        writer.writeLoopbackRoute(names[size_t(host)]);
    // Progress 0 marks the end of the fixed part, before any route between two hosts.
    reportProgress(0);

    const qint64 hosts = graph.hostCount();
    // Ordered pairs are hosts × (hosts − 1). 1448 hosts give 2,095,256 pairs and are still listed,
    // while 1449 give 2,098,152, above ListedPairs (2^21), so only the count is written.
    if (hosts * (hosts - 1) > ListedPairs) {
        writer.writeRoutesOmitted(hosts * (hosts - 1));
    } else {
        // Holds one cached route_element line per vertex, built the first time a route crosses
        // that link.
        std::vector<QByteArray> elements(size_t(graph.size()));
        std::vector<int> links;
        std::string text;
        int done = 0;
        for (int a = 0; a < graph.hostCount(); ++a) {
            const QByteArray opening = PlatformWriter::routeOpening(names[size_t(a)]);
            for (int b = 0; b < graph.hostCount(); ++b) {
                links.clear();
                // No route is written here for a host to itself, which the loopback route covers,
                // nor for a pair the plan cannot join.
                if (a == b || !plan.route(a, b, links))
                    continue;
                text.clear();
                for (int link : links) {
                    QByteArray &element = elements[size_t(link)];
                    if (element.isEmpty())
                        element = PlatformWriter::routeElement(names[size_t(link)]);
                    text.append(element.constData(), size_t(element.size()));
                }
                writer.writeRoute(opening, names[size_t(b)], text);
            }
            // Progress counts sources in hundredths: with 4 hosts it reports 25, 50, 75 and 100,
            // one value after each source.
            done += 100;
            reportProgress(done / graph.hostCount());
        }
    }
    writer.writeFooter();
    return writer.flush();
}

// Written once the platform file has its name: the description records the file's size and
// time, so that the child uses it only with the very file it was written for.
bool PlatformGenerator::writeZones(const RoutingPlan &plan, const QString &platformPath, QString *reason)
{
    // The size and modification time are read from the named file itself, after the rename.
    struct stat info;
    if (::stat(QFile::encodeName(platformPath).constData(), &info) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    ZoneDescription description(plan);
    // The time is in nanoseconds, seconds times 10^9 plus the nanosecond part, keeping whatever
    // sub-second part the file system reports.
    description.setPlatformFile(qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    const QByteArray text = description.json();
    // QSaveFile moves the text onto the zones name only on commit, so that name never holds a half
    // written description.
    QSaveFile file(zonesPath(platformPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *reason = file.errorString();
        return false;
    }
    // Private, as the platform file is.
    QFile::setPermissions(zonesPath(platformPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool PlatformGenerator::writePlatform(QIODevice *device, UnreachableHosts *unreachable)
{
    PlatformWriter writer(device);
    writer.writeHeader();

    // Building the graph numbers every connected component; the loops below number the rest,
    // including grid nodes and links that no connection reaches.
    RouteGraph graph(scene);
    std::vector<int> nodes;
    // Grid nodes are listed in the order itemsOfType gives, which is also the order of the routes'
    // sources.
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, GridNode::Type)) {
        const int node = graph.indexOf(static_cast<GridNode *>(item));
        nodes.push_back(node);
        writer.writeCpu(graph.name(node), static_cast<GridNode *>(item)->power());
    }
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Link::Type)) {
        const auto *link = static_cast<Link *>(item);
        writer.writeNetworkLink(graph.name(graph.indexOf(static_cast<Link *>(item))), link->bandwidth(),
                                link->latency());
    }
    writer.writeLoopbackLink();
    for (int node : nodes)
        writer.writeLoopbackRoute(graph.name(node));
    reportProgress(0);

    // The route elements of the path being searched, as text: each route copies them whole.
    struct Visitor {
        const RouteGraph &graph;
        PlatformWriter &writer;
        std::vector<QByteArray> elements; // of the links, by vertex, prepared on first use
        std::string path;
        std::vector<size_t> lengths;      // of path before each vertex entered
        QByteArray opening;

        void enter(int v)
        {
            // A length is pushed for every entered vertex, link or not, so leave can always pop
            // one entry and cut the path back.
            lengths.push_back(path.size());
            // Only links add route text; other entered components are passed through without
            // adding any.
            if (!graph.isLink(v))
                return;
            QByteArray &element = elements[size_t(v)];
            if (element.isEmpty())
                element = PlatformWriter::routeElement(graph.name(v));
            path.append(element.constData(), size_t(element.size()));
        }
        void leave(int)
        {
            path.resize(lengths.back());
            lengths.pop_back();
        }
        // Writes the route from the current source to node with the links on the path so far; an
        // empty path gives an empty route element.
        void found(int node) { writer.writeRoute(opening, graph.name(node), path); }
    } visitor{graph, writer, std::vector<QByteArray>(graph.size()), {}, {}, {}};

    // visited and the visitor's elements are sized only after the loops above numbered every grid
    // node and link, so every index the search meets is in range.
    std::vector<char> visited(graph.size());
    int done = 0;
    for (size_t s = 0; s < nodes.size(); ++s) {
        const int source = nodes[s];
        visitor.opening = PlatformWriter::routeOpening(graph.name(source));
        // Marks are cleared for each source, since the search leaves every vertex it reached
        // marked.
        std::fill(visited.begin(), visited.end(), 0);
        graph.search(source, visited, visitor);
        // Reaching is mutual, so the nodes after the source say all there is to say.
        for (size_t d = s + 1; d < nodes.size(); ++d) {
            // Example: with grid nodes A, B and an isolated C, the search from A counts (A, C),
            // the one from B counts (B, C), and C has no later node, so count ends at 2.
            if (visited[size_t(nodes[d])])
                continue;
            // Named pairs keep the components' plain names, not the escaped attribute text used in
            // the file.
            if (unreachable->firstPairs.size() < UnreachableHosts::Named)
                unreachable->firstPairs.append({graph.item(source)->name(), graph.item(nodes[d])->name()});
            ++unreachable->count;
        }
        done += 100;
        // Progress works as in writeShortest: with 4 grid nodes it reports 25, 50, 75 and 100.
        reportProgress(done / int(nodes.size()));
    }

    writer.writeFooter();
    return writer.flush();
}

void PlatformGenerator::reportProgress(int percent)
{
    // An empty Progress, the constructor's default, is never called.
    if (progress)
        progress(percent);
}

QList<PlatformGenerator::Path> PlatformGenerator::findRoutes(GridNode *start)
{
    // Nothing is marked visited, so only start's own vertex is excluded from the search.
    return findPaths(start, {});
}

QList<PlatformGenerator::Path> PlatformGenerator::findPaths(DesignerItem *current, QList<DesignerItem *> visited)
{
    QList<Path> result;
    DesignerComponent *component = DesignerComponent::fromItem(current);
    // An item that is not a component has no vertex and therefore no routes.
    if (!component)
        return result;
    RouteGraph graph(scene);
    // start is numbered before marks is sized, so a start that no connection reaches still has a
    // slot.
    const int start = graph.indexOf(component);
    std::vector<char> marks(graph.size(), 0);
    for (DesignerItem *item : std::as_const(visited)) {
        // An item that no connection reaches cannot be met by the search anyway.
        const int v = graph.find(DesignerComponent::fromItem(item));
        if (v >= 0)
            marks[size_t(v)] = 1;
    }
    struct Visitor {
        const RouteGraph &graph;
        QList<Path> &result;
        Path path;

        // Every entered component goes on the path, links and others alike, and leave takes it off
        // again.
        void enter(int v) { path.append(graph.item(v)); }
        void leave(int) { path.removeLast(); }
        // Each found path is a copy: the current path plus the grid node reached, which itself was
        // never entered.
        void found(int node) { result.append(path + Path{graph.item(node)}); }
    } visitor{graph, result, {graph.item(start)}};
    // The search marks start itself; start is already the path's first item, so it is never
    // entered or left.
    graph.search(start, marks, visitor);
    return result;
}

QList<DesignerItem *> PlatformGenerator::neighbours(DesignerComponent *component)
{
    QList<DesignerItem *> result;
    const ItemSet connections = ItemQueries::itemsOfType(scene, Connection::Type);
    for (DesignerItem *item : connections) {
        const auto *connection = static_cast<Connection *>(item);
        // Connections that do not touch component are skipped before asking for their other end.
        if (connection->source() != component && connection->destination() != component)
            continue;
        // otherEnd gives nothing for a connection whose only attached end is component, or whose
        // two ends are both component.
        if (DesignerComponent *next = RouteGraph::otherEnd(connection->source(), connection->destination(), component))
            result.append(next);
    }
    return result;
}
