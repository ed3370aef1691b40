"""Writes scriptapitable.h, the script API module's table, from gridsim/apitable.py.

    scriptapigenerator.py <path of apitable.py> <path of the header>

The header names each member with its arguments only as the Python table does; the templates
of scriptapimember.h check every row against the C++ member it calls, so a table and classes
that disagree do not build.
"""

import importlib.util
import json
import sys

# The field of ScriptApiArgument that each argument kind fills: the kinds the C++ side converts.
FIELDS = {"s": "text", "i": "integer", "l": "integer", "d": "number"}


def load_table(path):
    spec = importlib.util.spec_from_file_location("apitable", path)
    table = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(table)
    return table


def c_string(text):
    return json.dumps(text)


def argument_literal(kind, value):
    """A default argument as a ScriptApiArgument initialiser."""
    field = FIELDS[kind]
    if field == "text":
        return "{" + c_string(value) + "}"
    if field == "integer":
        return f"{{nullptr, {int(value)}}}"
    return f"{{nullptr, 0, {float(value)!r}}}"


def member_row(table, class_name, member):
    for kind in member.args:
        if kind not in FIELDS:
            raise SystemExit(f"{sys.argv[0]}: no C++ conversion for the argument kind {kind!r} "
                             f"of {class_name}.{member.name}")
    declared = [class_name + (" const" if member.const else ""), member.creates or "void"]
    declared += [table.DECLARED_TYPES[kind] for kind in member.args]
    arguments = [c_string(table.flat_name(class_name, member.name)), c_string(member.args)]
    if member.optional:
        kinds = member.args[len(member.args) - len(member.optional):]
        defaults = ", ".join(argument_literal(kind, value)
                             for kind, value in zip(kinds, member.optional))
        arguments += [c_string(table.overload_text(class_name, member)), "{" + defaults + "}"]
    return (f"    ScriptApiMembers::member<&{class_name}::{member.name}, {', '.join(declared)}>(\n"
            f"        {', '.join(arguments)}),")


def header(table):
    lines = ["// Generated from gridsim/apitable.py by scriptapigenerator.py: do not edit.",
             "// Include the headers of the wrapped classes first.",
             "#pragma once", "", '#include "simulation/scriptapimember.h"', ""]
    for class_name in table.MEMBERS:
        lines += ["template <>", f"struct ScriptApiWrapped<{class_name}>", "{",
                  f"    static inline ScriptApiType type = {{{c_string(class_name)}, nullptr}};",
                  "};", ""]
    lines += ["namespace ScriptApiTable {", "",
              f"using Interface = {table.INTERFACE};",
              "inline const char instanceFunction[] = "
              f"{c_string(table.flat_name(table.INTERFACE, 'instance'))};", "",
              "inline const char *declaredType(char kind)", "{", "    switch (kind) {"]
    lines += [f"    case '{kind}':\n        return {c_string(declared)};"
              for kind, declared in table.DECLARED_TYPES.items()]
    lines += ["    }", "    return \"\";", "}", "",
              "inline const ScriptApiClass classes[] = {"]
    for class_name in table.MEMBERS:
        delete = (c_string(f"delete_{class_name}") if class_name in table.DELETABLE
                  else "nullptr")
        lines.append(f"    {{&ScriptApiWrapped<{class_name}>::type, "
                     f"{c_string(table.flat_name(class_name, 'swigregister'))}, {delete}}},")
    lines += ["};", "", "inline const ScriptApiMember members[] = {"]
    for class_name, members in table.MEMBERS.items():
        lines += [member_row(table, class_name, member) for member in members]
    lines += ["};", "", "inline const ScriptApiConstant constants[] = {"]
    enumerators = []
    for name, value in table.LINE_STYLES.items():
        enumerator = f"{table.CURVE}::_{name}"
        lines.append(f"    {{{c_string(f'{table.CURVE}__{name}')}, {enumerator}}},")
        enumerators.append(f"static_assert({enumerator} == {value}, "
                           f"{c_string(f'{enumerator} differs from gridsim/apitable.py')});")
    lines += ["};", *enumerators, "", "} // namespace ScriptApiTable", ""]
    return "\n".join(lines)


def main():
    table_path, output = sys.argv[1:3]
    text = header(load_table(table_path))
    with open(output, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()
