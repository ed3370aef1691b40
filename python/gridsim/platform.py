"""Reads the application's platform description and builds it as a SimGrid platform.

The file is the version-1 description the application writes: `cpu` elements (name, power),
`network_link` elements (name, bandwidth, latency) and one-way `route` elements (src, dst)
listing the links they cross as `route_element` children. Reading needs no SimGrid; building
does, and happens only in the simulation child.

Beside a file of shortest routes the application writes the same routes as SimGrid zones
(PATH.zones, JSON; see the application's ZoneDescription): SimGrid then finds each route on
need, and nothing grows with the square of the hosts. It is used only with the very file it
was written for (same size and time); otherwise the routes of the file are read. A large
network's file lists no routes between hosts (a `routes_omitted` element says so): it can only
be run with its zones.
"""

import json
import math
import os
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field

# Name of the link that carries the routes between hosts that the file does not join in either
# direction. It is turned off before the run, so a communication between such hosts fails with
# a Python exception in the actors instead of aborting the whole simulation.
NO_ROUTE_LINK = "(no route)"
# The link from each host to itself. It is built as SimGrid builds its own loopback, as a fat
# pipe: a local copy on one host does not slow one on another.
LOOPBACK_LINK = "loopback"
ZONES_SUFFIX = ".zones"


class PlatformError(Exception):
    """The platform file cannot be used; the message names the file and the culprit."""


@dataclass
class Platform:
    hosts: dict = field(default_factory=dict)       # name -> power, in file order
    links: dict = field(default_factory=dict)       # name -> (bandwidth, latency), in file order
    routes: dict = field(default_factory=dict)      # (src, dst) -> [link names], first listed
    duplicated: list = field(default_factory=list)  # (src, dst) listed more than once

    def missing_routes(self):
        """Every (source, destination) pair of hosts, a host with itself included, that has
        no route, in host order."""
        return [(src, dst) for src in self.hosts for dst in self.hosts
                if (src, dst) not in self.routes]

    def fallback_routes(self):
        """What a run uses for each pair without a route: the links of the route the other
        way, in reverse, when there is one (as SimGrid's symmetrical routes do); None when
        the hosts are not joined in either direction."""
        fallbacks = {}
        for src, dst in self.missing_routes():
            back = self.routes.get((dst, src))
            fallbacks[(src, dst)] = list(reversed(back)) if back is not None else None
        return fallbacks

    def unreachable(self):
        """Whether some pair of hosts has no route in either direction."""
        return None in self.fallback_routes().values()

    def warnings(self, unreachable=True):
        """Lines that tell the user about duplicated and missing routes; with `unreachable`
        false, not about the hosts that no route joins (someone has told the user already)."""
        lines = []
        if self.duplicated:
            pairs = ", ".join(f"{src} -> {dst}" for src, dst in self.duplicated)
            lines.append(f"Warning: the platform lists several routes for {pairs}; "
                         "the first route listed is used.")
        fallbacks = self.fallback_routes()
        for (src, dst), links in fallbacks.items():
            if links is not None:
                lines.append(f"Warning: no route from {src} to {dst}; "
                             f"the route from {dst} to {src} is used in reverse.")
        names = list(self.hosts) if unreachable else []
        for position, src in enumerate(names):
            partners = ["itself" if dst == src else dst for dst in names[position:]
                        if (src, dst) in fallbacks and fallbacks[(src, dst)] is None]
            if partners:
                lines.append(f"Warning: no route between {src} and {', '.join(partners)}; "
                             "a communication between them will fail.")
        return lines


@dataclass
class ZonedPlatform:
    """A platform read from its zone description: the hosts and links, and the zones that
    carry the routes."""
    description: dict
    hosts: dict = field(default_factory=dict)       # name -> power, in file order

    def unreachable(self):
        return self.description["unreachable"]["count"] > 0

    def warnings(self, unreachable=True):
        lines = []
        if not unreachable:
            return lines
        names = [host[0] for host in self.description["hosts"]]
        for a, b in self.description["unreachable"]["pairs"]:
            lines.append(f"Warning: no route between {names[a]} and {names[b]}; "
                         "a communication between them will fail.")
        more = self.description["unreachable"]["count"] - len(self.description["unreachable"]["pairs"])
        if more > 0:
            lines.append(f"Warning: {more} more pairs of hosts have no route between them.")
        return lines


