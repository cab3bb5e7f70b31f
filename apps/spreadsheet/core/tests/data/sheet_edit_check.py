#!/usr/bin/python3
"""Independent checks of workbooks saved by zelvane sheet-edit.

  sheet_edit_check.py edits SOURCE SAVED OP...
      LibreOffice (python3-uno) makes the same edits on a copy of SOURCE:
      insrow:ROW:COUNT, delrow:ROW:COUNT, inscol:COL:COUNT, delcol:COL:COUNT
      (zero-based, on the first sheet), set:CELL:TEXT (setFormula on the
      first sheet), copy:CELL:CELL>CELL (copyRange of the block to the
      cell, as a paste moves references), move:CELL:CELL>CELL (moveRange
      of the block to the cell, as a cut and its paste move it: the
      references to it follow), then calculateAll. Every cell of every sheet must show
      the same formula and value in LibreOffice's reading of SAVED, and
      python3-xlrd (.xls) or python3-openpyxl (.xlsx) must read the same
      values from SAVED.
  sheet_edit_check.py text SOURCE RANGE
      The display texts of the block of the first sheet as LibreOffice
      shows them, written by the csv module's tab dialect with line feeds,
      each line stripped of spaces and tabs at both ends.
  sheet_edit_check.py borders SAVED CELL...
      Prints, for each cell of the first sheet, which of its top, bottom,
      left and right borders LibreOffice shows a line on: "B2 1001".
  sheet_edit_check.py formats SAVED CELL... [--col COL] [--row ROW]
      Prints what LibreOffice reads for each cell of the first sheet: font
      name, height (points), weight, posture, font colour, fill colour,
      justifications, wrap and number format string; then the column's
      width and the row's height in 1/100 mm.
  sheet_edit_check.py views make OUT | views SAVED...
      make: an .xlsx (python3-openpyxl) of two sheets whose views set what
      a sheet view can: frozen and split panes, grid lines, zooms, right to
      left, the page break preview and the page layout view, selections of
      several ranges. Else prints
      each sheet's view as openpyxl reads it from each SAVED, a line a sheet.
  sheet_edit_check.py active SAVED...
      Prints, for each file, the sheet it opens on and its selected tabs,
      "READER: active NAME, selected NAME...", as LibreOffice reads them (a
      copy converted to .xlsx by LibreOffice, whose activeTab and
      tabSelected name them: a hidden document has no view to ask), then as
      python3-xlrd (.xls: each sheet's WINDOW2 shown and selected flags) or
      python3-openpyxl (.xlsx) reads them.
  sheet_edit_check.py pictures make OUT | pictures SAVED...
      make: an .xlsx (python3-openpyxl) with a PNG at C3, a GIF at F2 and a
      chart. Else prints, for each SAVED, the pictures of its first sheet,
      one line each: "COL,ROW WIDTHxHEIGHT" of the picture's top-left cell
      (from 0) and pixels as python3-pil reads them, from an .xlsx as
      openpyxl reads it, from an .xls as LibreOffice's .xlsx of it holds it.
  sheet_edit_check.py anchors SAVED...
      The cell each drawing object of the first sheet is anchored to, as
      LibreOffice reads each file: one line per file, "KIND CELL" sorted
      (GraphicObjectShape for a picture, OLE2Shape for a chart).
  sheet_edit_check.py controls SAVED...
      The form controls of the first sheet, two lines per file: as
      LibreOffice reads them, each "NAME CELL link CELL list AREA" (the
      cell its top left corner lies in, the cell it is linked to, the area
      it lists), sorted; then the parts' own places, each control's
      "x14 ROWS COLUMNS vml ROWS COLUMNS FORMULAS" (its anchor's first and
      last row and column in the sheet's controls list and in its VML
      shape, the VML formulas and the control properties' fmla values).
  sheet_edit_check.py background make OUT | background SAVED...
      make: an .xlsx (python3-openpyxl, its picture element added by hand)
      whose sheet has a 3 x 2 PNG background, one pixel half transparent.
      Else prints, for each SAVED, the sheet's background picture's size and
      pixels as python3-pil reads them: from an .xls its bitmap record (and
      from LibreOffice's .xlsx of it), from an .xlsx the image part its
      picture element names.
  sheet_edit_check.py protect make OUT | protect SAVED...
      make: an .xlsx (python3-openpyxl) whose structure and windows are
      locked with the password "abc". Else prints each file's workbook
      protection: as openpyxl reads it (.xlsx), or as the PROTECT,
      WINDOWPROTECT and PASSWORD records of its workbook stream hold it
      (.xls, python3-olefile): "locks STRUCTURE WINDOWS password HHHH".
  sheet_edit_check.py ranges make OUT | ranges SAVED...
      make: an .xlsx (python3-openpyxl, its sheet part given a
      protectedRanges element by hand: openpyxl keeps none) whose protected
      first sheet leaves three ranges editable: "Two & more" over A1:B2
      and D4 with the password hash CC1A, "Second" over C3, and one
      without a title over E5. Else prints each file's ranges, one line
      each, "range TITLE SQREF password HHHH": from an .xls the FEAT
      records of its first sheet (python3-olefile), from an .xlsx the
      protectedRange elements of its first sheet, and from an .xls also
      those of LibreOffice's .xlsx of it, prefixed "libreoffice".
  sheet_edit_check.py settings make OUT | settings SAVED...
      make: an .xlsx (python3-openpyxl) calculated by hand, iterating 50
      times to a change of 0.01, at the precision displayed, whose first
      sheet has a red tab, its outline summaries above and left and its
      outline symbols hidden, then a plain sheet, one whose tab is a tinted
      theme colour and one whose tab is a palette index. Else prints each
      file's calculation and each sheet's tab and outline, as openpyxl
      reads them (.xlsx) or as the workbook stream's records hold them
      (.xls, python3-olefile, the palette as python3-xlrd reads it): "calc
      manual|auto iterate COUNT DELTA precision full|shown", then "NAME tab
      RRGGBB|theme N TINT|indexed N|- below B right B symbols B" (an .xls's
      longer tab record adds its theme colour after the RGB).
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402


def cell_address(name):
    col = 0
    i = 0
    while i < len(name) and name[i].isalpha():
        col = col * 26 + (ord(name[i].upper()) - 64)
        i += 1
    return col - 1, int(name[i:]) - 1


def used_cells(doc):
    facts = {}
    for s in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(s)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress
        for r in range(end.EndRow + 1):
            for c in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(c, r)
                formula = cell.getFormula()
                if formula == "":
                    continue
                facts[(sheet.Name, c, r)] = (formula, round(cell.getValue(), 9), cell.getString())
    return facts


def reader_values(path):
    values = {}
    if path.lower().endswith(".xls"):
        zvtools.require_tool("python3-xlrd")
        import xlrd
        book = xlrd.open_workbook(path)
        for sheet in book.sheets():
            for r in range(sheet.nrows):
                for c in range(sheet.ncols):
                    cell = sheet.cell(r, c)
                    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                        continue
                    values[(sheet.name, c, r)] = (xlrd.error_text_from_code.get(cell.value, "?")
                                                  if cell.ctype == xlrd.XL_CELL_ERROR else cell.value)
    else:
        zvtools.require_tool("python3-openpyxl")
        import openpyxl
        book = openpyxl.load_workbook(path, data_only=True)
        for sheet in book.worksheets:
            for row in sheet.iter_rows():
                for cell in row:
                    if cell.value is not None:
                        values[(sheet.title, cell.column - 1, cell.row - 1)] = cell.value
    return values


def edits(source, saved, ops):
    zvtools.require_tool("soffice")
    problems = []
    facts = []
    for i, (_, doc) in enumerate(zvtools.each_document([source, saved])):
        if i == 0:
            sheet = doc.Sheets.getByIndex(0)
            for op in ops:
                kind, a, b = op.split(":", 2)
                if kind in ("copy", "move"):
                    block, target = op.split(":", 1)[1].split(">")
                    first, last = block.split(":")
                    c0, r0 = cell_address(first)
                    c1, r1 = cell_address(last)
                    tc, tr = cell_address(target)
                    block = sheet.getCellRangeByPosition(c0, r0, c1, r1).RangeAddress
                    if kind == "copy":
                        sheet.copyRange(sheet.getCellByPosition(tc, tr).CellAddress, block)
                    else:
                        sheet.moveRange(sheet.getCellByPosition(tc, tr).CellAddress, block)
                elif kind == "insrow":
                    sheet.Rows.insertByIndex(int(a), int(b))
                elif kind == "delrow":
                    sheet.Rows.removeByIndex(int(a), int(b))
                elif kind == "inscol":
                    sheet.Columns.insertByIndex(int(a), int(b))
                elif kind == "delcol":
                    sheet.Columns.removeByIndex(int(a), int(b))
                elif kind == "set":
                    col, row = cell_address(a)
                    sheet.getCellByPosition(col, row).setFormula(b)
                else:
                    raise SystemExit("unknown op " + op)
            doc.calculateAll()
        facts.append(used_cells(doc))
    expected, ours = facts
    for key in sorted(set(expected) | set(ours)):
        if expected.get(key) != ours.get(key):
            problems.append("%s!%s%d: LibreOffice's edit %s, our file %s" % (
                key[0], chr(65 + key[1]), key[2] + 1, expected.get(key), ours.get(key)))
    values = reader_values(saved)
    for key, (formula, value, text) in sorted(expected.items()):
        got = values.get(key)
        want = text if isinstance(got, str) else value
        if isinstance(got, bool):
            got = float(got)
        if isinstance(got, float) or isinstance(got, int):
            got = round(float(got), 9)
        if got != want:
            problems.append("%s!%s%d: the reader gives %r, LibreOffice's edit %r" % (
                key[0], chr(65 + key[1]), key[2] + 1, got, want))
    for key in sorted(set(values) - set(expected)):
        problems.append("%s!%s%d: the reader gives %r where LibreOffice's edit has nothing" % (
            key[0], chr(65 + key[1]), key[2] + 1, values[key]))
    for p in problems:
        print(p)
    print("%d cells compared" % len(expected))
    return 1 if problems else 0


def text(source, block):
    import csv
    import io
    zvtools.require_tool("soffice")
    first, last = block.split(":")
    c0, r0 = cell_address(first)
    c1, r1 = cell_address(last)
    for _, doc in zvtools.each_document([source]):
        sheet = doc.Sheets.getByIndex(0)
        out = io.StringIO()
        writer = csv.writer(out, dialect="excel-tab", lineterminator="\n")
        for r in range(r0, r1 + 1):
            writer.writerow([sheet.getCellByPosition(c, r).getString() for c in range(c0, c1 + 1)])
        for line in out.getvalue().split("\n")[:-1]:
            sys.stdout.write(line.strip(" \t") + "\n")
    return 0


def borders(saved, cells):
    zvtools.require_tool("soffice")
    for _, doc in zvtools.each_document([saved]):
        sheet = doc.Sheets.getByIndex(0)
        for name in cells:
            col, row = cell_address(name)
            cell = sheet.getCellByPosition(col, row)
            sides = [cell.TopBorder, cell.BottomBorder, cell.LeftBorder, cell.RightBorder]
            print("%s %s" % (name, "".join("1" if (b.OuterLineWidth or b.InnerLineWidth or b.LineWidth) else "0"
                                           for b in sides)))
    return 0


def formats(saved, args):
    zvtools.require_tool("soffice")
    cells, cols, rows = [], [], []
    i = 0
    while i < len(args):
        if args[i] == "--col":
            cols.append(args[i + 1])
            i += 2
        elif args[i] == "--row":
            rows.append(int(args[i + 1]))
            i += 2
        else:
            cells.append(args[i])
            i += 1
    for _, doc in zvtools.each_document([saved]):
        sheet = doc.Sheets.getByIndex(0)
        keys = doc.NumberFormats
        for name in cells:
            col, row = cell_address(name)
            cell = sheet.getCellByPosition(col, row)
            code = keys.getByKey(cell.NumberFormat).FormatString
            print("%s font=%s height=%g weight=%g posture=%d color=%s back=%s hori=%d vert=%d wrap=%d format=%s" % (
                name, cell.CharFontName, cell.CharHeight, cell.CharWeight, int(cell.CharPosture.value != "NONE"),
                "auto" if cell.CharColor < 0 else "%06X" % (cell.CharColor & 0xFFFFFF),
                "none" if cell.CellBackColor < 0 else "%06X" % cell.CellBackColor,
                int(cell.HoriJustify.value == "CENTER") * 2 + int(cell.HoriJustify.value == "RIGHT") * 3 +
                int(cell.HoriJustify.value == "LEFT"),
                int(cell.VertJustify),
                int(cell.IsTextWrapped), code))
        for name in cols:
            col, _ = cell_address(name + "1")
            print("col %s width=%d" % (name, sheet.Columns.getByIndex(col).Width))
        for row in rows:
            print("row %d height=%d" % (row, sheet.Rows.getByIndex(row - 1).Height))
    return 0


def saved_tabs(xlsx):
    """(active sheet name, [selected sheet names]) from a .xlsx's workbook and sheet parts."""
    import re
    import zipfile
    with zipfile.ZipFile(xlsx) as z:
        book = z.read("xl/workbook.xml").decode("utf-8")
        names = re.findall(r'<sheet [^>]*name="([^"]*)"', book)
        tab = re.search(r'activeTab="(\d+)"', book)
        active = names[int(tab.group(1)) if tab else 0]
        selected = []
        for i, name in enumerate(names):
            part = z.read("xl/worksheets/sheet%d.xml" % (i + 1)).decode("utf-8")
            if re.search(r'tabSelected="(1|true)"', part):
                selected.append(name)
    return active, selected


