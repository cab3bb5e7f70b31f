#!/usr/bin/python3
"""Compares the binding tables with the ECMA-376 transitional schemas.

usage: check_xsd.py [ENUMS XSD-FOLDER DEVIATIONS]

Every enumeration of the enumeration file (default dml-main.enums beside this
script) must have the value texts of the schema's simple type of the same name
(xsd/*.xsd), in the same order, unless the deviation file
(xsd-deviations.txt) names it with a reason. A listed deviation that no longer
differs is an error too, so that the list stays true. Prints one line per
problem and a closing count; exits 1 on any problem.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bindgen  # noqa: E402

XS = "{http://www.w3.org/2001/XMLSchema}"


def schema_enumerations(folder):
    found = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.xsd"))):
        for simple in ET.parse(path).getroot().iter(XS + "simpleType"):
            name = simple.get("name")
            values = [e.get("value") for e in simple.iter(XS + "enumeration")]
            if name and values:
                found.setdefault(name, values)
    return found


def read_deviations(path):
    deviations = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, reason = line.partition(":")
            if not sep or not reason.strip():
                raise SystemExit("%s:%d: expected 'NAME: reason'" % (path, number))
            deviations[name.strip()] = reason.strip()
    return deviations


def main(argv):
    enums_path = argv[1] if len(argv) > 1 else os.path.join(HERE, "dml-main.enums")
    folder = argv[2] if len(argv) > 2 else os.path.join(HERE, "xsd")
    deviations_path = argv[3] if len(argv) > 3 else os.path.join(HERE, "xsd-deviations.txt")
    family = bindgen.Family(enums_path)
    try:
        bindgen.read_enums(enums_path, family)
    except bindgen.TableError as e:
        print(e)
        return 1
    schema = schema_enumerations(folder)
    deviations = read_deviations(deviations_path)
    problems = 0
    equal = 0
    for name in family.enum_order:
        texts, aliases, where = family.enums[name]
        same = schema.get(name) == texts
        if name in deviations:
            if same:
                print("%s:%d: %s is listed as a deviation but equals the schema" % (where[0], where[1], name))
                problems += 1
            continue
        if name not in schema:
            print("%s:%d: %s is not an enumeration of the schema" % (where[0], where[1], name))
            problems += 1
        elif not same:
            theirs = schema[name]
            missing = [t for t in theirs if t not in texts]
            extra = [t for t in texts if t not in theirs]
            print("%s:%d: %s differs from the schema (missing %s, not in the schema %s%s)"
                  % (where[0], where[1], name, missing, extra,
                     ", order differs" if not missing and not extra else ""))
            problems += 1
        else:
            equal += 1
    for name in deviations:
        if name not in family.enums:
            print("%s: deviation %s names no enumeration" % (deviations_path, name))
            problems += 1
    print("check_xsd: %d enumerations equal to the schema, %d listed deviations, %d problems"
          % (equal, len(deviations), problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
