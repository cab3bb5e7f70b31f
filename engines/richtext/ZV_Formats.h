#pragma once
#include <cstdint>
#include <vector>

#include "engines/richtext/FontStyle.h"
#include "engines/richtext/Typeface.h"
#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Color.h"
#include "foundation/engine/Smart_ptr.h"

class CsString;

namespace ORX {
namespace RTEngine {

class ZV_Bullet;

// What a font is looked up by: typeface, height in twips and style bits.
class ZV_FontSpec
{
public:
    ZV_FontSpec() : size(0) {}

    // Stores the name (copied; null for none) and size, then sets posture,
    // weight and print position in that order.
    void Initialize(const CsString* familyName, uint32_t twips, FontPosture posture, FontStrokeWeight weight,
                    FontPrintPosition position);

    bool operator==(const ZV_FontSpec& other) const
    {
        // The names last: they are the dearest to compare.
        return size == other.size && style == other.style && typeface == other.typeface;
    }
    bool operator!=(const ZV_FontSpec& other) const { return !(*this == other); }

    Typeface typeface;
    uint32_t size;
    FontStyle style;
};

// The appearance of a run that does not choose its font. Strikethrough and
// underline are kinds: 0 a single line, 1 none.
struct ZV_FontIndependentSpec
{
    enum : int32_t
    {
        kLineSingle = 0,
        kLineNone = 1
    };

    ZV_FontIndependentSpec() : highlighted(0), strikethrough(kLineNone), underline(kLineNone) {}

    ZV_Color textColor;
    ZV_Color highlightColor;
    int32_t highlighted;
    int32_t strikethrough;
    int32_t underline;
};

// The format of a run of characters.
struct ZV_CharFormat
{
    ZV_CharFormat() : reserved(0), rightToLeft(false), hidden(false) {}

    // Carried, set by no provider.
    int32_t reserved;
    ZV_FontSpec fontSpec;
    ZV_FontIndependentSpec appearance;
    bool rightToLeft;
    // Characters kept in the text but not shown: the marks and codes of
    // fields in headers and footers.
    bool hidden;
    // A check box of a form field, drawn in place of its one character:
    // 0 none, 1 unchecked, 2 checked; as wide as the font's size.
    int checkBox = 0;
    // A symbol a run inserts from a symbol font (Word's inserted symbols,
    // whose one character in the text stands for it): the Unicode character
    // drawn in its place, in the face the font description names; 0 none.
    uint32_t symbol = 0;
    // A note's reference mark drawn in place of its one character (the
    // number the document gives the note, "1", "iv", "*"): its units, at
    // most kMarkUnits; none when markLength is 0.
    static const int kMarkUnits = 16;
    unsigned short mark[kMarkUnits] = {};
    uint8_t markLength = 0;
    // Hidden by its formatting (hidden text, or a paragraph mark's hiding
    // spread over it), not by what it is (a shape's anchor, a field code):
    // a paragraph of such text alone takes no room.
    bool vanished = false;
    // A tracked deletion (not a shape's anchor or a field code): a paragraph
    // deleted with its mark takes no room.
    bool deleted = false;
    // The size whose line the text takes when it is drawn smaller than its
    // run's size (lower-case letters in small capitals); 0: its own size.
    uint32_t lineSize = 0;
    // How far the text's baseline lies above its line's, in twips (below
    // when negative): raised or lowered text, superscripts and subscripts.
    int32_t raise = 0;
};

// The format of a paragraph. Lengths in twips; each overridden flag tells
// that the paragraph sets the value itself. Never copied: it owns its bullet,
// and the layout shares formats by pointer.
class ZV_ParagraphFormat
{
public:
    // 0 left, 1 right, 2 centred, 3 justified (lines spread to the full
    // width but the last of the paragraph).
    enum : int32_t
    {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCentre = 2,
        kAlignJustify = 3
    };
    // 0 not set, 1 exactly, 2 at least, 3 multiple.
    enum : int32_t
    {
        kSpacingNotSet = 0,
        kSpacingExactly = 1,
        kSpacingAtLeast = 2,
        kSpacingMultiple = 3
    };

    ZV_ParagraphFormat();
    ~ZV_ParagraphFormat();
    ZV_ParagraphFormat(const ZV_ParagraphFormat&) = delete;
    ZV_ParagraphFormat& operator=(const ZV_ParagraphFormat&) = delete;

    // The first stop strictly after position, scanning from the first; -1 when none.
    int16_t getNextTabStop(int16_t position) const;
    // The alignment of the stop at index (0 left when not known).
    int32_t tabAlignment(size_t index) const { return index < tabAlignments.size() ? tabAlignments[index] : 0; }
    // The leader of the stop at index (0 none when not known).
    int32_t tabLeader(size_t index) const { return index < tabLeaders.size() ? tabLeaders[index] : 0; }

