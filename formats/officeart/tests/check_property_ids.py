#!/usr/bin/python3
"""Checks the property ids of the drawing model's property groups against
data/odraw_property_names.txt, a table transcribed from the published list of
OfficeArt properties.

Every group header declares its ids one a line, as
    NameId = <id expression>, // <published name>
where a Boolean property's expression is its Boolean word minus its bit. The
check evaluates each expression and requires the published table to give the
same name for that id; an id line in another form is a failure too. Prints one line per mismatch; exit status 1 on any,
or when a header declares no ids at all.

Run: /usr/bin/python3 check_property_ids.py
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COMPONENT = os.path.dirname(HERE)

HEADERS = [
    "EshFill.h", "EshStroke.h", "EshShadow.h", "EshSkew.h", "EshExtrusion.h", "EshTextBox.h",
    "EshTextPath.h", "EshPath.h", "EshShapeImageData.h", "EshShapeProperties.h",
    "EshBackgroundProperties.h", "EshContentProperties.h", "EshGroup.h",
]

DECLARATION = re.compile(r"^\s*(\w+)Id\s*=\s*(0x[0-9A-Fa-f]+|\d+)(?:\s*-\s*(\d+))?\s*,\s*//\s*(\w+)\s*$")


def published():
    names = {}
    with open(os.path.join(HERE, "data", "odraw_property_names.txt")) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, name = line.split()
            if ":" in key:
                word, bit = key.split(":")
                pid = int(word, 16) - int(bit)
            else:
                pid = int(key, 16)
            names[pid] = name
    return names


def main():
    names = published()
    failures = []
    for header in HEADERS:
        found = 0
        with open(os.path.join(COMPONENT, header)) as f:
            for number, line in enumerate(f, 1):
                m = DECLARATION.match(line)
                if not m:
                    if re.match(r"^\s*\w+Id\s*=", line):
                        failures.append("%s:%d: a property id not in the checked form" % (header, number))
                    continue
                found += 1
                pid = int(m.group(2), 0) - int(m.group(3) or 0)
                want = names.get(pid)
                if want != m.group(4):
                    failures.append("%s:%d: %sId = %d (0x%X) is %s in the published list, not %s"
                                    % (header, number, m.group(1), pid, pid, want, m.group(4)))
        if not found:
            failures.append("%s: no property ids found" % header)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
