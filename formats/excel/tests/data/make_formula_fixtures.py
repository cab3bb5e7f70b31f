#!/usr/bin/python3
"""Makes the formula fixtures of the Excel formula tests (run from anywhere):

  formulas.fods       the source, written by hand: a formula filled down B2:B5 (=A2*2+A$1 ...), an array formula over
                      D1:E2 ({=A1:B2*10}), and formulas with an array constant, a defined name, a
                      reference to another sheet and a string choice
  formulas.xls        soffice --headless --convert-to 'xls:MS Excel 97' formulas.fods
                      (LibreOffice writes the filled formula as SHRFMLA and the array as ARRAY)
  formulas_back.fods  soffice --headless --convert-to fods formulas.xls: LibreOffice's own reading of
                      the .xls, with each cell's formula text
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402


def main():
    work = tempfile.mkdtemp(prefix='zv-formula-fixtures-')
    try:
        made = zvtools.convert(os.path.join(HERE, 'formulas.fods'), 'xls:MS Excel 97', os.path.join(work, 'xls'))
        shutil.copyfile(made, os.path.join(HERE, 'formulas.xls'))
        back = zvtools.convert(os.path.join(HERE, 'formulas.xls'), 'fods', os.path.join(work, 'fods'))
        shutil.copyfile(back, os.path.join(HERE, 'formulas_back.fods'))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
