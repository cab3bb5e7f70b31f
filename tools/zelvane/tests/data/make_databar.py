# Makes databar-lo.xlsx: LibreOffice's .xlsx (the project's runner) of an
# openpyxl book with the numbers 1 to 10 in A1:A10 and B1:B10 and a data bar
# over B1:B10; LibreOffice writes the bar's later form in the sheet's
# extension list (x14:conditionalFormatting with its own xm:sqref).
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testsupport"))
import zvtools  # noqa: E402


def make(folder):
    import openpyxl
    from openpyxl.formatting.rule import DataBarRule
    work = tempfile.mkdtemp(prefix="zvtest-databar-")
    try:
        book = openpyxl.Workbook()
        sheet = book.active
        for i in range(1, 11):
            sheet.cell(i, 1, i)
            sheet.cell(i, 2, i)
        sheet.conditional_formatting.add("B1:B10", DataBarRule(start_type="min", end_type="max", color="FF638EC6"))
        source = os.path.join(work, "databar-lo.xlsx")
        book.save(source)
        out = zvtools.convert(source, "xlsx", os.path.join(work, "out"))
        shutil.copyfile(out, os.path.join(folder, "databar-lo.xlsx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


make(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
