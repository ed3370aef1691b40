"""The simulation itself, inside the simulation child: what gridsim.run does there.

It reads the platform and deployment files, builds the platform in SimGrid, starts the actors
that the deployment names (the template's functions, traced by tracing.py) and runs SimGrid
until they are done. One simulation per child: SimGrid cannot run twice in one process.
"""

import os
import sys

from . import protocol
from .deployment import DeploymentError, check_deployment, read_deployment
from .platform import PlatformError, build_platform, read_platform
from .processor import ProcessorHold

# SimGrid options: no configuration chatter, no unit warnings from the platform parser.
_ENGINE_OPTIONS = ["--log=xbt_cfg.thres:warning", "--log=parse.thres:error"]


class Simulation:
    """The child's one simulation; made by the child before it imports the template."""

    def __init__(self, writer, tracer, simgrid, announced_platform=""):
        self._writer, self._tracer, self._simgrid = writer, tracer, simgrid
        # The platform file whose unreachable hosts the application has already named before
        # the run; empty when it has not.
        self._announced_platform = announced_platform
        self._refused = False   # the platform or the deployment could not be used
        self._started = False

    def _is_announced(self, platform_path):
        try:
            return bool(self._announced_platform) and os.path.samefile(platform_path,
                                                                       self._announced_platform)
        except OSError:
            return False

    @property
    def failed(self):
        """Whether the simulation went wrong: refused files, or a failing actor."""
        return self._refused or self._tracer.result != protocol.RESULT_OK

    def run(self, namespace, platform_path, deployment_path):
        """Runs the actors of the template whose globals are `namespace`; the result of the
        run, protocol.RESULT_OK when it went through."""
        if self._started:
            return self._refuse(["gridsim.run was called a second time; a run simulates once."])
        self._started = True
        self._writer.write(protocol.stage("simulation"))
        try:
            platform = read_platform(platform_path)
            deployment = read_deployment(deployment_path)
        except (PlatformError, DeploymentError) as error:
            return self._refuse([str(error)])
        announced = self._is_announced(platform_path)
        self._writer.error_lines(platform.warnings(unreachable=not announced) + deployment.warnings)
        try:
            functions = check_deployment(deployment, platform.hosts, namespace)
        except DeploymentError as error:
            return self._refuse([str(error)])

        simgrid = self._simgrid
        engine = simgrid.Engine([sys.argv[0]] + _ENGINE_OPTIONS)
        self._tracer.hosts_unreachable = platform.unreachable()
        try:
            hosts = build_platform(platform)
        except Exception as error:  # noqa: B902 - whatever the engine refuses, say so
            return self._refuse([f"The simulation engine refused the network of "
                                 f"{platform_path}: {error}"])
        for entry, function in zip(deployment.actors, functions):
            simgrid.Actor.create(entry.function, hosts[entry.host], function, *entry.args)
        hold = ProcessorHold()
        hold.start()
        try:
            engine.run()
        finally:
            hold.release()
        return self._tracer.result

    def stop(self):
        """Ends the simulation in progress: every actor is killed."""
        if self._started:
            self._tracer.end_run(protocol.RESULT_OK)

    def _refuse(self, lines):
        self._refused = True
        self._writer.error_lines(lines)
        return protocol.RESULT_SETUP_ERROR


# The child's simulation, once the child has made it; None in the application.
current = None
