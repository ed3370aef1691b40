"""Entry point of the simulation child process that the application starts for each run."""

import sys

import gridsim.child

if __name__ == "__main__":
    gridsim.child.main(sys.argv[1:])
