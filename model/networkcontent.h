#pragma once

#include <functional>

#include <QList>
#include <QPointF>
#include <QString>

// Reports how far a long operation has come (done out of total, in units of its own); returning
// false cancels the operation.
using LoadProgress = std::function<bool(qint64 done, qint64 total)>;

// What a network document holds, as read and before any item exists: a few plain values per
// element, so that a large document costs little more memory than its items will.
struct NetworkContent
{
    // A GridNode or Link element. Of x, y and name the last one given counts; of the values the
    // first one given; a value never given is 0.
    struct Component
    {
        enum Kind { GridNode, Link };
        Kind kind = GridNode;
        QPointF pos;
        bool hasName = false;
        QString name;
        double power = 0;
        double latency = 0;
        double bandwidth = 0;
    };

    // A Connection element: the names its first source and destination elements give (an end
    // given without a name has an empty one) and the points of its first points element.
    struct Connection
    {
        bool hasSource = false;
        QString source;
        bool hasDestination = false;
        QString destination;
        QList<QPointF> points;
    };

    QString rootTag;
    bool rootHasName = false;
    QString rootName;
    // The root's routing attribute (RoutingRule::documentValue); empty when it has none.
    QString rootRouting;
    // In document order.
    QList<Component> components;
    QList<Connection> connections;

    // The root's name attribute; without one, an empty name for a network root and fallback
    // for a root of any other tag.
    QString networkName(const QString &fallback) const
    {
        if (rootHasName)
            return rootName;
        return rootTag == QLatin1String("network") ? QString() : fallback;
    }
};
