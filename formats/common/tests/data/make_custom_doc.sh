#!/bin/sh
# Makes custom.doc, a Word file with two user-defined properties, from
# custom.fodt with LibreOffice through the project's one LibreOffice runner
# (fresh profile, start-up wait and retry). Run by hand; the result is committed.
set -e
cd "$(dirname "$0")"
root=$(cd ../../../.. && pwd)
PYTHONPATH="$root/tools/testsupport${PYTHONPATH:+:$PYTHONPATH}" python3 -c '
import zvtools
zvtools.convert("custom.fodt", "doc:MS Word 97", ".")
'
rm -f soffice.log
