#!/bin/sh
# Makes tiny.doc, tiny.xls and tiny.ppt from the flat OpenDocument sources
# beside this script with LibreOffice (headless), for the compound-file
# reader and writer tests. LibreOffice is needed only to remake them; a
# fresh profile keeps the user's settings out.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
convert() {
    soffice -env:UserInstallation="file://$profile" --headless --convert-to "$1" --outdir "$here" "$here/$2"
}
convert doc tiny.fodt
convert xls tiny.fods
convert ppt tiny.fodp
