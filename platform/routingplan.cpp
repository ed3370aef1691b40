/*
 * Builds, once in the constructor, the tree-and-core split that routes are read from. prune peels
 * plain leaf links into trees hanging from the core, placeHosts groups grid nodes into members,
 * and findParts numbers the connected parts each member touches. route joins either a tree path or
 * an exit, a core route and an entry. Core routes are searched per source member only on first
 * request and then cached. A single RouteSearch does all the searches, and its excluded set keeps
 * them out of tree interiors.
 */
#include "platform/routingplan.h"

#include <algorithm>
#include <deque>
#include <numeric>

#include "platform/linkgraph.h"

namespace {

// Union-find lookup with path halving: each step points v at its grandparent, so later lookups
// along the same chain are shorter.
int findSet(std::vector<int> &sets, int v)
{
    while (sets[size_t(v)] != v) {
        sets[size_t(v)] = sets[size_t(sets[size_t(v)])];
        v = sets[size_t(v)];
    }
    return v;
}

} // namespace

RoutingPlan::RoutingPlan(const LinkGraph &graph)
    : links(graph)
    , parents(size_t(graph.size()), -1)
    , roots(size_t(graph.size()), -1)
    , depths(size_t(graph.size()), 0)
    , childLists(size_t(graph.size()))
    , prunedLinks(size_t(graph.size()), 0)
    , memberOfHost(size_t(graph.hostCount()), -1)
{
    // The order matters: placeHosts needs plain and roots from prune, findParts needs the members,
    // and the cache needs one slot per member.
    prune();
    placeHosts();
    findParts();
    coreRoutes.resize(memberList.size());
}

RoutingPlan::~RoutingPlan() = default;

void RoutingPlan::prune()
{
    const int first = links.link(0);
    const int end = links.size();
    // degree counts the neighbours of a link that are not yet pruned; it drops each time one of
    // them is pruned.
    std::vector<int> degree(size_t(end), 0);
    plain.assign(size_t(end), 1);
    for (int v = first; v < end; ++v)
        degree[size_t(v)] = int(links.links(v).size());
    // These links are never queued, so they stay in the core, though trees can still hang from
    // them.
    for (int host = 0; host < links.hostCount(); ++host) {
        if (links.links(host).size() > 1) {
            for (int link : links.links(host))
                plain[size_t(link)] = 0;
        }
    }

    std::deque<int> leaves;
    std::vector<char> queued(size_t(end), 0);
    for (int v = first; v < end; ++v) {
        if (plain[size_t(v)] && degree[size_t(v)] <= 1) {
            leaves.push_back(v);
            queued[size_t(v)] = 1;
        }
    }
    // For example, plain links A and B hang off a core link C on a cycle. A (degree 1) is pruned
    // under B, and B's degree drops to 1. B is then pruned under C, and C's degree falls from 3 to
    // 2, so C stays.
    while (!leaves.empty()) {
        const int leaf = leaves.front();
        leaves.pop_front();
        // The last link of a tree stays: it is the tree's root.
        if (degree[size_t(leaf)] == 0)
            continue;
        // A leaf of degree 1 has exactly one unpruned neighbour left, since degree only falls when
        // a neighbour is pruned; that neighbour becomes its parent.
        int up = -1;
        for (int next : links.links(leaf)) {
            if (!prunedLinks[size_t(next)]) {
                up = next;
                break;
            }
        }
        parents[size_t(leaf)] = up;
        prunedLinks[size_t(leaf)] = 1;
        pruneOrder.push_back(leaf);
        childLists[size_t(up)].push_back(leaf);
        if (--degree[size_t(up)] <= 1 && plain[size_t(up)] && !queued[size_t(up)]) {
            leaves.push_back(up);
            queued[size_t(up)] = 1;
        }
    }

    // Unpruned links form the core and are their own roots. Children are sorted so that children()
    // is ascending.
    for (int v = first; v < end; ++v) {
        if (!prunedLinks[size_t(v)])
            roots[size_t(v)] = v;
        std::sort(childLists[size_t(v)].begin(), childLists[size_t(v)].end());
    }
    // Reverse prune order visits parents before children, so a parent's root and depth are already
    // set when its children read them. Core links keep depth 0.
    for (auto it = pruneOrder.rbegin(); it != pruneOrder.rend(); ++it) {
        const int up = parents[size_t(*it)];
        // Below a core link that a grid node of several links is on, each hanging tree is a
        // member of its own (see placeHosts).
        roots[size_t(*it)] = plain[size_t(up)] ? roots[size_t(up)] : *it;
        depths[size_t(*it)] = depths[size_t(up)] + 1;
    }
    // Only links strictly below a tree root are excluded; roots stay searchable because core
    // routes end at them.
    searchExcluded.assign(size_t(end), 0);
    for (int link : pruneOrder)
        searchExcluded[size_t(link)] = roots[size_t(link)] != link;
}

