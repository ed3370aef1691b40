#include "platform/platformgenerator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHash>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
#include <vector>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "platform/platformfolder.h"
#include "platform/platformwriter.h"

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Netsmith", text);
}

// The components met by a route search, numbered in the order they are met, with their
// neighbour lists fetched once per search instead of once per visit: in a star of N nodes the
// central link is crossed by every one of the N searches.
class RouteGraph
{
public:
    explicit RouteGraph(PlatformGenerator &generator)
        : generator(generator)
    {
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
        vertex.name = PlatformWriter::attributeText(component->name());
        vertices.push_back(vertex);
        marked.push_back(0);
        return added;
    }

    DesignerComponent *item(int v) const { return vertices[v].item; }
    bool isGridNode(int v) const { return vertices[v].gridNode; }
    bool isLink(int v) const { return vertices[v].link; }
    const QString &name(int v) const { return vertices[v].name; }

    // Items that no search may enter, beside those on the search's own way.
    void markVisited(DesignerItem *item)
    {
        if (DesignerComponent *component = DesignerComponent::fromItem(item))
            marked[indexOf(component)] = 1;
    }

    // Depth-first enumeration of the simple paths from start: each time a grid node is reached
    // found(path, node) is called, path holding start and the components crossed so far. The
    // order is the pre-order of the neighbour lists, the same as a recursive search that
    // passes each branch a copy of the items on its way.
    template<typename Found>
    void search(int start, Found found)
    {
        struct Frame {
            int vertex;
            int next;
        };
        std::vector<Frame> stack{{start, 0}};
        std::vector<int> path{start};
        std::vector<char> onPath(vertices.size(), 0);
        onPath[start] = 1;
        while (!stack.empty()) {
            const int v = stack.back().vertex;
            const QList<int> &next = neighboursOf(v);
            onPath.resize(vertices.size(), 0);
            if (stack.back().next == next.size()) {
                stack.pop_back();
                path.pop_back();
                onPath[v] = 0;
                continue;
            }
            const int x = next[stack.back().next++];
            if (onPath[x] || marked[x])
                continue;
            if (vertices[x].gridNode) {
                found(path, x);
                continue;
            }
            path.push_back(x);
            onPath[x] = 1;
            stack.push_back({x, 0});
        }
    }

private:
    struct Vertex {
        DesignerComponent *item = nullptr;
        bool gridNode = false;
        bool link = false;
        bool expanded = false;
        QString name; // escaped for an attribute
        QList<int> next;
    };

    // The reference stays valid until the next call, which may add vertices.
    const QList<int> &neighboursOf(int v)
    {
        if (!vertices[v].expanded) {
            QList<int> next;
            const QList<DesignerItem *> items = generator.neighbours(vertices[v].item);
            for (DesignerItem *item : items)
                next.append(indexOf(static_cast<DesignerComponent *>(item)));
            vertices[v].next = next;
            vertices[v].expanded = true;
        }
        return vertices[v].next;
    }

    PlatformGenerator &generator;
    std::vector<Vertex> vertices;
    std::vector<char> marked;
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
        QMessageBox::critical(parent, tr("Simgrid Simulation Error"),
                              tr("Cannot create directory to store Platform file."));
        return QString();
    }

    const QString target = QFileInfo(folder.platformFilePath(documentPath)).absoluteFilePath();
    if (PlatformFolder::isFresh(target, documentPath))
        return target;

    // Written under a new private name and renamed over the target: a link planted under the
    // target's name is replaced, never followed, and a failed write leaves the old file whole.
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    bool written = file.open();
    if (written) {
        QTextStream stream(&file);
        written = writePlatform(stream);
        file.close();
        written = written && file.error() == QFileDevice::NoError
                  && std::rename(QFile::encodeName(file.fileName()).constData(),
                                 QFile::encodeName(target).constData())
                             == 0;
    }
    if (!written) {
        QMessageBox::warning(parent, QStringLiteral("Tarvello"), tr("Cannot write Platform file."));
        return QString();
    }
    file.setAutoRemove(false);
    return target;
}

bool PlatformGenerator::writePlatform(QTextStream &stream)
{
    PlatformWriter writer(stream);
    writer.writeHeader();

    const ItemSet gridNodes = ItemQueries::itemsOfType(scene, GridNode::Type);
    const ItemSet links = ItemQueries::itemsOfType(scene, Link::Type);
    RouteGraph graph(*this);
    std::vector<int> nodes;
    nodes.reserve(gridNodes.size());
    for (DesignerItem *item : gridNodes)
        nodes.push_back(graph.indexOf(static_cast<GridNode *>(item)));

    for (int node : nodes)
        writer.writeCpu(graph.name(node), static_cast<GridNode *>(graph.item(node))->power());

    for (DesignerItem *item : links) {
        const auto *link = static_cast<Link *>(item);
        writer.writeNetworkLink(PlatformWriter::attributeText(link->name()), link->bandwidth(), link->latency());
    }
    writer.writeLoopbackLink();
    for (int node : nodes)
        writer.writeLoopbackRoute(graph.name(node));
    showProgress(0);

    int progress = 0;
    for (int source : nodes) {
        graph.search(source, [&](const std::vector<int> &path, int destination) {
            bool hasLinks = false;
            for (int v : path)
                hasLinks = hasLinks || graph.isLink(v);
            writer.startRoute(graph.name(source), graph.name(destination), hasLinks);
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
    writer.flush();
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

void PlatformGenerator::showProgress(int percent)
{
    if (statusBar)
        statusBar->showMessage(tr("Platform File: %1%").arg(percent), 10000);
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
    RouteGraph graph(*this);
    const int start = graph.indexOf(component);
    for (DesignerItem *item : std::as_const(visited))
        graph.markVisited(item);
    graph.search(start, [&](const std::vector<int> &path, int destination) {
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
    ItemSet attached;
    attached.insert(component->id(), component);
    ItemQueries::attachedConnections(scene, attached);
    attached.remove(component->id());

    QList<DesignerItem *> result;
    for (DesignerItem *item : std::as_const(attached)) {
        const auto *connection = qgraphicsitem_cast<Connection *>(item);
        if (!connection)
            continue;
        DesignerComponent *source = connection->source();
        DesignerComponent *destination = connection->destination();
        if (source && source != component)
            result.append(source);
        else if (destination && destination != component)
            result.append(destination);
    }
    return result;
}