def active(saved):
    zvtools.require_tool("soffice")
    import tempfile
    work = tempfile.mkdtemp(prefix="zv-active-")
    try:
        converted = zvtools.convert_all(saved, "xlsx", work)
        for path, xlsx in zip(saved, converted):
            name, selected = saved_tabs(xlsx)
            print("libreoffice: active %s, selected %s" % (name, " ".join(selected)))
            if path.lower().endswith(".xls"):
                zvtools.require_tool("python3-xlrd")
                import xlrd
                book = xlrd.open_workbook(path, on_demand=True)
                sheets = [book.sheet_by_index(i) for i in range(book.nsheets)]
                shown = [s.name for s in sheets if s.sheet_visible]
                print("xlrd: active %s, selected %s" % (" ".join(shown),
                                                        " ".join(s.name for s in sheets if s.sheet_selected)))
            else:
                zvtools.require_tool("python3-openpyxl")
                import openpyxl
                book = openpyxl.load_workbook(path)
                print("openpyxl: active %s, selected %s" % (
                    book.active.title, " ".join(s.title for s in book.worksheets if s.sheet_view.tabSelected)))
    finally:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    return 0


def views(args):
    zvtools.require_tool("python3-openpyxl")
    import openpyxl
    from openpyxl.worksheet.views import Pane, Selection
    if args[0] == "make":
        book = openpyxl.Workbook()
        frozen = book.active
        frozen.title = "Frozen"
        for r in range(1, 30):
            for c in range(1, 8):
                frozen.cell(r, c, r * c)
        frozen.freeze_panes = "C4"
        frozen.sheet_view.zoomScale = 150
        frozen.sheet_view.showGridLines = False
        frozen.sheet_view.view = "pageBreakPreview"
        frozen.sheet_view.zoomScaleSheetLayoutView = 70
        split = book.create_sheet("Split")
        for r in range(1, 10):
            split.cell(r, 1, r)
        view = split.sheet_view
        view.pane = Pane(xSplit=2400.5, ySplit=1800, topLeftCell="D8", activePane="bottomRight", state="split")
        view.selection = [Selection(pane="topRight", activeCell="D1", sqref="D1"),
                          Selection(pane="bottomRight", activeCell="E10", activeCellId=1, sqref="B9:C10 E10 G12:H14")]
        view.rightToLeft = True
        view.view = "pageLayout"
        view.zoomScalePageLayoutView = 80
        book.active = 1
        book.save(args[1])
        return 0
    for path in args:
        book = openpyxl.load_workbook(path)
        for sheet in book.worksheets:
            v = sheet.sheet_view
            pane = "%s %s %s %s" % (v.pane.state, v.pane.xSplit, v.pane.ySplit, v.pane.topLeftCell) if v.pane else "-"
            chosen = " ".join("%s:%s:%s" % (s.pane, s.activeCell, s.sqref) for s in v.selection)
            print("%s grid=%s zoom=%s rtl=%s view=%s layoutzoom=%s selected=%s pane=%s selections=%s" % (
                sheet.title, v.showGridLines, v.zoomScale, v.rightToLeft, v.view, v.zoomScalePageLayoutView,
                v.tabSelected, pane, chosen))
    return 0


