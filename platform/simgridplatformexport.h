#pragma once

#include <QCoreApplication>
#include <QString>

#include "model/routingrule.h"

class QGraphicsScene;
class QIODevice;
class QXmlStreamWriter;

// Writes a network as a platform of SimGrid's current format (version 4.1), for programs of
// the user's own that load it with Engine.load_platform: one zone with full routing, a host
// per grid node with its speed, a link per link with its bandwidth and latency, the loopback
// link (a fat pipe: flows on it do not share its bandwidth, as with SimGrid's own loopback)
// with the route of each host to itself, and a one-way route for each ordered pair of hosts
// that links join by the network's routing rule: the same links, in the same order, as a run
// of Tarvello uses, so the same simulation gives the same clock. Values are written in SimGrid's unit notation (1e+09f,
// 1.25e+07Bps, 0.0005s) with as many digits as they need to read back exactly.
class SimgridPlatformExport
{
    Q_DECLARE_TR_FUNCTIONS(SimgridPlatformExport)

public:
    explicit SimgridPlatformExport(QGraphicsScene *scene);

    void setRoutingRule(RoutingRule::Rule rule) { routingRule = rule; }

    bool write(QIODevice *device) const;
    // Replaces the file at path with the platform in one step. False with a message that
    // names the file and the reason.
    bool save(const QString &path, QString *error) const;

    static QString speedText(double flops);
    static QString bandwidthText(double bytesPerSecond);
    static QString timeText(double seconds);

private:
    QString zoneName() const;
    void writeShortestRoutes(QXmlStreamWriter &xml) const;

    QGraphicsScene *scene;
    RoutingRule::Rule routingRule = RoutingRule::Shortest;
};
