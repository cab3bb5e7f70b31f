#!/usr/bin/python3
"""What LibreOffice reads from the slides of a presentation (python3-uno,
through the project's runner tools/testsupport/zvtools.py), one line per
object of the first slide in drawing order, lengths in 1/100 mm:

  shapes FILE    "shape CX CY WIDTH HEIGHT ANGLE MIRRORX MIRRORY FILL LINE
                 LINEWIDTH START END": the centre (from the shape's
                 transformation), the unrotated size, the rotation in 1/100
                 degree counter-clockwise, the mirror flags of a custom shape,
                 the fill colour ("-" without a solid fill), the line colour
                 and width ("-" without a line), and the names of the line's
                 start and end markers ("-" for none)
  comments FILE  "comment X Y" (the marker position, in mm) and "text HEX" (the
                 comment text's UTF-16 units as 4-digit hex), per comment
  tables FILE    "table CELLS" (rows times columns) per table"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tools", "testsupport"))
import zvtools  # noqa: E402


def prop(props, name):
    for p in props:
        if p.Name == name:
            return p.Value
    return None


def shape_line(shape):
    t = shape.Transformation
    cx = t.Line1.Column1 * 0.5 + t.Line1.Column2 * 0.5 + t.Line1.Column3
    cy = t.Line2.Column1 * 0.5 + t.Line2.Column2 * 0.5 + t.Line2.Column3
    size = shape.Size
    mirror_x = mirror_y = False
    if shape.getPropertySetInfo().hasPropertyByName("CustomShapeGeometry"):
        geometry = shape.CustomShapeGeometry
        mirror_x = bool(prop(geometry, "MirroredX"))
        mirror_y = bool(prop(geometry, "MirroredY"))
    fill = str(shape.FillColor) if shape.FillStyle.value == "SOLID" else "-"
    line = shape.LineStyle.value != "NONE"
    start = shape.LineStartName.replace(" ", "_") or "-"
    end = shape.LineEndName.replace(" ", "_") or "-"
    return "shape %d %d %d %d %d %d %d %s %s %s %s %s" % (
        round(cx), round(cy), size.Width, size.Height, shape.RotateAngle, mirror_x, mirror_y, fill,
        str(shape.LineColor) if line else "-", str(shape.LineWidth) if line else "-", start, end)


def main():
    import uno
    from com.sun.star.beans import PropertyValue
    mode, path = sys.argv[1:3]
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    lines = []
    with zvtools.office() as desktop:
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
        try:
            page = doc.DrawPages.getByIndex(0)
            if mode == "comments":
                annotations = page.createAnnotationEnumeration()
                while annotations.hasMoreElements():
                    a = annotations.nextElement()
                    lines.append("comment %.3f %.3f" % (a.Position.X, a.Position.Y))
                    lines.append("text " + "".join("%04X" % ord(c) for c in a.TextRange.String))
            for i in range(page.Count):
                shape = page.getByIndex(i)
                if mode == "shapes":
                    lines.append(shape_line(shape))
                elif mode == "tables" and shape.ShapeType == "com.sun.star.drawing.TableShape":
                    model = shape.Model
                    lines.append("table %d" % (model.Rows.Count * model.Columns.Count))
        finally:
            doc.close(True)
    print("\n".join(lines))


zvtools.run_main(main)