def _background_png():
    import struct
    import zlib
    rows = [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255),
            (255, 255, 0, 255), (0, 0, 0, 128), (255, 255, 255, 255)]
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in rows[y * 3:y * 3 + 3]) for y in range(2))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 3, 2, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def _xlsx_background(path):
    import posixpath
    import re
    import zipfile
    with zipfile.ZipFile(path) as z:
        sheet = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
        found = re.search(r'<(?:\w+:)?picture [^>]*?(?:\w+:)?id="([^"]+)"', sheet)
        if not found:
            return None
        rels = z.read("xl/worksheets/_rels/sheet1.xml.rels").decode("utf-8")
        for rel in re.finditer(r"<Relationship [^>]*>", rels):
            if 'Id="%s"' % found.group(1) in rel.group(0):
                target = re.search(r'Target="([^"]+)"', rel.group(0)).group(1)
                return z.read(posixpath.normpath(posixpath.join("xl/worksheets", target)))
    return None


def _xls_background(path):
    import struct
    zvtools.require_tool("python3-olefile")
    import olefile
    data = olefile.OleFileIO(path).openstream("Workbook").read()
    at, body, taking = 0, b"", False
    while at + 4 <= len(data):
        kind, size = struct.unpack_from("<HH", data, at)
        if taking and kind != 0x003C:
            break
        if kind == 0x00E9 or taking:
            body += data[at + 4:at + 4 + size]
            taking = True
        at += 4 + size
    if not body:
        return None
    length = struct.unpack_from("<I", body, 4)[0]
    bitmap = body[8:8 + length]
    return b"BM" + struct.pack("<IHHI", 14 + len(bitmap), 0, 0, 26) + bitmap


