#!/usr/bin/python3
"""Writes a copy of a LibreOffice .pptx whose view-properties and
presentation-properties parts use every type of those parts.

usage: make_props_deck.py IN.pptx OUT.pptx

LibreOffice writes no view-properties or table-styles part and a small
presentation-properties part; this copy adds ppt/viewProps.xml and
ppt/tableStyles.xml (a table style as PowerPoint's default one), with their
relationships from the presentation part and their content types, and
replaces ppt/presProps.xml. The view and presentation properties are written
here in the form PowerPoint writes them, with attributes in several
orders, unknown children, an extension, relationship ids under the prefix r
and under another prefix bound to the relationships namespace, and the grid
spacing in a markup-compatibility block.
Every other member is copied unchanged (python3-lxml edits the two lists).
"""
import sys
import zipfile

from lxml import etree

NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')

VIEW_PROPS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<p:viewPr %s showComments="0" lastView="sldSorterView">
<p:normalViewPr horzBarState="maximized" showOutlineIcons="0" vertBarState="minimized" snapVertSplitter="1" preferSingleView="0">
<p:restoredLeft sz="15620" autoAdjust="0"/><p:restoredTop sz="94660"/></p:normalViewPr>
<p:slideViewPr><p:cSldViewPr showGuides="1" snapToGrid="0" snapToObjects="1"><p:cViewPr varScale="1">
<p:scale><a:sx n="110" d="100"/><a:sy n="110" d="100"/></p:scale><p:origin x="-1770" y="-84"/></p:cViewPr>
<p:guideLst><p:guide pos="2880" orient="vert"/><p:guide pos="2160"/></p:guideLst></p:cSldViewPr></p:slideViewPr>
<p:outlineViewPr><p:cViewPr><p:scale><a:sx n="33" d="100"/><a:sy n="33" d="100"/></p:scale><p:origin x="0" y="0"/></p:cViewPr>
<p:sldLst><p:sld r:id="rId2" collapse="1"/><p:sld xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships" rel:id="rId3"/></p:sldLst></p:outlineViewPr>
<p:notesTextViewPr><p:cViewPr><p:scale><a:sx n="1" d="1"/><a:sy n="1" d="1"/></p:scale><p:origin x="0" y="0"/></p:cViewPr></p:notesTextViewPr>
<p:sorterViewPr showFormatting="0"><p:cViewPr><p:scale><a:sx n="66" d="100"/><a:sy n="66" d="100"/></p:scale><p:origin x="0" y="0"/></p:cViewPr></p:sorterViewPr>
<p:notesViewPr><p:cSldViewPr><p:cViewPr varScale="1"><p:scale><a:sx n="80" d="100"/><a:sy n="80" d="100"/></p:scale>
<p:origin x="-2904" y="-96"/></p:cViewPr><p:guideLst/></p:cSldViewPr><p:laterChild val="1"><p:cViewPr/></p:laterChild></p:notesViewPr>
<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice xmlns:p15="http://schemas.microsoft.com/office/powerpoint/2012/main" Requires="p15"><p:gridSpacing cx="1" cy="1"/><p15:later/></mc:Choice>
<mc:Fallback><p:gridSpacing cx="76200" cy="76200"/></mc:Fallback></mc:AlternateContent>
<p:extLst><p:ext uri="{5A1E2C0B-0000-4000-8000-00000000A001}"><x:later xmlns:x="urn:example:later" v="1"/></p:ext></p:extLst>
</p:viewPr>""" % NS

PRES_PROPS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<p:presentationPr %s>
<p:htmlPubPr title="Deck &amp; notes" pubBrowser="v3v4" r:id="rId9" showSpeakerNotes="1" id="plain"><p:sldRg end="3" st="1"/><p:extLst/></p:htmlPubPr>
<p:webPr clr="blackTextOnWhite" showAnimation="1" resizeGraphics="0" allowPng="1" relyOnVml="0" organizeInFolders="0" useLongFilenames="1" imgSz="1024x768" encoding="windows-1252"/>
<p:prnPr frameSlides="1" prnWhat="handouts6" clrMode="gray" hiddenSlides="1" scaleToFitPaper="1"/>
<p:showPr useTimings="0" loop="1" showNarration="1" showAnimation="0"><p:present/><p:browse showScrollbar="0"/><p:kiosk restart="300000"/>
<p:sldRg st="2"/><p:custShow id="0"/><p:penClr><a:prstClr val="red"/></p:penClr><p:extLst/></p:showPr>
<p:clrMru><a:srgbClr val="FF0000"/><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></p:clrMru>
<p:extLst><p:ext uri="{E76CE94A-603C-4142-B9EB-6D1370010A27}"><p14:discardImageEditData xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" val="0"/></p:ext></p:extLst>
</p:presentationPr>""" % NS

TABLE_STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:tblStyleLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" def="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}">
<a:tblStyle styleId="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}" styleName="Medium Style 2 - Accent 1"><a:wholeTbl><a:tcTxStyle>
<a:fontRef idx="minor"><a:prstClr val="black"/></a:fontRef><a:schemeClr val="dk1"/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:left><a:ln w="12700" cmpd="sng">
<a:solidFill><a:schemeClr val="lt1"/></a:solidFill></a:ln></a:left></a:tcBdr><a:fill><a:solidFill><a:schemeClr val="accent1"><a:tint val="20000"/>
</a:schemeClr></a:solidFill></a:fill></a:tcStyle></a:wholeTbl><a:firstRow><a:tcTxStyle b="on"><a:fontRef idx="minor"><a:prstClr val="black"/></a:fontRef>
<a:schemeClr val="lt1"/></a:tcTxStyle><a:tcStyle><a:tcBdr/><a:fill><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:fill></a:tcStyle></a:firstRow>
</a:tblStyle></a:tblStyleLst>"""

RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
TYPES = "{http://schemas.openxmlformats.org/package/2006/content-types}"
VIEW_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/viewProps"
VIEW_CONTENT = "application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml"
TABLE_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles"
TABLE_CONTENT = "application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml"


def with_view_relationship(data):
    root = etree.fromstring(data)
    ids = {r.get("Id") for r in root}
    for target, kind in (("viewProps.xml", VIEW_TYPE), ("tableStyles.xml", TABLE_TYPE)):
        n = 1
        while "rId%d" % n in ids:
            n += 1
        ids.add("rId%d" % n)
        etree.SubElement(root, RELS + "Relationship", Id="rId%d" % n, Type=kind, Target=target)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def with_view_content_type(data):
    root = etree.fromstring(data)
    etree.SubElement(root, TYPES + "Override", PartName="/ppt/viewProps.xml", ContentType=VIEW_CONTENT)
    etree.SubElement(root, TYPES + "Override", PartName="/ppt/tableStyles.xml", ContentType=TABLE_CONTENT)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with zipfile.ZipFile(argv[1]) as src, zipfile.ZipFile(argv[2], "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            data = src.read(info.filename)
            if info.filename == "ppt/_rels/presentation.xml.rels":
                data = with_view_relationship(data)
            elif info.filename == "[Content_Types].xml":
                data = with_view_content_type(data)
            elif info.filename == "ppt/presProps.xml":
                data = PRES_PROPS.encode("utf-8")
            out.writestr(info.filename, data)
        out.writestr("ppt/viewProps.xml", VIEW_PROPS.encode("utf-8"))
        out.writestr("ppt/tableStyles.xml", TABLE_STYLES.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
