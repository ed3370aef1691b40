"""Runs a template's actors with SimGrid alone (its own platform parser and deployment loader,
no gridsim wrappers) and prints the final simulated clock.

Usage: reference_run.py TEMPLATE PLATFORM_V4 DEPLOYMENT FUNCTION...
"""

import importlib.util
import os
import sys

from simgrid import Engine

template, platform, deployment, *functions = sys.argv[1:]
engine = Engine([sys.argv[0], "--log=root.thres:critical"])
module_spec = importlib.util.spec_from_file_location("template", template)
module = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(module)
engine.load_platform(platform)
for name in functions:
    engine.register_actor(name, getattr(module, name))
engine.load_deployment(deployment)
engine.run()
print(repr(Engine.clock), flush=True)
os._exit(0)