def pictures(args):
    zvtools.require_tool("python3-openpyxl")
    zvtools.require_tool("python3-PIL")
    import io
    import tempfile
    import openpyxl
    from openpyxl.chart import BarChart, Reference
    from openpyxl.drawing.image import Image as SheetImage
    from PIL import Image
    if args[0] == "make":
        book = openpyxl.Workbook()
        sheet = book.active
        for r in range(1, 5):
            sheet.cell(r, 1, r)
        with tempfile.TemporaryDirectory() as work:
            for name, size, colour, cell in (("red.png", (40, 30), (220, 20, 20), "C3"),
                                             ("blue.gif", (20, 10), (0, 0, 255), "F2")):
                Image.new("RGB", size, colour).save(os.path.join(work, name))
                sheet.add_image(SheetImage(os.path.join(work, name)), cell)
            chart = BarChart()
            chart.add_data(Reference(sheet, min_col=1, min_row=1, max_row=4))
            sheet.add_chart(chart, "H10")
            book.save(args[1])
        return 0
    for path in args:
        with tempfile.TemporaryDirectory() as out:
            package = zvtools.convert(path, "xlsx", out) if path.endswith(".xls") else path
            sheet = openpyxl.load_workbook(package).worksheets[0]
            lines = []
            for image in sheet._images:
                marker = image.anchor._from
                picture = Image.open(io.BytesIO(image._data()))
                lines.append("%d,%d %dx%d" % (marker.col, marker.row, picture.width, picture.height))
            print(" ".join(sorted(lines)))
    return 0


