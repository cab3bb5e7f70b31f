#!/usr/bin/python3
"""Makes tests/data/render-shapes.ppt from the committed tests/data/render.fodp
with LibreOffice through python3-uno (the project's runner,
tools/testsupport/zvtools.py): every placeholder of the slides and masters is
removed and every other shape loses its text; the rest (backgrounds, the
masters' own shapes, the picture, groups and rotated shapes) is saved as .ppt:

    /usr/bin/python3 engines/presentation/renderer/tests/make_render_shapes.py"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402
from zvtools import office_context  # noqa: E402

DATA = os.path.join(HERE, "data")


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def is_placeholder(shape):
    info = shape.getPropertySetInfo()
    if info.hasPropertyByName("IsPresentationObject") and shape.getPropertyValue("IsPresentationObject"):
        return True
    # The master's header and footer fields are presentation shapes too.
    return shape.ShapeType.startswith("com.sun.star.presentation.")


def strip(shapes):
    """Removes the placeholders of a page (or group) and empties every other text."""
    for i in reversed(range(shapes.Count)):
        shape = shapes.getByIndex(i)
        if is_placeholder(shape):
            shapes.remove(shape)
        elif shape.supportsService("com.sun.star.drawing.GroupShape"):
            strip(shape)
        elif hasattr(shape, "String") and shape.String:
            shape.String = ""


def no_page_preview(ctx):
    """Keeps the page preview out of the saved file's summary information."""
    provider = ctx.ServiceManager.createInstanceWithContext(
        "com.sun.star.configuration.ConfigurationProvider", ctx)
    access = provider.createInstanceWithArguments(
        "com.sun.star.configuration.ConfigurationUpdateAccess",
        (prop("nodepath", "/org.openoffice.Office.Common/Save/Document"),))
    access.setPropertyValue("GenerateThumbnail", False)
    access.commitChanges()


def main():
    import uno
    work = tempfile.mkdtemp(prefix="zvtest-render-shapes-")
    try:
        source = os.path.join(work, "render.fodp")
        shutil.copyfile(os.path.join(DATA, "render.fodp"), source)
        target = os.path.join(DATA, "render-shapes.ppt")
        with office_context() as ctx:
            no_page_preview(ctx)
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(source), (prop("Hidden", True),))
            try:
                for pages in (doc.DrawPages, doc.MasterPages):
                    for n in range(pages.Count):
                        strip(pages.getByIndex(n))
                doc.storeToURL(uno.systemPathToFileUrl(target), (prop("FilterName", "MS PowerPoint 97"),))
            finally:
                doc.close(True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(target)


zvtools.run_main(main)
