#include "platform/platformgenerator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHash>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryFile>

#include <cstdio>
#include <vector>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "platform/platformfolder.h"
#include "platform/platformwriter.h"

namespace {

// What a connection adds to the neighbours of the component at one of its ends: the source
// when that is another component, otherwise the destination when that is another component.
DesignerComponent *otherEnd(const Connection *connection, const DesignerComponent *component)
{
    DesignerComponent *source = connection->source();
    DesignerComponent *destination = connection->destination();
    if (source && source != component)
        return source;
    if (destination && destination != component)
        return destination;
    return nullptr;
}

// The components of a scene as numbered vertices with their neighbour lists, built in one
// pass over the connections in ascending id. Finding the connections of each component
// through the scene's spatial index instead made most of the cost of a large network: the
// index strokes every connection segment near the component, and all of them meet a hub.
class RouteGraph
{
public:
    explicit RouteGraph(QGraphicsScene *scene)
    {
        const ItemSet connections = ItemQueries::itemsOfType(scene, Connection::Type);
        for (DesignerItem *item : connections) {
            const auto *connection = static_cast<Connection *>(item);
            for (DesignerComponent *end : {connection->source(), connection->destination()}) {
                if (!end)
                    continue;
                if (DesignerComponent *next = otherEnd(connection, end)) {
                    // Both first: numbering a new vertex may move the others.
                    const int from = indexOf(end);
                    const int to = indexOf(next);
                    vertices[size_t(from)].next.push_back(to);
                }
            }
        }
    }

    int indexOf(DesignerComponent *component)
    {
        const auto found = index.constFind(component);
        if (found != index.cend())
            return *found;
        const int added = int(vertices.size());
        index.insert(component, added);
        Vertex vertex;
        vertex.item = component;
        vertex.gridNode = component->type() == GridNode::Type;
        vertex.link = component->type() == Link::Type;
        vertices.push_back(vertex);
        return added;
    }

    // -1 for a component that no connection reaches and that was never added.
    int find(DesignerComponent *component) const { return index.value(component, -1); }

    DesignerComponent *item(int v) const { return vertices[size_t(v)].item; }
    bool isLink(int v) const { return vertices[size_t(v)].link; }
    const std::vector<int> &neighbours(int v) const { return vertices[size_t(v)].next; }

    // The attribute text of a component's name, prepared on first use.
    const QByteArray &name(int v)
    {
        Vertex &vertex = vertices[size_t(v)];
        if (!vertex.named) {
            vertex.name = PlatformWriter::attributeText(vertex.item->name());
            vertex.named = true;
        }
        return vertex.name;
    }

    // Depth-first enumeration of the simple paths from start that avoid the blocked vertices:
    // each time a grid node is reached, found(path, node) is called with path holding start
    // and the components crossed so far. The search never continues through a grid node. The
    // order is the pre-order of the neighbour lists, the same as that of a recursive search
    // that hands each branch a copy of the items on its own way.
    template<typename Found>
    void search(int start, const std::vector<char> &blocked, Found found) const
    {
        struct Frame {
            int vertex;
            size_t next;
        };
        std::vector<Frame> stack{{start, 0}};
        std::vector<int> path{start};
        std::vector<char> onPath(vertices.size(), 0);
        onPath[size_t(start)] = 1;
        while (!stack.empty()) {
            Frame &frame = stack.back();
            const std::vector<int> &next = vertices[size_t(frame.vertex)].next;
            if (frame.next == next.size()) {
                onPath[size_t(frame.vertex)] = 0;
                stack.pop_back();
                path.pop_back();
                continue;
            }
            const int x = next[frame.next++];
            if (onPath[size_t(x)] || (size_t(x) < blocked.size() && blocked[size_t(x)]))
                continue;
            if (vertices[size_t(x)].gridNode) {
                found(path, x);
                continue;
            }
            path.push_back(x);
            onPath[size_t(x)] = 1;
            stack.push_back({x, 0});
        }
    }

    size_t size() const { return vertices.size(); }

private:
    struct Vertex {
        DesignerComponent *item = nullptr;
        bool gridNode = false;
        bool link = false;
        bool named = false;
        QByteArray name;
        std::vector<int> next;
    };

    std::vector<Vertex> vertices;
    QHash<DesignerComponent *, int> index;
};

} // namespace