def anchors(args):
    """The cell each drawing object of the first sheet is anchored to, as
    LibreOffice reads each file: one line per file, "KIND CELL" sorted."""
    zvtools.require_tool("soffice")
    for path, doc in zvtools.each_document(args):
        page = doc.Sheets.getByIndex(0).DrawPage
        lines = []
        for i in range(page.Count):
            shape = page.getByIndex(i)
            cell = shape.Anchor.AbsoluteName.split(".")[-1].replace("$", "")
            lines.append("%s %s" % (shape.ShapeType.split(".")[-1], cell))
        print(" ".join(sorted(lines)))
    return 0


def _cell_name(column, row):
    letters = ""
    column += 1
    while column:
        column, rest = divmod(column - 1, 26)
        letters = chr(65 + rest) + letters
    return "%s%d" % (letters, row + 1)


def _control_parts(path):
    import re
    import zipfile
    with zipfile.ZipFile(path) as z:
        sheet = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
        vml = z.read("xl/drawings/vmlDrawing1.vml").decode("utf-8")
        props = {n: z.read(n).decode("utf-8") for n in sorted(z.namelist()) if n.startswith("xl/ctrlProps/")}
    corners = re.findall(r"<(?:\w+:)?anchor[^>]*>\s*<(?:\w+:)?from>\s*<xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>"
                         r".*?<(?:\w+:)?to>\s*<xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>", sheet, re.S)
    shapes = re.findall(r"<x:Anchor>([^<]*)</x:Anchor>(.*?)</x:ClientData>", vml, re.S)
    lines = []
    for k, (c0, r0, c1, r1) in enumerate(corners):
        v = [n.strip() for n in shapes[k][0].split(",")] if k < len(shapes) else ["?"] * 8
        formulas = re.findall(r"<x:Fmla\w+>([^<]*)<", shapes[k][1]) if k < len(shapes) else []
        values = re.findall(r'fmla\w+="([^"]*)"', list(props.values())[k]) if k < len(props) else []
        lines.append("x14 %s-%s %s-%s vml %s-%s %s-%s %s %s" % (r0, r1, c0, c1, v[2], v[6], v[0], v[4],
                                                               ",".join(formulas), ",".join(values)))
    return " | ".join(lines)


def controls(args):
    """Each file's form controls as LibreOffice reads them, then as its parts place them."""
    zvtools.require_tool("soffice")
    for path, doc in zvtools.each_document(args):
        sheet = doc.Sheets.getByIndex(0)
        page = sheet.DrawPage
        lines = []
        for i in range(page.Count):
            shape = page.getByIndex(i)
            if not shape.supportsService("com.sun.star.drawing.ControlShape"):
                continue
            model = shape.Control
            at = shape.Position
            row = column = 0
            while sheet.getCellByPosition(0, row + 1).Position.Y <= at.Y:
                row += 1
            while sheet.getCellByPosition(column + 1, 0).Position.X <= at.X:
                column += 1
            link = area = "-"
            binding = model.getValueBinding() if hasattr(model, "getValueBinding") else None
            if binding is not None and binding.supportsService("com.sun.star.table.CellValueBinding"):
                c = binding.getPropertyValue("BoundCell")
                link = _cell_name(c.Column, c.Row)
            source = model.getListEntrySource() if hasattr(model, "getListEntrySource") else None
            if source is not None:
                r = source.getPropertyValue("CellRange")
                area = "%s.%s:%s" % (doc.Sheets.getByIndex(r.Sheet).Name, _cell_name(r.StartColumn, r.StartRow),
                                     _cell_name(r.EndColumn, r.EndRow))
            lines.append("%s %s link %s list %s" % (model.Name, _cell_name(column, row), link, area))
        print(" | ".join(sorted(lines)))
        print(_control_parts(path))
    return 0


