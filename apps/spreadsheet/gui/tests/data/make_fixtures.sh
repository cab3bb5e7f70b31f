#!/bin/sh
# Makes the grid's workbook fixtures from their .fods sources: LibreOffice,
# through the tests' runner (private profile, headless, time limit),
# converts grid.fods to .xls (BIFF8) and .xlsx, narrow.fods (numbers in
# narrow columns, for the editing script), wrap.fods (wrapped texts, for
# the line-breaking script) and screen.fods (a small costs
# table and a second sheet, for the screen's save and export scripts) to
# .xls; truncated.xls is screen.xls cut after 4,096 bytes.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
import os, sys
sys.path.insert(0, os.path.join("..", "..", "..", "..", "..", "tools", "testsupport"))
import zvtools
zvtools.convert_all(["grid.fods", "narrow.fods", "screen.fods", "wrap.fods"], "xls", ".")
zvtools.convert("grid.fods", "xlsx", ".")
PY
head -c 4096 screen.xls > truncated.xls
rm -f soffice.log
