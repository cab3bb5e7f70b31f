#!/usr/bin/python3
"""The .pptx whose capitals, shadows and notes size a .ppt save keeps.

  make_effects_deck.py DECK.pptx OUT.pptx
      copies LibreOffice's shapes deck (apps/presentation/gui/tests/data/shapes.pptx) with three things
      changed by hand (python zipfile): the first slide's title run in capitals (cap="all") with an outer
      shadow in its effect list, an outer shadow on the red rectangle, and notes pages of 8.5 by 11 inches
      (notesSz)."""
import sys
import zipfile

TITLE_RUN = ('<a:rPr b="0" lang="en-US" sz="1800" spc="-1" strike="noStrike"><a:solidFill><a:srgbClr val="000000"/>'
             '</a:solidFill><a:latin typeface="Arial"/></a:rPr><a:t>Shapes</a:t>')
TITLE_RUN_NOW = ('<a:rPr b="0" cap="all" lang="en-US" sz="1800" spc="-1" strike="noStrike"><a:solidFill>'
                 '<a:srgbClr val="000000"/></a:solidFill><a:effectLst><a:outerShdw blurRad="0" dist="38100" '
                 'dir="2700000" algn="tl"><a:srgbClr val="FF0000"/></a:outerShdw></a:effectLst>'
                 '<a:latin typeface="Arial"/></a:rPr><a:t>Shapes</a:t>')
RED_LINE = '<a:srgbClr val="202020"/></a:solidFill></a:ln></p:spPr>'
RED_LINE_NOW = ('<a:srgbClr val="202020"/></a:solidFill></a:ln><a:effectLst><a:outerShdw blurRad="0" dist="254000" '
                'dir="2700000" algn="tl"><a:srgbClr val="000000"><a:alpha val="60000"/></a:srgbClr></a:outerShdw>'
                '</a:effectLst></p:spPr>')
NOTES = '<p:notesSz cx="7559675" cy="10691813"/>'
NOTES_NOW = '<p:notesSz cx="7772400" cy="10058400"/>'


def replaced(text, old, new):
    if old not in text:
        raise SystemExit('not found: ' + old)
    return text.replace(old, new, 1)


def main(source, target):
    with zipfile.ZipFile(source) as deck, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for info in deck.infolist():
            data = deck.read(info.filename)
            if info.filename == 'ppt/slides/slide1.xml':
                text = replaced(data.decode('utf-8'), TITLE_RUN, TITLE_RUN_NOW)
                data = replaced(text, RED_LINE, RED_LINE_NOW).encode('utf-8')
            elif info.filename == 'ppt/presentation.xml':
                data = replaced(data.decode('utf-8'), NOTES, NOTES_NOW).encode('utf-8')
            out.writestr(info, data)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
