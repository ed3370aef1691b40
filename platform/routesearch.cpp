/*
 * Finds the best route from one grid node or link to every link it can reach, working outward one
 * hop level at a time. from fills per-link arrays of hop count, latency, best predecessor, tie
 * flag and rank, and uses better to rank each level. arrival, linksTo and appendLinksTo read those
 * arrays, and their answers hold only until the next call to from. touched records every link a
 * search wrote, so the next search resets only those entries.
 */
#include "platform/routesearch.h"

#include <algorithm>

#include "platform/linkgraph.h"

RouteSearch::RouteSearch(const LinkGraph &graph)
    : graph(graph)
    , hops(size_t(graph.size()), 0)
    , latency(size_t(graph.size()), 0)
    , previous(size_t(graph.size()), -1)
    , rank(size_t(graph.size()), 0)
    , ties(size_t(graph.size()), 0)
{
}

void RouteSearch::from(int source)
{
    // latency and rank need no reset: both are written before they are read, because a hops value
    // of 0 already marks a link as unreached.
    for (int v : touched) {
        hops[size_t(v)] = 0;
        ties[size_t(v)] = 0;
        previous[size_t(v)] = -1;
    }
    touched.clear();
    start = source;

    std::vector<int> level;
    if (graph.isHost(source)) {
        for (int link : graph.links(source)) {
            if (excluded && (*excluded)[size_t(link)])
                continue;
            level.push_back(link);
        }
    } else {
        level.push_back(source);
    }
    for (int link : level) {
        hops[size_t(link)] = 1;
        latency[size_t(link)] = graph.latencyPs(link);
        touched.push_back(link);
    }
    // Ranks keep rising across levels, so every rank in one level is below every rank in the next.
    int nextRank = 0;
    std::vector<int> next;
    while (!level.empty()) {
        // Every link of the level has its best predecessor: rank the routes of the level.
        std::sort(level.begin(), level.end(), [this](int a, int b) { return better(a, b); });
        for (int link : level)
            rank[size_t(link)] = nextRank++;

        next.clear();
        for (int from : level) {
            const int n = hops[size_t(from)] + 1;
            for (int to : graph.links(from)) {
                int &h = hops[size_t(to)];
                // Links from earlier levels have fewer hops and are skipped. A link already
                // reached on this same pass (h == n) is compared by latency instead.
                if (h != 0 && h < n)
                    continue;
                if (excluded && (*excluded)[size_t(to)])
                    continue;
                const std::int64_t total = LinkGraph::addPs(latency[size_t(from)], graph.latencyPs(to));
                if (h == 0) {
                    h = n;
                    latency[size_t(to)] = total;
                    previous[size_t(to)] = from;
                    // The tie flag passes down: the best route through a tied route is tied too.
                    ties[size_t(to)] = ties[size_t(from)];
                    touched.push_back(to);
                    next.push_back(to);
                } else if (total < latency[size_t(to)]) {
                    latency[size_t(to)] = total;
                    previous[size_t(to)] = from;
                    ties[size_t(to)] = ties[size_t(from)];
                } else if (total == latency[size_t(to)]) {
                    // On equal latency the predecessor of lower rank is kept, which is the earlier
                    // route by rule 3. For example, a link reached from predecessors ranked 3 and
                    // 4, each at latency 5, keeps 3 whichever comes first.
                    ties[size_t(to)] = 1;
                    if (rank[size_t(from)] < rank[size_t(previous[size_t(to)])])
                        previous[size_t(to)] = from;
                }
            }
        }
        level.swap(next);
    }
}

// Whether the best route to link a comes before that to link b of the same level by rule 3:
// by the routes up to their predecessors, then by their own names.
bool RouteSearch::better(int a, int b) const
{
    const int pa = previous[size_t(a)];
    const int pb = previous[size_t(b)];
    if (pa != pb) {
        // Only the first level has no predecessor, and there it is the same for all.
        return rank[size_t(pa)] < rank[size_t(pb)];
    }
    return graph.nameOrder(a) < graph.nameOrder(b);
}

int RouteSearch::arrival(int host, bool *tiedArrival) const
{
    int best = -1;
    bool tie = false;
    for (int link : graph.links(host)) {
        if (!reached(link))
            continue;
        if (best < 0) {
            best = link;
            tie = tied(link);
            continue;
        }
        const int h = hops[size_t(link)], hb = hops[size_t(best)];
        const std::int64_t l = latency[size_t(link)], lb = latency[size_t(best)];
        // A strictly better link resets tie to that link's own flag and drops any tie seen before.
        // Equal hops and latency set tie even when neither route is tied by itself.
        if (h < hb || (h == hb && l < lb)) {
            best = link;
            tie = tied(link);
        } else if (h == hb && l == lb) {
            tie = true;
            // Routes of one level compare by rank, whatever their levels before.
            if (rank[size_t(link)] < rank[size_t(best)])
                best = link;
        }
    }
    if (tiedArrival)
        *tiedArrival = tie;
    return best;
}

std::vector<int> RouteSearch::linksTo(int link) const
{
    std::vector<int> list;
    appendLinksTo(link, list);
    return list;
}

void RouteSearch::appendLinksTo(int link, std::vector<int> &list) const
{
    if (link < 0 || !reached(link))
        return;
    const size_t begin = list.size();
    // Walks predecessors back to -1, then reverses only the appended stretch, so it reads from the
    // source and earlier list contents stay in place.
    for (int v = link; v >= 0; v = previous[size_t(v)])
        list.push_back(v);
    std::reverse(list.begin() + std::ptrdiff_t(begin), list.end());
}