def background(args):
    if args[0] == "make":
        zvtools.require_tool("python3-openpyxl")
        import openpyxl
        import zipfile
        book = openpyxl.Workbook()
        book.active["A1"] = "behind"
        book.save(args[1])
        with zipfile.ZipFile(args[1]) as z:
            members = {n: z.read(n) for n in z.namelist()}
        sheet = members["xl/worksheets/sheet1.xml"].decode("utf-8")
        sheet = sheet.replace("</worksheet>", '<picture r:id="rIdBack"/></worksheet>')
        if "xmlns:r=" not in sheet:
            sheet = sheet.replace("<worksheet ", '<worksheet xmlns:r="http://schemas.openxmlformats.org/'
                                  'officeDocument/2006/relationships" ', 1)
        members["xl/worksheets/sheet1.xml"] = sheet.encode("utf-8")
        members["xl/worksheets/_rels/sheet1.xml.rels"] = (
            b'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
            b'package/2006/relationships"><Relationship Id="rIdBack" Type="http://schemas.openxmlformats.org/'
            b'officeDocument/2006/relationships/image" Target="../media/back.png"/></Relationships>')
        members["xl/media/back.png"] = _background_png()
        types = members["[Content_Types].xml"].decode("utf-8")
        if 'Extension="png"' not in types:
            types = types.replace("<Default ", '<Default Extension="png" ContentType="image/png"/><Default ', 1)
        members["[Content_Types].xml"] = types.encode("utf-8")
        with zipfile.ZipFile(args[1], "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in members.items():
                z.writestr(name, data)
        return 0
    zvtools.require_tool("python3-PIL")
    import io
    import tempfile
    from PIL import Image
    for path in args:
        pictures = []
        if path.endswith(".xls"):
            pictures.append(("bitmap", _xls_background(path)))
            with tempfile.TemporaryDirectory() as out:
                pictures.append(("libreoffice", _xlsx_background(zvtools.convert(path, "xlsx", out))))
        else:
            pictures.append(("picture", _xlsx_background(path)))
        for name, data in pictures:
            if data is None:
                print("%s: none" % name)
                continue
            image = Image.open(io.BytesIO(data)).convert("RGB")
            print("%s: %dx%d %s" % (name, image.width, image.height,
                                    " ".join("%02x%02x%02x" % image.getpixel((x, y))
                                             for y in range(image.height) for x in range(image.width))))
    return 0


def protect(args):
    if args[0] == "make":
        zvtools.require_tool("python3-openpyxl")
        import openpyxl
        from openpyxl.workbook.protection import WorkbookProtection
        book = openpyxl.Workbook()
        book.active["A1"] = 1
        book.security = WorkbookProtection(workbookPassword="abc", lockStructure=True, lockWindows=True)
        book.save(args[1])
        return 0
    for path in args:
        if path.endswith(".xls"):
            zvtools.require_tool("python3-olefile")
            import olefile
            import struct
            with olefile.OleFileIO(path) as ole:
                data = ole.openstream("Workbook").read()
            found = {0x12: 0, 0x19: 0, 0x13: 0}
            at = 0
            while at + 4 <= len(data):
                kind, length = struct.unpack_from("<HH", data, at)
                if kind == 0x0A:  # the globals end
                    break
                if kind in found and length >= 2:
                    found[kind] = struct.unpack_from("<H", data, at + 4)[0]
                at += 4 + length
            print("locks %d %d password %04X" % (found[0x12], found[0x19], found[0x13]))
        else:
            zvtools.require_tool("python3-openpyxl")
            import openpyxl
            security = openpyxl.load_workbook(path).security
            if security is None:
                print("locks 0 0 password 0000")
            else:
                print("locks %d %d password %s" % (bool(security.lockStructure), bool(security.lockWindows),
                                                   security.workbookPassword or "0000"))
    return 0


def _xlsx_ranges(path):
    import xml.etree.ElementTree as ET
    import zipfile
    main = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    with zipfile.ZipFile(path) as z:
        sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    lines = []
    for r in sheet.iter(main + "protectedRange"):
        lines.append("range %s %s password %s" % (r.get("name", ""), r.get("sqref"),
                                                  r.get("password", "0000").upper().zfill(4)))
    return lines


def _xls_ranges(path):
    import olefile
    import struct
    with olefile.OleFileIO(path) as ole:
        data = ole.openstream("Workbook").read()
    lines = []
    at = 0
    sheets = 0
    while at + 4 <= len(data):
        kind, length = struct.unpack_from("<HH", data, at)
        body = data[at + 4:at + 4 + length]
        if kind == 0x0809 and struct.unpack_from("<H", body, 2)[0] == 0x10:
            sheets += 1
        if kind == 0x0868 and sheets == 1 and struct.unpack_from("<H", body, 12)[0] == 2:
            count = struct.unpack_from("<H", body, 19)[0]
            areas = []
            for i in range(count):
                r1, r2, c1, c2 = struct.unpack_from("<4H", body, 27 + 8 * i)
                first = "%s%d" % (chr(65 + c1), r1 + 1)
                last = "%s%d" % (chr(65 + c2), r2 + 1)
                areas.append(first if first == last else first + ":" + last)
            at_title = 27 + 8 * count
            verifier = struct.unpack_from("<I", body, at_title + 4)[0]
            chars, wide = struct.unpack_from("<HB", body, at_title + 8)
            raw = body[at_title + 11:at_title + 11 + chars * (2 if wide & 1 else 1)]
            title = raw.decode("utf-16-le" if wide & 1 else "latin-1")
            lines.append("range %s %s password %04X" % (title, " ".join(areas), verifier))
        at += 4 + length
    return lines


def ranges(args):
    if args[0] == "make":
        zvtools.require_tool("python3-openpyxl")
        import openpyxl
        import zipfile
        book = openpyxl.Workbook()
        book.active["A1"] = 1
        book.active.protection.sheet = True
        made = args[1] + ".made.xlsx"
        book.save(made)
        ranges_xml = ('<protectedRanges><protectedRange password="CC1A" sqref="A1:B2 D4" name="Two &amp; more"/>'
                      '<protectedRange sqref="C3" name="Second"/><protectedRange sqref="E5" name=""/>'
                      '</protectedRanges>')
        with zipfile.ZipFile(made) as source, zipfile.ZipFile(args[1], "w") as out:
            for item in source.infolist():
                data = source.read(item.filename)
                if item.filename == "xl/worksheets/sheet1.xml":
                    text = data.decode("utf-8")
                    end = text.index(">", text.index("<sheetProtection")) + 1
                    data = (text[:end] + ranges_xml + text[end:]).encode("utf-8")
                out.writestr(item, data)
        os.remove(made)
        return 0
    for path in args:
        if path.endswith(".xls"):
            zvtools.require_tool("python3-olefile")
            for line in _xls_ranges(path):
                print(line)
            out = tempfile.mkdtemp(prefix="zvtest-ranges-")
            for line in _xlsx_ranges(zvtools.convert(path, "xlsx", out)):
                print("libreoffice " + line)
            shutil.rmtree(out)
        else:
            for line in _xlsx_ranges(path):
                print(line)
    return 0


def settings(args):
    if args[0] == "make":
        zvtools.require_tool("python3-openpyxl")
        import openpyxl
        from openpyxl.workbook.properties import CalcProperties
        book = openpyxl.Workbook()
        first = book.active
        first.title = "Tabbed"
        first["A1"] = 1
        first.sheet_properties.tabColor = "FF0000"
        first.sheet_properties.outlinePr.summaryBelow = False
        first.sheet_properties.outlinePr.summaryRight = False
        first.sheet_view.showOutlineSymbols = False
        book.create_sheet("Plain")["A1"] = 2
        from openpyxl.styles.colors import Color
        book.create_sheet("Themed").sheet_properties.tabColor = Color(theme=4, tint=0.4)
        book.create_sheet("Indexed").sheet_properties.tabColor = Color(indexed=12)
        book.calculation = CalcProperties(calcMode="manual", iterate=True, iterateCount=50, iterateDelta=0.01,
                                          fullPrecision=False)
        book.save(args[1])
        return 0
    for path in args:
        if path.endswith(".xls"):
            zvtools.require_tool("python3-olefile")
            zvtools.require_tool("python3-xlrd")
            import olefile
            import struct
            import xlrd
            colours = xlrd.open_workbook(path, formatting_info=True).colour_map
            with olefile.OleFileIO(path) as ole:
                data = ole.openstream("Workbook").read()
            names, sheets, precision = [], [], 1
            at = 0
            while at + 4 <= len(data):
                kind, length = struct.unpack_from("<HH", data, at)
                body = data[at + 4:at + 4 + length]
                at += 4 + length
                if kind == 0x0809 and struct.unpack_from("<H", body, 2)[0] == 0x10:
                    sheets.append({"mode": 1, "count": 100, "iterate": 0, "delta": 0.001, "tab": None,
                                   "wsbool": 0x4C1})
                elif kind == 0x85:
                    count, flags = body[6], body[7]
                    names.append(body[8:8 + count * (2 if flags & 1 else 1)].decode(
                        "utf-16-le" if flags & 1 else "latin-1"))
                elif kind == 0x0E:
                    precision = struct.unpack_from("<H", body)[0]
                elif sheets and kind == 0x0D:
                    sheets[-1]["mode"] = struct.unpack_from("<h", body)[0]
                elif sheets and kind == 0x0C:
                    sheets[-1]["count"] = struct.unpack_from("<H", body)[0]
                elif sheets and kind == 0x11:
                    sheets[-1]["iterate"] = struct.unpack_from("<H", body)[0]
                elif sheets and kind == 0x10:
                    sheets[-1]["delta"] = struct.unpack_from("<d", body)[0]
                elif sheets and kind == 0x81:
                    sheets[-1]["wsbool"] = struct.unpack_from("<H", body)[0]
                elif sheets and kind == 0x0862 and length >= 20:
                    sheets[-1]["tab"] = struct.unpack_from("<I", body, 16)[0] & 0x7F
                    if length >= 40 and struct.unpack_from("<I", body, 24)[0] == 3:
                        sheets[-1]["theme"] = "%d %g" % (struct.unpack_from("<I", body, 28)[0],
                                                         struct.unpack_from("<d", body, 32)[0])
            first = sheets[0]
            print("calc %s iterate %d %g precision %s" % ("auto" if first["mode"] else "manual",
                                                          first["count"] if first["iterate"] else 0, first["delta"],
                                                          "full" if precision else "shown"))
            for name, sheet in zip(names, sheets):
                tab = colours.get(sheet["tab"]) if sheet["tab"] is not None else None
                bits = sheet["wsbool"]
                theme = " theme %s" % sheet["theme"] if "theme" in sheet else ""
                print("%s tab %s%s below %d right %d symbols %d" % (
                    name, "%02X%02X%02X" % tab if tab else "-", theme, bool(bits & 0x40), bool(bits & 0x80),
                    bool(bits & 0x400)))
        else:
            zvtools.require_tool("python3-openpyxl")
            import openpyxl
            book = openpyxl.load_workbook(path)
            calc = book.calculation
            manual = calc is not None and calc.calcMode == "manual"
            iterate = calc is not None and calc.iterate
            count = calc.iterateCount if calc is not None and calc.iterateCount is not None else 100
            delta = calc.iterateDelta if calc is not None and calc.iterateDelta is not None else 0.001
            full = calc is None or calc.fullPrecision is None or calc.fullPrecision
            print("calc %s iterate %d %g precision %s" % ("manual" if manual else "auto", count if iterate else 0,
                                                          delta, "full" if full else "shown"))
            for sheet in book.worksheets:
                properties = sheet.sheet_properties
                colour = properties.tabColor
                if colour is None:
                    tab = "-"
                elif colour.type == "theme":
                    tab = "theme %d %g" % (colour.theme, colour.tint)
                elif colour.type == "indexed":
                    tab = "indexed %d" % colour.indexed
                else:
                    tab = colour.rgb[-6:]
                outline = properties.outlinePr
                below = outline is None or outline.summaryBelow is None or outline.summaryBelow
                right = outline is None or outline.summaryRight is None or outline.summaryRight
                symbols = sheet.sheet_view.showOutlineSymbols
                print("%s tab %s below %d right %d symbols %d" % (sheet.title, tab, below, right,
                                                                   symbols is None or symbols))
    return 0


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    if sys.argv[1] == "edits":
        return edits(sys.argv[2], sys.argv[3], sys.argv[4:])
    if sys.argv[1] == "text":
        return text(sys.argv[2], sys.argv[3])
    if sys.argv[1] == "borders":
        return borders(sys.argv[2], sys.argv[3:])
    if sys.argv[1] == "formats":
        return formats(sys.argv[2], sys.argv[3:])
    if sys.argv[1] == "active":
        return active(sys.argv[2:])
    if sys.argv[1] == "views":
        return views(sys.argv[2:])
    if sys.argv[1] == "protect":
        return protect(sys.argv[2:])
    if sys.argv[1] == "background":
        return background(sys.argv[2:])
    if sys.argv[1] == "pictures":
        return pictures(sys.argv[2:])
    if sys.argv[1] == "controls":
        return controls(sys.argv[2:])
    if sys.argv[1] == "anchors":
        return anchors(sys.argv[2:])
    if sys.argv[1] == "ranges":
        return ranges(sys.argv[2:])
    if sys.argv[1] == "settings":
        return settings(sys.argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    zvtools.run_main(main)