def read_platform(path):
    """Reads the platform file, or its zone description when one was written for it; raises
    PlatformError when it is unusable."""
    zoned = _read_zones(path)
    if zoned is not None:
        return zoned
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise PlatformError(f"Cannot read the platform file {path}: {error}") from None
    if root.tag != "platform_description":
        raise PlatformError(f"{path} is not a platform description "
                            f"(its root element is <{root.tag}>).")
    platform = Platform()
    for element in root:
        if element.tag == "cpu":
            _read_host(platform, element, path)
        elif element.tag == "network_link":
            _read_link(platform, element, path)
    for element in root.findall("route"):
        _read_route(platform, element, path)
    omitted = root.find("routes_omitted")
    if omitted is not None:
        raise PlatformError(
            f"{path} lists no routes between its hosts ({omitted.get('pairs')} pairs of hosts "
            f"are too many to list); the routes are in {path}{ZONES_SUFFIX}, written for that "
            "file by Tarvello, which is missing or belongs to another version of the file. "
            "Pass gridsim.run the platform file the run was given.")
    return platform


def _read_zones(path):
    """The zone description written for the file at path, None when there is none for it."""
    try:
        with open(path + ZONES_SUFFIX, "rb") as stream:
            description = json.load(stream)
        info = os.stat(path)
        written_for = description["platform"]
        if (description.get("format") != "tarvello-zones" or description.get("version") != 1
                or int(written_for["size"]) != info.st_size
                or int(written_for["mtime_ns"]) != info.st_mtime_ns):
            return None
    except (OSError, ValueError, KeyError, TypeError):
        return None
    zoned = ZonedPlatform(description)
    for name, power in description["hosts"]:
        zoned.hosts[name] = power
    return zoned


def _read_host(platform, element, path):
    name = _name(element, "cpu", path)
    if name in platform.hosts:
        raise PlatformError(f"{path}: two grid nodes are named {name}; "
                            "each grid node needs a name of its own.")
    power = _number(element, "power", path, f"the grid node {name}")
    if power <= 0:
        raise PlatformError(f"{path}: the grid node {name} has a power of {power}; "
                            "it must be above 0.")
    platform.hosts[name] = power


def _read_link(platform, element, path):
    name = _name(element, "network_link", path)
    if name in platform.links or name == NO_ROUTE_LINK:
        raise PlatformError(f"{path}: two links are named {name}; "
                            "each link needs a name of its own.")
    bandwidth = _number(element, "bandwidth", path, f"the link {name}")
    latency = _number(element, "latency", path, f"the link {name}")
    if bandwidth <= 0:
        raise PlatformError(f"{path}: the link {name} has a bandwidth of {bandwidth}; "
                            "it must be above 0.")
    if latency < 0:
        raise PlatformError(f"{path}: the link {name} has a negative latency ({latency}).")
    platform.links[name] = (bandwidth, latency)


def _read_route(platform, element, path):
    src, dst = element.get("src"), element.get("dst")
    for end in (src, dst):
        if end not in platform.hosts:
            raise PlatformError(f"{path}: a route from {src} to {dst} names "
                                f"{end!r}, which is not a grid node.")
    links = []
    for hop in element.findall("route_element"):
        link = hop.get("name")
        if link not in platform.links:
            raise PlatformError(f"{path}: the route from {src} to {dst} crosses "
                                f"{link!r}, which is not a link.")
        links.append(link)
    if (src, dst) in platform.routes:
        if (src, dst) not in platform.duplicated:
            platform.duplicated.append((src, dst))
        return
    platform.routes[(src, dst)] = links


def _name(element, tag, path):
    name = element.get("name")
    if not name:
        raise PlatformError(f"{path}: a <{tag}> element has no name.")
    return name


def _number(element, attribute, path, owner):
    text = element.get(attribute)
    try:
        value = float(text)
    except (TypeError, ValueError):
        value = math.nan
    if not math.isfinite(value):
        raise PlatformError(f"{path}: {owner} has no usable {attribute} ({text!r}).")
    return value


def _create_link(zone, name, bandwidth, latency):
    link = zone.create_link(name, bandwidth).set_latency(latency)
    if name == LOOPBACK_LINK:
        from simgrid import Link
        link.set_sharing_policy(Link.SharingPolicy.FATPIPE, None)
    return link.seal()


