#!/usr/bin/python3
"""Independent checks of documents saved by the word processor's document.

  wp_check.py facts FILE...
      What LibreOffice (python3-uno) reads of each file: "FILE" then one
      line per paragraph of the body and of its tables' cells, in order:
      'P "TEXT"'; one per run of text that is bold or italic:
      'R b=0|1 i=0|1 "TEXT"' (consecutive runs of the same formatting are
      one); and 'pictures N', the document's graphic objects.
  wp_check.py compare SOURCE SAVED [--text]
      The facts of SAVED must equal those of SOURCE (with --text only the
      paragraph texts, as a plain-text file keeps them): "same" or the
      differing lines, exit 1.
  wp_check.py docx SOURCE SAVED [--text]
      What python3-docx reads of the two packages must agree: paragraph
      texts, the bold and italic runs and the number of inline pictures
      (with --text the texts and pictures only: python3-docx sees a run's
      own formatting, not what its style gives it, and a package written
      from a .doc carries the style's bold on its runs).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402


def paragraph_facts(paragraph, out):
    out.append('P "%s"' % paragraph.getString())
    runs = []
    portions = paragraph.createEnumeration()
    while portions.hasMoreElements():
        portion = portions.nextElement()
        if portion.TextPortionType != "Text":
            continue
        text = portion.getString()
        if not text:
            continue
        bold = 1 if portion.CharWeight > 100 else 0
        italic = 1 if int(portion.CharPosture.value == "ITALIC") else 0
        if runs and runs[-1][0] == (bold, italic):
            runs[-1][1] += text
        else:
            runs.append([(bold, italic), text])
    for (bold, italic), text in runs:
        if bold or italic:
            out.append('R b=%d i=%d "%s"' % (bold, italic, text))


def element_facts(enumeration, out):
    while enumeration.hasMoreElements():
        element = enumeration.nextElement()
        if element.supportsService("com.sun.star.text.Paragraph"):
            paragraph_facts(element, out)
        elif element.supportsService("com.sun.star.text.TextTable"):
            for name in element.getCellNames():
                element_facts(element.getCellByName(name).getText().createEnumeration(), out)


def facts_of(paths):
    result = {}
    for path, doc in zvtools.each_document(paths):
        out = []
        element_facts(doc.getText().createEnumeration(), out)
        out.append("pictures %d" % doc.getGraphicObjects().getCount())
        result[path] = out
    return result


def docx_facts(path):
    import docx
    d = docx.Document(path)
    out = []

    def paragraphs(container):
        for p in container.paragraphs:
            out.append('P "%s"' % p.text)
            for r in p.runs:
                if r.text and (r.bold or r.italic):
                    out.append('R b=%d i=%d "%s"' % (1 if r.bold else 0, 1 if r.italic else 0, r.text))
    paragraphs(d)
    for table in d.tables:
        for row in table.rows:
            for cell in row.cells:
                paragraphs(cell)
    out.append("pictures %d" % len(d.inline_shapes))
    return out


def report(expected, got):
    if expected == got:
        print("same")
        return 0
    print("expected:")
    print("\n".join(expected))
    print("got:")
    print("\n".join(got))
    return 1


def main():
    command = sys.argv[1]
    if command == "facts":
        for path, lines in facts_of(sys.argv[2:]).items():
            print(path)
            print("\n".join(lines))
        return 0
    if command == "compare":
        source, saved = sys.argv[2], sys.argv[3]
        facts = facts_of([source, saved])
        expected, got = facts[source], facts[saved]
        if "--text" in sys.argv[4:]:
            expected = [line for line in expected if line.startswith("P ")]
            got = [line for line in got if line.startswith("P ")]
        return report(expected, got)
    if command == "docx":
        zvtools.require_tool("python3-docx")
        expected, got = docx_facts(sys.argv[2]), docx_facts(sys.argv[3])
        if "--text" in sys.argv[4:]:
            expected = [line for line in expected if not line.startswith("R ")]
            got = [line for line in got if not line.startswith("R ")]
        return report(expected, got)
    print(__doc__)
    return 2


def entry():
    try:
        return main()
    except zvtools.ToolMissing as e:
        print("SKIP:", e)
        return 77


if __name__ == "__main__":
    # Ends without the interpreter's teardown, in which the bridge to
    # LibreOffice can crash after the whole result is printed.
    zvtools.run_main(entry)
