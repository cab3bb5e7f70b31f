#!/bin/sh
# Makes the grid's workbook fixtures from their .fods sources: LibreOffice,
# through the tests' runner (private profile, headless, time limit),
# converts grid.fods to .xls (BIFF8) and .xlsx, and narrow.fods (numbers in
# narrow columns, for the editing script) to .xls.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
import os, sys
sys.path.insert(0, os.path.join("..", "..", "..", "..", "..", "tools", "testsupport"))
import zvtools
zvtools.convert_all(["grid.fods", "narrow.fods"], "xls", ".")
zvtools.convert("grid.fods", "xlsx", ".")
PY
rm -f soffice.log
