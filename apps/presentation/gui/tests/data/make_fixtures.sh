#!/bin/sh
# Makes the presentation screen's fixtures from their .fodp sources with
# LibreOffice (each .ppt beside its .fodp), and the screen's template for new
# presentations in the bundle (with a summary information set of its own:
# ZELVANE names the host program, tools/run's by default).
set -e
here=$(cd "$(dirname "$0")" && pwd)
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
convert() {
    soffice -env:UserInstallation=file://$profile --headless --convert-to ppt --outdir "$2" "$1"
}
convert "$here/shapes.fodp" "$here"
convert "$here/wide.fodp" "$here"
convert "$here/strip.fodp" "$here"
convert "$here/hidden.fodp" "$here"
convert "$here/allhidden.fodp" "$here"
res="$here/../../../resources"
convert "$res/NewPresentation.fodp" "$res/PrezmoViewerRes"
/usr/bin/python3 "$res/make_template_summary.py" "${ZELVANE:-$here/../../../../../tools/run}" "$res/PrezmoViewerRes/NewPresentation.ppt"
soffice -env:UserInstallation=file://$profile --headless --convert-to pptx --outdir "$here" "$here/shapes.fodp"
soffice -env:UserInstallation=file://$profile --headless --convert-to ppsx --outdir "$here" "$here/shapes.fodp"
soffice -env:UserInstallation=file://$profile --headless --convert-to pptx --outdir "$here" "$here/footers.fodp"
# A presentation cut after its first 20000 bytes.
head -c 20000 "$here/shapes.ppt" > "$here/truncated.ppt"
