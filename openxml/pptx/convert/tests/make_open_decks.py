#!/usr/bin/python3
"""Fixtures of the conversion tests.

  make_open_decks.py fodp OUT.fodp
      writes the flat presentation open-deck.fodp: a 4:3 deck of three
      slides on three layouts, the first slide number 5, notes on the second
      slide, a PNG picture on the first slide and a JPEG picture on the third
      (pictures drawn here with python3-pil, embedded in the file).
  make_open_decks.py variants DECK.pptx OUTDIR
      writes hand-edited copies of a LibreOffice .pptx (python zipfile):
        first5.pptx          firstSlideNum="5" on the presentation element
        no-layouts.pptx      the first master's layout list emptied (its
                             layouts no longer listed: slides on them would
                             fail, so the variant also drops the slides of
                             those layouts from the slide list)
        no-notes-master.pptx the notes master part removed
        no-picture.pptx      the first picture member removed
        missing-slide.pptx   the last slide's part removed (its entry in the
                             slide list then names a part the package lacks)
      and prints one line per variant written.

The .pptx and .ppt beside the .fodp are LibreOffice's conversions of it,
made by hand through the project's runner (see tests/data/README)."""
import base64
import io
import os
import re
import sys
import zipfile


def picture(kind, size, colour):
    from PIL import Image
    image = Image.new("RGB", size, colour)
    for x in range(size[0]):
        image.putpixel((x, x * size[1] // size[0]), (0, 0, 0))
    out = io.BytesIO()
    image.save(out, kind)
    return base64.b64encode(out.getvalue()).decode("ascii")


def fodp(path):
    png = picture("PNG", (32, 24), (200, 30, 30))
    jpeg = picture("JPEG", (40, 20), (30, 90, 200))
    frame = ('    <draw:frame svg:x="{x}cm" svg:y="8cm" svg:width="8cm" svg:height="6cm">\n'
             '     <draw:image><office:binary-data>{data}</office:binary-data></draw:image>\n'
             '    </draw:frame>\n')
    title = ('    <draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="20cm" svg:height="3cm">\n'
             '     <draw:text-box><text:p>{text}</text:p></draw:text-box>\n'
             '    </draw:frame>\n')
    pages = [
        ("AL1T0", title.format(text="Opening slide") + frame.format(x=2, data=png), ""),
        ("AL2T1", title.format(text="Second slide"),
         '    <presentation:notes>\n'
         '     <draw:frame presentation:class="notes" svg:x="2cm" svg:y="14cm" svg:width="17cm" svg:height="10cm">\n'
         '      <draw:text-box><text:p>Notes of the second slide</text:p></draw:text-box>\n'
         '     </draw:frame>\n'
         '    </presentation:notes>\n'),
        ("AL3T19", title.format(text="Third slide") + frame.format(x=12, data=jpeg), ""),
    ]
    body = ""
    for n, (layout, content, notes) in enumerate(pages, 1):
        body += ('   <draw:page draw:name="page%d" draw:master-page-name="Default" '
                 'presentation:presentation-page-layout-name="%s">\n' % (n, layout))
        body += content + notes + '   </draw:page>\n'
    text = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:styles/>
 <office:automatic-styles>
  <style:page-layout style:name="PM1">
   <style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm"
    fo:margin-right="0cm" fo:page-width="25.4cm" fo:page-height="19.05cm" style:print-orientation="landscape"
    style:first-page-number="5"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
""" + body + """  </office:presentation>
 </office:body>
</office:document>
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def rewrite(source, target, edit):
    """Copies the package, each member through edit(name, bytes), which
    answers the new bytes or None to leave the member out."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            data = edit(info.filename, zin.read(info.filename))
            if data is not None:
                zout.writestr(info.filename, data)


def variants(deck, outdir):
    with zipfile.ZipFile(deck) as z:
        names = z.namelist()
        master_rels = z.read("ppt/slideMasters/_rels/slideMaster1.xml.rels").decode("utf-8")
        slide_rels = {n: z.read(n).decode("utf-8") for n in names
                      if re.match(r"ppt/slides/_rels/slide\d+\.xml\.rels$", n)}
        pres_rels = z.read("ppt/_rels/presentation.xml.rels").decode("utf-8")
    media = sorted(n for n in names if n.startswith("ppt/media/"))
    written = []

    def first5(name, data):
        if name == "ppt/presentation.xml":
            text = data.decode("utf-8")
            text = re.sub(r' firstSlideNum="\d+"', "", text)
            text = text.replace("<p:presentation ", '<p:presentation firstSlideNum="5" ', 1)
            return text.encode("utf-8")
        return data
    rewrite(deck, os.path.join(outdir, "first5.pptx"), first5)
    written.append("first5.pptx")

    # The first master's layouts, and the slides shown on them.
    layouts = set(re.findall(r'Target="\.\./slideLayouts/(slideLayout\d+\.xml)"', master_rels))
    dropped_slides = set()
    for rels, text in slide_rels.items():
        used = re.findall(r'Target="\.\./slideLayouts/(slideLayout\d+\.xml)"', text)
        if used and used[0] in layouts:
            dropped_slides.add(os.path.basename(rels)[:-len(".rels")])
    dropped_ids = set()
    for m in re.finditer(r'<Relationship [^>]*>', pres_rels):
        rel = m.group(0)
        target = re.search(r'Target="([^"]*)"', rel).group(1)
        if os.path.basename(target) in dropped_slides:
            dropped_ids.add(re.search(r'Id="([^"]*)"', rel).group(1))

    def no_layouts(name, data):
        if name == "ppt/slideMasters/slideMaster1.xml":
            text = data.decode("utf-8")
            text = re.sub(r"<p:sldLayoutIdLst>.*?</p:sldLayoutIdLst>", "<p:sldLayoutIdLst/>", text, flags=re.S)
            return text.encode("utf-8")
        if name == "ppt/presentation.xml":
            text = data.decode("utf-8")
            for rid in dropped_ids:
                text = re.sub(r'<p:sldId [^>]*r:id="%s"/>' % rid, "", text)
            return text.encode("utf-8")
        return data
    rewrite(deck, os.path.join(outdir, "no-layouts.pptx"), no_layouts)
    written.append("no-layouts.pptx")

    def no_notes_master(name, data):
        if re.match(r"ppt/notesMasters/notesMaster\d+\.xml$", name):
            return None
        return data
    rewrite(deck, os.path.join(outdir, "no-notes-master.pptx"), no_notes_master)
    written.append("no-notes-master.pptx")

    def no_picture(name, data):
        if media and name == media[0]:
            return None
        return data
    rewrite(deck, os.path.join(outdir, "no-picture.pptx"), no_picture)
    written.append("no-picture.pptx")

    numbers = sorted(int(re.search(r"slide(\d+)\.xml", rels).group(1)) for rels in slide_rels)
    last = "ppt/slides/slide%d.xml" % numbers[-1]

    def missing_slide(name, data):
        return None if name == last else data
    rewrite(deck, os.path.join(outdir, "missing-slide.pptx"), missing_slide)
    written.append("missing-slide.pptx")
    for w in written:
        print(w)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "fodp":
        fodp(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "variants":
        variants(sys.argv[2], sys.argv[3])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
