"""Builds a platform file with gridsim's reader in a fresh SimGrid engine and prints, as JSON,
what SimGrid then knows: host speeds, link bandwidths and latencies, the links of the route
between every ordered pair of hosts with its latency, and whether the platform was built from
the zone description beside the file.

Usage: dump_platform.py PLATFORM
"""

import json
import os
import sys

from gridsim import quiet
from gridsim.platform import ZonedPlatform, build_platform, read_platform

simgrid = quiet.import_simgrid()
engine = simgrid.Engine([sys.argv[0], "--log=root.thres:critical"])
platform = read_platform(sys.argv[1])
hosts = build_platform(platform)
dump = {
    "zoned": isinstance(platform, ZonedPlatform),
    "hosts": {host.name: host.speed for host in engine.all_hosts},
    "links": {link.name: [link.bandwidth, link.latency] for link in engine.all_links},
    "routes": {f"{src.name} -> {dst.name}": [link.name for link in src.route_to(dst)[0]]
               for src in engine.all_hosts for dst in engine.all_hosts},
    "latencies": {f"{src.name} -> {dst.name}": src.route_to(dst)[1]
                  for src in engine.all_hosts for dst in engine.all_hosts},
}
print(json.dumps(dump), flush=True)
os._exit(0)
