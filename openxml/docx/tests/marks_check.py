#!/usr/bin/python3
"""Compares what LibreOffice (through the project's runner) reads of the
bookmarks, comments, fields, hyperlinks and tracked changes of two .docx
packages (IN and the OUT a save wrote).

usage: marks_check.py IN OUT [--print] [--formatting] [--paragraphs] [--rejected]

Facts: each bookmark's name and the text it anchors; each text field's
kind, command and shown result (comments: author and text); each
hyperlink's target and text (portions of the body's paragraphs, table
cells included); each tracked change's type, author and date; with
--formatting, each text portion's weight, posture and height too; with
--paragraphs, each paragraph's alignment, indents and spacing; with
--rejected, all of them after LibreOffice rejected every change. Prints one
line per difference (with --print the facts of IN first); exit status 0
when there is none, 1 else.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def paragraphs(text):
    """The paragraphs of a text, those of its tables' cells too, in order."""
    e = text.createEnumeration()
    while e.hasMoreElements():
        p = e.nextElement()
        if p.supportsService("com.sun.star.text.TextTable"):
            for name in p.getCellNames():
                yield from paragraphs(p.getCellByName(name).getText())
        else:
            yield p


def reject_all(doc):
    """Rejects every tracked change of the document, as Edit > Track Changes > Reject All does."""
    from com.sun.star.util import URL
    url = URL()
    url.Complete = url.Main = ".uno:RejectAllTrackedChanges"
    url.Protocol, url.Path = ".uno:", "RejectAllTrackedChanges"
    frame = doc.getCurrentController().getFrame()
    frame.queryDispatch(url, "", 0).dispatch(url, ())


def uno_facts(doc, formatting=False, paragraph_formatting=False):
    facts = []
    bookmarks = doc.getBookmarks()
    for name in sorted(bookmarks.getElementNames()):
        facts.append("bookmark %s %r" % (name, bookmarks.getByName(name).getAnchor().getString()))
    e = doc.getTextFields().createEnumeration()
    fields = []
    while e.hasMoreElements():
        f = e.nextElement()
        kind = [s for s in f.getSupportedServiceNames() if s.startswith("com.sun.star.text.TextField.")]
        if f.supportsService("com.sun.star.text.TextField.Annotation"):
            fields.append("comment %s %r" % (f.Author, f.Content))
        else:
            fields.append("field %s %r %r" % (",".join(sorted(kind)), f.getPresentation(True),
                                              f.getPresentation(False)))
    facts.extend(sorted(fields))
    for p in paragraphs(doc.getText()):
        if paragraph_formatting:
            facts.append("paragraph %r adjust %s left %d first %d above %d below %d" % (
                p.getString(), p.ParaAdjust, p.ParaLeftMargin, p.ParaFirstLineIndent, p.ParaTopMargin,
                p.ParaBottomMargin))
        portions = p.createEnumeration()
        link, text = None, ""
        while portions.hasMoreElements():
            portion = portions.nextElement()
            url = portion.HyperLinkURL if portion.TextPortionType == "Text" else ""
            if url != link and link:
                facts.append("hyperlink %s %r" % (link, text))
                text = ""
            link = url
            if url:
                text += portion.getString()
            if formatting and portion.TextPortionType == "Text" and portion.getString():
                facts.append("portion %r weight %g posture %s height %g" % (
                    portion.getString(), portion.CharWeight, portion.CharPosture.value, portion.CharHeight))
        if link:
            facts.append("hyperlink %s %r" % (link, text))
    redlines = doc.Redlines.createEnumeration()
    while redlines.hasMoreElements():
        r = redlines.nextElement()
        d = r.RedlineDateTime
        facts.append("redline %s %s %04d-%02d-%02dT%02d:%02d" % (r.RedlineType, r.RedlineAuthor, d.Year, d.Month,
                                                                  d.Day, d.Hours, d.Minutes))
    return facts


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    facts = []
    for _, doc in zvtools.each_document(args):
        if "--rejected" in sys.argv:
            reject_all(doc)
        facts.append(uno_facts(doc, "--formatting" in sys.argv, "--paragraphs" in sys.argv))
    if "--print" in sys.argv:
        for f in facts[0]:
            print(f)
    problems = 0
    for a, b in zip(facts[0], facts[1]):
        if a != b:
            print("differs: %s | %s" % (a, b))
            problems += 1
    if len(facts[0]) != len(facts[1]):
        print("count: %d facts | %d facts" % (len(facts[0]), len(facts[1])))
        problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    zvtools.run_main(main)
