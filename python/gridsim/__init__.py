"""gridsim: runs the actors of a template script on SimGrid.

A template is an ordinary SimGrid script that defines its actor functions and

    import gridsim

    def main(platform, deployment):
        return gridsim.run(platform, deployment)

The application runs every template in a simulation child process of its own (host.py
starts it, child.py is its entry); there, `run` simulates the template's actors on the
platform and deployment files and returns the run's result (0 when it went through).
"""

import sys


def run(platform, deployment):
    """Simulates the calling template's actors on the platform and deployment files."""
    # Imported here, not above: the application imports this package for its tools, and the
    # simulation's file readers would only slow its start.
    from . import simulation
    if simulation.current is None:
        raise RuntimeError("gridsim.run simulates only inside the simulation process that "
                           "the application starts for a run.")
    return simulation.current.run(sys._getframe(1).f_globals, platform, deployment)


def stop():
    """Ends the simulation in progress: every actor is killed."""
    from . import simulation
    if simulation.current is not None:
        simulation.current.stop()
