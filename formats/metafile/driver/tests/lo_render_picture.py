#!/usr/bin/python3
"""Renders metafiles to PNG through LibreOffice: each picture is inserted as a
graphic shape into a new Draw document and that shape alone is exported with
the graphic export filter at the pixel size given.

    lo_render_picture.py OUTDIR PICTURE:WIDTH:HEIGHT...

Writes OUTDIR/<stem>.png for each picture. Exit status 0 when all were
written, 1 on failure; a missing soffice or python3-uno skips (status 77)
except under CI=true, where it fails.
"""
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def render(ctx, picture, out, width, height):
    import uno
    from com.sun.star.awt import Size
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = zvtools.load_component(desktop, "private:factory/sdraw", (prop("Hidden", True),))
    try:
        provider = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
        graphic = provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(picture)),))
        shape = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
        page = doc.DrawPages.getByIndex(0)
        page.add(shape)
        shape.Graphic = graphic
        # Any size of the right aspect: the export sets the pixels.
        shape.Size = Size(width * 100, height * 100)
        exporter = smgr.createInstanceWithContext("com.sun.star.drawing.GraphicExportFilter", ctx)
        exporter.setSourceDocument(shape)
        data = uno.Any("[]com.sun.star.beans.PropertyValue",
                       (prop("PixelWidth", width), prop("PixelHeight", height)))
        exporter.filter((prop("URL", uno.systemPathToFileUrl(out)), prop("MediaType", "image/png"),
                         prop("FilterData", data)))
    finally:
        doc.close(True)


def main():
    try:
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print("skipped:", e)
        return 77
    outdir = os.path.abspath(sys.argv[1])
    jobs = [a.rsplit(":", 2) for a in sys.argv[2:]]
    status = 0
    with open(os.path.join(outdir, "soffice.log"), "ab") as log, zvtools.office_context(log=log) as ctx:
        for picture, w, h in jobs:
            stem = os.path.splitext(os.path.basename(picture))[0]
            out = os.path.join(outdir, stem + ".png")
            render(ctx, os.path.abspath(picture), out, int(w), int(h))
            if not os.path.exists(out):
                print("no output for", picture)
                status = 1
    return status


if __name__ == "__main__":
    zvtools.run_main(main)
