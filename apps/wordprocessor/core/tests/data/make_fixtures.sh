#!/bin/sh
# Makes the word-processor core's document fixtures from their .fodt
# sources: LibreOffice converts each to .doc (Word 97) and .docx.
set -e
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for f in *.fodt; do
  soffice -env:UserInstallation=file://$profile --headless --convert-to doc:"MS Word 97" --outdir . "$f" >/dev/null
  soffice -env:UserInstallation=file://$profile --headless --convert-to docx:"MS Word 2007 XML" --outdir . "$f" >/dev/null
done
# python-docx's table styles, as python-docx writes them.
/usr/bin/python3 make_table_styles.py
# A header LibreOffice keeps in a text box of the headers when it saves the
# .docx python-docx makes as a .doc.
/usr/bin/python3 make_header_box.py
soffice -env:UserInstallation=file://$profile --headless --convert-to doc:"MS Word 97" --outdir . wphdrbox.docx >/dev/null
rm wphdrbox.docx
# A python-docx table and one indented, and LibreOffice's .doc of them.
/usr/bin/python3 make_table_indent.py
soffice -env:UserInstallation=file://$profile --headless --convert-to doc:"MS Word 97" --outdir . wptableindent.docx >/dev/null
# Shapes of a .docx in their lines and VML placed on the page, as the
# .docx reader's check writes them (python-docx), and LibreOffice's .doc of
# the layout fixtures' turned text box.
drawn=$(mktemp -d)
/usr/bin/python3 ../../../../../openxml/docx/tests/make_drawn_shapes.py "$drawn" >/dev/null
cp "$drawn/inline-shapes.docx" wpinlineshapes.docx
cp "$drawn/vml-floats.docx" wpvmlfloats.docx
/usr/bin/python3 ../../../../../engines/richtext/tests/make_page_fixtures.py "$drawn"
soffice -env:UserInstallation=file://$profile --headless --convert-to doc:"MS Word 97" --outdir "$drawn" "$drawn/page-turned-text.fodt" >/dev/null
cp "$drawn/page-turned-text.doc" wpturnedtext.doc
rm -rf "$drawn"
# A picture in a text box's text (the rich-text layout's fixture), and
# LibreOffice's .doc of it.
boxes=$(mktemp -d)
/usr/bin/python3 ../../../../../engines/richtext/tests/make_picture_packages.py "$boxes"
cp "$boxes/box-picture.docx" wpboxpicture.docx
rm -rf "$boxes"
soffice -env:UserInstallation=file://$profile --headless --convert-to doc:"MS Word 97" --outdir . wpboxpicture.docx >/dev/null
