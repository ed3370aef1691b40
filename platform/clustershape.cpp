/*
 * Builds the cluster's network content. radicals reads the radical text into host numbers. content
 * then makes a grid node and a private link for each number, joins each link to one hub link,
 * appends the hub last and lays everything out with GraphLayout. After a problem, only the root
 * tag is set.
 */
#include "platform/clustershape.h"

#include <QStringList>

#include "platform/graphlayout.h"

QList<qint64> ClusterShape::radicals(QString *problem) const
{
    QList<qint64> numbers;
    // Each comma-separated part is a number such as "8" or a range such as "8-11", with spaces
    // allowed around the numbers.
    const QStringList parts = radical.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool firstRead = false;
        bool lastRead = false;
        const qint64 first = ends.value(0).trimmed().toLongLong(&firstRead);
        const qint64 last = ends.size() == 2 ? ends.at(1).trimmed().toLongLong(&lastRead) : first;
        // A part with two dashes, an unreadable end, or a reversed range such as "5-3" is refused.
        // "-3" splits into an empty first end, which fails to read.
        if (!firstRead || (ends.size() == 2 && !lastRead) || ends.size() > 2 || first < 0 || last < first) {
            *problem = tr("The radical \"%1\" is not a list of numbers and ranges such as 0-15 or 1,3,8-11.")
                           .arg(radical);
            return {};
        }
        // The size is checked before appending, so a range such as 0-999999999 is refused without
        // building its list. The count includes the hosts of earlier parts.
        if (last - first + 1 + numbers.size() > maxHosts) {
            *problem = tr("The radical \"%1\" names more than %2 hosts.").arg(radical).arg(maxHosts);
            return {};
        }
        for (qint64 n = first; n <= last; ++n)
            numbers << n;
    }
    return numbers;
}

NetworkContent ClusterShape::content(QString *problem) const
{
    NetworkContent content;
    content.rootTag = QStringLiteral("network");
    const QList<qint64> numbers = radicals(problem);
    // Every accepted part adds at least one number, so an empty list means radicals has set
    // problem.
    if (numbers.isEmpty())
        return content;
    const auto component = [](NetworkContent::Component::Kind kind, const QString &name) {
        NetworkContent::Component made;
        made.kind = kind;
        made.hasName = true;
        made.name = name;
        return made;
    };
    const auto connect = [&content](const QString &a, const QString &b) {
        NetworkContent::Connection connection;
        connection.hasSource = connection.hasDestination = true;
        connection.source = a;
        connection.destination = b;
        content.connections << connection;
    };
    // Without a backbone, for example 16 hosts on links of 1.25e8 Bps give a junction of 2e9 Bps
    // and latency 0.
    const bool backbone = backboneBandwidth > 0;
    NetworkContent::Component hub = component(NetworkContent::Component::Link,
                                              id + (backbone ? QStringLiteral("_backbone") : QStringLiteral("_junction")));
    hub.bandwidth = backbone ? backboneBandwidth : bandwidth * double(numbers.size());
    hub.latency = backbone ? backboneLatency : 0;
    for (qint64 n : numbers) {
        NetworkContent::Component host = component(NetworkContent::Component::GridNode,
                                                   prefix + QString::number(n) + suffix);
        host.power = speed;
        NetworkContent::Component link = component(NetworkContent::Component::Link,
                                                    id + QStringLiteral("_link_") + QString::number(n));
        link.bandwidth = bandwidth;
        link.latency = latency;
        content.components << host << link;
        // Each connection runs host to private link, then private link to hub, once for every
        // host.
        connect(host.name, link.name);
        connect(link.name, hub.name);
    }
    content.components << hub;
    GraphLayout::arrange(&content);
    return content;
}