void RoutingPlan::placeHosts()
{
    // A member is numbered when its first grid node comes, so members go in the order of
    // their first grid nodes.
    std::vector<int> memberOfRoot(size_t(links.size()), -1);
    for (int host = 0; host < links.hostCount(); ++host) {
        const std::vector<int> &joined = links.links(host);
        if (joined.empty()) {
            isolated.push_back(host);
            continue;
        }
        int member = -1;
        // A grid node on a link that a grid node of several links is on too is a member of its
        // own: a tree's route out ends with its root link, so the route from that tree to such
        // a grid node would hold no link, which SimGrid refuses.
        if (joined.size() == 1 && plain[size_t(joined.front())]) {
            // The first grid node found on a tree creates that tree's member; memberOfRoot maps
            // the root link to it for the grid nodes that follow.
            int &ofRoot = memberOfRoot[size_t(roots[size_t(joined.front())])];
            if (ofRoot < 0) {
                ofRoot = int(memberList.size());
                Member tree;
                tree.kind = Member::Tree;
                tree.vertex = roots[size_t(joined.front())];
                memberList.push_back(tree);
            }
            member = ofRoot;
        } else {
            member = int(memberList.size());
            Member own;
            own.kind = Member::Host;
            own.vertex = host;
            memberList.push_back(own);
        }
        // Grid nodes are visited in ascending order, so each member's hosts list stays ascending.
        memberList[size_t(member)].hosts.push_back(host);
        memberOfHost[size_t(host)] = member;
    }
}

void RoutingPlan::findParts()
{
    // Parts are sets of links: a grid node joined to several links is never crossed, so it
    // joins no parts together. It belongs to those of all its links.
    std::vector<int> sets(size_t(links.size()));
    std::iota(sets.begin(), sets.end(), 0);
    // Adjacent links are merged, with the smaller set number becoming the representative.
    for (int v = links.link(0); v < links.size(); ++v) {
        for (int next : links.links(v)) {
            const int a = findSet(sets, v), b = findSet(sets, next);
            if (a != b)
                sets[size_t(std::max(a, b))] = std::min(a, b);
        }
    }
    // Numbers are given out in the order members first use them, so a part without any grid node
    // gets no number and is not counted in parts.
    std::vector<int> numbers(size_t(links.size()), -1);
    for (Member &member : memberList) {
        std::vector<int> of;
        if (member.kind == Member::Tree)
            of.push_back(findSet(sets, member.vertex));
        else
            for (int link : links.links(member.vertex))
                of.push_back(findSet(sets, link));
        std::sort(of.begin(), of.end());
        of.erase(std::unique(of.begin(), of.end()), of.end());
        for (int &set : of) {
            int &number = numbers[size_t(set)];
            if (number < 0)
                number = parts++;
            set = number;
        }
        // Renumbering breaks the sorted order, so the numbers are sorted again for the
        // set_intersection in joined.
        std::sort(of.begin(), of.end());
        member.parts = of;
    }
}

int RoutingPlan::attachment(int host) const
{
    const int member = memberOfHost[size_t(host)];
    if (member < 0 || memberList[size_t(member)].kind != Member::Tree)
        return -1;
    return links.links(host).front();
}

bool RoutingPlan::isTreeRoot(int link) const
{
    return roots[size_t(link)] == link;
}

bool RoutingPlan::joined(int a, int b) const
{
    const int ma = memberOfHost[size_t(a)], mb = memberOfHost[size_t(b)];
    if (ma < 0 || mb < 0)
        return false;
    // Two grid nodes of one member lie in one tree and are always joined.
    if (ma == mb)
        return true;
    const std::vector<int> &pa = memberList[size_t(ma)].parts;
    const std::vector<int> &pb = memberList[size_t(mb)].parts;
    if (pa.size() == 1 && pb.size() == 1)
        return pa.front() == pb.front();
    std::vector<int> common;
    std::set_intersection(pa.begin(), pa.end(), pb.begin(), pb.end(), std::back_inserter(common));
    return !common.empty();
}

