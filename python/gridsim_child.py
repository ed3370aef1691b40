"""Entry point of the simulation child process that gridsim.run starts for each run."""

import sys

import gridsim.child
import gridsim.host

if __name__ == "__main__":
    gridsim.host.IN_CHILD = True
    gridsim.child.main(sys.argv[1:])
