"""Reads a deployment file: which script function runs as an actor on which host.

Both forms are read: SimGrid's current `<actor host function>` and the older
`<process host function>`, each with `<argument value>` children that reach the function as
positional strings. The root element and the file's version do not matter.
"""

import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field

# Attributes of an actor element that a run honours; others are reported and ignored.
_KNOWN_ATTRIBUTES = {"host", "function"}


class DeploymentError(Exception):
    """The deployment file cannot be used; the message says why."""


@dataclass
class ActorSpec:
    host: str
    function: str
    args: list = field(default_factory=list)


@dataclass
class Deployment:
    actors: list = field(default_factory=list)    # ActorSpec, in file order
    warnings: list = field(default_factory=list)  # lines for the user


def read_deployment(path):
    """Parses the deployment file; raises DeploymentError when it is unusable."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise DeploymentError(f"Cannot read the deployment file {path}: {error}") from None
    deployment = Deployment()
    ignored = set()
    for element in root:
        if element.tag not in ("actor", "process"):
            continue
        host, function = element.get("host"), element.get("function")
        if not host or not function:
            raise DeploymentError(f"{path}: an <{element.tag}> element lacks its host "
                                  "or its function.")
        args = [argument.get("value", "") for argument in element.findall("argument")]
        deployment.actors.append(ActorSpec(host, function, args))
        ignored.update(set(element.attrib) - _KNOWN_ATTRIBUTES)
    if ignored:
        deployment.warnings.append(
            f"Warning: the deployment attributes {', '.join(sorted(ignored))} are ignored.")
    return deployment


def check_deployment(deployment, hosts, module):
    """The functions of the script that the deployment names, in actor order; raises
    DeploymentError naming an unknown host or function."""
    functions = []
    for entry in deployment.actors:
        if entry.host not in hosts:
            raise DeploymentError(f"The deployment places {entry.function} on {entry.host}, "
                                  "which is not a host of the platform.")
        function = getattr(module, entry.function, None)
        if not callable(function):
            raise DeploymentError(f"The deployment names the function {entry.function}, "
                                  f"which the script {module.__name__} does not define.")
        functions.append(function)
    return functions