bool RoutingPlan::route(int a, int b, std::vector<int> &list) const
{
    const int ma = memberOfHost[size_t(a)], mb = memberOfHost[size_t(b)];
    if (ma < 0 || mb < 0 || a == b)
        return false;
    // Same member with a != b can only be a tree, since a grid node's own member has a single grid
    // node. The route is the tree path between their links.
    if (ma == mb) {
        appendTreePath(attachment(a), attachment(b), list);
        return true;
    }
    const CoreRoutes &core = coreRoutesFrom(ma);
    if (!core.joined[size_t(mb)])
        return false;
    // For example, if a is on A, under B, under root C, the exit is A, B, C. The core route starts
    // after C, and entry(b) adds the links from below b's root down to b's link.
    appendExit(a, list);
    list.insert(list.end(), core.to[size_t(mb)].begin(), core.to[size_t(mb)].end());
    appendEntry(b, list);
    return true;
}

const std::vector<int> &RoutingPlan::coreRoute(int from, int to, bool *tied) const
{
    const CoreRoutes &core = coreRoutesFrom(from);
    if (tied)
        *tied = core.tied[size_t(to)] != 0;
    return core.to[size_t(to)];
}

bool RoutingPlan::coreJoined(int from, int to) const
{
    return coreRoutesFrom(from).joined[size_t(to)] != 0;
}

void RoutingPlan::appendExit(int host, std::vector<int> &list) const
{
    int link = attachment(host);
    if (link < 0)
        return;
    for (; !isTreeRoot(link); link = parents[size_t(link)])
        list.push_back(link);
    list.push_back(link);
}

void RoutingPlan::appendEntry(int host, std::vector<int> &list) const
{
    const size_t begin = list.size();
    // Links are collected from b's link upward, stopping short of the root, then reversed to read
    // downward. A grid node on the root link itself adds nothing.
    for (int link = attachment(host); link >= 0 && !isTreeRoot(link); link = parents[size_t(link)])
        list.push_back(link);
    std::reverse(list.begin() + std::ptrdiff_t(begin), list.end());
}

void RoutingPlan::appendTreePath(int from, int to, std::vector<int> &list) const
{
    std::vector<int> down;
    // The deeper end climbs (from climbs on equal depth) until both ends meet at their common
    // ancestor, which is pushed once. For example, from A (depth 2, parent B, whose parent is C)
    // to D (depth 1, parent C): A and B are pushed, D is collected, and the result is A, B, C, D.
    while (from != to) {
        if (depths[size_t(from)] >= depths[size_t(to)]) {
            list.push_back(from);
            from = parents[size_t(from)];
        } else {
            down.push_back(to);
            to = parents[size_t(to)];
        }
    }
    list.push_back(from);
    list.insert(list.end(), down.rbegin(), down.rend());
}

const RoutingPlan::CoreRoutes &RoutingPlan::coreRoutesFrom(int member) const
{
    std::unique_ptr<CoreRoutes> &cached = coreRoutes[size_t(member)];
    if (cached)
        return *cached;
    // One RouteSearch is shared by all members. Its results are copied into CoreRoutes before the
    // next call to from overwrites them.
    if (!search) {
        search = std::make_unique<RouteSearch>(links);
        search->setExcluded(&searchExcluded);
    }
    const Member &source = memberList[size_t(member)];
    search->from(source.vertex);
    auto core = std::make_unique<CoreRoutes>();
    const size_t count = memberList.size();
    core->to.resize(count);
    core->joined.assign(count, 0);
    core->tied.assign(count, 0);
    for (size_t t = 0; t < count; ++t) {
        if (int(t) == member)
            continue;
        const Member &target = memberList[t];
        bool tie = false;
        int last = -1;
        // A tree target is reached through its root link; a grid-node target through the best of
        // its links.
        if (target.kind == Member::Tree) {
            last = search->reached(target.vertex) ? target.vertex : -1;
            tie = last >= 0 && search->tied(last);
        } else {
            last = search->arrival(target.vertex, &tie);
        }
        if (last < 0)
            continue;
        std::vector<int> &path = core->to[t];
        search->appendLinksTo(last, path);
        // A tree's exit already ends with its root.
        if (source.kind == Member::Tree)
            path.erase(path.begin());
        core->joined[t] = 1;
        core->tied[t] = tie ? 1 : 0;
    }
    cached = std::move(core);
    return *cached;
}