def build_platform(platform):
    """Creates the platform in the current SimGrid engine: one full-routing zone holding the
    hosts, the links and one-way routes, with the fallbacks for the pairs that have no route;
    or the zones of a zone description. Returns the SimGrid hosts by name."""
    if isinstance(platform, ZonedPlatform):
        return build_zones(platform.description)
    from simgrid import LinkInRoute, NetZone

    zone = NetZone.create_full_zone("AS0")
    hosts = {name: zone.create_host(name, power).seal()
             for name, power in platform.hosts.items()}
    links = {}
    for name, (bandwidth, latency) in platform.links.items():
        links[name] = _create_link(zone, name, bandwidth, latency)
    for (src, dst), route in platform.routes.items():
        zone.add_route(hosts[src].netpoint, hosts[dst].netpoint, None, None,
                       [LinkInRoute(links[name]) for name in route], False)
    dead = None
    for (src, dst), route in platform.fallback_routes().items():
        if route is None:
            if dead is None:
                dead = zone.create_link(NO_ROUTE_LINK, 1.0).seal()
            crossed = [dead]
        else:
            crossed = [links[name] for name in route]
        zone.add_route(hosts[src].netpoint, hosts[dst].netpoint, None, None,
                       [LinkInRoute(link) for link in crossed], False)
    zone.seal()
    if dead is not None:
        dead.turn_off()
    return hosts


def build_zones(description):
    """Creates the zones of a zone description in the current SimGrid engine, with the hosts,
    the links, the routers that are the zones' gateways and the routes of each zone. Returns
    the SimGrid hosts by name."""
    from simgrid import LinkInRoute, NetZone

    entries = description["zones"]
    zones = []
    for entry in entries:
        create = NetZone.create_full_zone if entry["routing"] == "Full" else NetZone.create_star_zone
        zone = create(entry["name"])
        if entry["parent"] >= 0:
            zone.set_parent(zones[entry["parent"]])
        zones.append(zone)
    top = zones[0]
    in_route = [LinkInRoute(_create_link(top, name, bandwidth, latency))
                for name, bandwidth, latency in description["links"]]
    loopback = [LinkInRoute(_create_link(top, LOOPBACK_LINK, 498000000, 0.000015))]
    dead = None
    if any("-1" in route.split() for entry in entries for route in _route_lists(entry)):
        dead = top.create_link(NO_ROUTE_LINK, 1.0).seal()
        in_route.append(LinkInRoute(dead))    # link -1

    def crossed(links):
        return [in_route[int(link)] for link in links.split()]

    host_specs = description["hosts"]
    hosts = [None] * len(host_specs)
    routers = []
    for entry, zone in zip(entries, zones):
        for index in entry["hosts"]:
            name, power = host_specs[index]
            hosts[index] = zone.create_host(name, power).seal()
        routers.extend(zone.create_router(name) for name in entry["routers"])

    # Each point once: its netpoint, and its gateway when it is a zone.
    points = {}

    def point(reference):
        kind, index = reference
        found = points.get((kind, index))
        if found is None:
            if kind == "h":
                found = (hosts[index].netpoint, None)
            elif kind == "r":
                found = (routers[index], None)
            else:
                found = (zones[index].netpoint, point(entries[index]["gateway"])[0])
            points[(kind, index)] = found
        return found

    for entry, zone in reversed(list(zip(entries, zones))):
        add_route = zone.add_route
        for index in entry["hosts"]:
            end = hosts[index].netpoint
            add_route(end, end, None, None, loopback, False)
        for reference, up, down in entry["star"]:
            end, gateway = point(reference)
            add_route(end, None, gateway, None, crossed(up), False)
            add_route(None, end, None, gateway, crossed(down), False)
        for source, destination, route in entry["full"]:
            src, src_gateway = point(source)
            dst, dst_gateway = point(destination)
            add_route(src, dst, src_gateway, dst_gateway, crossed(route), False)
        zone.seal()
    if dead is not None:
        dead.turn_off()
    return {host.name: host for host in hosts}


def _route_lists(entry):
    for _, up, down in entry["star"]:
        yield up
        yield down
    for _, _, route in entry["full"]:
        yield route
