#!/usr/bin/python3
"""What LibreOffice reads from a presentation (python3-uno, through the
project's runner tools/testsupport/zvtools.py, whose office() context
manager formats/storage/tests/make_office_fixtures.py shares; the export
needs the office's own service manager, so its context is taken here):

  list FILE [--cells]     "size WIDTH HEIGHT" (1/100 mm), then per slide
                          "slide N", one "text HEX" per shape with text in
                          drawing order (with --cells also one per table
                          cell with text, row by row, where the table lies) and one "notes HEX" per text of its
                          notes page (HEX: the UTF-16 units as 4-digit hex,
                          line breaks as LF); last, one "font HEX" per
                          font name the text of any slide, notes page or
                          master shows (Western, Asian and complex
                          script; of the runs that hold text), sorted
  chars FILE              per slide "slide N", per shape with text in
                          drawing order "shape", then one line per
                          character run "c COUNT HEIGHT WEIGHT" (the run's
                          UTF-16 units, its character height in points
                          and weight as LibreOffice reads them, 100
                          normal, 150 bold); between two paragraphs a
                          run of one unit for the paragraph break, with
                          the values of the paragraph's last run
  png FILE OUTDIR WIDTH [--no-text] [--slides N,N,...]
                          each slide (or each slide listed, from 1)
                          exported on its own as OUTDIR/N.png
                          (from 1) WIDTH pixels wide through
                          com.sun.star.drawing.GraphicExportFilter; prints
                          "pages N"; with --no-text every text of the slide,
                          of its groups and of its master page is removed
                          before the page is exported; with the
                          environment variable ZV_LO_SECONDS set, a last
                          line "seconds S" gives the time of the load and
                          the export (the office's start left out)

Several commands may be given in one call, separated by an argument "+":
they run in order in one LibreOffice (one start instead of one per
command), and their outputs are printed in the same order with a line "+"
between two outputs."""
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "storage", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
from make_office_fixtures import office  # noqa: E402,F401
import zvtools  # noqa: E402
from zvtools import office_context  # noqa: E402


def hexed(text):
    return "".join("%04X" % ord(c) for c in text.replace("\r\n", "\n").replace("\r", "\n"))


def is_table(shape):
    # An Impress table names the service as its shape type without
    # answering supportsService for it.
    return shape.ShapeType == "com.sun.star.drawing.TableShape"


def texts(page, cells=False):
    out = []
    for i in range(page.Count):
        shape = page.getByIndex(i)
        if is_table(shape):
            # A table's texts are its cells', row by row, when asked for.
            if cells:
                table = shape.Model
                for r in range(table.Rows.Count):
                    for c in range(table.Columns.Count):
                        text = table.getCellByPosition(c, r).String
                        if text:
                            out.append(text)
            continue
        if shape.getPropertySetInfo().hasPropertyByName("String") or hasattr(shape, "String"):
            try:
                text = shape.String
            except Exception:
                text = ""
            if text:
                out.append(text)
    return out


def remove_texts(shapes):
    """Empties the text of every shape, groups and table cells included."""
    for i in range(shapes.Count):
        shape = shapes.getByIndex(i)
        if shape.supportsService("com.sun.star.drawing.GroupShape"):
            remove_texts(shape)
        elif is_table(shape):
            table = shape.Model
            for r in range(table.Rows.Count):
                for c in range(table.Columns.Count):
                    table.getCellByPosition(c, r).String = ""
        elif hasattr(shape, "String"):
            try:
                shape.String = ""
            except Exception:
                pass


def fonts(page, names):
    for i in range(page.Count):
        shape = page.getByIndex(i)
        if not hasattr(shape, "Text"):
            continue
        try:
            paragraphs = shape.Text.createEnumeration()
        except Exception:
            continue
        while paragraphs.hasMoreElements():
            portions = paragraphs.nextElement().createEnumeration()
            while portions.hasMoreElements():
                portion = portions.nextElement()
                # An empty portion (an empty paragraph's) shows no text: its
                # fonts are LibreOffice's defaults, which depend on the
                # fonts installed (the Asian one on a CJK face).
                if not portion.getString():
                    continue
                for name in ("CharFontName", "CharFontNameAsian", "CharFontNameComplex"):
                    names.add(portion.getPropertyValue(name))


