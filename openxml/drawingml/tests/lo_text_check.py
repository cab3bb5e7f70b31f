#!/usr/bin/python3
"""Checks the run and paragraph values of a presentation's first slide, as an
ElementTree reading of slide1.xml gives them, against what LibreOffice (the
project's runner) reports for the same text through its API.

usage: lo_text_check.py runs PACKAGE.pptx
       lo_text_check.py paragraphs PACKAGE.pptx

runs: for each run (a:r, a:fld) with character properties, the text portion
holding it reports CharHeight = sz/100, CharWeight (bold or normal),
CharPosture, CharUnderline, CharStrikeout, CharCaseMap, CharEscapement
(baseline in percent) and CharFontName = the latin typeface, for those
attributes the run gives.

paragraphs: for each paragraph, ParaAdjust from algn, ParaLeftMargin from
marL, ParaFirstLineIndent from indent (for a bulleted or numbered paragraph
the LeftMargin and FirstLineOffset of its numbering level), ParaLineSpacing from lnSpc,
ParaTopMargin from spcBef, ParaBottomMargin from spcAft (points), the
positions of ParaTabStops from tabLst and NumberingLevel from lvl (EMU and
points to 1/100 mm within 1).

Prints one line per difference; exit status 0 when there is none, 1 else.
"""
import os
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"

# com.sun.star.awt.FontUnderline, FontStrikeout, FontSlant, FontWeight;
# com.sun.star.style.CaseMap, ParagraphAdjust.
UNDERLINE = {"none": 0, "sng": 1, "dbl": 2, "dotted": 3, "dash": 5, "dashLong": 6, "dotDash": 7, "dotDotDash": 8,
             "wavy": 10, "wavyDbl": 11, "heavy": 12, "dottedHeavy": 13, "dashHeavy": 14, "dashLongHeavy": 15,
             "dotDashHeavy": 16, "dotDotDashHeavy": 17, "wavyHeavy": 18, "words": 1}
STRIKE = {"noStrike": 0, "sngStrike": 1, "dblStrike": 2}
CAPS = {"none": 0, "all": 1, "small": 4}
ADJUST = {"l": 0, "r": 1, "just": 2, "ctr": 3}
BREAKS = "\n\r\u2028"
checked = [0]  # values compared


def flag(text):
    return text in ("1", "true", "on")


def near(a, b):
    return abs(a - b) <= 1


def text_shapes(package):
    """The txBody of each p:sp of the first slide, in document order."""
    with zipfile.ZipFile(package) as z:
        root = ET.fromstring(z.read("ppt/slides/slide1.xml"))
    return [sp.find(P + "txBody") for sp in root.iter(P + "sp")]


def lo_paragraphs(shape):
    """The paragraphs of a LibreOffice shape, each with its text portions."""
    paragraphs = []
    enum = shape.Text.createEnumeration()
    while enum.hasMoreElements():
        para = enum.nextElement()
        portions = []
        inner = para.createEnumeration()
        while inner.hasMoreElements():
            portions.append(inner.nextElement())
        paragraphs.append((para, portions))
    return paragraphs


