"""Reads a SimGrid platform with SimGrid itself, in a process of its own, and tells the
application what a drawing of it needs, as one JSON object on standard output:

    {"hosts": [[name, speed], ...],
     "links": [[name, bandwidth, latency], ...],
     "joins": [[component, component], ...],
     "routes": [[source, destination, latency, bottleneck], ...],
     "pairs": n, "notes": [[kind, count, [first names]], ...]}

Hosts and links are by name; a split-duplex link (NAME_UP and NAME_DOWN) is one link NAME.
Joins are the components that a route of SimGrid's goes straight from one to the other:
host to first link, link to link, last link to host; the drawing joins them with a
connection. Where three links or more meet otherwise than around one of them (a router, a
cluster's crossbar), a junction link of no latency and ample bandwidth joins them instead.
Routes are the pairs of hosts whose route was asked of SimGrid (by host number), with the
route's latency and the bandwidth of its narrowest link (-1, -1: no route): all pairs up to
ALL_PAIRS hosts, else the routes to and from the first SOURCES hosts and a sample of others;
"pairs" counts all ordered pairs. Notes list what the drawing cannot carry, by kind.

A platform SimGrid refuses ends the process with exit code 3, SimGrid's reason on standard
error.
"""

import json
import random
import sys
import xml.etree.ElementTree


from . import quiet

# Up to this many hosts, the route of every ordered pair is asked; above, a sample.
ALL_PAIRS = 300
SOURCES = 3
SAMPLE = 20000
NAMED = 5


def _base(name, names):
    """The link a split-duplex half belongs to, or the name itself."""
    for suffix in ("_UP", "_DOWN"):
        if name.endswith(suffix):
            other = name[: -len(suffix)] + ("_DOWN" if suffix == "_UP" else "_UP")
            if other in names:
                return name[: -len(suffix)]
    return name


def _pairs(count):
    if count <= ALL_PAIRS:
        return [(a, b) for a in range(count) for b in range(count) if a != b]
    pairs = [(a, b) for a in range(min(SOURCES, count)) for b in range(count)]
    pairs += [(b, a) for a, b in pairs]
    chance = random.Random(count)
    pairs += [(chance.randrange(count), chance.randrange(count)) for _ in range(SAMPLE)]
    return [(a, b) for a, b in dict.fromkeys(pairs) if a != b]


def _key(x, y):
    return (x, y) if x < y else (y, x)


def _chosen_chains(chains):
    """The chains (host, links..., host) that show how components join. SimGrid lists the
    links of a route between zones in an order of its own, not always the order of the way;
    so where the routes of a pair both ways are not mirror images, the one whose weakest step
    is the most common among all routes is taken."""
    votes = {}
    for chain in chains.values():
        for x, y in zip(chain, chain[1:]):
            step = _key(x, y)
            votes[step] = votes.get(step, 0) + 1

    def support(chain):
        steps = [votes[_key(x, y)] for x, y in zip(chain, chain[1:])]
        return (min(steps), sum(steps))

    chosen = []
    for (a, b), chain in chains.items():
        back = chains.get((b, a))
        if back is None or back == chain[::-1]:
            chosen.append(chain)
        elif support(chain) > support(back) or (support(chain) == support(back) and a < b):
            chosen.append(chain)
            chosen.append(chain[::-1])
    return chosen


def _junctions(joins, hosts, links, chains):
    """Replaces links meeting at one point by a junction where needed. The links that touch a
    host meet other links at their far end: such links joined to each other make a group,
    with the other links they touch. A group whose joins make a tree (a backbone and the links
    around it) keeps its connections; a group of three links or more with a cycle (a router, a
    cluster's crossbar) gets a junction link joined to each of them instead, unless a route
    goes from one of them to another through something else (a ring, not a point).
    Returns the junctions as {name: members}."""
    host_set = set(hosts)
    neighbours = {}
    for x, y in joins:
        neighbours.setdefault(x, set()).add(y)
        neighbours.setdefault(y, set()).add(x)
    ending = {link for link in links if neighbours.get(link, set()) & host_set}
    parent = {}

    def find(x):
        root = x
        while parent.get(root, root) != root:
            root = parent[root]
        while parent.get(x, x) != root:
            parent[x], x = root, parent[x]
        return root

    for link in sorted(ending):
        for other in neighbours[link] & ending:
            parent[find(other)] = find(link)
    groups = {}
    for link in sorted(ending):
        groups.setdefault(find(link), set()).add(link)

    junctions = {}
    taken = set(hosts) | set(links)
    for group in groups.values():
        members = set(group)
        for link in group:
            members |= neighbours[link] - host_set
        edges = {_key(m, other) for m in members for other in neighbours.get(m, set()) & members}
        if len(members) < 3 or len(edges) < len(members) or _crossed_apart(members, chains):
            continue
        name = _junction_name(sorted(members), taken)
        taken.add(name)
        junctions[name] = sorted(members)
        for edge in edges:
            joins.pop(edge, None)
        for m in sorted(members):
            joins[_key(name, m)] = None
    return junctions


def _crossed_apart(members, chains):
    """Whether a route crosses two of the links with something else between them."""
    for chain in chains:
        places = [i for i, name in enumerate(chain) if name in members]
        if len(places) > 2 or (len(places) == 2 and places[1] != places[0] + 1):
            return True
    return False


def _junction_name(members, taken):
    prefix = members[0]
    for m in members[1:]:
        while not m.startswith(prefix):
            prefix = prefix[:-1]
    prefix = prefix.rstrip("_-. ")
    for word in ("_link", "-link"):
        if prefix.endswith(word):
            prefix = prefix[: -len(word)]
    name = f"{prefix}_junction" if prefix else "junction"
    number = 1
    candidate = name
    while candidate in taken:
        number += 1
        candidate = f"{name}{number}"
    return candidate