def char_runs(page):
    """Per shape with text, its runs as (units, height, weight)."""
    out = []
    for i in range(page.Count):
        shape = page.getByIndex(i)
        if not hasattr(shape, "Text"):
            continue
        try:
            if not shape.String:
                continue
            paragraphs = shape.Text.createEnumeration()
        except Exception:
            continue
        runs = []
        first = True
        while paragraphs.hasMoreElements():
            portions = paragraphs.nextElement().createEnumeration()
            if not first and runs:
                runs.append((1, runs[-1][1], runs[-1][2]))
            first = False
            while portions.hasMoreElements():
                portion = portions.nextElement()
                units = len(portion.String.encode("utf-16-le")) // 2
                if units:
                    runs.append((units, portion.getPropertyValue("CharHeight"),
                                 portion.getPropertyValue("CharWeight")))
        out.append(runs)
    return out


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def run(ctx, argv, work, index):
    """One command (argv: mode, file, arguments) in the running office; returns its output lines."""
    import uno
    mode, source = argv[0:2]
    lines = []
    # A private copy: LibreOffice puts a lock file beside what it opens, and
    # another check may open the same fixture at the same time.
    path = os.path.join(work, "%d-%s" % (index, os.path.basename(source)))
    shutil.copyfile(source, path)
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    started = time.monotonic()
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (prop("Hidden", True),))
    try:
        pages = doc.DrawPages
        if mode == "list":
            first = pages.getByIndex(0)
            lines.append("size %d %d" % (first.Width, first.Height))
            for n in range(pages.Count):
                page = pages.getByIndex(n)
                lines.append("slide %d" % n)
                lines += ["text " + hexed(t) for t in texts(page, "--cells" in argv[2:])]
                lines += ["notes " + hexed(t) for t in texts(page.NotesPage)
                          if page.NotesPage.Count]
            names = set()
            for n in range(pages.Count):
                fonts(pages.getByIndex(n), names)
                fonts(pages.getByIndex(n).NotesPage, names)
            for n in range(doc.MasterPages.Count):
                fonts(doc.MasterPages.getByIndex(n), names)
            lines += ["font " + hexed(name) for name in sorted(names) if name]
        elif mode == "chars":
            for n in range(pages.Count):
                lines.append("slide %d" % n)
                for runs in char_runs(pages.getByIndex(n)):
                    lines.append("shape")
                    lines += ["c %d %g %g" % run for run in runs]
        elif mode == "png":
            outdir, width = argv[2], int(argv[3])
            no_text = "--no-text" in argv[4:]
            listed = None
            if "--slides" in argv[4:]:
                listed = {int(n) - 1 for n in argv[argv.index("--slides") + 1].split(",")}
            first = pages.getByIndex(0)
            height = int(width * first.Height / first.Width)
            for n in range(pages.Count):
                if listed is not None and n not in listed:
                    continue
                if no_text:
                    remove_texts(pages.getByIndex(n))
                    remove_texts(pages.getByIndex(n).MasterPage)
                exporter = smgr.createInstanceWithContext("com.sun.star.drawing.GraphicExportFilter", ctx)
                exporter.setSourceDocument(pages.getByIndex(n))
                target = os.path.join(os.path.abspath(outdir), "%d.png" % (n + 1))
                data = uno.Any("[]com.sun.star.beans.PropertyValue",
                               (prop("PixelWidth", width), prop("PixelHeight", height)))
                filter_data = prop("FilterData", None)
                filter_data.Value = data
                uno.invoke(exporter, "filter", ((prop("URL", uno.systemPathToFileUrl(target)),
                                                 prop("MediaType", "image/png"), filter_data),))
            lines.append("pages %d" % pages.Count)
            if os.environ.get("ZV_LO_SECONDS"):
                # The load and the export, without the office's start.
                lines.append("seconds %.3f" % (time.monotonic() - started))
    finally:
        doc.close(True)
    return lines


def main():
    commands = [[]]
    for arg in sys.argv[1:]:
        if arg == "+":
            commands.append([])
        else:
            commands[-1].append(arg)
    outputs = []
    with tempfile.TemporaryDirectory(prefix="zvtest-lo-ppt-") as work, office_context() as ctx:
        for index, argv in enumerate(commands):
            outputs.append("\n".join(run(ctx, argv, work, index)))
    print("\n+\n".join(outputs))


zvtools.run_main(main)
