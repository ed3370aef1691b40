"""Loads a SimGrid platform with SimGrid alone and prints, as JSON, the route between every
ordered pair of hosts as SimGrid gives it: {"A -> B": [latency, narrowest bandwidth]}, or
null for a pair without a route. Host speeds come under "hosts".

Usage: route_table.py PLATFORM
"""

import json
import os
import sys

from simgrid import Engine

engine = Engine([sys.argv[0], "--log=root.thres:critical"])
engine.load_platform(sys.argv[1])
engine.netzone_root.seal()
hosts = engine.all_hosts
routes = {}
for src in hosts:
    for dst in hosts:
        if src is dst or src.name == dst.name:
            continue
        try:
            links, latency = src.route_to(dst)
        except ValueError:
            routes[f"{src.name} -> {dst.name}"] = None
            continue
        routes[f"{src.name} -> {dst.name}"] = [latency, min(link.bandwidth for link in links)] if links else None
print(json.dumps({"hosts": {host.name: host.speed for host in hosts}, "routes": routes}), flush=True)
os._exit(0)
