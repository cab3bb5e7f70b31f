/*
 * Fills a font specification from its parts, gives a paragraph format its starting values, finds
 * the next tab stop and orders a picture's crop edges.
 */
#include "engines/richtext/ZV_Formats.h"

#include <algorithm>

#include "engines/richtext/ZV_Bullet.h"

namespace ORX {
namespace RTEngine {

// Taken by reference (std::min) where a mark's length is bounded.
const int ZV_CharFormat::kMarkUnits;

void ZV_FontSpec::Initialize(const CsString* familyName, uint32_t twips, FontPosture posture,
                             FontStrokeWeight weight, FontPrintPosition position)
{
    // The typeface copies the name, so the caller's string may go afterwards; a null name is
    // recorded as absent.
    typeface = Typeface(0, familyName);
    size = twips;
    style.SetPosture(posture);
    style.SetStrokeWeight(weight);
    style.SetPrintPosition(position);
}

// The overridden flags start false, so the zero indents and spacings are not marked as overrides.
ZV_ParagraphFormat::ZV_ParagraphFormat()
    : reserved(0), baseStyleIndexOverridden(false), baseStyleIndex(0), justificationOverridden(false),
      alignment(kAlignLeft), firstLineIndentOverridden(false), leadingIndentOverridden(false), firstLineIndent(0),
      leadingIndent(0), trailingIndentOverridden(false), trailingIndent(0), reservedFlag(false), rightToLeft(0),
      inList(false), listFormatOverrideIndex(0), listLevel(0), canIncrementLevel(false), canDecrementLevel(false),
      inTable(false), lineSpacingOverridden(false), lineSpacingMethod(kSpacingNotSet), lineSpacing(0),
      spaceBeforeOverridden(false), spaceAfterOverridden(false), spaceBefore(0), spaceAfter(0), pageBreakBefore(0),
      pageBreakBeforeOverridden(false), hasBullet(false), numbered(false), rightIndentOverridden(false),
      leftIndentOverridden(false), rightIndent(0), leftIndent(0)
{
}

ZV_ParagraphFormat::~ZV_ParagraphFormat() {}

int16_t ZV_ParagraphFormat::getNextTabStop(int16_t position) const
{
    // The first match is the nearest stop only if tabStops is ascending. With stops 720 and 1440,
    // position 720 gives 1440, and 1440 gives -1.
    for (int16_t stop : tabStops)
        if (stop > position)
            return stop;
    return -1;
}

void ZV_PictureProperties::setCropping(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Edges may come in either order: left 300 and right 100 are stored as 100 and 300.
    m_left = std::min(left, right);
    m_right = std::max(left, right);
    m_top = std::min(top, bottom);
    m_bottom = std::max(top, bottom);
}

} // namespace RTEngine
} // namespace ORX
