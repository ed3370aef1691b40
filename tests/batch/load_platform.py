"""Runs a template's actors on a SimGrid platform file with SimGrid alone, as a user's own
program would: Engine.load_platform, the template's functions registered, the deployment
loaded, then the run.

Usage: load_platform.py TEMPLATE PLATFORM DEPLOYMENT FUNCTION...
"""

import importlib.util
import os
import sys

from simgrid import Engine

template, platform, deployment, *functions = sys.argv[1:]
engine = Engine([sys.argv[0], "--log=root.thres:critical"])
spec = importlib.util.spec_from_file_location("template", template)
module = importlib.util.module_from_spec(spec)
spec.loader.exec_module(module)
engine.load_platform(platform)
for name in functions:
    engine.register_actor(name, getattr(module, name))
engine.load_deployment(deployment)
engine.run()
sys.stdout.flush()
# SimGrid may abort at interpreter exit after a run.
os._exit(0)
