#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>

// The load of a network's links while transfers go on. SimGrid's Python binding tells no link
// load of its own, so it is worked out from the transfers whose data is moving, their routes
// and their rates: the bandwidth of each link is shared between the transfers that cross it,
// and each transfer moves as fast as the most contended link of its route lets it (max-min
// fairness, the sharing of SimGrid's network model without its corrections for TCP).
class LinkLoad
{
public:
    struct Use
    {
        double utilisation = 0; // share of the bandwidth in use, 0 to 1
        double rate = 0;        // bytes per second moving over the link
        int transfers = 0;      // transfers crossing it
    };

    // The links' bandwidths in bytes per second, by name. Links not named here (a host's
    // loopback) are not followed; a transfer whose route has none of the named ones is left out.
    void setBandwidths(const QHash<QString, double> &bandwidths);
    // A transfer's data starts to move over the links of its route. A transfer of no data
    // (size 0) takes no bandwidth; a negative size means the size is not known.
    void start(int transfer, const QStringList &route, double size);
    void end(int transfer);
    // Forgets every transfer; the bandwidths stay.
    void clear();

    bool isIdle() const { return flows.empty(); }
    // The links that carry data now, by name.
    QHash<QString, Use> uses() const;
    // The rate of a transfer in progress, in bytes per second; 0 when it is not followed.
    double rate(int transfer) const;

private:
    void share() const;

    QHash<QString, double> bandwidth;
    std::map<int, QStringList> flows; // transfer: its followed links, each once
    // Worked out again when the transfers have changed.
    mutable bool stale = false;
    mutable QHash<int, double> rates;
    mutable QHash<QString, Use> linkUses;
};
