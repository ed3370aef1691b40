#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class LinkGraph;

// The routes of one source by Tarvello's rule: from a grid node or a link, the route to every
// link and grid node it reaches has
//   1. the fewest links;
//   2. among those, the least total latency (in whole picoseconds);
//   3. among those, the sequence of link names that comes first read from the source
//      (names compared by character code; two links of one name by id).
// Nothing depends on the order of the connections in the network. The search goes through
// the links one hop count at a time: every route of n + 1 links is a best route of n links
// and one more link, so each level keeps one predecessor per link and ranks its routes in
// the order of rule 3, which the next level compares by predecessor rank, then by name.
// Time: the links and their joins reached, and sorting each level.
class RouteSearch
{
public:
    explicit RouteSearch(const LinkGraph &graph);

    // Links not to be entered (by vertex; empty: none). A source link is always entered.
    void setExcluded(const std::vector<char> *excluded) { this->excluded = excluded; }

    // Searches from a grid node or a link; forgets the previous search.
    void from(int source);

    int source() const { return start; }
    // Whether a link was reached (the source link included).
    bool reached(int link) const { return hops[size_t(link)] > 0; }
    int hopCount(int link) const { return hops[size_t(link)]; }
    std::int64_t latencyPs(int link) const { return latency[size_t(link)]; }
    // Whether another route to the link has as few links and as little latency.
    bool tied(int link) const { return ties[size_t(link)] != 0; }

    // The link through which the best route enters a grid node that is not the source; -1
    // when the search reached none of its links. tiedArrival says whether another route to it
    // is as good by rules 1 and 2.
    int arrival(int host, bool *tiedArrival = nullptr) const;

    // The links of the best route to a link, from the first link after the source grid node
    // (or the source link itself) to that link. Empty when it was not reached.
    std::vector<int> linksTo(int link) const;
    // Appends them to a list.
    void appendLinksTo(int link, std::vector<int> &list) const;

private:
    bool better(int a, int b) const;

    const LinkGraph &graph;
    const std::vector<char> *excluded = nullptr;
    int start = -1;
    std::vector<int> hops;          // 0: not reached
    std::vector<std::int64_t> latency;
    std::vector<int> previous;      // the link before on the best route, -1 at the first
    std::vector<int> rank;          // the order of the best routes of one level
    std::vector<char> ties;
    std::vector<int> touched;       // what the next search resets
};
