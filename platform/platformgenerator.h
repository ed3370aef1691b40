#pragma once

#include <QList>
#include <QString>

class DesignerComponent;
class DesignerItem;
class GridNode;
class QGraphicsScene;
class QStatusBar;
class QIODevice;
class QWidget;

// Turns the network drawn in a scene into a SimGrid platform description: every grid node a
// cpu, every link a network_link, a loopback link with a route from each node to itself, and a
// route for every simple path that leads from one grid node through links to another.
class PlatformGenerator
{
public:
    // A route in memory: the source grid node, the links crossed, the destination grid node.
    using Path = QList<DesignerItem *>;

    // The document path names the platform file and decides whether an existing one is still
    // fresh. Message boxes are shown over parent; progress goes to the status bar when given.
    PlatformGenerator(QGraphicsScene *scene, const QString &documentPath, QWidget *parent = nullptr,
                      QStatusBar *statusBar = nullptr);

    // The absolute path of an up-to-date platform file, reused when it is newer than the
    // document and written otherwise; empty after a failure already reported to the user.
    QString createPlatformFile();

    // Every path from start, in depth-first order of the neighbour lists.
    QList<Path> findRoutes(GridNode *start);
    // Every path from current that avoids the visited items and ends at the first grid node
    // reached; a search never continues through a grid node.
    QList<Path> findPaths(DesignerItem *current, QList<DesignerItem *> visited);
    // The component at the other end of each connection attached to component, in ascending
    // connection id; a connection with no other end contributes nothing.
    QList<DesignerItem *> neighbours(DesignerComponent *component);

private:
    bool writePlatform(QIODevice *device);
    void showProgress(int percent);

    QGraphicsScene *scene;
    QString documentPath;
    QWidget *parent;
    QStatusBar *statusBar;
};
