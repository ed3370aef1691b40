"""Reads a deployment file: which template function runs as an actor on which grid node.

Both forms are read: SimGrid's current `<actor host function>` and the older
`<process host function>`, each with `<argument value>` children that reach the function as
positional strings. The root element and the file's version do not matter. Every actor keeps
the line it was declared on, so that a message can point the user at it.
"""

from dataclasses import dataclass, field
from xml.parsers import expat

# Attributes of an actor element that a run honours; others are reported and ignored.
_KNOWN_ATTRIBUTES = {"host", "function"}


class DeploymentError(Exception):
    """The deployment file cannot be used; the message says why, and where."""


@dataclass
class ActorSpec:
    host: str
    function: str
    args: list = field(default_factory=list)
    line: int = 0


@dataclass
class Deployment:
    path: str = ""
    actors: list = field(default_factory=list)    # ActorSpec, in file order
    warnings: list = field(default_factory=list)  # lines for the user


def read_deployment(path):
    """Parses the deployment file; raises DeploymentError when it is unusable."""
    deployment = Deployment(path)
    ignored = set()
    depth = 0
    current = None
    parser = expat.ParserCreate()

    def start(tag, attributes):
        nonlocal depth, current
        depth += 1
        if depth == 2 and tag in ("actor", "process"):
            host, function = attributes.get("host"), attributes.get("function")
            if not host or not function:
                raise DeploymentError(f"{path}, line {parser.CurrentLineNumber}: an <{tag}> "
                                      "element lacks its host or its function.")
            current = ActorSpec(host, function, [], parser.CurrentLineNumber)
            deployment.actors.append(current)
            ignored.update(set(attributes) - _KNOWN_ATTRIBUTES)
        elif depth == 3 and tag == "argument" and current is not None:
            current.args.append(attributes.get("value", ""))

    def end(tag):
        nonlocal depth, current
        if depth == 2:
            current = None
        depth -= 1

    parser.StartElementHandler, parser.EndElementHandler = start, end
    try:
        with open(path, "rb") as file:
            parser.ParseFile(file)
    except OSError as error:
        raise DeploymentError(f"Cannot read the deployment file {path}: "
                              f"{error.strerror or error}.") from None
    except expat.ExpatError as error:
        raise DeploymentError(f"Cannot read the deployment file {path}: {error}.") from None
    if ignored:
        deployment.warnings.append(
            f"Warning: the deployment attributes {', '.join(sorted(ignored))} are ignored.")
    return deployment


def check_deployment(deployment, hosts, namespace):
    """The template's functions that the deployment names, in actor order. `namespace` holds
    the template's globals. Raises DeploymentError naming the line with an unknown grid node
    or function."""
    template = namespace.get("__name__", "template")
    functions = []
    for entry in deployment.actors:
        where = f"{deployment.path}, line {entry.line}"
        if entry.host not in hosts:
            raise DeploymentError(f"{where}: the actor {entry.function} is placed on "
                                  f"{entry.host}, which is not a grid node of the network.")
        function = namespace.get(entry.function)
        if not callable(function):
            raise DeploymentError(f"{where}: the actor function {entry.function} is not "
                                  f"defined by the template {template}.")
        functions.append(function)
    return functions