def _unread_attributes(path, ignored):
    """What SimGrid reads but does not tell again, found in the file itself when it is XML:
    sharing policies other than shared, properties, and profiles that change figures over
    time, of every element but those whose id is ignored. Returns {kind: [names]}."""
    found = {"sharing-policies": [], "properties": [], "profiles": []}
    try:
        root = xml.etree.ElementTree.parse(path).getroot()
    except (xml.etree.ElementTree.ParseError, OSError, ValueError):
        return found
    for element in root.iter():
        name = element.get("id", element.tag)
        if name in ignored:
            continue
        for attribute in ("sharing_policy", "bb_sharing_policy"):
            if element.get(attribute, "SHARED").upper() not in ("SHARED", "SPLITDUPLEX"):
                found["sharing-policies"].append(f"{name} ({element.get(attribute)})")
        if any(attribute.endswith("_file") for attribute in element.keys()) or element.tag in ("trace", "trace_connect"):
            found["profiles"].append(name)
        for child in element:
            if child.tag == "prop":
                found["properties"].append(f"{name}: {child.get('id')}")
    return found


def read(path):
    """What the drawing of the platform at path needs (see the module's text)."""
    simgrid = quiet.import_simgrid()
    engine = simgrid.Engine(["gridsim_import", "--log=root.thres:critical"])
    engine.load_platform(path)
    # Graph zones (Floyd, Dijkstra) compute their routes when sealed.
    engine.netzone_root.seal()
    hosts = list(engine.all_hosts)
    # SimGrid's own loopback, of hosts to themselves: a drawing has its own.
    simgrid_links = [link for link in engine.all_links if link.name != "__loopback__"]
    link_names = {link.name for link in simgrid_links}
    base_of = {link.name: _base(link.name, link_names) for link in engine.all_links}
    bandwidth_of = {link.name: link.bandwidth for link in engine.all_links}
    split = sorted({base_of[link.name] for link in simgrid_links if base_of[link.name] != link.name})

    links = {}
    for link in simgrid_links:
        base = base_of[link.name]
        # A split-duplex link is drawn with the figures of its way up.
        if base not in links or link.name.endswith("_UP"):
            links[base] = [link.bandwidth, link.latency]

    host_names = [host.name for host in hosts]
    count = len(hosts)
    routes = []
    empty = []
    repeated = []
    chains = {}
    for a, b in _pairs(count):
        try:
            route, latency = hosts[a].route_to(hosts[b])
        except ValueError:
            routes.append([a, b, -1, -1])
            continue
        simgrid_names = [link.name for link in route]
        names = []
        for name in simgrid_names:
            base = base_of[name]
            if not names or names[-1] != base:
                names.append(base)
        if not names:
            empty.append(f"{host_names[a]} -> {host_names[b]}")
            routes.append([a, b, -1, -1])
            continue
        if len(set(simgrid_names)) < len(simgrid_names) or len(set(names)) < len(names):
            repeated.append(f"{host_names[a]} -> {host_names[b]}")
        chains[(a, b)] = (host_names[a], *names, host_names[b])
        routes.append([a, b, latency, min(bandwidth_of[name] for name in simgrid_names)])

    joins = {}
    chosen = _chosen_chains(chains)
    for chain in chosen:
        for x, y in zip(chain, chain[1:]):
            joins[_key(x, y)] = None
    crossed = {name for chain in chains.values() for name in chain[1:-1]}
    # Links of hosts to themselves alone: a drawing gives every host a loopback of its own.
    loopbacks = set()
    for host in hosts:
        try:
            loopbacks.update(base_of[link.name] for link in host.route_to(host)[0])
        except ValueError:
            pass
    loopbacks = sorted((loopbacks & set(links)) - crossed)
    for name in loopbacks:
        del links[name]
    junctions = _junctions(joins, host_names, list(links), chosen)
    for name, members in junctions.items():
        # Never the narrowest link of a route: the junction carries what all its links carry.
        links[name] = [sum(links[m][0] for m in members), 0.0]

    notes = []

    def note(kind, names):
        if names:
            notes.append([kind, len(names), list(names[:NAMED])])

    note("junctions", sorted(junctions))
    note("split-duplex", split)
    note("cores", [h.name for h in hosts if h.core_count > 1])
    note("speed-levels", [h.name for h in hosts if h.pstate_count > 1])
    note("disks", [h.name for h in hosts if h.get_disks()])
    note("empty-routes", empty)
    note("repeated-links", repeated)
    note("loopbacks", loopbacks)
    note("unjoined-links", sorted(set(links) - crossed - set(junctions)))
    # The loopbacks go, and with them what the file says of them.
    for kind, names in _unread_attributes(path, set(loopbacks)).items():
        note(kind, names)
    return {"hosts": [[h.name, h.speed] for h in hosts],
            "links": [[name, bandwidth, latency] for name, (bandwidth, latency) in links.items()],
            "joins": [list(pair) for pair in joins],
            "routes": routes,
            "pairs": count * (count - 1),
            "notes": notes}


def main(argv):
    if len(argv) != 1:
        print("usage: gridsim_import.py PLATFORM", file=sys.stderr)
        return 2
    try:
        description = read(argv[0])
    except Exception as error:  # noqa: B902 - whatever SimGrid refuses, say it
        print(f"{error}", file=sys.stderr)
        return 3
    json.dump(description, sys.stdout)
    sys.stdout.flush()
    return 0
