"""gridsim: runs the actors of a template script on SimGrid, in a child process of its own.

A template is an ordinary SimGrid script that defines its actor functions and

    import gridsim

    def main(platform, deployment):
        return gridsim.run(platform, deployment)

    def stop():
        gridsim.stop()

`run` starts a fresh simulation child for the calling module, shows its trace events, output
and script API calls in the application while they come, and returns the run's result (0 when
the run went through). `stop`, called from another thread, ends the run in progress.
"""

import sys

from . import quiet

try:
    # Templates import simgrid right after gridsim; load it here without its start-up line.
    quiet.import_simgrid()
except ImportError:
    pass


def run(platform, deployment, module=None, debug=None):
    """Simulates the calling template (or `module`, a module or its globals) on the platform
    and deployment files. `debug` adds function entry and exit events; by default it follows
    the application's debug mode for the run."""
    from . import host
    if module is None:
        module = sys._getframe(1).f_globals
    return host.run_module(module, platform, deployment, debug)


def stop():
    """Ends the run in progress: the child is asked to end and killed if it does not."""
    from . import host
    host.stop()
