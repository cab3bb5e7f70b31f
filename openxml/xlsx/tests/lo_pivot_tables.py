# Lists the pivot tables LibreOffice reads from each file named, one line a
# table: its sheet and name, its source area, its row, column, page and data
# fields (each data field with its function), the area of its output, and
# the output's cells as LibreOffice computes them, the caption of the data
# fields as one field (LibreOffice names it "Data" in a table read from an
# .xlsx, whatever its dataCaption says, and by the caption an .xls stores:
# --data-caption names that caption) written as <data>. With --same, checks that
# every file gives the same listing as the first (and that it has a table)
# and exits 1 when one differs.
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402


def describe(doc, data_caption):
    ROW, COLUMN, PAGE, DATA = "ROW", "COLUMN", "PAGE", "DATA"
    lines = []
    sheets = doc.Sheets
    for s in range(sheets.Count):
        sheet = sheets.getByIndex(s)
        pilots = sheet.DataPilotTables
        for name in sorted(pilots.ElementNames):
            pilot = pilots.getByName(name)
            pilot.refresh()
            src = pilot.SourceRange
            fields = {ROW: [], COLUMN: [], PAGE: [], DATA: []}
            layout = pilot.getDataLayoutField() if len(pilot.DataFields) > 1 else None
            captions = {layout.Name, data_caption} if layout is not None else set()
            for f in range(pilot.DataPilotFields.Count):
                field = pilot.DataPilotFields.getByIndex(f)
                orientation = field.Orientation.value
                if field.Name in captions:
                    continue
                if orientation in fields:
                    label = field.Name
                    if orientation == DATA:
                        label += "/" + str(field.Function.value)
                    fields[orientation].append(label)
            out = pilot.OutputRange
            cells = []
            for r in range(out.StartRow, out.EndRow + 1):
                row = []
                for c in range(out.StartColumn, out.EndColumn + 1):
                    cell = sheet.getCellByPosition(c, r)
                    row.append("<data>" if cell.String in captions else cell.String)
                cells.append("|".join(row))
            lines.append("%s!%s source %s!%s%d:%s%d rows %s columns %s pages %s data %s at %s%d:%s%d cells %s" % (
                sheet.Name, name, sheets.getByIndex(src.Sheet).Name, zvtools.column_name(src.StartColumn),
                src.StartRow + 1, zvtools.column_name(src.EndColumn), src.EndRow + 1,
                ",".join(fields[ROW]), ",".join(fields[COLUMN]), ",".join(fields[PAGE]), ",".join(fields[DATA]),
                zvtools.column_name(out.StartColumn), out.StartRow + 1, zvtools.column_name(out.EndColumn),
                out.EndRow + 1, " / ".join(cells)))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--same", action="store_true")
    parser.add_argument("--data-caption", default="Data")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    zvtools.require_tool("soffice")
    listings = []
    for path, doc in zvtools.each_document(args.files):
        listings.append(describe(doc, args.data_caption))
        print(path)
        for line in listings[-1]:
            print("  " + line)
    if args.same:
        if not listings[0]:
            print("no pivot table in " + args.files[0])
            return 1
        for path, listing in zip(args.files[1:], listings[1:]):
            if listing != listings[0]:
                print("differs: " + path)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
