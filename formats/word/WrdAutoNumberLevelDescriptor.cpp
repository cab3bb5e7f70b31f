#include "formats/word/WrdAutoNumberLevelDescriptor.h"

WrdAutoNumberLevelDescriptor::~WrdAutoNumberLevelDescriptor() {}

void WrdAutoNumberLevelDescriptor::reset()
{
    colour = CsColour(0u);
    numberFormat = justification = colourIndex = indent = space = 0;
    fontIndex = 0;
    fontSize = startAt = 0;
    previous = hang = setBold = setItalic = setSmallCaps = setCaps = setStrike = setUnderline = 0;
    previousSpace = bold = italic = smallCaps = caps = strike = underline = 0;
    textBefore = textAfter = 0;
}

bool WrdAutoNumberLevelDescriptor::operator==(const WrdAutoNumberLevelDescriptor& o) const
{
    return colour == o.colour && numberFormat == o.numberFormat && justification == o.justification &&
           colourIndex == o.colourIndex && indent == o.indent && space == o.space && fontIndex == o.fontIndex &&
           fontSize == o.fontSize && startAt == o.startAt && previous == o.previous && hang == o.hang &&
           setBold == o.setBold && setItalic == o.setItalic && setSmallCaps == o.setSmallCaps &&
           setCaps == o.setCaps && setStrike == o.setStrike && setUnderline == o.setUnderline &&
           previousSpace == o.previousSpace && bold == o.bold && italic == o.italic && smallCaps == o.smallCaps &&
           caps == o.caps && strike == o.strike && underline == o.underline && textBefore == o.textBefore &&
           textAfter == o.textAfter;
}
