"""The colour cases of the LibreOffice comparison of `zelvane pptx-color`.

  make_colours.py --write OUT.pptx   writes a deck with one rectangle per case,
                                     named caseN, filled with the case's colour
  make_colours.py --cases            prints 'N XML' per case (the fill colour)
  make_colours.py --read FILE.fodp   prints 'N RRGGBB OPACITY' per rectangle of
                                     a LibreOffice flat presentation

The committed data/colours.pptx is made by:
  /usr/bin/python3 openxml/pptx/filter/tests/make_colours.py --write openxml/pptx/filter/tests/data/colours.pptx
"""
import re
import sys
import zipfile

CASES = [
    "<a:srgbClr val='4F81BD'><a:tint val='40000'/></a:srgbClr>",
    "<a:srgbClr val='4F81BD'><a:shade val='50000'/></a:srgbClr>",
    "<a:srgbClr val='4F81BD'><a:lumMod val='60000'/><a:lumOff val='40000'/></a:srgbClr>",
    "<a:srgbClr val='4F81BD'><a:lumMod val='75000'/></a:srgbClr>",
    "<a:srgbClr val='C0504D'><a:satMod val='50000'/></a:srgbClr>",
    "<a:srgbClr val='9BBB59'><a:alpha val='50000'/></a:srgbClr>",
    "<a:srgbClr val='4F81BD'><a:inv/></a:srgbClr>",
    "<a:srgbClr val='C0504D'><a:gray/></a:srgbClr>",
    "<a:srgbClr val='4F81BD'><a:comp/></a:srgbClr>",
    "<a:srgbClr val='4F81BD'><a:hueOff val='5400000'/></a:srgbClr>",
    "<a:srgbClr val='F79646'><a:tint val='60000'/><a:satMod val='150000'/></a:srgbClr>",
    "<a:srgbClr val='8064A2'><a:shade val='75000'/><a:alpha val='25000'/></a:srgbClr>",
    "<a:prstClr val='coral'><a:lumMod val='50000'/></a:prstClr>",
    "<a:prstClr val='dkSeaGreen'/>",
    "<a:sysClr val='windowText' lastClr='000000'><a:tint val='50000'/></a:sysClr>",
    "<a:scrgbClr r='50000' g='20000' b='80000'/>",
    "<a:hslClr hue='7200000' sat='100000' lum='50000'/>",
    "<a:hslClr hue='3000000' sat='60000' lum='40000'><a:lumMod val='50000'/></a:hslClr>",
    "<a:schemeClr val='accent1'><a:lumMod val='75000'/></a:schemeClr>",
    "<a:schemeClr val='tx1'><a:lumMod val='65000'/><a:lumOff val='35000'/></a:schemeClr>",
    "<a:schemeClr val='bg2'><a:shade val='50000'/></a:schemeClr>",
    "<a:schemeClr val='accent6'><a:tint val='40000'/></a:schemeClr>",
    "<a:schemeClr val='accent2'><a:satMod val='150000'/><a:alpha val='60000'/></a:schemeClr>",
    "<a:schemeClr val='hlink'/>",
]

NS_A = "http://schemas.openxmlformats.org/drawingml/2006/main"
NS_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_P = "http://schemas.openxmlformats.org/presentationml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
HEAD = "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
NS = f"xmlns:a='{NS_A}' xmlns:r='{NS_R}' xmlns:p='{NS_P}'"


def rels(items):
    body = "".join(f"<Relationship Id='{i}' Type='{REL}{t}' Target='{target}'/>" for i, t, target in items)
    return HEAD + f"<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>{body}</Relationships>"


def theme():
    colours = "".join(f"<a:{n}><a:srgbClr val='{v}'/></a:{n}>" for n, v in [
        ("dk1", "000000"), ("lt1", "FFFFFF"), ("dk2", "1F497D"), ("lt2", "EEECE1"), ("accent1", "4F81BD"),
        ("accent2", "C0504D"), ("accent3", "9BBB59"), ("accent4", "8064A2"), ("accent5", "4BACC6"),
        ("accent6", "F79646"), ("hlink", "0000FF"), ("folHlink", "800080")])
    fonts = "<a:latin typeface='Arial'/><a:ea typeface=''/><a:cs typeface=''/>"
    fill = "<a:solidFill><a:schemeClr val='phClr'/></a:solidFill>"
    line = f"<a:ln w='9525'>{fill}</a:ln>"
    return HEAD + (f"<a:theme {NS} name='T'><a:themeElements><a:clrScheme name='T'>{colours}</a:clrScheme>"
                   f"<a:fontScheme name='T'><a:majorFont>{fonts}</a:majorFont><a:minorFont>{fonts}</a:minorFont></a:fontScheme>"
                   f"<a:fmtScheme name='T'><a:fillStyleLst>{fill * 3}</a:fillStyleLst><a:lnStyleLst>{line * 3}</a:lnStyleLst>"
                   "<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
                   f"<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>{fill * 3}</a:bgFillStyleLst>"
                   "</a:fmtScheme></a:themeElements></a:theme>")