    // Carried, set by no provider.
    int32_t reserved;
    bool baseStyleIndexOverridden;
    uint32_t baseStyleIndex;
    bool justificationOverridden;
    int32_t alignment;
    ZV_BorderSet borders;
    bool firstLineIndentOverridden;
    bool leadingIndentOverridden;
    int32_t firstLineIndent;
    int32_t leadingIndent;
    bool trailingIndentOverridden;
    int32_t trailingIndent;
    // Carried, set by no provider.
    bool reservedFlag;
    uint16_t rightToLeft;
    bool inList;
    uint16_t listFormatOverrideIndex;
    uint8_t listLevel;
    bool canIncrementLevel;
    bool canDecrementLevel;
    bool inTable;
    bool lineSpacingOverridden;
    int32_t lineSpacingMethod;
    uint16_t lineSpacing;
    bool spaceBeforeOverridden;
    bool spaceAfterOverridden;
    uint32_t spaceBefore;
    uint32_t spaceAfter;
    uint16_t pageBreakBefore;
    bool pageBreakBeforeOverridden;
    ORX::Smart_ptr<ZV_Bullet> bullet;
    bool hasBullet;
    bool numbered;
    bool rightIndentOverridden;
    bool leftIndentOverridden;
    int32_t rightIndent;
    int32_t leftIndent;
    std::vector<int16_t> tabStops;
    // The alignment of each stop (as the file codes it: 0 left, 1 centred,
    // 2 right, 3 decimal, 4 bar); a stop without one aligns left.
    std::vector<int32_t> tabAlignments;
    // What fills the room before each stop (as the file codes it: 0 none,
    // 1 dots, 2 hyphens, 3 a line, 4 a heavy line, 5 middle dots).
    std::vector<int32_t> tabLeaders;
    // Whether a justified line ended by a manual line break is spread too.
    bool justifyLinesEndingInBreak = false;
    // Whether the paragraph's mark stays on the line of a page break just
    // before it (the next page begins with the next paragraph).
    bool markStaysOnPageBreakLine = false;
    // Whether the space after the paragraph before is added to this one's
    // space before; otherwise only the larger of the two stands between
    // them.
    bool addsParagraphSpacing = false;
    // No space after the paragraph where the one after it has the same
    // style, and none before it where the one before it has the same style
    // and asks for it too ("don't add space between paragraphs of the same
    // style"): each paragraph's flag drops its own spacing only.
    bool contextualSpacing = false;
    // Widow and orphan control: a paragraph leaves neither its first nor its
    // last line alone on a page.
    bool widowControl = false;
    // The paragraph stays on the page of the next one's first lines (keep
    // with next), and whole on one page (keep together).
    bool keepWithNext = false;
    bool keepTogether = false;
    // The paragraph's lines take no line numbers and are not counted.
    bool noLineNumbers = false;
    // A paragraph placed in a frame beside the text (its own position, the
    // text around it): its vertical offset from where it stands, in twips.
    bool framed = false;
    int32_t frameOffset = 0;
    // A frame of a width of its own in the main text: how far across from
    // the column's edge it stands (twips; into the margin where negative),
    // the paragraph's lines running across it.
    int32_t frameShift = 0;
    // Its width (twips; 0 for a frame sized by its text), whether the text
    // after it goes on beside it (else below it), and how far that text
    // keeps from its sides.
    int32_t frameWidth = 0;
    bool frameBeside = true;
    int32_t frameSpace = 0;
    // The colour the paragraph's shading covers its box with (none when
    // not shaded).
    bool shaded = false;
    ZV_Color shadingColor;
};

// The size, cropping and borders of an inline picture, in twips. The
// cropping is the visible rectangle within the uncropped picture.
class ZV_PictureProperties
{
public:
    ZV_PictureProperties() : m_width(0), m_height(0), m_left(0), m_top(0), m_right(0), m_bottom(0) {}
    ~ZV_PictureProperties()
    {
        m_width = 0;
        m_height = 0;
    }

    void setUncroppedWidthInTwips(int32_t twips) { m_width = twips; }
    void setUncroppedHeightInTwips(int32_t twips) { m_height = twips; }
    int32_t getUncroppedWidthInTwips() const { return m_width; }
    int32_t getUncroppedHeightInTwips() const { return m_height; }
    // Stored normalised: left <= right, top <= bottom.
    void setCropping(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void getCropping(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
    {
        left = m_left;
        top = m_top;
        right = m_right;
        bottom = m_bottom;
    }
    // False only when the rectangle is empty in both directions.
    bool isCropped() const { return !(m_left == m_right && m_top == m_bottom); }
    int32_t getFinalWidthInTwips() const { return isCropped() ? m_right - m_left : m_width; }
    int32_t getFinalHeightInTwips() const { return isCropped() ? m_bottom - m_top : m_height; }

    ZV_BorderSet borders;
    // The picture floats on the page, drawn by its anchor: its character
    // takes no room in the line and draws nothing there.
    bool floating = false;

private:
    int32_t m_width;
    int32_t m_height;
    int32_t m_left;
    int32_t m_top;
    int32_t m_right;
    int32_t m_bottom;
};

} // namespace RTEngine
} // namespace ORX
