#!/usr/bin/python3
"""Lists what LibreOffice made of a workbook, from its flat ODF (.fods)
conversion: lo_sheets.py FODS. One line each:
  sheet NAME visible|hidden   each table, in order
  name NAME                   each named range or expression
  epoch 1900|1904             the date system (the null date)"""
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    hidden = set()
    for style in root.iter(q("style", "style")):
        props = style.find("style:table-properties", NS)
        if props is not None and props.get(q("table", "display")) == "false":
            hidden.add(style.get(q("style", "name")))
    sheet = root.find("office:body/office:spreadsheet", NS)
    for table in sheet.findall("table:table", NS):
        state = "hidden" if table.get(q("table", "style-name")) in hidden else "visible"
        print("sheet", table.get(q("table", "name")), state)
    for kind in ("named-range", "named-expression"):
        for named in sheet.iter(q("table", kind)):
            print("name", named.get(q("table", "name")))
    null = sheet.find("table:calculation-settings/table:null-date", NS)
    print("epoch", 1904 if null is not None and null.get(q("table", "date-value"), "").startswith("1904") else 1900)


if __name__ == "__main__":
    main()
