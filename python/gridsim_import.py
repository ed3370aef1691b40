"""Entry point of the process that reads a SimGrid platform for the application's import."""

import sys

import gridsim.importer

if __name__ == "__main__":
    sys.exit(gridsim.importer.main(sys.argv[1:]))
