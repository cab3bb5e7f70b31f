#!/bin/sh
# Makes hello.pdf, a PDF with text (two lines in an embedded TrueType font),
# from hello.txt: LibreOffice converts it once and the PDF is committed, so
# the runs that check the host's drawing of text in a PDF need no
# LibreOffice.
set -e
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice -env:UserInstallation=file://$profile --headless --convert-to pdf --outdir . hello.txt >/dev/null
