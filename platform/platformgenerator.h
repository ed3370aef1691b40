#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

#include "model/routingrule.h"

class DesignerComponent;
class DesignerItem;
class GridNode;
class QGraphicsScene;
class QIODevice;
class RoutingPlan;

// Pairs of grid nodes that no route joins. A route leads from A to B exactly when one leads
// from B to A, since connections join their ends both ways, so each pair stands for both
// directions.
class UnreachableHosts
{
    Q_DECLARE_TR_FUNCTIONS(UnreachableHosts)

public:
    // How many pairs are named before the rest is only counted.
    static constexpr int Named = 10;

    // The first pairs by the id of their first node, then of their second; at most Named.
    QList<QPair<QString, QString>> firstPairs;
    // All the pairs.
    qint64 count = 0;

    // What to tell the user, one line per named pair, then one that counts the others; no
    // line when every node can reach every other.
    QStringList messageLines() const;
};

// Turns the network drawn in a scene into a SimGrid platform description: every grid node a
// cpu, every link a network_link, a loopback link with a route from each node to itself, and
// one route for each ordered pair of grid nodes that links join, chosen by the network's
// routing rule: by RouteSearch's rule (shortest), or the first path a depth-first search
// finds (as earlier versions, whose files it writes byte for byte). It needs no display:
// progress and failures are reported to the caller.
//
// By the shortest rule, a description of the routes as SimGrid zones goes beside the file
// (zonesPath), which the simulation child builds instead of reading every route; and on a
// network with more than ListedPairs ordered pairs of grid nodes the file lists no route
// between two grid nodes but says so in a routes_omitted element: only the zones carry them.
class PlatformGenerator
{
    Q_DECLARE_TR_FUNCTIONS(PlatformGenerator)

public:
    // A route in memory: the source grid node, the links crossed, the destination grid node.
    using Path = QList<DesignerItem *>;
    // Called with the percentage of source nodes done: 0 before the routes, then after each
    // source node.
    using Progress = std::function<void(int percent)>;

    enum class Failure { None, Folder, File };

    struct Result {
        // The absolute path of the file written; empty after a failure.
        QString path;
        Failure failure = Failure::None;
        // After a failure, what to tell the user: folderError() or fileError(), then the
        // reason on a second line.
        QString error;
        UnreachableHosts unreachable;
    };

    // Above this many ordered pairs of grid nodes, the file lists no route between two.
    static constexpr qint64 ListedPairs = qint64(1) << 21;

    // The document path names the platform file.
    PlatformGenerator(QGraphicsScene *scene, const QString &documentPath, Progress progress = {});

    void setRoutingRule(RoutingRule::Rule rule) { routingRule = rule; }

    // The zone description beside a platform file.
    static QString zonesPath(const QString &platformPath);

    // Writes the platform file of the scene's network, always anew.
    Result createPlatformFile();

    // The first line of the error after each kind of failure, and the progress message.
    static QString folderError();
    static QString fileError();
    static QString progressMessage(int percent);

    // The routes of start: findPaths from start with nothing visited.
    QList<Path> findRoutes(GridNode *start);
    // One path to each grid node that a depth-first search from current reaches, through the
    // first path it finds, in the order found. The search follows the neighbour lists, never
    // enters a visited item nor an item it has entered before, and never continues through a
    // grid node. Each path is the first one that a search of every simple path would list for
    // its grid node.
    QList<Path> findPaths(DesignerItem *current, QList<DesignerItem *> visited);
    // The component at the other end of each connection attached to component, in ascending
    // connection id; a connection with no other end contributes nothing.
    QList<DesignerItem *> neighbours(DesignerComponent *component);

private:
    bool writePlatform(QIODevice *device, UnreachableHosts *unreachable);
    bool writeShortest(QIODevice *device, const RoutingPlan &plan);
    bool writeZones(const RoutingPlan &plan, const QString &platformPath, QString *reason);
    void reportProgress(int percent);

    QGraphicsScene *scene;
    QString documentPath;
    Progress progress;
    RoutingRule::Rule routingRule = RoutingRule::Shortest;
};
