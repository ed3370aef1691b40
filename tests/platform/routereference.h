#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <optional>

// The rule of the routes, written out the plainest way for the network descriptions of
// buildNetwork: of every simple path of links from one grid node to another, the one with the
// fewest links, then the least latency (summed in whole picoseconds), then the link names
// that come first read from the source. Grid nodes are never crossed; a connection between
// two grid nodes carries nothing.
class RouteReference
{
public:
    struct Best {
        QStringList links;
        std::int64_t latency = 0;
        // Another path has as many links and as much latency.
        bool tied = false;
    };

    explicit RouteReference(const QString &description)
    {
        for (const QString &item : description.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = item.trimmed().split(QLatin1Char(' '));
            if (f.at(0) == QLatin1String("C")) {
                connections << qMakePair(f.at(1), f.at(2));
                continue;
            }
            if (f.at(0) == QLatin1String("N"))
                hostList << f.at(1);
            else
                latency.insert(f.at(1), std::int64_t(std::llround(f.at(3).toDouble() * 1e12)));
        }
        for (const auto &[a, b] : std::as_const(connections)) {
            if (a == b || a == QLatin1String("-") || b == QLatin1String("-"))
                continue;
            const bool hostA = hostList.contains(a), hostB = hostList.contains(b);
            if (hostA && hostB)
                continue;
            if (hostA)
                attached[a] << b;
            else if (hostB)
                attached[b] << a;
            else {
                joined[a] << b;
                joined[b] << a;
            }
        }
        for (const QString &host : std::as_const(hostList))
            findFrom(host);
    }

    QStringList hosts() const { return hostList; }

    // The route between two different grid nodes; none when no path joins them.
    std::optional<Best> route(const QString &from, const QString &to) const
    {
        const auto found = best.constFind(qMakePair(from, to));
        if (found == best.cend())
            return std::nullopt;
        return *found;
    }

    // The same network with its connections in the opposite order.
    static QString reversedConnections(const QString &description)
    {
        QStringList components, reversed;
        for (const QString &item : description.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (item.trimmed().startsWith(QLatin1Char('C')))
                reversed.prepend(item.trimmed());
            else
                components << item.trimmed();
        }
        return (components + reversed).join(QStringLiteral("; "));
    }

private:
    void findFrom(const QString &source)
    {
        QStringList path;
        std::int64_t total = 0;
        // Each link of the source at most once, whatever the connections doubled.
        QStringList starts;
        for (const QString &link : attached.value(source)) {
            if (!starts.contains(link))
                starts << link;
        }
        for (const QString &link : std::as_const(starts))
            walk(source, link, path, total);
    }

    void walk(const QString &source, const QString &link, QStringList &path, std::int64_t total)
    {
        path << link;
        total += latency.value(link);
        for (const QString &host : std::as_const(hostList)) {
            if (host != source && attached.value(host).contains(link))
                offer(source, host, path, total);
        }
        QStringList next;
        for (const QString &other : joined.value(link)) {
            if (!next.contains(other) && !path.contains(other))
                next << other;
        }
        for (const QString &other : std::as_const(next))
            walk(source, other, path, total);
        path.removeLast();
    }

    void offer(const QString &from, const QString &to, const QStringList &path, std::int64_t total)
    {
        const auto key = qMakePair(from, to);
        auto found = best.find(key);
        if (found == best.end()) {
            best.insert(key, Best{path, total, false});
            return;
        }
        Best &current = *found;
        if (path.size() != current.links.size() || total != current.latency) {
            if (path.size() < current.links.size()
                || (path.size() == current.links.size() && total < current.latency))
                current = Best{path, total, false};
            return;
        }
        if (path == current.links)
            return;
        current.tied = true;
        for (qsizetype i = 0; i < path.size(); ++i) {
            const int order = QString::compare(path.at(i), current.links.at(i), Qt::CaseSensitive);
            if (order != 0) {
                if (order < 0)
                    current.links = path;
                break;
            }
        }
    }

    QStringList hostList;
    QHash<QString, std::int64_t> latency;
    QList<QPair<QString, QString>> connections;
    QHash<QString, QStringList> attached;
    QHash<QString, QStringList> joined;
    QHash<QPair<QString, QString>, Best> best;
};

// A network drawn at random for the routes: links joined in a tree with a few more joins, grid
// nodes on one link, on two, or on none, and latencies from a few values so that routes of
// equal length often tie. Components and connections are shuffled.
inline QString randomRoutedNetwork(quint32 seed, int linkCount, int hostCount, int extraJoins)
{
    QRandomGenerator random(seed);
    QStringList components, joins;
    for (int i = 0; i < linkCount; ++i) {
        components << QStringLiteral("L L%1 %2 %3")
                          .arg(QChar(u'A' + random.bounded(26)) + QString::number(i))
                          .arg(random.bounded(1, 5) * 1e6)
                          .arg(QStringList{"0.001", "0.002", "0.003"}.at(random.bounded(3)));
    }
    const auto linkName = [&](int i) { return components.at(i).section(QLatin1Char(' '), 1, 1); };
    for (int i = 1; i < linkCount; ++i)
        joins << QStringLiteral("C %1 %2").arg(linkName(i), linkName(random.bounded(i)));
    for (int i = 0; i < extraJoins; ++i)
        joins << QStringLiteral("C %1 %2").arg(linkName(random.bounded(linkCount)), linkName(random.bounded(linkCount)));
    for (int h = 0; h < hostCount; ++h) {
        components << QStringLiteral("N H%1 1e9").arg(h);
        const int ways = random.bounded(10) == 0 ? 0 : (random.bounded(5) == 0 ? 2 : 1);
        for (int w = 0; w < ways; ++w)
            joins << QStringLiteral("C H%1 %2").arg(h).arg(linkName(random.bounded(linkCount)));
    }
    for (qsizetype i = components.size() - 1; i > 0; --i)
        components.swapItemsAt(i, random.bounded(i + 1));
    for (qsizetype i = joins.size() - 1; i > 0; --i)
        joins.swapItemsAt(i, random.bounded(i + 1));
    return (components + joins).join(QStringLiteral("; "));
}
