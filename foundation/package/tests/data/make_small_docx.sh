#!/bin/sh
# Makes small.docx from small.txt with LibreOffice (not installed by
# tools/setup; install it by hand to remake the fixture). Run in this folder.
set -e
cd "$(dirname "$0")"
HOME=$(mktemp -d) soffice --headless --convert-to docx small.txt