def tree(shapes=""):
    return ("<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id='1' name=''/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
            "<p:grpSpPr><a:xfrm><a:off x='0' y='0'/><a:ext cx='0' cy='0'/><a:chOff x='0' y='0'/><a:chExt cx='0' cy='0'/>"
            f"</a:xfrm></p:grpSpPr>{shapes}</p:spTree></p:cSld>")


def write(path):
    shapes = ""
    for i, fill in enumerate(CASES, 1):
        x, y = 300000 + ((i - 1) % 6) * 1400000, 300000 + ((i - 1) // 6) * 1400000
        shapes += (f"<p:sp><p:nvSpPr><p:cNvPr id='{i + 1}' name='case{i}'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
                   f"<p:spPr><a:xfrm><a:off x='{x}' y='{y}'/><a:ext cx='1200000' cy='1200000'/></a:xfrm>"
                   f"<a:prstGeom prst='rect'><a:avLst/></a:prstGeom><a:solidFill>{fill}</a:solidFill><a:ln><a:noFill/></a:ln></p:spPr></p:sp>")
    clrmap = ("<p:clrMap bg1='lt1' tx1='dk1' bg2='lt2' tx2='dk2' accent1='accent1' accent2='accent2' accent3='accent3' "
              "accent4='accent4' accent5='accent5' accent6='accent6' hlink='hlink' folHlink='folHlink'/>")
    ct = "application/vnd.openxmlformats-officedocument.presentationml."
    parts = {
        "[Content_Types].xml": HEAD + (
            "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>"
            "<Default Extension='rels' ContentType='application/vnd.openxmlformats-package.relationships+xml'/>"
            "<Default Extension='xml' ContentType='application/xml'/>"
            f"<Override PartName='/ppt/presentation.xml' ContentType='{ct}presentation.main+xml'/>"
            f"<Override PartName='/ppt/slideMasters/slideMaster1.xml' ContentType='{ct}slideMaster+xml'/>"
            f"<Override PartName='/ppt/slideLayouts/slideLayout1.xml' ContentType='{ct}slideLayout+xml'/>"
            f"<Override PartName='/ppt/slides/slide1.xml' ContentType='{ct}slide+xml'/>"
            "<Override PartName='/ppt/theme/theme1.xml' ContentType='application/vnd.openxmlformats-officedocument.theme+xml'/>"
            "</Types>"),
        "_rels/.rels": rels([("rId1", "officeDocument", "ppt/presentation.xml")]),
        "ppt/presentation.xml": HEAD + (
            f"<p:presentation {NS}><p:sldMasterIdLst><p:sldMasterId id='2147483648' r:id='rId1'/></p:sldMasterIdLst>"
            "<p:sldIdLst><p:sldId id='256' r:id='rId2'/></p:sldIdLst><p:sldSz cx='9144000' cy='6858000'/>"
            "<p:notesSz cx='6858000' cy='9144000'/></p:presentation>"),
        "ppt/_rels/presentation.xml.rels": rels([("rId1", "slideMaster", "slideMasters/slideMaster1.xml"),
                                                 ("rId2", "slide", "slides/slide1.xml"),
                                                 ("rId3", "theme", "theme/theme1.xml")]),
        "ppt/slideMasters/slideMaster1.xml": HEAD + (
            f"<p:sldMaster {NS}>{tree()}{clrmap}<p:sldLayoutIdLst><p:sldLayoutId id='2147483649' r:id='rId1'/>"
            "</p:sldLayoutIdLst></p:sldMaster>"),
        "ppt/slideMasters/_rels/slideMaster1.xml.rels": rels([("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"),
                                                             ("rId2", "theme", "../theme/theme1.xml")]),
        "ppt/slideLayouts/slideLayout1.xml": HEAD + f"<p:sldLayout {NS} type='blank'>{tree()}<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>",
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels": rels([("rId1", "slideMaster", "../slideMasters/slideMaster1.xml")]),
        "ppt/slides/slide1.xml": HEAD + f"<p:sld {NS}>{tree(shapes)}<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>",
        "ppt/slides/_rels/slide1.xml.rels": rels([("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")]),
        "ppt/theme/theme1.xml": theme(),
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)


def read(path):
    text = open(path, encoding="utf-8").read()
    styles = {}
    for m in re.finditer(r'<style:style style:name="([^"]+)"[^>]*style:family="graphic"[^>]*>(.*?)</style:style>', text, re.S):
        colour = re.search(r'draw:fill-color="#([0-9a-fA-F]{6})"', m.group(2))
        opacity = re.search(r'draw:opacity="([\d.]+)%"', m.group(2))
        styles[m.group(1)] = (colour.group(1).upper() if colour else "?", opacity.group(1) if opacity else "100")
    for m in re.finditer(r'<draw:custom-shape ([^>]*)>', text):
        attrs = dict(re.findall(r'([\w:-]+)="([^"]*)"', m.group(1)))
        name = attrs.get("draw:name", "")
        if name.startswith("case") and attrs.get("draw:style-name") in styles:
            colour, opacity = styles[attrs["draw:style-name"]]
            print(name[4:], colour, opacity)


if __name__ == "__main__":
    if sys.argv[1] == "--write":
        write(sys.argv[2])
    elif sys.argv[1] == "--cases":
        for i, xml in enumerate(CASES, 1):
            print(i, xml)
    elif sys.argv[1] == "--read":
        read(sys.argv[2])
