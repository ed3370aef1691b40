"""Builds a platform file with gridsim's reader in a fresh SimGrid engine and prints, as JSON,
what SimGrid then knows: host speeds, link bandwidths and latencies, and the links of the
route between every ordered pair of hosts.

Usage: dump_platform.py PLATFORM
"""

import json
import os
import sys

from gridsim import quiet
from gridsim.platform import build_platform, read_platform

simgrid = quiet.import_simgrid()
engine = simgrid.Engine([sys.argv[0], "--log=root.thres:critical"])
hosts = build_platform(read_platform(sys.argv[1]))
dump = {
    "hosts": {host.name: host.speed for host in engine.all_hosts},
    "links": {link.name: [link.bandwidth, link.latency] for link in engine.all_links},
    "routes": {f"{src.name} -> {dst.name}": [link.name for link in src.route_to(dst)[0]]
               for src in engine.all_hosts for dst in engine.all_hosts},
}
print(json.dumps(dump), flush=True)
os._exit(0)
