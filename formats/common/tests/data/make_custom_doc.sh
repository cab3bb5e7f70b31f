#!/bin/sh
# Makes custom.doc, a Word file with two user-defined properties, from
# custom.fodt with LibreOffice (headless, fresh profile). Run by hand; the
# result is committed.
set -e
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice --headless --norestore "-env:UserInstallation=file://$profile" \
    --convert-to 'doc:MS Word 97' --outdir . custom.fodt
