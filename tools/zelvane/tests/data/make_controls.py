# Makes controls-excel.xlsx: a book laid out as Excel writes form controls.
# Sheet "Data" holds item0..item9 in A1:A10 and four controls, each in the
# sheet's VML drawing (x:Anchor, x:FmlaLink, x:FmlaRange), in the sheet's
# controls list (an x14 anchor inside mc:AlternateContent, moving but not
# sizing with its cells) and in a control-properties part (fmlaLink,
# fmlaRange): a checkbox at C3 linked to $E$3, a listbox at C6:D10 linked to
# $E$6 listing Lists!$A$1:$A$4, a button at G3 and a spinner at G7 linked to
# $E$9. Sheet "Lists" holds the list's four entries.
import os
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
X14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"

# name, VML object type, ctrlProps object type, anchor (col, row, col, row), properties, VML formulas
CONTROLS = [
    ("Check Box 1", "Checkbox", "CheckBox", (2, 2, 3, 3), ' fmlaLink="$E$3" lockText="1" noThreeD="1"',
     "<x:FmlaLink>$E$3</x:FmlaLink>"),
    ("List Box 2", "List", "List", (2, 5, 3, 9), ' dx="16" fmlaLink="$E$6" fmlaRange="Lists!$A$1:$A$4" sel="0"',
     "<x:FmlaLink>$E$6</x:FmlaLink><x:FmlaRange>Lists!$A$1:$A$4</x:FmlaRange>"),
    ("Button 3", "Button", "Button", (6, 2, 7, 3), ' lockText="1"', ""),
    ("Spinner 4", "Spin", "Spin", (6, 6, 6, 8), ' dx="16" fmlaLink="$E$9" max="30000" page="10" val="0"',
     "<x:FmlaLink>$E$9</x:FmlaLink>"),
]


def corner(name, col, row):
    return ("<%s><xdr:col>%d</xdr:col><xdr:colOff>19050</xdr:colOff><xdr:row>%d</xdr:row>"
            "<xdr:rowOff>9525</xdr:rowOff></%s>" % (name, col, row, name))


def make(path):
    rows = "".join('<row r="%d"><c r="A%d" t="inlineStr"><is><t>item%d</t></is></c></row>' % (r + 1, r + 1, r)
                   for r in range(10))
    controls = ""
    vml = ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
           'xmlns:x="urn:schemas-microsoft-com:office:excel"><o:shapelayout v:ext="edit"><o:idmap v:ext="edit" '
           'data="1"/></o:shapelayout><v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201" '
           'path="m,l,21600r21600,l21600,xe"><v:path shadowok="f" o:extrusionok="f" strokeok="f" fillok="f" '
           'o:connecttype="rect"/></v:shapetype>')
    rels = '<Relationship Id="rId1" Type="%s/vmlDrawing" Target="../drawings/vmlDrawing1.vml"/>' % REL
    types = ""
    for i, (name, vmlType, propType, (c0, r0, c1, r1), props, formulas) in enumerate(CONTROLS):
        shape = 1025 + i
        controls += ('<mc:AlternateContent><mc:Choice Requires="x14"><control shapeId="%d" r:id="rId%d" name="%s">'
                     '<controlPr defaultSize="0" autoPict="0"><anchor moveWithCells="1">%s%s</anchor></controlPr>'
                     '</control></mc:Choice></mc:AlternateContent>'
                     % (shape, i + 2, name, corner("from", c0, r0), corner("to", c1, r1)))
        vml += ('<v:shape id="_x0000_s%d" type="#_x0000_t201" style="position:absolute;z-index:%d" '
                'o:insetmode="auto"><x:ClientData ObjectType="%s"><x:SizeWithCells/>'
                '<x:Anchor>%d, 15, %d, 2, %d, 15, %d, 2</x:Anchor>%s</x:ClientData></v:shape>'
                % (shape, i + 1, vmlType, c0, r0, c1, r1, formulas))
        rels += ('<Relationship Id="rId%d" Type="%s/ctrlProp" Target="../ctrlProps/ctrlProp%d.xml"/>'
                 % (i + 2, REL, i + 1))
        types += ('<Override PartName="/xl/ctrlProps/ctrlProp%d.xml" '
                  'ContentType="application/vnd.ms-excel.controlproperties+xml"/>' % (i + 1))
    vml += "</xml>"
    sheet = ('<worksheet xmlns="%s" xmlns:r="%s" xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/'
             'spreadsheetDrawing" xmlns:x14="%s" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/'
             '2006" mc:Ignorable="x14ac" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac">'
             '<dimension ref="A1:A10"/><sheetData>%s</sheetData><legacyDrawing r:id="rId1"/>'
             '<mc:AlternateContent><mc:Choice Requires="x14"><controls>%s</controls></mc:Choice></mc:AlternateContent>'
             '</worksheet>' % (MAIN, REL, X14, rows, controls))
    lists = ('<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>'
             % (MAIN, "".join('<row r="%d"><c r="A%d" t="inlineStr"><is><t>entry%d</t></is></c></row>'
                              % (r + 1, r + 1, r) for r in range(4))))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
                   'spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.worksheet+xml"/>' + types + '</Types>')
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Data" sheetId="1" '
                   'r:id="rId1"/><sheet name="Lists" sheetId="2" r:id="rId2"/></sheets></workbook>' % (MAIN, REL))
        z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
                   'Type="%s/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/worksheet" '
                   'Target="worksheets/sheet2.xml"/></Relationships>' % (PKG, REL, REL))
        z.writestr("xl/worksheets/sheet1.xml", sheet)
        z.writestr("xl/worksheets/sheet2.xml", lists)
        z.writestr("xl/worksheets/_rels/sheet1.xml.rels", '<Relationships xmlns="%s">%s</Relationships>' % (PKG, rels))
        z.writestr("xl/drawings/vmlDrawing1.vml", vml)
        for i, (name, vmlType, propType, anchor, props, formulas) in enumerate(CONTROLS):
            z.writestr("xl/ctrlProps/ctrlProp%d.xml" % (i + 1),
                       '<formControlPr xmlns="%s" objectType="%s"%s/>' % (X14, propType, props))


make(sys.argv[1] if len(sys.argv) > 1 else
     os.path.join(os.path.dirname(os.path.abspath(__file__)), "controls-excel.xlsx"))