PlatformGenerator::PlatformGenerator(QGraphicsScene *scene, const QString &documentPath, QWidget *parent,
                                     QStatusBar *statusBar)
    : scene(scene)
    , documentPath(documentPath)
    , parent(parent)
    , statusBar(statusBar)
{
}

QString PlatformGenerator::createPlatformFile()
{
    const PlatformFolder folder;
    if (!folder.prepare()) {
        // Texts of the main window, whose operation this is.
        QMessageBox::critical(parent, QCoreApplication::translate("Netsmith", "Simgrid Simulation Error"),
                              QCoreApplication::translate("Netsmith",
                                                          "Cannot create directory to store Platform file."));
        return QString();
    }

    const QString target = QFileInfo(folder.platformFilePath(documentPath)).absoluteFilePath();
    if (PlatformFolder::isFresh(target, documentPath))
        return target;

    // Written under a new private name and renamed over the target: a link planted under the
    // target's name is replaced, never followed, and a failed write leaves the old file whole.
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    bool written = file.open() && writePlatform(&file);
    if (written) {
        file.close();
        written = file.error() == QFileDevice::NoError
                  && std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData())
                         == 0;
    }
    if (!written) {
        QMessageBox::warning(parent, QStringLiteral("Tarvello"),
                             QCoreApplication::translate("Netsmith", "Cannot write Platform file."));
        return QString();
    }
    file.setAutoRemove(false);
    return target;
}

bool PlatformGenerator::writePlatform(QIODevice *device)
{
    PlatformWriter writer(device);
    writer.writeHeader();

    RouteGraph graph(scene);
    std::vector<int> nodes;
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
    showProgress(0);

    const std::vector<char> noneBlocked;
    int progress = 0;
    for (int source : nodes) {
        const QByteArray &sourceName = graph.name(source);
        graph.search(source, noneBlocked, [&](const std::vector<int> &path, int destination) {
            // The path holds the source node and the components crossed; those are links, and
            // a document may join two nodes directly, which gives a route without elements.
            bool hasLinks = false;
            for (int v : path)
                hasLinks = hasLinks || graph.isLink(v);
            writer.startRoute(sourceName, graph.name(destination), hasLinks);
            if (!hasLinks)
                return;
            for (int v : path) {
                if (graph.isLink(v))
                    writer.writeRouteElement(graph.name(v));
            }
            writer.endRoute();
        });
        progress += 100;
        showProgress(progress / int(nodes.size()));
    }

    writer.writeFooter();
    return writer.flush();
}

void PlatformGenerator::showProgress(int percent)
{
    if (statusBar)
        statusBar->showMessage(QCoreApplication::translate("Netsmith", "Platform File: %1%").arg(percent), 10000);
}

QList<PlatformGenerator::Path> PlatformGenerator::findRoutes(GridNode *start)
{
    return findPaths(start, {});
}

QList<PlatformGenerator::Path> PlatformGenerator::findPaths(DesignerItem *current, QList<DesignerItem *> visited)
{
    QList<Path> result;
    DesignerComponent *component = DesignerComponent::fromItem(current);
    if (!component)
        return result;
    RouteGraph graph(scene);
    const int start = graph.indexOf(component);
    std::vector<char> blocked(graph.size(), 0);
    for (DesignerItem *item : std::as_const(visited)) {
        // An item that no connection reaches cannot be met by the search anyway.
        const int v = graph.find(DesignerComponent::fromItem(item));
        if (v >= 0)
            blocked[size_t(v)] = 1;
    }
    graph.search(start, blocked, [&](const std::vector<int> &path, int destination) {
        Path found;
        found.reserve(qsizetype(path.size()) + 1);
        for (int v : path)
            found.append(graph.item(v));
        found.append(graph.item(destination));
        result.append(found);
    });
    return result;
}

QList<DesignerItem *> PlatformGenerator::neighbours(DesignerComponent *component)
{
    QList<DesignerItem *> result;
    const ItemSet connections = ItemQueries::itemsOfType(scene, Connection::Type);
    for (DesignerItem *item : connections) {
        const auto *connection = static_cast<Connection *>(item);
        if (connection->source() != component && connection->destination() != component)
            continue;
        if (DesignerComponent *next = otherEnd(connection, component))
            result.append(next);
    }
    return result;
}
