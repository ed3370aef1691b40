#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/routesearch.h"

class LinkGraph;

// The routes of every pair of grid nodes by RouteSearch's rule, in a form whose size follows
// the network rather than the square of its hosts.
//
// Links are pruned from the leaves inwards: a link joined to at most one other link that is
// still there, and with no grid node joined to more than one link on it, hangs from that
// other link. What stays is the core. Each core link with grid nodes in the tree that hangs
// from it is a member of the plan, as is every grid node joined to several links; grid nodes
// joined to no link are isolated. On a core link that a grid node of several links is on,
// each grid node is a member of its own, and each tree hanging from it too. Within a tree there is one way between two links; between
// members, the core routes of RouteSearch. A route from a to b is then
//   in one tree:      the tree's path from a's link to b's link;
//   across members:   exit(a), the core route from a's member to b's member, entry(b),
// where a tree's exit is the path from a's link up to and including its root, its entry the
// path down from (not including) its root, and a grid node's own member adds nothing. Members
// of different connected parts, and isolated grid nodes, have no route.
// This is the route of the rule for every pair: whatever route leaves a tree does so through
// its root, and in the core the rule is applied from the member onwards.
class RoutingPlan
{
public:
    struct Member {
        enum Kind { Tree, Host };
        Kind kind = Tree;
        // The root link of a tree, or the grid node.
        int vertex = -1;
        // Its grid nodes, in ascending vertex.
        std::vector<int> hosts;
        // The connected parts of the network it belongs to, numbered from 0: one for a tree,
        // those of its links for a grid node.
        std::vector<int> parts;
    };

    explicit RoutingPlan(const LinkGraph &graph);
    ~RoutingPlan();

    const LinkGraph &graph() const { return links; }

    // The link a link hangs from, -1 for a core link.
    int parent(int link) const { return parents[size_t(link)]; }
    // The link at the top of a link's tree: the core link it hangs from, or the link below it
    // when a grid node of several links is on that core link (the link itself in the core).
    int root(int link) const { return roots[size_t(link)]; }
    bool isTreeRoot(int link) const;
    // The links that hang from a link, in ascending vertex.
    const std::vector<int> &children(int link) const { return childLists[size_t(link)]; }
    // The links pruned, children before their parents.
    const std::vector<int> &pruned() const { return pruneOrder; }

    const std::vector<Member> &members() const { return memberList; }
    // The member of a grid node, -1 for an isolated one.
    int memberOf(int host) const { return memberOfHost[size_t(host)]; }
    // The link of a grid node in a tree member, -1 otherwise.
    int attachment(int host) const;
    const std::vector<int> &isolatedHosts() const { return isolated; }
    int partCount() const { return parts; }

    // Whether a route joins two different grid nodes.
    bool joined(int a, int b) const;
    // The links of the route from grid node a to grid node b (a != b), appended to list;
    // false, with nothing appended, when there is none.
    bool route(int a, int b, std::vector<int> &list) const;

    // How many pairs of different grid nodes no route joins; with a subset (by grid node),
    // only pairs of two grid nodes of it. Linear in the network, but for grid nodes joined to
    // several links, which count pair by pair among themselves.
    std::int64_t unjoinedPairCount(const std::vector<char> *subset = nullptr) const;
    // Calls visit(a, b) for each pair a < b that no route joins, by a then b, until it returns
    // false.
    void forEachUnjoinedPair(const std::function<bool(int a, int b)> &visit) const;
    // A pair of grid nodes joined by more than one route of as few links and as little
    // latency, the first by member; false when there is none.
    bool firstTiedPair(int *a, int *b) const;

    // The core route from one member to another of the same part: for a tree, from (not
    // including) its root; to a tree, up to and including its root; for a grid node, from
    // its first link, to a grid node, up to its last. tied says whether another route of as
    // many links and as much latency joins them.
    const std::vector<int> &coreRoute(int from, int to, bool *tied = nullptr) const;
    // Whether there is one (it may hold no link: from a tree to a grid node on its root).
    bool coreJoined(int from, int to) const;

    // exit and entry of a grid node of a tree member (see above); nothing for a grid node
    // that is a member of its own.
    void appendExit(int host, std::vector<int> &list) const;
    void appendEntry(int host, std::vector<int> &list) const;

private:
    struct CoreRoutes {
        std::vector<std::vector<int>> to;
        std::vector<char> joined;
        std::vector<char> tied;
    };

    void prune();
    void placeHosts();
    void findParts();
    void appendTreePath(int from, int to, std::vector<int> &list) const;
    const CoreRoutes &coreRoutesFrom(int member) const;

    const LinkGraph &links;
    std::vector<int> parents;
    std::vector<int> roots;
    std::vector<int> depths;
    std::vector<std::vector<int>> childLists;
    std::vector<int> pruneOrder;
    std::vector<char> prunedLinks;
    // Links with no grid node of several links on them.
    std::vector<char> plain;
    // The links that core routes never enter: those that hang below a tree's root.
    std::vector<char> searchExcluded;
    std::vector<Member> memberList;
    std::vector<int> memberOfHost;
    std::vector<int> isolated;
    int parts = 0;

    // The core routes of each member, searched when first asked for.
    mutable std::vector<std::unique_ptr<CoreRoutes>> coreRoutes;
    mutable std::unique_ptr<RouteSearch> search;
};