std::int64_t RoutingPlan::unjoinedPairCount(const std::vector<char> *subset) const
{
    const auto counts = [subset](int host) { return !subset || (*subset)[size_t(host)]; };
    std::int64_t hosts = 0;
    std::vector<std::int64_t> inPart(size_t(parts), 0);
    std::vector<int> multiHomed;
    for (const Member &member : memberList) {
        for (int host : member.hosts) {
            if (!counts(host))
                continue;
            ++hosts;
            // Tree grid nodes only need a tally per part. Grid nodes of their own members are kept
            // aside to be paired one by one.
            if (member.kind == Member::Tree)
                ++inPart[size_t(member.parts.front())];
            else
                multiHomed.push_back(int(&member - memberList.data()));
        }
    }
    for (int host : isolated)
        hosts += counts(host) ? 1 : 0;

    // Joined pairs are counted directly: every two tree grid nodes of one part, each own-member
    // grid node with all tree grid nodes of its parts, and own-member pairs through joined. For
    // example, three tree grid nodes in part 0 plus one isolated grid node give 6 pairs, 3 of them
    // joined, so 3 are unjoined.
    std::int64_t joinedPairs = 0;
    for (std::int64_t n : inPart)
        joinedPairs += n * (n - 1) / 2;
    for (size_t i = 0; i < multiHomed.size(); ++i) {
        const Member &own = memberList[size_t(multiHomed[i])];
        for (int part : own.parts)
            joinedPairs += inPart[size_t(part)];
        for (size_t j = i + 1; j < multiHomed.size(); ++j)
            joinedPairs += joined(own.hosts.front(), memberList[size_t(multiHomed[j])].hosts.front()) ? 1 : 0;
    }
    return hosts * (hosts - 1) / 2 - joinedPairs;
}

void RoutingPlan::forEachUnjoinedPair(const std::function<bool(int, int)> &visit) const
{
    const int count = links.hostCount();
    // With no isolated grid node and at most one part, every pair is joined, so there is nothing
    // to visit.
    if (isolated.empty() && parts <= 1)
        return;
    // The grid nodes of one tree part share a key; the next grid node of another key skips a
    // run of nodes that are all joined to a node of that key.
    std::vector<int> key(static_cast<size_t>(count));
    for (int host = 0; host < count; ++host) {
        const int member = memberOfHost[size_t(host)];
        // Keys of the form -1 - host are negative and distinct, so a grid node outside every tree
        // matches only itself.
        key[size_t(host)] = member >= 0 && memberList[size_t(member)].kind == Member::Tree
                                ? memberList[size_t(member)].parts.front()
                                : -1 - host;
    }
    // nextOtherKey[h] is the end of the run of equal keys that starts at h. For example, keys 0,
    // 0, 1 give nextOtherKey[0] = 2; the last entry stays count.
    std::vector<int> nextOtherKey(size_t(count) + 1, count);
    for (int host = count - 2; host >= 0; --host)
        nextOtherKey[size_t(host)] =
            key[size_t(host + 1)] != key[size_t(host)] ? host + 1 : nextOtherKey[size_t(host + 1)];
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count;) {
            if (key[size_t(b)] == key[size_t(a)]) {
                // Equal keys mean the same tree part and therefore joined, so the whole run is
                // skipped at once.
                b = nextOtherKey[size_t(b)];
                continue;
            }
            // A false return from visit stops the whole iteration, not just the current a.
            if (!joined(a, b) && !visit(a, b))
                return;
            ++b;
        }
    }
}

bool RoutingPlan::firstTiedPair(int *a, int *b) const
{
    // Ordered member pairs are scanned in index order, and each coreJoined call may run and cache
    // the search for from. Paths inside one tree have a single way, so only core routes are
    // checked.
    for (size_t from = 0; from < memberList.size(); ++from) {
        for (size_t to = 0; to < memberList.size(); ++to) {
            if (from == to || !coreJoined(int(from), int(to)))
                continue;
            bool tied = false;
            coreRoute(int(from), int(to), &tied);
            if (tied) {
                *a = memberList[from].hosts.front();
                *b = memberList[to].hosts.front();
                return true;
            }
        }
    }
    return false;
}
