#!/bin/sh
# Makes props.doc, the Word file whose property streams the property-set
# tests compare with python3-olefile and gsf, from props.fodt with
# LibreOffice. Run by hand; the result is committed.
set -e
cd "$(dirname "$0")"
profile=$(mktemp -d)
soffice --headless --norestore "-env:UserInstallation=file://$profile" \
    --convert-to 'doc:MS Word 97' --outdir . props.fodt
rm -rf "$profile"
