#include "simulation/linkload.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// What is left of a link's bandwidth when it counts as saturated, relative to the bandwidth:
// the shares are sums of floating-point numbers.
constexpr double SaturationSlack = 1e-9;

} // namespace

void LinkLoad::setBandwidths(const QHash<QString, double> &bandwidths)
{
    bandwidth = bandwidths;
    stale = true;
}

void LinkLoad::start(int transfer, const QStringList &route, double size)
{
    if (size == 0)
        return;
    QStringList followed;
    for (const QString &link : route) {
        if (bandwidth.value(link) > 0 && !followed.contains(link))
            followed << link;
    }
    if (followed.isEmpty())
        return;
    flows[transfer] = followed;
    stale = true;
}

void LinkLoad::end(int transfer)
{
    if (flows.erase(transfer))
        stale = true;
}

void LinkLoad::clear()
{
    flows.clear();
    stale = true;
}

QHash<QString, LinkLoad::Use> LinkLoad::uses() const
{
    share();
    return linkUses;
}

double LinkLoad::rate(int transfer) const
{
    share();
    return rates.value(transfer);
}

// Progressive filling: every transfer not yet held back by a saturated link gets the same
// increase, as large as the first link to saturate allows; the transfers crossing it keep
// their rate from then on. Each round saturates at least one link.
void LinkLoad::share() const
{
    if (!stale)
        return;
    stale = false;
    rates.clear();
    linkUses.clear();

    QHash<QString, double> remaining;
    QHash<QString, int> crossing; // transfers still growing that cross the link
    for (const auto &[transfer, links] : flows) {
        rates.insert(transfer, 0);
        for (const QString &link : links) {
            remaining.insert(link, bandwidth.value(link));
            ++crossing[link];
            ++linkUses[link].transfers;
        }
    }
    std::vector<int> growing;
    for (const auto &entry : flows)
        growing.push_back(entry.first);

    while (!growing.empty()) {
        double increase = std::numeric_limits<double>::infinity();
        for (auto it = crossing.cbegin(); it != crossing.cend(); ++it) {
            if (it.value() > 0)
                increase = std::min(increase, remaining.value(it.key()) / it.value());
        }
        QSet<QString> saturated;
        for (auto it = crossing.cbegin(); it != crossing.cend(); ++it) {
            if (it.value() == 0)
                continue;
            double &left = remaining[it.key()];
            left -= increase * it.value();
            if (left <= SaturationSlack * bandwidth.value(it.key()))
                saturated.insert(it.key());
        }
        std::vector<int> still;
        for (int transfer : growing) {
            rates[transfer] += increase;
            const QStringList &links = flows.at(transfer);
            const bool held = std::any_of(links.cbegin(), links.cend(),
                                          [&](const QString &link) { return saturated.contains(link); });
            if (!held) {
                still.push_back(transfer);
                continue;
            }
            for (const QString &link : links)
                --crossing[link];
        }
        growing.swap(still);
    }

    for (auto it = linkUses.begin(); it != linkUses.end(); ++it) {
        const double capacity = bandwidth.value(it.key());
        it->rate = std::max(0.0, capacity - remaining.value(it.key()));
        it->utilisation = std::clamp(it->rate / capacity, 0.0, 1.0);
    }
}
