#!/bin/sh
# Makes the spreadsheet core's workbook fixtures from their .fods sources:
# LibreOffice converts each to .xls (BIFF8) and .xlsx.
set -e
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for f in *.fods; do
  soffice -env:UserInstallation=file://$profile --headless --convert-to xls --outdir . "$f" >/dev/null
  soffice -env:UserInstallation=file://$profile --headless --convert-to xlsx --outdir . "$f" >/dev/null
done
# tabs.xls and tabs.xlsx (three sheets, opening on the second) come from
# python3-xlwt through LibreOffice.
/usr/bin/python3 make_tabs.py
