"""The members of the script API: the one list that every side of it is built from.

The compiled-in module `_sg_script_api` offers one flat function per member, named
Class_member and taking the object first, plus Class_swigregister for each class, the static
SimgridSimulationInterface_instance, two delete functions and the line style constants. The
compiled-in module's function table is generated from this table when the application is
built (simulation/scriptapigenerator.py), and the build fails where the C++ classes declare a
member otherwise; the proxy module `sg_script_api` and the simulation child's stand-in for the
compiled-in module are built from it when they are imported.
"""

from collections import namedtuple

INTERFACE = "SimgridSimulationInterface"
GRAPHIC = "SimulationGraphic"
CURVE = "SimulationGraphicCurve"

# Argument kinds, as the declared C++ types that error texts name.
DECLARED_TYPES = {
    "s": "char const *",
    "i": "int",
    "d": "double",
    "l": "SimulationGraphicCurve::LineStyle",
}


# One member: its name; the kinds of its arguments after the object; whether the call changes
# the application's object (else it only reads); the class of the object the call creates and
# returns, if any; whether the object is declared const (its type in error texts); the values
# of the trailing arguments that a call may leave out. A member with such arguments is an
# overloaded function: a call that fits none of its forms is refused with overload_text. A
# plain named tuple: the application imports this table, and typing would only slow its start.
Member = namedtuple("Member", ("name", "args", "changes", "creates", "const", "optional"),
                    defaults=("", True, None, False, ()))


MEMBERS = {
    INTERFACE: (
        Member("setComponentMessage", "ss"),
        Member("setComponentRedLevel", "si"),
        Member("incComponentRedLevel", "s"),
        Member("decComponentRedLevel", "s"),
        Member("scriptStdoutMsg", "s"),
        Member("scriptStderrMsg", "s"),
        Member("createGraphic", creates=GRAPHIC),
    ),
    CURVE: (
        Member("addPoint", "dd"),
        Member("removePoint", "dd"),
        # Three colour components, or four with alpha (opaque when left out).
        Member("setColor", "iiii", optional=(255,)),
        Member("setStyle", "l"),
        Member("setWidth", "i"),
        Member("setText", "s"),
        Member("text", changes=False),
    ),
    GRAPHIC: (
        Member("setTitle", "s"),
        Member("title", changes=False, const=True),
        Member("createCurve", creates=CURVE),
        Member("curveCount", changes=False, const=True),
        Member("curve", "i", changes=False),
        Member("setXText", "s"),
        Member("xText", changes=False, const=True),
        Member("setYText", "s"),
        Member("yText", changes=False, const=True),
        *(member for limit in ("MaxX", "MaxY", "MinX", "MinY") for member in (
            Member(f"set{limit}", "d"),
            Member(limit[0].lower() + limit[1:], changes=False),
            Member(limit[0].lower() + limit[1:] + "Set", changes=False),
        )),
    ),
}

# Classes whose objects belong to the application but have a delete function all the same.
DELETABLE = (INTERFACE, CURVE)

# SimulationGraphicCurve::LineStyle, by the name after "SimulationGraphicCurve__".
LINE_STYLES = {
    "solid_line": 1,
    "dash_line": 2,
    "dot_line": 3,
    "dash_dot_line": 4,
    "dash_dot_dot_line": 5,
}


def flat_name(class_name, member):
    return f"{class_name}_{member}"


def overload_text(class_name, member):
    """The NotImplementedError text of a call that fits none of the member's forms, which it
    lists from the longest to the shortest."""
    forms = "".join(
        f"    {member.name}({','.join(DECLARED_TYPES[kind] for kind in member.args[:count])})\n"
        for count in range(len(member.args), len(member.args) - len(member.optional) - 1, -1))
    return (f"Wrong number of arguments for overloaded function "
            f"'{flat_name(class_name, member.name)}'.\n  Possible C/C++ prototypes are:\n{forms}")


def line_style_constants():
    """The module constants, SimulationGraphicCurve__solid_line and the others."""
    return {f"{CURVE}__{name}": value for name, value in LINE_STYLES.items()}


def module_names():
    """Every name the compiled-in module defines: its functions and its constants."""
    names = {flat_name(INTERFACE, "instance")}
    for class_name, members in MEMBERS.items():
        names.update(flat_name(class_name, member.name) for member in members)
        names.add(flat_name(class_name, "swigregister"))
    names.update(f"delete_{class_name}" for class_name in DELETABLE)
    names.update(line_style_constants())
    return names
