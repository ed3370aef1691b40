"""Imports SimGrid without the configuration line it prints on standard error when loaded."""

import os
import sys


def import_simgrid():
    """The simgrid module; file descriptor 2 points at /dev/null while it loads."""
    if "simgrid" in sys.modules:
        return sys.modules["simgrid"]
    saved = os.dup(2)
    silent = os.open(os.devnull, os.O_WRONLY)
    try:
        os.dup2(silent, 2)
        import simgrid
    finally:
        os.dup2(saved, 2)
        os.close(saved)
        os.close(silent)
    return simgrid
