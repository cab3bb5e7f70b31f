#!/usr/bin/python3
"""Makes tests/data/formats.fods: one cell per number format, made by LibreOffice.

usage: make_formats_fods.py

Column A holds 1234.5678 under a format code that LibreOffice accepts in
en-US, column B the format type the chooser must deduce from the code
LibreOffice writes for it into an .xls (lo_numfmt_check.py reads it back).
Run by hand when the list changes; the .fods is committed.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FORMATS = [
    ("General", "NFGeneral"),
    ("@", "NFText"),
    ("0", "NFNumber"),
    ("0.00", "NFNumber"),
    ("#,##0.00", "NFNumber"),
    ("#,##0.00;[RED]-#,##0.00", "NFNumber"),
    ("#,##0.000_);[RED](#,##0.000)", "NFNumber"),
    ("# ?/?", "NFNumber"),
    ("0%", "NFPercentage"),
    ("0.00%", "NFPercentage"),
    ("0.00E+00", "NFScientific"),
    ("[$$-409]#,##0.00", "NFCurrency"),
    ("[$$-409]#,##0.00;[RED]-[$$-409]#,##0.00", "NFCurrency"),
    ("#,##0.00 [$€-407]", "NFCurrency"),
    ("[$£-809]#,##0", "NFCurrency"),
    ("_-* #,##0.00 [$€-407]_-;-* #,##0.00 [$€-407]_-;_-* \"-\"?? [$€-407]_-;_-@_-", "NFAccounting"),
    ("_([$$-409]* #,##0.00_);_([$$-409]* (#,##0.00);_([$$-409]* \"-\"??_);_(@_)", "NFAccounting"),
    ("M/D/YYYY", "NFDate"),
    ("MMM", "NFDate"),
    ("D-MMM-YY", "NFDate"),
    ("YYYY-MM-DD HH:MM", "NFDate"),
    ("HH:MM:SS", "NFTime"),
    ("MM:SS", "NFTime"),
    ("H:MM AM/PM", "NFTime"),
]


def main():
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.lang import Locale

    def prop(name, value):
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    out = os.path.join(HERE, "data", "formats.fods")
    with zvtools.office() as desktop:
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        try:
            formats = doc.getNumberFormats()
            locale = Locale("en", "US", "")
            sheet = doc.Sheets.getByIndex(0)
            for row, (code, expected) in enumerate(FORMATS):
                key = formats.queryKey(code, locale, False)
                if key == -1:
                    key = formats.addNew(code, locale)
                cell = sheet.getCellByPosition(0, row)
                cell.setValue(1234.5678)
                cell.NumberFormat = key
                sheet.getCellByPosition(1, row).setString(expected)
            doc.storeToURL(uno.systemPathToFileUrl(out),
                           (prop("FilterName", "OpenDocument Spreadsheet Flat XML"),))
        finally:
            doc.close(True)
    print(out)


if __name__ == "__main__":
    zvtools.run_main(main)
