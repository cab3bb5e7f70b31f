#!/usr/bin/python3
# Lists what LibreOffice reads for each non-empty cell of the first sheet of a
# workbook, in the terms of zelvane sheet-cells, to compare the two by hand:
#   uno_cells.py FILE [RANGE]
# fill RRGGBB (or "none"), top/right/bottom/left line width and colour, font
# name, height in twips, bold, italic, colour, horizontal justification,
# wrap, and the display text.
import os, subprocess, sys, tempfile, time
import uno
from com.sun.star.beans import PropertyValue

def connect():
    profile = tempfile.mkdtemp()
    pipe = "zvcells%d" % os.getpid()
    proc = subprocess.Popen(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible",
                             "--accept=pipe,name=%s;urp;" % pipe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(100):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return proc, ctx
        except Exception:
            time.sleep(0.2)
    raise SystemExit("LibreOffice did not start")

def rgb(v):
    return "none" if v < 0 else "%06X" % v

def main():
    path = os.path.abspath(sys.argv[1])
    proc, ctx = connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        hidden = PropertyValue(); hidden.Name = "Hidden"; hidden.Value = True
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, (hidden,))
        sheet = doc.Sheets.getByIndex(0)
        cursor = sheet.createCursor(); cursor.gotoEndOfUsedArea(False)
        last_row = cursor.RangeAddress.EndRow; last_col = cursor.RangeAddress.EndColumn
        for r in range(last_row + 1):
            for c in range(last_col + 1):
                cell = sheet.getCellByPosition(c, r)
                name = ""
                n = c + 1
                while n:
                    n, m = divmod(n - 1, 26); name = chr(65 + m) + name
                name += str(r + 1)
                lines = []
                for side in ("TopBorder", "RightBorder", "BottomBorder", "LeftBorder"):
                    b = cell.getPropertyValue(side)
                    lines.append("%s %d/%s" % (side[:-6].lower(), b.OuterLineWidth + b.InnerLineWidth + b.LineDistance, rgb(b.Color)))
                print("%s\tfill %s %s font %s %d %s%s color %s hor %s wrap %s text %r" % (
                    name, rgb(cell.CellBackColor), " ".join(lines), cell.CharFontName, round(cell.CharHeight * 20),
                    "bold " if cell.CharWeight >= 150 else "", "italic " if cell.CharPosture.value != "NONE" else "",
                    rgb(cell.CharColor), cell.HoriJustify.value, cell.IsTextWrapped, cell.getString()))
        doc.close(True)
    finally:
        proc.terminate(); proc.wait()

main()