def check_runs(xml_para, portions, where, problems):
    """Each text portion against the runs it holds (LibreOffice joins runs
    of the same look into one portion)."""
    segments = [e for e in xml_para if e.tag in (A + "r", A + "fld")]
    at = 0
    for portion in portions:
        kind = portion.TextPortionType
        if kind == "TextField":
            held = [segments[at]] if at < len(segments) else []
            at += len(held)
        elif kind == "Text":
            length = len("".join(c for c in portion.getString() if c not in BREAKS))
            held = []
            while length > 0 and at < len(segments):
                run = segments[at]
                at += 1
                if run.tag == A + "fld":
                    continue
                held.append(run)
                length -= len((run.findtext(A + "t") or ""))
        else:
            continue
        for run in held:
            props = run.find(A + "rPr")
            if props is None:
                continue
            label = "%s run %r" % (where, run.findtext(A + "t"))
            expect = []
            if props.get("sz"):
                expect.append(("CharHeight", int(props.get("sz")) / 100.0, portion.CharHeight))
            if props.get("b"):
                expect.append(("CharWeight", 150.0 if flag(props.get("b")) else 100.0, portion.CharWeight))
            if props.get("i"):
                expect.append(("CharPosture", 2 if flag(props.get("i")) else 0, int(portion.CharPosture.value
                                                                                      == "ITALIC") * 2))
            if props.get("u"):
                expect.append(("CharUnderline", UNDERLINE[props.get("u")], portion.CharUnderline))
            if props.get("strike"):
                expect.append(("CharStrikeout", STRIKE[props.get("strike")], portion.CharStrikeout))
            if props.get("cap"):
                expect.append(("CharCaseMap", CAPS[props.get("cap")], portion.CharCaseMap))
            if props.get("baseline"):
                expect.append(("CharEscapement", int(props.get("baseline")) // 1000, portion.CharEscapement))
            latin = props.find(A + "latin")
            if latin is not None and latin.get("typeface"):
                expect.append(("CharFontName", latin.get("typeface"), portion.CharFontName))
            checked[0] += len(expect)
            for name, want, got in expect:
                if (want != got) if isinstance(want, str) else not (abs(want - got) < 0.01):
                    problems.append("%s: %s %r, the file gives %r" % (label, name, got, want))
    if at != len(segments):
        problems.append("%s: %d runs and fields, LibreOffice's portions hold %d" % (where, len(segments), at))


def points(spacing):
    """1/100 mm of a spacing in points (spcPts, hundredths of a point), or None."""
    pts = spacing.find(A + "spcPts") if spacing is not None else None
    return int(pts.get("val")) * 2540 / 7200.0 if pts is not None else None


def check_paragraph(xml_para, para, where, problems):
    props = xml_para.find(A + "pPr")
    if props is None:
        return
    expect = []
    if props.get("algn") in ADJUST:
        expect.append(("ParaAdjust", ADJUST[props.get("algn")], para.ParaAdjust))
    # A numbered or bulleted paragraph keeps its margins in its numbering
    # level (LeftMargin, FirstLineOffset), others in the paragraph.
    left, first = para.ParaLeftMargin, para.ParaFirstLineIndent
    if props.find(A + "buChar") is not None or props.find(A + "buAutoNum") is not None:
        level = dict((v.Name, v.Value) for v in para.NumberingRules.getByIndex(para.NumberingLevel))
        left, first = level["LeftMargin"], level["FirstLineOffset"]
    if props.get("marL"):
        expect.append(("left margin", int(props.get("marL")) / 360.0, left))
    if props.get("indent"):
        expect.append(("first-line indent", int(props.get("indent")) / 360.0, first))
    if props.get("lvl"):
        expect.append(("NumberingLevel", int(props.get("lvl")), para.NumberingLevel))
    line = props.find(A + "lnSpc")
    if line is not None:
        pct = line.find(A + "spcPct")
        if pct is not None:
            expect.append(("ParaLineSpacing", int(pct.get("val")) / 1000.0, para.ParaLineSpacing.Height))
        elif points(line) is not None:
            expect.append(("ParaLineSpacing", points(line), para.ParaLineSpacing.Height))
    for name, element in (("ParaTopMargin", "spcBef"), ("ParaBottomMargin", "spcAft")):
        value = points(props.find(A + element))
        if value is not None:
            expect.append((name, value, getattr(para, name)))
    tabs = props.find(A + "tabLst")
    if tabs is not None:
        want = [int(t.get("pos")) / 360.0 for t in tabs.findall(A + "tab")]
        got = [t.Position for t in para.ParaTabStops][:len(want)]
        if len(got) != len(want) or not all(near(a, b) for a, b in zip(want, got)):
            problems.append("%s: tab stops %r, the file gives %r" % (where, got, want))
    checked[0] += len(expect) + (1 if tabs is not None else 0)
    for name, want, got in expect:
        if not near(want, got):
            problems.append("%s: %s %r, the file gives %r" % (where, name, got, want))


def main(argv):
    if len(argv) != 3 or argv[1] not in ("runs", "paragraphs"):
        sys.stderr.write(__doc__)
        return 2
    zvtools.require_tool("soffice")
    bodies = text_shapes(argv[2])
    problems = []
    with zvtools.office() as desktop:
        import uno
        from com.sun.star.beans import PropertyValue
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        url = uno.systemPathToFileUrl(os.path.abspath(argv[2]))
        document = zvtools.load_component(desktop, url, (hidden,))
        try:
            page = document.DrawPages.getByIndex(0)
            shapes = [page.getByIndex(i) for i in range(page.getCount())]
            shapes = [s for s in shapes if s.supportsService("com.sun.star.drawing.Text")]
            if len(shapes) != len(bodies):
                problems.append("%d text shapes, %d in the slide" % (len(shapes), len(bodies)))
            for number, (shape, body) in enumerate(zip(shapes, bodies)):
                xml_paras = body.findall(A + "p") if body is not None else []
                paras = lo_paragraphs(shape)
                if len(paras) != len(xml_paras):
                    problems.append("shape %d: %d paragraphs, %d in the slide" % (number, len(paras), len(xml_paras)))
                for index, (xml_para, (para, portions)) in enumerate(zip(xml_paras, paras)):
                    where = "shape %d paragraph %d" % (number, index)
                    if argv[1] == "runs":
                        check_runs(xml_para, portions, where, problems)
                    else:
                        check_paragraph(xml_para, para, where, problems)
        finally:
            document.close(True)
    if not checked[0]:
        problems.append("no value compared")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
