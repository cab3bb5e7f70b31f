#!/usr/bin/python3
"""Writes a copy of a .pptx whose first two slides show text hyperlinks (a:hlinkClick in a run's
properties, its r:id naming an external relationship of the slide).

usage: make_link_decks.py IN.pptx OUT.pptx

IN is a deck whose slides 1 and 2 are ppt/slides/slide1.xml and slide2.xml. They gain:
  slide 1  a text box of three paragraphs: "Visit " then the linked run "the project site" (a web
           address) and " for more."; a paragraph wholly a mail link made of two linked runs (bold,
           then plain) of the same relationship; a paragraph whose run names a relationship id the
           slide does not have (plain text, no link)
  slide 2  a title placeholder whose text holds a link, below it a text box of a large linked
           word, and a group holding a text box with a link
The links' runs have no colour of their own: LibreOffice draws them in the theme's hyperlink colour,
underlined. Every other member is copied unchanged."""
import sys
import zipfile

RPR = '<a:rPr lang="en-US" sz="%d"%s>%s<a:latin typeface="Liberation Sans"/>%s</a:rPr>'
BLACK = '<a:solidFill><a:srgbClr val="000000"/></a:solidFill>'


def run(text, link=None, size=2400, bold=False):
    fill = '' if link else BLACK
    click = '<a:hlinkClick r:id="%s"/>' % link if link else ''
    return '<a:r>' + RPR % (size, ' b="1"' if bold else '', fill, click) + '<a:t>%s</a:t></a:r>' % text


def box(ident, name, x, y, cx, cy, paras):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody>'
            '<a:bodyPr wrap="square" lIns="90000" rIns="90000" tIns="45000" bIns="45000" anchor="t">'
            '<a:noAutofit/></a:bodyPr><a:lstStyle/>' % (ident, name, x, y, cx, cy) +
            ''.join('<a:p>%s</a:p>' % p for p in paras) + '</p:txBody></p:sp>')


SLIDE1 = box(90, 'Links', 720000, 1620000, 7200000, 3600000, [
    run('Visit ') + run('the project site', 'rIdLink1') + run(' for more.'),
    run('Write to ') + run('the team', 'rIdLink2', bold=True) + run(' today', 'rIdLink2'),
    run('No such link', 'rIdMissing')])

SLIDE2 = ('<p:sp><p:nvSpPr><p:cNvPr id="91" name="Title"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr>'
          '<p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x="720000" y="1620000"/>'
          '<a:ext cx="7200000" cy="1080000"/></a:xfrm></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p>' +
          run('Title with ', size=3200) + run('a link', 'rIdLink1', 3200) + '</a:p></p:txBody></p:sp>' +
          box(92, 'Big link', 720000, 3240000, 7200000, 1800000, [run('Linked', 'rIdLink1', 6000)]) +
          '<p:grpSp><p:nvGrpSpPr><p:cNvPr id="93" name="Group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
          '<p:grpSpPr><a:xfrm><a:off x="720000" y="5220000"/><a:ext cx="7200000" cy="720000"/>'
          '<a:chOff x="720000" y="5220000"/><a:chExt cx="7200000" cy="720000"/></a:xfrm></p:grpSpPr>' +
          box(94, 'Grouped', 720000, 5220000, 7200000, 720000, [run('In a group: ') + run('mail', 'rIdLink2')]) +
          '</p:grpSp>')

RELS = {
    'ppt/slides/_rels/slide1.xml.rels':
        '<Relationship Id="rIdLink1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'hyperlink" Target="https://example.org/project" TargetMode="External"/>'
        '<Relationship Id="rIdLink2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'hyperlink" Target="mailto:team@example.org" TargetMode="External"/>',
    'ppt/slides/_rels/slide2.xml.rels':
        '<Relationship Id="rIdLink1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'hyperlink" Target="https://example.org/" TargetMode="External"/>'
        '<Relationship Id="rIdLink2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'hyperlink" Target="mailto:group@example.org" TargetMode="External"/>',
}


def main():
    source, target = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        members = {i.filename: z.read(i.filename) for i in infos}
    for name, shapes in (('ppt/slides/slide1.xml', SLIDE1), ('ppt/slides/slide2.xml', SLIDE2)):
        members[name] = members[name].decode().replace('</p:spTree>', shapes + '</p:spTree>', 1).encode()
    for name, rels in RELS.items():
        members[name] = members[name].decode().replace('</Relationships>', rels + '</Relationships>', 1).encode()
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for i in infos:
            out.writestr(i.filename, members[i.filename])


if __name__ == '__main__':
    main()
