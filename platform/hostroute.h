#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "model/routingrule.h"

class DesignerComponent;
class GridNode;
class QGraphicsScene;

// The route a run takes from one grid node to another, by a network's routing rule, with
// what it sums up to: its latency and the bandwidth of its narrowest link.
class HostRoute
{
    Q_DECLARE_TR_FUNCTIONS(HostRoute)

public:
    // Whether any route joins them; a route of a grid node to itself is its loopback, which
    // is not drawn: it is not found either.
    bool found = false;
    // The links crossed, in order.
    QList<DesignerComponent *> links;
    double latency = 0;
    double bottleneck = 0;
    DesignerComponent *bottleneckLink = nullptr;

    static HostRoute between(QGraphicsScene *scene, RoutingRule::Rule rule, GridNode *from, GridNode *to);

    // "Route from A to B: L1, L2 (2 links); latency 1.5ms, narrowest link L2 at 100MBps", or
    // "No route from A to B ...".
    QString description(const QString &from, const QString &to) const;

    // A number of seconds or bytes per second in SimGrid's units, with a decimal prefix that
    // leaves a few digits before the point: 1.5ms, 125MBps.
    static QString timeText(double seconds);
    static QString bandwidthText(double bytesPerSecond);
};
