#!/usr/bin/python3
"""What LibreOffice reads of a .doc's stories (python3-uno, the project's
one LibreOffice runner), in the form that DocProvidersTest makes of the
word-processing layout's providers:

    uno_stories.py DOC...     each DOC opened from a private copy, one
                              LibreOffice for all, each after "== NAME"

Per document, fields separated by tabs (texts with white space squeezed):
  T TEXT             the main text: the text portions of each paragraph and
                     of every table cell (nested tables inside their cell),
                     joined by spaces
  S INDEX STYLE      per top-level paragraph (tables left out): the page
                     style it lies on
  H STYLE odd|even|first TEXT and F ... per page style in use: the header
                     (footer) text shown on its odd, even and first pages
                     (empty when off; a shared even or first page shows the
                     odd text)
  R INDEX OFFSET HEIGHT FONT  per text portion of a top-level paragraph: its
                     offset in UTF-16 units, height in twips and font
Exits 0 when every document was read, 1 otherwise.
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "formats", "storage", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def squeeze(text):
    return " ".join(text.split())


def units(text):
    return len(text.encode("utf-16-le")) // 2


def paragraph_text(para):
    return "".join(p.String for p in para.createEnumeration() if p.TextPortionType == "Text")


def text_of(xtext):
    parts = []
    for element in xtext.createEnumeration():
        if element.supportsService("com.sun.star.text.Paragraph"):
            parts.append(paragraph_text(element))
        elif element.supportsService("com.sun.star.text.TextTable"):
            for name in element.getCellNames():
                parts.append(text_of(element.getCellByName(name)))
    return " ".join(parts)


def describe(doc):
    out = ["T\t%s\n" % squeeze(text_of(doc.Text))]
    index = 0
    portions = []
    for para in doc.Text.createEnumeration():
        if not para.supportsService("com.sun.star.text.Paragraph"):
            continue
        out.append("S\t%d\t%s\n" % (index, para.PageStyleName))
        offset = 0
        for portion in para.createEnumeration():
            if portion.TextPortionType != "Text" or not portion.String:
                continue
            portions.append("R\t%d\t%d\t%d\t%s\n" % (index, offset, int(round(portion.CharHeight * 20)),
                                                      portion.CharFontName.split(";")[0]))
            offset += units(portion.String)
        index += 1
    styles = doc.StyleFamilies.getByName("PageStyles")
    for name in sorted(styles.ElementNames):
        style = styles.getByName(name)
        if not style.isInUse():
            continue
        for kind, prefix in (("H", "Header"), ("F", "Footer")):
            on = style.getPropertyValue(prefix + "IsOn")
            odd = style.getPropertyValue(prefix + "Text").String if on else ""
            even = odd if not on or style.getPropertyValue(prefix + "IsShared") else \
                style.getPropertyValue(prefix + "TextLeft").String
            first = odd if not on or style.FirstIsShared else style.getPropertyValue(prefix + "TextFirst").String
            for page, text in (("odd", odd), ("even", even), ("first", first)):
                out.append("%s\t%s\t%s\t%s\n" % (kind, name, page, squeeze(text)))
    return "".join(out + portions)


def main():
    import make_office_fixtures as lo
    import uno

    work = tempfile.mkdtemp(prefix="zvtest-lo-stories-")
    try:
        out = []
        with lo.office("zvtest-lo-stories-") as desktop:
            for path in sys.argv[1:]:
                # A private copy: another LibreOffice may hold the original open.
                copy = os.path.join(work, os.path.basename(path))
                shutil.copyfile(path, copy)
                doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(copy), (lo.prop("Hidden", True),))
                if doc is None:
                    sys.stderr.write("uno_stories.py: LibreOffice did not open %s\n" % path)
                    return 1
                out.append("== %s\n" % os.path.basename(path))
                out.append(describe(doc))
                doc.close(True)
        sys.stdout.write("".join(out))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    zvtools.run_main(main)
