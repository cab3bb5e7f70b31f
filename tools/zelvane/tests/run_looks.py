#!/usr/bin/python3
"""Makes a package of runs with languages and colours, and lists them as
LibreOffice (through the project's runner) reads them.

make OUT: one paragraph of runs, each named by what it sets: a language
  tag of each common kind (w:lang's w:val, with w:eastAsia for Japanese and
  Chinese and w:bidi for Arabic and Hebrew), the colour black, the
  automatic colour and red set on the run, and a run that sets nothing.
read FILE...: for each file a line "FILE:" and then one line per run,
  "TEXT locale/asian/complex colour state": the three CharLocale values
  (language-country), CharColor (-1 automatic) and whether the colour is set
  on the run (direct) or not (default).
"""
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testsupport"))

TAGS = ["en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "nl-NL", "pt-BR", "ru-RU", "ja-JP", "zh-CN", "ar-SA",
        "he-IL"]
COLOURS = [("black", '<w:color w:val="000000"/>'), ("auto", '<w:color w:val="auto"/>'),
           ("red", '<w:color w:val="FF0000"/>'), ("plain", "")]


def make(out):
    import docx
    d = docx.Document()
    d.add_paragraph("x")
    d.save(out)
    runs = []
    for t in TAGS:
        attrs = 'w:val="%s"' % t
        if t in ("ja-JP", "zh-CN"):
            attrs += ' w:eastAsia="%s"' % t
        if t in ("ar-SA", "he-IL"):
            attrs += ' w:bidi="%s"' % t
        runs.append('<w:r><w:rPr><w:lang %s/></w:rPr><w:t xml:space="preserve">L%s </w:t></w:r>' % (attrs, t))
    for name, rpr in COLOURS:
        runs.append('<w:r>%s<w:t xml:space="preserve">C%s </w:t></w:r>' % ("<w:rPr>%s</w:rPr>" % rpr if rpr else "",
                                                                            name))
    with zipfile.ZipFile(out) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == "word/document.xml":
                data = data.replace(b"<w:r><w:t>x</w:t></w:r>", "".join(runs).encode())
            z.writestr(info.filename, data)


def locale(l):
    return "%s-%s" % (l.Language, l.Country) if l.Language else "-"


def read(paths):
    import zvtools
    for path, doc in zvtools.each_document(paths):
        print(path + ":")
        e = doc.Text.createEnumeration()
        while e.hasMoreElements():
            portions = e.nextElement().createEnumeration()
            while portions.hasMoreElements():
                r = portions.nextElement()
                if not r.String.strip():
                    continue
                state = r.getPropertyState("CharColor").value
                print("%s %s/%s/%s %d %s" % (r.String.strip(), locale(r.CharLocale), locale(r.CharLocaleAsian),
                                             locale(r.CharLocaleComplex), r.CharColor,
                                             "direct" if state == "DIRECT_VALUE" else "default"))


def main(args):
    if args[0] == "make":
        make(args[1])
    else:
        read(args[1:])


if __name__ == "__main__":
    # read opens a bridge to LibreOffice: the process ends past the
    # interpreter's teardown, which that bridge now and then crashes.
    import zvtools
    zvtools.run_main(main, sys.argv[1:])
