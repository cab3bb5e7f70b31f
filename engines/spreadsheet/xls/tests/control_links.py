#!/usr/bin/python3
"""Prints, for each workbook given, its sheet names and each form control's linked cell and listed range as
LibreOffice reads them (one office for all the files, through tools/testsupport/zvtools.py):

    FILE: Data Other
    Data List link=Data!D7 list=Data!A2:A6

A control whose cell LibreOffice does not read (a #REF! link) prints no link.

Usage: /usr/bin/python3 control_links.py FILE...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def main():
    for path, doc in zvtools.each_document(sys.argv[1:]):
        names = [doc.Sheets.getByIndex(i).Name for i in range(doc.Sheets.Count)]
        print("%s: %s" % (os.path.basename(path), " ".join(names)))
        for i, name in enumerate(names):
            forms = doc.Sheets.getByIndex(i).DrawPage.Forms
            for f in range(forms.Count):
                form = forms.getByIndex(f)
                for k in range(form.Count):
                    model = form.getByIndex(k)
                    line = [name, model.Name]
                    binding = model.getValueBinding() if hasattr(model, "getValueBinding") else None
                    if binding:
                        a = binding.BoundCell
                        line.append("link=%s!%s%d" % (names[a.Sheet], zvtools.column_name(a.Column), a.Row + 1))
                    source = model.getListEntrySource() if hasattr(model, "getListEntrySource") else None
                    if source:
                        r = source.CellRange
                        line.append("list=%s!%s%d:%s%d" % (names[r.Sheet], zvtools.column_name(r.StartColumn), r.StartRow + 1,
                                                           zvtools.column_name(r.EndColumn), r.EndRow + 1))
                    print(" ".join(line))


zvtools.run_main(main)
