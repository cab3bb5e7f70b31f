#include "engines/richtext/SC_RichTextProvider.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engines/richtext/FootnoteArea.h"
#include "engines/richtext/ZV_Bullet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/DrawnShapeImpl.h"
#include "formats/officeart/render/EshDrawingShapes.h"
#include "engines/richtext/GeneralPictureImpl.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/wordprocessing/model/BitmapUtil.h"
#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ColorMap.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "foundation/engine/WordBreakProperty.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/operations/SC_NumberWriters.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdTabDescriptor.h"
#include "platform/graphics/PgSymbolFont.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyleSheet.h"

using namespace ORX::SCEngine;

namespace ORX {
namespace RTEngine {

namespace {

const unsigned short kFieldBegin = 0x13;
// The anchor of a drawing shape: a character that takes no room.
const unsigned short kShapeAnchor = 0x08;
const unsigned short kFieldSeparator = 0x14;
const unsigned short kFieldEnd = 0x15;
// Where a field without a result stands in the main text: a form field's
// check box among them.
const unsigned short kNoResult = 0x8709;
const unsigned short kProviderParagraphEnd = 0x2029;
// The character a picture in the text stands on.
const unsigned short kInlinePicture = 0x01;
// Where a .doc note reference numbered automatically stands.
const unsigned short kAutoNoteReference = 0x02;
// A .doc's non-breaking hyphen, and the character it is drawn as.
const unsigned short kNonBreakingHyphen = 0x1E;
const uint32_t kNonBreakingHyphenDrawn = 0x2011;

enum ScriptClass
{
    kWestern,
    kEastAsian,
    kComplex,
    kWeak
};

ScriptClass scriptClassOf(unsigned short c)
{
    if (c < 0x0590)
        return (c < 0x41 || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0xBF)) ? kWeak : kWestern;
    if (c <= 0x08FF || (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return kComplex;
    if (TextUtils::WordBreakProperty::IsEastAsian(c))
        return kEastAsian;
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0xD800 && c <= 0xDFFF))
        return kWeak;
    return kWestern;
}

// The script of the first character of the text that has one (western when
// none has), and run shortened to where a character of another script
// begins. Spaces, digits and punctuation go with the text around them.
ScriptClass scriptClassRun(const unsigned short* text, uint32_t& run)
{
    // Text below U+0590 is all western or weak.
    const uint32_t first = ZV_SpCharUtil::FindInRange(text, run, 0x0590, 0xFFFF);
    if (first == run)
        return kWestern;
    ScriptClass found = kWeak;
    for (uint32_t i = 0; i < run; ++i)
    {
        const ScriptClass c = scriptClassOf(text[i]);
        if (c == kWeak || c == found)
            continue;
        if (found != kWeak)
        {
            run = i;
            break;
        }
        found = c;
    }
    return found == kWeak ? kWestern : found;
}

bool isLowerCase(unsigned short c)
{
    return FontStyle::Capital(c) != c;
}

// Small capitals are drawn at 80 % of the run's height, as word processors do.
uint32_t smallCapitalsHeight(uint32_t height)
{
    return std::max<uint32_t>(1, height * 4 / 5);
}

// The table properties of a row, completed from the table's style when the
// document has a style table.
ORX::Smart_ptr<SC_TableProperties> resolvedTableProperties(const Scribent_DOM& document, Story_t story,
                                                           const SC_TableRow& row)
{
    const SC_TableProperties* stored = SC_TablePropsRetriever::GetProperties(document, story, row);
    if (!stored)
        return ORX::Smart_ptr<SC_TableProperties>();
    if (const SC_StyleTable* styles = document.GetStyleTable())
        return styles->Resolve(*stored);
    return ORX::Smart_ptr<SC_TableProperties>(stored->Clone());
}

// A cell's border keeps its kind (253, a cell merged away, draws nothing;
// any other its Word line style, which the device draws);
// its colour is read as a paragraph's is: the automatic colour is black, an
// older record names one of Word 97's (it was drawn transparent).
ZV_Border cellBorder(const ORX::Smart_ptr<SC_Border>& border)
{
    if (!border)
        return ZV_Border();
    ZV_Border result;
    result.width = static_cast<int32_t>(border->GetWidth());
    const BorderStyle_t kind = border->GetStyle();
    result.style = kind == 1 ? ZV_Border::drawnStyle(static_cast<int32_t>(border->getVeltrixObject().borderType))
                             : static_cast<int32_t>(kind);
    result.color = SC_RichTextProvider::createZV_Border(border->getVeltrixObject()).color;
    return result;
}

bool isShadingPattern(int32_t pattern)
{
    return (pattern >= 0 && pattern <= 25) || (pattern >= 35 && pattern <= 62) || pattern == 0xFFFF;
}

// Where the characters at offset take their format from, as far as a page
// number field decides it. A page or page-count number replaces its field's
// stored result, and LibreOffice draws it in the format of the field's
// begin mark (the stored result's own size or font is not the number's):
// inside such a result, formatAt becomes the begin mark and stop the
// result's end; before one, stop is where it starts, so that no run of the
// text before reaches into it. Otherwise formatAt stays and stop is
// UINT32_MAX.
void pageFieldFormat(SC_Story& story, uint32_t offset, uint32_t& formatAt, uint32_t& stop)
{
    formatAt = offset;
    stop = UINT32_MAX;
    SC_FieldsCommandList& commands = story.CommandList();
    if (commands.size() == 0)
        return;
    SC_FieldsCommandList::iterator it;
    commands.GetCommandIter(offset, it);
    if (it == commands.end())
        return;
    const uint32_t anchor = (*it)->Anchor();
    if (anchor > offset)
    {
        stop = anchor;
        return;
    }
    // The begin mark: back from the separator before the result, over the
    // code and the fields nested in it (a bounded walk).
    const SC_DocumentText& text = story.GetDocText();
    if (anchor == 0 || anchor > text.GetNumChars() || text.GetChar(anchor - 1) != 0x14)
        return;
    const uint32_t floor = anchor > 1024 ? anchor - 1024 : 0;
    uint32_t depth = 0;
    for (uint32_t at = anchor - 1; at > floor;)
    {
        --at;
        const unsigned short c = text.GetChar(at);
        if (c == 0x15)
            ++depth;
        else if (c == 0x13)
        {
            if (depth == 0)
            {
                formatAt = at;
                stop = (*it)->EndPos();
                return;
            }
            --depth;
        }
    }
}

} // namespace


SC_RichTextProvider::SC_RichTextProvider(Scribent_DOM& document, Story_t story) : m_document(document), m_story(story)
{
}

uint32_t SC_RichTextProvider::GetText(uint32_t& start) const
{
    start = 0;
    return m_document.GetStory(m_story).GetDocText().GetNumChars();
}

bool SC_RichTextProvider::toStory(int pos, uint32_t& offset, uint32_t* start, uint32_t* length) const
{
    uint32_t windowStart = 0;
    const uint32_t windowLength = GetText(windowStart);
    if (start)
        *start = windowStart;
    if (length)
        *length = windowLength;
    if (pos < 0 || static_cast<uint32_t>(pos) >= windowLength)
        return false;
    offset = windowStart + static_cast<uint32_t>(pos);
    return true;
}

int SC_RichTextProvider::GetDocumentLength() const
{
    uint32_t start = 0;
    return static_cast<int>(GetText(start));
}

ZV_Color SC_RichTextProvider::createZV_Color(uint8_t red, uint8_t green, uint8_t blue)
{
    return ZV_Color(red, green, blue, 255);
}

ZV_Border SC_RichTextProvider::createZV_Border(const ORX::Smart_ptr<SC_Border>& border)
{
    if (!border)
        return ZV_Border();
    ZV_Border result;
    result.width = static_cast<int32_t>(border->GetWidth());
    // The Word line style (double, dotted, ...) the device draws.
    result.style = border->GetStyle() == 1
                       ? ZV_Border::drawnStyle(static_cast<int32_t>(border->getVeltrixObject().borderType))
                       : (border->GetStyle() != 0 ? 1 : 0);
    if (ORX::Smart_ptr<SC_Color> color = border->GetColor())
        result.color = createZV_Color(color->Red(), color->Green(), color->Blue());
    return result;
}

ZV_Border SC_RichTextProvider::createZV_Border(const WrdBorder& border)
{
    ZV_Border result;
    if (border.borderType == 0 || border.borderType == WrdBorder::kNilBorder)
        return result;
    SC_Border wrapped(border);
    result.width = static_cast<int32_t>(wrapped.GetWidth());
    // The Word line style (double, dotted, ...) the device draws.
    result.style = ZV_Border::drawnStyle(static_cast<int32_t>(border.borderType));
    // The newer record gives any colour (automatic: alpha 0) and wins when
    // it gave one other than the black a border starts with; the older
    // record names its colour from the 16 of Word 97; the automatic colour
    // is black.
    const CsColour& given = border.colour;
    if (given.alpha != 0 && (given.red != 0 || given.green != 0 || given.blue != 0))
        result.color = ZV_Color(static_cast<uint8_t>(given.red), static_cast<uint8_t>(given.green),
                                static_cast<uint8_t>(given.blue), 255);
    else if (border.colourIndex != 0)
    {
        const SC_Color c = SC_ColorMap::ConvertWord97ToColor(static_cast<wrd97Colors_t>(border.colourIndex));
        result.color = ZV_Color(c.Red(), c.Green(), c.Blue(), 255);
    }
    result.space = static_cast<int32_t>(border.space) * 20;
    return result;
}

void SC_RichTextProvider::initZV_BorderSet(ZV_BorderSet& set, const ORX::Smart_ptr<SC_Border>& top,
                                           const ORX::Smart_ptr<SC_Border>& right,
                                           const ORX::Smart_ptr<SC_Border>& bottom,
                                           const ORX::Smart_ptr<SC_Border>& left)
{
    set.top = createZV_Border(top);
    set.right = createZV_Border(right);
    set.bottom = createZV_Border(bottom);
    set.left = createZV_Border(left);
}

uint32_t SC_RichTextProvider::hiddenSpan(uint32_t offset, uint32_t start, uint32_t length, bool& hidden) const
{
    const SC_DocumentText& text = m_document.GetStory(m_story).GetDocText();
    HiddenFlips& flips = m_flips;
    if (!flips.built || flips.revision != text.Revision() || flips.start != start || flips.length != length)
    {
        // Walks the window once, keeping for each open field whether its
        // code is still running: marks, and everything inside a code, are
        // hidden; a field's result is shown. Shape anchors are hidden too.
        // (A .doc's main text has its fields' marks and codes taken out as it
        // is read; marks that remain there, which no field record names, and
        // those of headers and footers are hidden here.)
        flips.built = false;
        flips.offsets.clear();
        std::vector<bool> inCode;
        uint32_t codes = 0;
        bool state = false;
        const uint32_t end = start + length;
        for (uint32_t i = start; i < end;)
        {
            const unsigned short* units = nullptr;
            const uint32_t n = std::min(text.GetTextPtr(i, units), end - i);
            if (n == 0 || !units)
                break;
            for (uint32_t k = 0; k < n; ++k)
            {
                // Only shape anchors and field marks change the state by
                // themselves; between them every character is in the state
                // of the code around it, so a stretch without them in that
                // state is passed over whole.
                if (state == (codes > 0))
                {
                    k += ZV_SpCharUtil::FindInRange(units + k, n - k, kShapeAnchor, kFieldEnd);
                    if (k == n)
                        break;
                }
                const unsigned short c = units[k];
                bool isHidden = true;
                if (c == kFieldBegin)
                {
                    inCode.push_back(true);
                    ++codes;
                }
                else if (c == kFieldSeparator || c == kFieldEnd)
                {
                    if (!inCode.empty())
                    {
                        if (inCode.back())
                            --codes;
                        if (c == kFieldEnd)
                            inCode.pop_back();
                        else
                            inCode.back() = false;
                    }
                }
                else if (c != kShapeAnchor)
                    isHidden = codes > 0;
                if (isHidden != state)
                {
                    flips.offsets.push_back(i + k);
                    state = isHidden;
                }
            }
            i += n;
        }
        flips.revision = text.Revision();
        flips.start = start;
        flips.length = length;
        flips.built = true;
    }
    // The flips at or before offset tell its state; the next one ends its span.
    const std::vector<uint32_t>::const_iterator next =
        std::upper_bound(flips.offsets.begin(), flips.offsets.end(), offset);
    hidden = (next - flips.offsets.begin()) % 2 == 1;
    const uint32_t stop = next != flips.offsets.end() ? *next : start + length;
    return stop > offset ? stop - offset : 0;
}

int SC_RichTextProvider::GetCharRun(int pos, ZV_CharFormat& format) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    uint32_t windowLength = 0;
    if (!toStory(pos, offset, &start, &windowLength))
        return 0;
    SC_Story& story = m_document.GetStory(m_story);
    try
    {
        ORX::Smart_ptr<SC_CharacterProperties> properties;
        uint32_t length = 0;
        bool inserted = false;
        bool deleted = false;
        uint32_t formatAt = offset, stop = UINT32_MAX;
        pageFieldFormat(story, offset, formatAt, stop);
        SC_RunResolver::ResolveChars(m_document, m_story, formatAt, properties, length, inserted, deleted);
        // Whether the characters are hidden text, or a tracked insertion or
        // deletion, stays their own.
        bool ownHidden = false;
        if (formatAt != offset)
        {
            // The result's characters in the begin mark's format.
            ORX::Smart_ptr<SC_CharacterProperties> own;
            uint32_t ownLength = 0;
            bool ownInserted = false, ownDeleted = false;
            SC_RunResolver::ResolveChars(m_document, m_story, offset, own, ownLength, ownInserted, ownDeleted);
            if (length > 0 && own && ownLength > 0)
            {
                length = std::min(ownLength, stop - offset);
                ownHidden = own->GetHidden() == kPropsOn;
                inserted = ownInserted;
                deleted = ownDeleted;
            }
            else
            {
                properties = own;
                length = ownLength;
                formatAt = offset;
            }
        }
        else
        {
            if (stop > offset && length > stop - offset)
                length = stop - offset;
            if (length == 1 && properties)
                if (ORX::Smart_ptr<SC_CharacterProperties> spread = spreadIntoEmptyParagraph(offset))
                    properties = spread;
        }
        if (length == 0 || !properties)
        {
            // A text without its runs there: one character in the format of
            // the paragraph's style, so that the layout always advances.
            uint32_t styleIndex = 0;
            if (ORX::Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(offset))
                if (const SC_ParagraphProperties* p =
                        SC_ParaPropsRetriever::GetProperties(m_document, m_story, *paragraph))
                    styleIndex = p->GetBaseStyleIndex();
            SC_CharacterProperties none;
            properties = m_document.ResolveCharacterProperties(none, styleIndex);
            length = 1;
            inserted = deleted = false;
        }
        const SC_CharacterProperties& p = *properties;
        const WrdCharacterProperties& word = *p.getVeltrixObject();

        const unsigned short* text = nullptr;
        const uint32_t contiguous = story.GetDocText().GetTextPtr(offset, text);
        uint32_t run = std::min(length, contiguous);
        run = std::min(run, start + windowLength - offset);

        // The face by the script of the run's text: East Asian and complex
        // script text take their own fonts; a font the run does not name is
        // the style sheet's default for that script.
        // (A field's placeholder goes with western text.)
        const ScriptClass script = text && run > 0 && text[0] != kNoResult ? scriptClassRun(text, run) : kWestern;
        uint32_t fontIndex = 0;
        bool named = false;
        if (script == kEastAsian)
        {
            fontIndex = word.getFontIndexForFarEastAsianText();
            named = word.getOverridden().FontIndexForFarEastAsianText != 0;
        }
        else if (script == kComplex)
        {
            fontIndex = word.getFontIndexForBiText();
            named = word.getOverridden().FontIndexForBiText != 0;
        }
        else
        {
            fontIndex = p.GetFontTableIndex();
            named = p.FontTableIndexOverridden();
        }
        if (!named)
            if (const SC_StyleTable* styles = m_document.GetStyleTable())
            {
                const WrdStyleSheet& sheet = *styles->getVeltrixObject();
                fontIndex = script == kEastAsian ? sheet.defaultEastAsianFont
                            : script == kComplex ? sheet.defaultComplexScriptFont
                                                 : sheet.defaultAsciiFont;
            }
        const CsString* family = nullptr;
        ORX::Smart_ptr<SC_Font> font;
        if (const SC_FontTable* fonts = m_document.GetFontTable())
            font = fonts->GetFontAt(fontIndex);
        if (!font && fontIndex != 0)
            if (const SC_FontTable* fonts = m_document.GetFontTable())
                font = fonts->GetFontAt(p.GetFontTableIndex());
        if (font)
            family = &font->GetFontFamilyName();
        format.fontSpec.typeface.assign(0, family);
        format.fontSpec.size = p.GetFontHeight();

        // Capitals: all capitals draw every letter as a capital; small
        // capitals draw lower-case letters as capitals of a smaller size, so
        // the run ends where letters turn from lower case to other or back.
        if (word.getCaps() == WrdCharacterProperties::eOn)
            format.fontSpec.style.SetCapitals();
        else if (word.getSmallCaps() == WrdCharacterProperties::eOn && text && run > 0)
        {
            const bool lower = isLowerCase(text[0]);
            uint32_t same = 1;
            while (same < run && isLowerCase(text[same]) == lower)
                ++same;
            run = same;
            if (lower)
            {
                format.fontSpec.style.SetCapitals();
                format.lineSize = format.fontSpec.size;
                format.fontSpec.size = smallCapitalsHeight(format.fontSpec.size);
            }
        }

        // Pair kerning only where the run asks for it (a size to kern from),
        // as LibreOffice sets Word documents' text.
        if (word.getKerning() == 0)
            format.fontSpec.style.SetUnkerned();

        if (p.RightToLeftOverridden())
            format.rightToLeft = p.GetRightToLeft() == kPropsOn;
        if (p.GetItalic() == kPropsOn)
            format.fontSpec.style.SetPosture(1);
        if (p.GetBold() == kPropsOn)
            format.fontSpec.style.SetStrokeWeight(1);
        const superSubscript_t position = p.GetSuperSubscript();
        if (position == 1 || position == 2)
        {
            format.fontSpec.style.SetPrintPosition(static_cast<FontPrintPosition>(position));
            // Superscripts and subscripts at 58 % of the size, as LibreOffice
            // sets Word's: a superscript raised until its top meets the full
            // size's (0.42 of an ascent of 0.89 em or more), a subscript lowered
            // until its foot meets the full size's (0.42 of a descent of
            // about 0.21 em); neither makes its line taller.
            const int32_t full = static_cast<int32_t>(format.fontSpec.size);
            format.fontSpec.size = static_cast<uint32_t>(std::max(1, full * 58 / 100));
            format.raise += position == 1 ? full * 37 / 100 : -(full * 9 / 100);
        }
        // Text raised or lowered by a number of half points.
        format.raise += static_cast<int32_t>(word.getCharacterPosition()) * 10;

        // The run's colour (its Word 97 index where it has only that).
        const SC_Color color = p.GetFontColor();
        format.appearance.textColor.red = color.Red();
        format.appearance.textColor.green = color.Green();
        format.appearance.textColor.blue = color.Blue();
        if (p.GetStrikethrough() == kPropsOn)
            format.appearance.strikethrough = ZV_FontIndependentSpec::kLineSingle;
        if (p.GetUnderlined())
            format.appearance.underline = ZV_FontIndependentSpec::kLineSingle;
        if (p.GetHighlighted())
        {
            format.appearance.highlighted = 1;
            const SC_Color highlight = SC_ColorMap::ConvertWord97ToColor(p.GetHighlight());
            format.appearance.highlightColor = ZV_Color(highlight.Red(), highlight.Green(), highlight.Blue(), 255);
        }
        else if (word.getOverridden().Shading)
        {
            // Shaded text is drawn on its shading's colour, as highlighted
            // text is on its highlight's.
            const WrdShading& shading = word.getShading();
            const CsColour& shade = shading.getDominantColor();
            if (shading.pattern != WrdShading::kNilPattern && shade.alpha >= 128)
            {
                format.appearance.highlighted = 1;
                format.appearance.highlightColor =
                    ZV_Color(static_cast<uint8_t>(shade.red), static_cast<uint8_t>(shade.green),
                             static_cast<uint8_t>(shade.blue), 255);
            }
        }
        // The final view: a tracked deletion is gone and an insertion is
        // ordinary text; text formatted hidden is not shown either.
        (void)inserted;
        const bool vanished =
            (formatAt != offset ? ownHidden : p.GetHidden() == kPropsOn) || hiddenByMark(offset);
        const bool concealed = deleted || vanished;

        // A run ends where characters turn hidden or shown: shape anchors,
        // in headers and footers field marks and codes too.
        bool hidden = false;
        run = std::min(run, hiddenSpan(offset, start, windowLength, hidden));
        // The number of a field without a result shows before the run that
        // begins where it stands.
        uint32_t numberAt = story.CommandList().GetNextEmptyResultCommandPos(offset);
        {
            const std::vector<std::pair<uint32_t, int32_t>>& ends = pageFieldEnds();
            const auto next = std::upper_bound(ends.begin(), ends.end(), std::make_pair(offset, int32_t(2)));
            if (next != ends.end())
                numberAt = std::min(numberAt, next->first);
        }
        if (numberAt != 0xFFFFFFFFu && numberAt - offset < run)
            run = numberAt - offset;
        // A placeholder of content the model keeps (a field without a
        // result, a .docx note reference or object) and the auto-number
        // character of a .doc note reference are runs of their own: a check
        // box or a note's mark draws there; a field without a result and
        // other kept content draw nothing. A placeholder character with
        // nothing kept on it is text (U+8709 is also an ideograph).
        bool stored = false;
        uint32_t symbolCode = 0;
        std::basic_string<unsigned short> symbolFont;
        if (text && run > 0)
        {
            if (text[0] == kNoResult || text[0] == kAutoNoteReference)
            {
                run = 1;
                if (const SC_OpaqueData* data = placeholderAt(offset))
                {
                    uint16_t halfPoints = 0;
                    format.checkBox = data->CheckBox(halfPoints);
                    if (format.checkBox && halfPoints > 0)
                        format.fontSpec.size = static_cast<uint32_t>(halfPoints) * 10;
                    else if (const uint32_t drawn = data->DrawnCharacter())
                        format.symbol = drawn;
                    else if (data->DrawnSymbol(symbolCode, symbolFont))
                    {
                        CsString family;
                        family.append(symbolFont.data(), static_cast<uint32_t>(symbolFont.size()));
                        stored = !symbolOf(family, symbolCode, format);
                    }
                    else if (!format.checkBox && !(data->NumberedNote() != 0 && noteMarkAt(offset, format)))
                        // A shape in its line draws there.
                        stored = text[0] == kNoResult && !shapeInLineAt(offset);
                }
            }
            else if (text[0] == kNonBreakingHyphen)
            {
                // A .doc's non-breaking hyphen: the hyphen drawn, no break
                // at it.
                run = 1;
                format.symbol = kNonBreakingHyphenDrawn;
            }
            else
                run = std::max<uint32_t>(
                    1, std::min({ZV_SpCharUtil::FindInRange(text, run, kNoResult, kNoResult),
                                 ZV_SpCharUtil::FindInRange(text, run, kAutoNoteReference, kAutoNoteReference),
                                 ZV_SpCharUtil::FindInRange(text, run, kNonBreakingHyphen, kNonBreakingHyphen)}));
        }
        // A page break inside a table cell breaks nothing: LibreOffice drops
        // it, and Word does not break a page within a row for it. It is a
        // hidden run of its own, so that it takes no room on the line.
        bool cellBreak = false;
        if (text && run > 0)
        {
            const uint32_t at = ZV_SpCharUtil::FindInRange(text, run, 0x0C, 0x0C);
            if (at < run && IsParaInTable(pos + static_cast<int>(at)))
            {
                if (at == 0)
                {
                    run = 1;
                    cellBreak = true;
                }
                else
                    run = at;
            }
        }
        // An inserted symbol is a run of its own: its character in the
        // text stands for a code of the symbol's font.
        bool undrawn = false;
        if (run > 0 && word.getOverridden().SymbolCharacter && !hidden && !concealed)
        {
            run = 1;
            undrawn = !symbolOf(word, format);
        }
        // Text in a symbol font (Symbol, Wingdings): each code stands for
        // another character, drawn in a face that has it, one a run.
        else if (run > 0 && text && family && !hidden && !concealed)
        {
            const pg::SymbolFont symbols = pg::symbolFontOf(family->m_pBuffer, family->m_ulCount);
            const unsigned short c = text[0];
            if (symbols != pg::SymbolFont::None && symbols != pg::SymbolFont::OpenSymbol &&
                ((c >= 0x20 && c <= 0xFF) || (c >= 0xF020 && c <= 0xF0FF)))
            {
                run = 1;
                undrawn = !symbolGlyphOf(symbols, c, format);
            }
        }
        format.hidden = hidden || concealed || undrawn || cellBreak || stored;
        format.vanished = vanished && !hidden;
        format.deleted = deleted && !hidden;
        return static_cast<int>(std::max<uint32_t>(run, 1));
    }
    catch (const CsException&)
    {
        return 1;
    }
}

// Text that says nothing itself of being hidden is hidden when its
// paragraph's mark is: LibreOffice reads a .doc's mark formatting as the
// paragraph's, and the text takes it from there.
bool SC_RichTextProvider::hiddenByMark(uint32_t offset) const
{
    SC_Story& story = m_document.GetStory(m_story);
    ORX::Smart_ptr<SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(offset);
    if (!run)
        return false;
    const SC_CharacterProperties* own = SC_CharPropsRetriever::GetProperties(m_document, m_story, *run);
    if (!own || own->HiddenOverridden())
        return false;
    ORX::Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(offset);
    if (!paragraph || paragraph->EndPos() == 0 || paragraph->EndPos() - 1 <= offset)
        return false;
    ORX::Smart_ptr<SC_AttributeRun> mark = story.RunList().GetAttributeRunFromTextOffset(paragraph->EndPos() - 1);
    if (!mark || mark == run)
        return false;
    const SC_CharacterProperties* marked = SC_CharPropsRetriever::GetProperties(m_document, m_story, *mark);
    if (!marked || !marked->HiddenOverridden())
        return false;
    const SC_ParagraphProperties* p = SC_ParaPropsRetriever::GetProperties(m_document, m_story, *paragraph);
    const ORX::Smart_ptr<SC_CharacterProperties>& resolved =
        SC_CharPropsRetriever::GetResolvedProperties(m_document, m_story, *mark, p ? p->GetBaseStyleIndex() : 0);
    return resolved && resolved->GetHidden() == kPropsOn;
}

// An empty paragraph takes the font size and face that the character run
// ending at its mark sets itself (the run that holds the paragraph mark
// before it), unless its own mark sets them: LibreOffice reads .doc files
// so, and Word documents rely on it where a large heading's mark leaves an
// empty paragraph as tall as the heading. Table paragraphs keep their own.
ORX::Smart_ptr<SC_CharacterProperties> SC_RichTextProvider::spreadIntoEmptyParagraph(uint32_t offset) const
{
    if (offset == 0)
        return ORX::Smart_ptr<SC_CharacterProperties>();
    SC_Story& story = m_document.GetStory(m_story);
    const SC_DocumentText& text = story.GetDocText();
    if (text.GetChar(offset) != kProviderParagraphEnd || text.GetChar(offset - 1) != kProviderParagraphEnd)
        return ORX::Smart_ptr<SC_CharacterProperties>();
    SC_ParagraphList& paragraphs = story.ParagraphList();
    ORX::Smart_ptr<SC_Paragraph> empty = paragraphs.GetParagraphFromTextOffset(offset);
    ORX::Smart_ptr<SC_Paragraph> before = paragraphs.GetParagraphFromTextOffset(offset - 1);
    if (!empty || !before || empty->Anchor() != offset || empty->EndPos() != offset + 1)
        return ORX::Smart_ptr<SC_CharacterProperties>();
    const SC_ParagraphProperties* own = SC_ParaPropsRetriever::GetProperties(m_document, m_story, *empty);
    const SC_ParagraphProperties* previous = SC_ParaPropsRetriever::GetProperties(m_document, m_story, *before);
    if (!own || !previous || own->IsInTable() || previous->IsInTable())
        return ORX::Smart_ptr<SC_CharacterProperties>();
    ORX::Smart_ptr<SC_AttributeRun> mark = story.RunList().GetAttributeRunFromTextOffset(offset);
    ORX::Smart_ptr<SC_AttributeRun> last = story.RunList().GetAttributeRunFromTextOffset(offset - 1);
    if (!mark || !last || mark == last)
        return ORX::Smart_ptr<SC_CharacterProperties>();
    const SC_CharacterProperties* markProperties = SC_CharPropsRetriever::GetProperties(m_document, m_story, *mark);
    const SC_CharacterProperties* lastProperties = SC_CharPropsRetriever::GetProperties(m_document, m_story, *last);
    if (!markProperties || !lastProperties)
        return ORX::Smart_ptr<SC_CharacterProperties>();
    const bool height = !markProperties->FontHeightOverridden() && lastProperties->FontHeightOverridden();
    const bool face = !markProperties->FontTableIndexOverridden() && lastProperties->FontTableIndexOverridden();
    if (!height && !face)
        return ORX::Smart_ptr<SC_CharacterProperties>();
    ORX::Smart_ptr<SC_CharacterProperties> spread(markProperties->Clone());
    if (height)
        spread->SetFontHeight(lastProperties->GetFontHeight());
    if (face)
        spread->SetFontTableIndex(lastProperties->GetFontTableIndex());
    return m_document.ResolveCharacterProperties(*spread, own->GetBaseStyleIndex());
}

bool SC_RichTextProvider::symbolOf(const WrdCharacterProperties& word, ZV_CharFormat& format) const
{
    CsString family;
    if (const SC_FontTable* fonts = m_document.GetFontTable())
        if (ORX::Smart_ptr<SC_Font> font = fonts->GetFontAt(word.getFontIndexForSymbol()))
            family = font->GetFontFamilyName();
    return symbolOf(family, word.getSymbolCharacter(), format);
}

bool SC_RichTextProvider::symbolOf(const CsString& family, uint32_t code, ZV_CharFormat& format)
{
    const pg::SymbolFont symbols =
        family.m_ulCount ? pg::symbolFontOf(family.m_pBuffer, family.m_ulCount) : pg::SymbolFont::None;
    if (symbols == pg::SymbolFont::None)
    {
        // A font of letters: the code (in Windows' private-use form too) is
        // the character, drawn in that font.
        const uint32_t character = code >= 0xF020 && code <= 0xF0FF ? code - 0xF000 : code;
        if (character < 0x20 || (character >= 0xD800 && character <= 0xDFFF))
            return false;
        format.symbol = character;
        if (family.m_ulCount)
            format.fontSpec.typeface.assign(0, &family);
        return true;
    }
    return symbolGlyphOf(symbols, code, format);
}

bool SC_RichTextProvider::symbolGlyphOf(pg::SymbolFont font, uint32_t code, ZV_CharFormat& format)
{
    // A code the font leaves empty, or that no face has, draws nothing.
    const pg::SymbolGlyph glyph = pg::symbolGlyph(font, code);
    if (!glyph.drawn())
        return false;
    format.symbol = glyph.character;
    CsString face;
    face.append(glyph.face.c_str());
    format.fontSpec.typeface.assign(0, &face);
    return true;
}

const std::vector<SC_OpaqueRun*>* SC_RichTextProvider::singleRuns() const
{
    SC_Story& story = m_document.GetStory(m_story);
    SingleRuns& memo = m_singleRuns;
    const uint64_t revision = story.GetDocText().Revision();
    const size_t count = story.OpaqueList().size();
    if (!memo.built || memo.revision != revision || memo.runs != count)
    {
        std::shared_ptr<std::vector<SC_BaseRunList::RunPtr>> held =
            std::make_shared<std::vector<SC_BaseRunList::RunPtr>>();
        memo.list.clear();
        memo.ordered = true;
        uint32_t last = 0;
        for (const SC_BaseRunList::RunPtr& base : story.OpaqueList())
        {
            memo.ordered = memo.ordered && base->Anchor() >= last;
            last = base->Anchor();
            if (base->NumChars() != 1)
                continue;
            held->push_back(base);
            memo.list.push_back(static_cast<SC_OpaqueRun*>(base.get()));
        }
        memo.held = held;
        memo.built = true;
        memo.revision = revision;
        memo.runs = count;
    }
    return memo.ordered ? &memo.list : nullptr;
}

const std::vector<std::pair<uint32_t, int32_t>>& SC_RichTextProvider::pageFieldEnds() const
{
    SC_Story& story = m_document.GetStory(m_story);
    PageFieldEnds& memo = m_pageFieldEnds;
    const uint64_t revision = story.GetDocText().Revision();
    const size_t count = story.OpaqueList().size();
    if (memo.built && memo.revision == revision && memo.runs == count)
        return memo.ends;
    memo.ends.clear();
    const SC_DocumentText& text = story.GetDocText();
    for (const SC_BaseRunList::RunPtr& base : story.OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        const uint32_t type = run.DataTypeId();
        if ((type != eOpaqueDocField && type != eOpaqueDocxSimpleField && type != eOpaqueDocxComplexField) ||
            !run.Data())
            continue;
        // No result: an empty run, or one over the placeholder alone.
        const bool empty = run.NumChars() == 0 ||
                           (run.NumChars() == 1 && run.Anchor() < text.GetNumChars() &&
                            text.GetChar(run.Anchor()) == kNoResult);
        if (!empty)
            continue;
        if (const int32_t kind = run.Data()->PageNumberField())
            memo.ends.emplace_back(run.EndPos(), kind);
    }
    std::sort(memo.ends.begin(), memo.ends.end());
    memo.built = true;
    memo.revision = revision;
    memo.runs = count;
    return memo.ends;
}

namespace {

// The first of runs (in anchor order) anchored at offset or after it.
std::vector<SC_OpaqueRun*>::const_iterator firstFrom(const std::vector<SC_OpaqueRun*>& runs, uint32_t offset)
{
    return std::lower_bound(runs.begin(), runs.end(), offset,
                            [](const SC_OpaqueRun* run, uint32_t at) { return run->Anchor() < at; });
}

} // namespace

template <class Accept>
const SC_OpaqueRun* SC_RichTextProvider::singleRunAt(uint32_t offset, Accept accept) const
{
    // The runs of this one character: from the kept list, else by a walk.
    std::vector<SC_OpaqueRun*> walked;
    const std::vector<SC_OpaqueRun*>* single = singleRuns();
    if (!single)
    {
        SC_OpaqueRunList& runs = m_document.GetStory(m_story).OpaqueList();
        for (SC_BaseRunList::iterator it = runs.GetRunIterNearTextOffset(offset);
             it != runs.end() && (*it)->Anchor() <= offset; ++it)
            walked.push_back(static_cast<SC_OpaqueRun*>(it->get()));
        single = &walked;
    }
    for (auto it = single == &walked ? walked.cbegin() : firstFrom(*single, offset);
         it != single->cend() && (*it)->Anchor() <= offset; ++it)
    {
        const SC_OpaqueRun& run = **it;
        if (run.Anchor() == offset && run.NumChars() == 1 && run.Data() && accept(run))
            return &run;
    }
    return nullptr;
}

const WordShapeAddress* SC_RichTextProvider::shapeInLineAt(uint32_t offset) const
{
    const SC_OpaqueRun* run = singleRunAt(offset, [](const SC_OpaqueRun& r) {
        if (r.DataTypeId() != eOpaqueDocShapeAnchor)
            return false;
        const WordShapeAddress* shape = static_cast<const WordShapeAddress*>(r.Data());
        return shape->GetOwnLook() && shape->GetOwnLook()->inLine && shape->OwnDrawing() && shape->GetSchemaAddress();
    });
    return run ? static_cast<const WordShapeAddress*>(run->Data()) : nullptr;
}

const SC_OpaqueData* SC_RichTextProvider::placeholderAt(uint32_t offset) const
{
    const SC_OpaqueRun* run = singleRunAt(offset, [](const SC_OpaqueRun& r) {
        // The kinds that stand on a character of their own; the others
        // (hyperlinks, bookmarks, comment ranges, ...) cover text.
        switch (r.DataTypeId())
        {
        case eOpaqueDocField:
        case eOpaqueDocNote:
        case eOpaqueDocxObject:
        case eOpaqueDocxMarkup:
        case eOpaqueDocxFootnoteReference:
        case eOpaqueDocxEndnoteReference:
        case eOpaqueDocxRecorded:
            return true;
        default:
            return false;
        }
    });
    return run ? run->Data() : nullptr;
}

namespace {

// A note's number in a Word number format: roman numerals, letters, the
// symbols *, †, ‡, § (doubled, tripled, ... past the fourth),
// else decimal digits.
void noteNumberText(uint32_t n, int32_t numberFormat, CsString& out)
{
    const uint16_t value = static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF));
    switch (numberFormat)
    {
    case 1:
        append_roman_number(out, value, false);
        break;
    case 2:
        append_roman_number(out, value, true);
        break;
    case 3:
        append_letter_number(out, value, false);
        break;
    case 4:
        append_letter_number(out, value, true);
        break;
    case 9:
    {
        static const unsigned short kSymbols[] = {'*', 0x2020, 0x2021, 0x00A7};
        if (value == 0)
            break;
        const uint32_t times = std::min<uint32_t>((value - 1u) / 4u + 1u, ZV_CharFormat::kMarkUnits);
        for (uint32_t i = 0; i < times; ++i)
            out.append(kSymbols[(value - 1u) % 4u]);
        break;
    }
    default:
        append_arabic_number(out, value);
        break;
    }
}

} // namespace

const std::vector<SC_RichTextProvider::NoteMark>& SC_RichTextProvider::noteMarks() const
{
    static_assert(sizeof(NoteMark::units) / sizeof(NoteMark::units[0]) == ZV_CharFormat::kMarkUnits,
                  "a note's mark fits the format's");
    SC_Story& story = m_document.GetStory(m_story);
    NoteMarks& marks = m_noteMarks;
    const uint64_t revision = story.GetDocText().Revision();
    const size_t runs = story.OpaqueList().size();
    if (!marks.built || marks.revision != revision || marks.runs != runs)
    {
        // The notes the document numbers, in text order: each kind counts
        // on from its first number, again from a section's own first number
        // where that section starts its numbering again.
        marks.built = false;
        marks.marks.clear();
        uint32_t next[2] = {0, 0};
        const SC_Section* section[2] = {nullptr, nullptr};
        for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
            const int kind = run.NumChars() == 1 && run.Data() ? run.Data()->NumberedNote() : 0;
            if (kind != 1 && kind != 2)
                continue;
            const bool endnote = kind == 2;
            SC_DocProperties::NoteNumbering numbering = {endnote ? 2 : 0, 1, false};
            if (ORX::Smart_ptr<SC_DocProperties> properties = m_document.GetDocumentProperties())
                numbering = properties->getNoteNumbering(endnote);
            ORX::Smart_ptr<SC_Section> in =
                m_story == 0 ? m_document.SectionList().GetSectionFromTextOffset(run.Anchor())
                             : ORX::Smart_ptr<SC_Section>();
            if (in)
            {
                const SC_SectionProperties* p = nullptr;
                try
                {
                    p = SC_SectionPropsRetriever::GetProperties(m_document, *in);
                }
                catch (const CsException&)
                {
                }
                if (const WrdSectionProperties* word = p ? p->getVeltrixObject() : nullptr)
                {
                    if (endnote ? word->isEndnoteNumberFormatOverridden() : word->isFootnoteNumberFormatOverridden())
                        numbering.format = endnote ? word->getEndnoteNumberFormat() : word->getFootnoteNumberFormat();
                    if (endnote ? word->isEndnoteStartNumberOverridden() : word->isFootnoteStartNumberOverridden())
                        numbering.start =
                            std::max<uint32_t>(1, endnote ? word->getEndnoteStartNumber() : word->getFootnoteStartNumber());
                    if (endnote ? word->isEndnoteNumberingRestartOverridden()
                                : word->isFootnoteNumberingRestartOverridden())
                    {
                        const int32_t restart =
                            endnote ? word->getEndnoteNumberingRestart() : word->getFootnoteNumberingRestart();
                        // Numbering restarted on each page begins at 1 on
                        // each, whatever first number is named: the marks
                        // here count on through the section, the layout
                        // numbers them by the page they stand on.
                        numbering.restartsEachSection = restart == 1 || restart == 2;
                        numbering.restartsEachPage = restart == 2;
                        if (restart == 2)
                            numbering.start = 1;
                    }
                }
            }
            uint32_t& number = next[endnote ? 1 : 0];
            if (number == 0 || (in.get() != section[endnote ? 1 : 0] && numbering.restartsEachSection))
                number = numbering.start;
            section[endnote ? 1 : 0] = in.get();
            CsString text;
            noteNumberText(number++, numbering.format, text);
            NoteMark mark;
            mark.offset = run.Anchor();
            mark.endnote = endnote;
            mark.eachPage = numbering.restartsEachPage;
            mark.format = numbering.format;
            mark.length = static_cast<uint8_t>(std::min<uint32_t>(text.m_ulCount, ZV_CharFormat::kMarkUnits));
            std::copy(text.m_pBuffer, text.m_pBuffer + mark.length, mark.units);
            marks.marks.push_back(mark);
        }
        std::sort(marks.marks.begin(), marks.marks.end(),
                  [](const NoteMark& a, const NoteMark& b) { return a.offset < b.offset; });
        marks.revision = revision;
        marks.runs = runs;
        marks.built = true;
    }
    return marks.marks;
}

bool SC_RichTextProvider::noteMarkAt(uint32_t offset, ZV_CharFormat& format) const
{
    const std::vector<NoteMark>& marks = noteMarks();
    const std::vector<NoteMark>::const_iterator found =
        std::lower_bound(marks.begin(), marks.end(), offset, [](const NoteMark& m, uint32_t at) { return m.offset < at; });
    if (found == marks.end() || found->offset != offset || found->length == 0)
        return false;
    std::copy(found->units, found->units + found->length, format.mark);
    format.markLength = found->length;
    return true;
}

bool SC_RichTextProvider::NumberNoteOnPage(int pos, int pageStart, ZV_CharFormat& format) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    if (!toStory(pos, offset, &start))
        return false;
    const std::vector<NoteMark>& marks = noteMarks();
    const std::vector<NoteMark>::const_iterator found =
        std::lower_bound(marks.begin(), marks.end(), offset, [](const NoteMark& m, uint32_t at) { return m.offset < at; });
    if (found == marks.end() || found->offset != offset || !found->eachPage)
        return false;
    // The notes of its kind that number again on each page, referenced on
    // the page before it.
    const uint32_t from = start + static_cast<uint32_t>(std::max(0, std::min(pageStart, pos)));
    uint32_t number = 1;
    for (std::vector<NoteMark>::const_iterator it = found; it != marks.begin();)
    {
        --it;
        if (it->offset < from)
            break;
        if (it->eachPage && it->endnote == found->endnote)
            ++number;
    }
    CsString text;
    noteNumberText(number, found->format, text);
    format.markLength = static_cast<uint8_t>(std::min<uint32_t>(text.m_ulCount, ZV_CharFormat::kMarkUnits));
    std::copy(text.m_pBuffer, text.m_pBuffer + format.markLength, format.mark);
    return true;
}

bool SC_RichTextProvider::frameArea(const SC_Paragraph& paragraph, const WrdParagraphProperties& word,
                                    int32_t& left, int32_t& column) const
{
    const int32_t width = word.getWidth();
    // The main text's frames of a width of their own, outside tables.
    if (m_story != 0 || !word.isWidthOverridden() || width <= 0 || word.getParagraphInTable())
        return false;
    int32_t pageWidth = 12240, leftMargin = 1800, rightMargin = 1800;
    if (ORX::Smart_ptr<SC_Section> in = m_document.SectionList().GetSectionFromTextOffset(paragraph.Anchor()))
        if (const SC_SectionProperties* p = SC_SectionPropsRetriever::GetProperties(m_document, *in))
        {
            pageWidth = p->getPageWidth();
            leftMargin = p->getLeftMargin();
            rightMargin = p->getRightMargin();
        }
    column = pageWidth - leftMargin - rightMargin;
    if (pageWidth <= 0 || leftMargin < 0 || rightMargin < 0 || column <= 0 || width > pageWidth)
        return false;
    // Measured from the page's edge or from the margin (the column's edge
    // too: one column); an alignment places it in that area (inside as
    // left, outside as right).
    const bool page = word.getHorizontalPosition() == eHorizontalPositionPage;
    const int32_t origin = page ? -leftMargin : 0, area = page ? pageWidth : column;
    const int32_t across = word.getHorizontalPlacement();
    if (across == -4)
        left = origin + (area - width) / 2;
    else if (across == -8 || across == -16)
        left = origin + area - width;
    else if (across == -12 || across < 0)
        left = origin;
    else
        left = origin + across;
    return true;
}

void SC_RichTextProvider::GetParagraphFormat(int pos, ZV_ParagraphFormat& format) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    if (!toStory(pos, offset, &start))
        return;
    try
    {
        uint32_t first = 0;
        uint32_t end = 0;
        ORX::Smart_ptr<SC_Paragraph> paragraph = shownParagraph(offset, first, end);
        if (!paragraph)
            return;
        const SC_ParagraphProperties* stored = SC_ParaPropsRetriever::GetProperties(m_document, m_story, *paragraph);
        if (!stored)
            return;
        ORX::Smart_ptr<SC_ParagraphProperties> resolved;
        if (const SC_StyleTable* styles = m_document.GetStyleTable())
        {
            // A cell's paragraph takes what its table's style sets for
            // paragraphs (Word's "Table Grid" has no space after).
            const uint32_t tableStyle =
                SC_TablePropsRetriever::GetCellStyleAt(m_document, m_story, paragraph->Anchor());
            try
            {
                resolved = styles->Resolve2(*stored, m_document.ListData(), tableStyle);
            }
            catch (const CsException&)
            {
                // A list index that names no list: no list indents.
                resolved = styles->Resolve(*stored, tableStyle);
            }
        }
        else
            resolved = ORX::Smart_ptr<SC_ParagraphProperties>(stored->Clone());
        const SC_ParagraphProperties& p = *resolved;

        format.baseStyleIndexOverridden = p.BaseStyleIndexOverridden();
        format.baseStyleIndex = p.GetBaseStyleIndex();
        // Justified text and its distributed and kashida forms spread their
        // lines.
        switch (p.GetJustification())
        {
        case 1:
            format.alignment = ZV_ParagraphFormat::kAlignCentre;
            break;
        case 2:
            format.alignment = ZV_ParagraphFormat::kAlignRight;
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            format.alignment = ZV_ParagraphFormat::kAlignJustify;
            break;
        default:
            format.alignment = ZV_ParagraphFormat::kAlignLeft;
            break;
        }
        if (ORX::Smart_ptr<SC_DocProperties> document = m_document.GetDocumentProperties())
        {
            format.justifyLinesEndingInBreak = document->getJustifiesLinesEndingInBreak();
            format.addsParagraphSpacing = document->getAddsParagraphSpacing();
            format.markStaysOnPageBreakLine = document->getMarksStayOnPageBreakLines();
        }
        format.widowControl = p.getVeltrixObject()->getWidowed() != 0;
        format.keepWithNext = p.getVeltrixObject()->getKeepFollowingParagraph() != 0;
        format.keepTogether = p.getVeltrixObject()->getKeepOnOnePage() != 0;
        format.noLineNumbers = p.getVeltrixObject()->getNoLineNumbering() != 0;
        format.contextualSpacing = p.getVeltrixObject()->getContextualSpacing() != 0;
        format.justificationOverridden = p.JustificationOverridden();
        format.leadingIndentOverridden = p.IsLeadingIndentOverridden();
        format.leadingIndent = p.GetLeadingIndent();
        format.firstLineIndentOverridden = p.IsFirstLineLeadingIndentOverridden();
        format.firstLineIndent = p.GetFirstLineLeadingIndent();
        format.trailingIndentOverridden = p.IsTrailingIndentOverridden();
        format.trailingIndent = p.GetTrailingIndent();
        format.spaceBeforeOverridden = p.IsSpaceBeforeOverridden();
        format.spaceBefore = p.GetSpaceBefore();
        format.spaceAfterOverridden = p.IsSpaceAfterOverridden();
        format.spaceAfter = p.GetSpaceAfter();
        format.rightIndentOverridden = p.IsRightIndentOverridden();
        format.rightIndent = p.GetRightIndent();
        format.leftIndentOverridden = p.IsLeftIndentOverridden();
        format.leftIndent = p.GetLeftIndent();
        // Files of older writers give the indents by side only (left,
        // right): they stand for the leading and trailing ones the paragraph
        // does not give itself.
        {
            const WrdParagraphProperties& sides = *p.getVeltrixObject();
            const bool rtl = p.IsBiDiOverridden() && p.GetBiDi();
            if (!format.leadingIndentOverridden && (rtl ? format.rightIndentOverridden : format.leftIndentOverridden))
                format.leadingIndent = rtl ? format.rightIndent : format.leftIndent;
            if (!format.trailingIndentOverridden && (rtl ? format.leftIndentOverridden : format.rightIndentOverridden))
                format.trailingIndent = rtl ? format.leftIndent : format.rightIndent;
            if (!format.firstLineIndentOverridden && sides.isFirstLineLeftIndentOverridden())
                format.firstLineIndent = sides.getFirstLineLeftIndent();
        }

        const WrdParagraphProperties& word = *p.getVeltrixObject();
        format.borders.top = createZV_Border(word.getBorderTop());
        format.borders.right = createZV_Border(word.getBorderRight());
        format.borders.bottom = createZV_Border(word.getBorderBottom());
        format.borders.left = createZV_Border(word.getBorderLeft());
        if (word.isShadingOverridden())
        {
            // The colour that covers most of the pattern's area; an
            // automatic (transparent) one shades nothing.
            const WrdShading& shading = word.getShading();
            const CsColour& shade = shading.getDominantColor();
            format.shaded = shading.pattern != WrdShading::kNilPattern && shade.alpha >= 128;
            if (format.shaded)
                format.shadingColor = ZV_Color(static_cast<uint8_t>(shade.red), static_cast<uint8_t>(shade.green),
                                               static_cast<uint8_t>(shade.blue), 255);
        }

        // A paragraph in a frame placed from the text it stands in: across
        // by its horizontal placement (-4 centred, -8 right, else from the
        // leading edge), down by its vertical one.
        if (word.isVerticalPositionOverridden() && word.getVerticalPosition() == eVerticalPositionText &&
            (word.isHorizontalPlacementOverridden() || word.isVerticalPlacementOverridden()))
        {
            format.framed = true;
            const int32_t across = word.getHorizontalPlacement();
            int32_t frameLeft = 0, column = 0;
            if (frameArea(*paragraph, word, frameLeft, column))
            {
                // A frame of a width of its own: the paragraph's lines run
                // across it (its indents inside it), wherever it stands.
                format.frameShift = frameLeft;
                format.trailingIndent += column - word.getWidth();
                format.frameWidth = word.getWidth();
                // Text beside it but where it says none (1 not beside, 3
                // none).
                format.frameBeside = word.getWrapCode() != 1 && word.getWrapCode() != 3;
                format.frameSpace = std::max(0, std::min(word.getHorizontalDistanceFromText(), 31680));
            }
            else if (across == -4)
                format.alignment = ZV_ParagraphFormat::kAlignCentre;
            else if (across == -8)
                format.alignment = ZV_ParagraphFormat::kAlignRight;
            else if (across > 0)
                format.leadingIndent += across;
            format.frameOffset = std::max(0, word.getVerticalPlacement());
        }

        format.inList = p.IsInList();
        format.listFormatOverrideIndex = static_cast<uint16_t>(p.GetListFormatOverrideIndex());
        format.listLevel = static_cast<uint8_t>(p.GetListLevel());
        format.canIncrementLevel = p.CanIncrementListLevel();
        format.canDecrementLevel = p.CanDecrementListLevel();
        if (format.inList)
        {
            try
            {
                format.numbered = m_document.ListData().IsNumbered(p.GetListFormatOverrideIndex(), p.GetListLevel());
                format.hasBullet = true;
            }
            catch (const CsException&)
            {
                // A list index that names no list: the paragraph is in no
                // list and shows no mark, as LibreOffice shows it.
                format.inList = false;
                format.numbered = false;
            }
            if (format.hasBullet)
            {
                format.bullet = ORX::Smart_ptr<ZV_Bullet>(new ZV_Bullet());
                listBullet(p, paragraph->Anchor() + paragraph->NumChars() - 1, *format.bullet, format.numbered);
            }
        }
        // A paragraph that begins before the window goes on there from a
        // line of its own: no first-line indent and no list mark.
        if (first < start)
        {
            format.firstLineIndentOverridden = true;
            format.firstLineIndent = 0;
            format.hasBullet = false;
            format.bullet = ORX::Smart_ptr<ZV_Bullet>();
        }
        format.inTable = p.IsInTable();

        format.lineSpacingOverridden = p.IsLineSpacingOverridden();
        format.lineSpacing = static_cast<uint16_t>(p.GetLineSpacing());
        const LineSpacingMethod_t method = p.LineSpacingMethod();
        if (method <= 3)
            format.lineSpacingMethod = static_cast<int32_t>(method);

        format.pageBreakBeforeOverridden = p.IsPageBreakBeforeOverridden();
        format.pageBreakBefore = p.GetPageBreakBefore() ? 1 : 0;
        if (p.IsBiDiOverridden())
            format.rightToLeft = p.GetBiDi() ? 1 : 0;
        if (p.IsTabStopsOverridden())
        {
            // The stops in order of position with their alignment; a stop
            // the paragraph deletes (within its tolerance) is not one.
            // (The paragraph's own deletions, which the style's stops do not
            // see through the resolution.)
            const WrdParagraphProperties& tabs = *p.getVeltrixObject();
            const int16_t count = std::max<int16_t>(0, std::min<int16_t>(p.GetNumberOfTabStopsAdded(), 64));
            auto deletes = [](const WrdParagraphProperties& w, int16_t at) {
                const int16_t n = std::max<int16_t>(0, std::min<int16_t>(w.getNumberOfTabStopsDeleted(), 64));
                for (int16_t k = 0; k < n; ++k)
                    if (std::abs(w.getTabPositionDeleted(k) - at) <= std::max<int>(0, w.getTabDeletionTolerance(k)))
                        return true;
                return false;
            };
            // Each stop: its place, alignment and leader.
            struct Stop
            {
                int16_t at;
                int32_t alignment;
                int32_t leader;
            };
            std::vector<Stop> stops;
            for (int16_t i = 0; i < count; ++i)
            {
                const int16_t at = p.GetTabPositionAdded(i);
                // A stop the paragraph both deletes and adds is its own.
                bool own = false;
                const WrdParagraphProperties& mine = *stored->getVeltrixObject();
                for (int16_t k = 0; k < std::min<int16_t>(mine.getNumberOfTabStopsAdded(), 64) && !own; ++k)
                    own = mine.getTabPositionAdded(k) == at;
                if (own || !(deletes(tabs, at) || deletes(mine, at)))
                {
                    const WrdTabDescriptor& kind = tabs.getTabDescriptorAdded(i);
                    stops.push_back(Stop{at, kind.alignment, kind.leader});
                }
            }
            std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
            format.tabStops.clear();
            format.tabAlignments.clear();
            format.tabLeaders.clear();
            for (const Stop& stop : stops)
            {
                format.tabStops.push_back(stop.at);
                format.tabAlignments.push_back(stop.alignment);
                format.tabLeaders.push_back(stop.leader);
            }
        }
    }
    catch (const CsException&)
    {
    }
}

void SC_RichTextProvider::listBullet(const SC_ParagraphProperties& paragraph, uint32_t mark, ZV_Bullet& bullet,
                                     bool numbered) const
{
    const WrdListLevelFormat* level = nullptr;
    try
    {
        level = m_document.ListData().GetLevelFormat(paragraph.GetListFormatOverrideIndex(), paragraph.GetListLevel());
    }
    catch (const CsException&)
    {
        return;
    }
    if (!level)
        return;
    // The number or bullet is drawn in the level's font and size, else in
    // those of the paragraph's mark (as Word and LibreOffice draw it), else
    // of the paragraph style.
    ORX::Smart_ptr<SC_CharacterProperties> style;
    uint32_t length = 0;
    bool inserted = false;
    bool deleted = false;
    SC_RunResolver::ResolveChars(m_document, m_story, mark, style, length, inserted, deleted);
    if (!style || length == 0)
    {
        SC_CharacterProperties none;
        style = m_document.ResolveCharacterProperties(none, paragraph.GetBaseStyleIndex());
    }
    const WrdCharacterProperties& own = level->getCharacterProperties();
    uint32_t height = style ? style->GetFontHeight() : 240;
    if (own.getOverridden().FontSize)
        height = static_cast<uint32_t>(own.getFontSize()) * 10;
    uint32_t fontIndex = style ? style->GetFontTableIndex() : 0;
    if (own.getOverridden().FontIndexForASCIIText)
        fontIndex = own.getFontIndexForASCIIText();
    ORX::Smart_ptr<SC_Font> font;
    if (const SC_FontTable* fonts = m_document.GetFontTable())
        font = fonts->GetFontAt(fontIndex);
    CsString family;
    if (font)
        family = font->GetFontFamilyName();
    if (!numbered)
    {
        // A bullet is the level's text; in a symbol font (Symbol, Wingdings)
        // its codes stand for other characters, drawn in a face that has them.
        const pg::SymbolFont symbols =
            family.m_ulCount ? pg::symbolFontOf(family.m_pBuffer, family.m_ulCount) : pg::SymbolFont::None;
        CsString text;
        const unsigned short* units = level->getNumberText();
        const uint16_t count = units ? level->getNumberTextLength() : 0;
        for (uint16_t i = 0; i < count; ++i)
        {
            if (symbols == pg::SymbolFont::None)
            {
                text.append(units[i]);
                continue;
            }
            const pg::SymbolGlyph glyph = pg::symbolGlyph(symbols, units[i]);
            if (!glyph.drawn())
                continue;
            if (glyph.character > 0xFFFF)
            {
                text.append(static_cast<unsigned short>(0xD800 + ((glyph.character - 0x10000) >> 10)));
                text.append(static_cast<unsigned short>(0xDC00 + ((glyph.character - 0x10000) & 0x3FF)));
            }
            else
                text.append(static_cast<unsigned short>(glyph.character));
            family.clear();
            family.append(glyph.face.c_str());
        }
        bullet.text = text;
    }
    // What follows the number or bullet: a tab, a space or nothing.
    if (level->followCharacter >= ZV_Bullet::kFollowTab && level->followCharacter <= ZV_Bullet::kFollowNothing)
        bullet.follow = level->followCharacter;
    if (family.m_ulCount)
        bullet.fontName = family;
    bullet.fontSpec = ZV_FontSpec();
    bullet.fontSpec.Initialize(&bullet.fontName, height, 0, 0, 0);
}

namespace {

// A cell's style (GetCellStyleAt's, a table style below 4095) as a number
// below 4095 * 36: a row holds a band only outside the first and last rows,
// a column only outside the first and last columns, so each of the two takes
// one of six states (none, first, last, both, odd band, even band).
uint32_t CellStyleOrdinal(uint32_t cellStyle)
{
    typedef SC_TablePropsRetriever R;
    const auto state = [cellStyle](uint32_t first, uint32_t last, uint32_t odd, uint32_t even) -> uint32_t {
        const uint32_t ends = ((cellStyle & first) ? 1u : 0u) | ((cellStyle & last) ? 2u : 0u);
        return ends ? ends : (cellStyle & odd) ? 4u : (cellStyle & even) ? 5u : 0u;
    };
    return (cellStyle & 0x0FFFu) * 36 +
           state(R::kFirstRowPart, R::kLastRowPart, R::kOddRowBandPart, R::kEvenRowBandPart) * 6 +
           state(R::kFirstColumnPart, R::kLastColumnPart, R::kOddColumnBandPart, R::kEvenColumnBandPart);
}

} // namespace

uintptr_t SC_RichTextProvider::GetParagraphFormatCacheKey(int pos) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    if (!toStory(pos, offset, &start))
        return 0;
    try
    {
        uint32_t first = 0;
        uint32_t end = 0;
        ORX::Smart_ptr<SC_Paragraph> paragraph = shownParagraph(offset, first, end);
        if (!paragraph)
            return 0;
        uintptr_t stored =
            reinterpret_cast<uintptr_t>(SC_ParaPropsRetriever::GetProperties(m_document, m_story, *paragraph));
        // A paragraph going on from before the window is formatted as one
        // of its own (bit 1, which no set's address uses, says so).
        if (stored != 0 && first < start)
            stored ^= 2u;
        // The same stored set inside a table of a style resolves otherwise:
        // the cell's style (the table style below 4095, the parts and bands
        // that hold) goes into the bits no address of a set uses, the top 17
        // and the lowest (a set is aligned to its pointers).
        const uint32_t tableStyle =
            SC_TablePropsRetriever::GetCellStyleAt(m_document, m_story, paragraph->Anchor());
        if (stored == 0 || (tableStyle & 0x0FFFu) >= 4095)
            return stored;
        const uintptr_t cell = CellStyleOrdinal(tableStyle) + 1;
        return stored ^ ((cell >> 1) << (sizeof(uintptr_t) * 8 - 17)) ^ (cell & 1u);
    }
    catch (const CsException&)
    {
        return 0;
    }
}

uintptr_t SC_RichTextProvider::GetPictureCacheKey(int pos) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    ORX::Smart_ptr<SC_PictureProperties> picture =
        m_document.GetStory(m_story).PictureList().GetPictureFromTextOffset(offset);
    if (picture && picture->Contains(offset))
        return reinterpret_cast<uintptr_t>(picture.get());
    // A shape in its line is known by its own anchor.
    return reinterpret_cast<uintptr_t>(shapeInLineAt(offset));
}

SC_PictureAccessorKey* SC_RichTextProvider::getPictureAccessorKey(int pos) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return nullptr;
    return m_document.GetStory(m_story).getPictureAccessorKey(offset);
}

SC_PictureAccessorSet* SC_RichTextProvider::PictureAccess() const
{
    return m_pictures ? m_pictures : m_document.pictureAccessor();
}

void SC_RichTextProvider::GetPictureProperties(int pos, ZV_PictureProperties& properties) const
{
    uint32_t offset = 0;
    properties.floating = false;
    if (toStory(pos, offset))
    {
        ORX::Smart_ptr<SC_PictureProperties> run =
            m_document.GetStory(m_story).PictureList().GetPictureFromTextOffset(offset);
        properties.floating = run && run->Contains(offset) && run->getFloating();
    }
    // A shape in its line takes its extent.
    const WordShapeAddress* shape = toStory(pos, offset) ? shapeInLineAt(offset) : nullptr;
    if (shape)
    {
        const WrdFileShapeAddress& address = *shape->GetSchemaAddress();
        properties.setUncroppedWidthInTwips(std::max(1, address.right - address.left));
        properties.setUncroppedHeightInTwips(std::max(1, address.bottom - address.top));
        return;
    }
    SC_PictureAccessorKey* key = getPictureAccessorKey(pos);
    SC_PictureAccessorSet* access = PictureAccess();
    if (!key || !access)
        return;
    std::unique_ptr<SC_Picture> picture = access->readPicture(*key);
    if (!picture)
        return;
    properties.setUncroppedWidthInTwips(picture->getUncroppedWidthInTwips());
    properties.setUncroppedHeightInTwips(picture->getUncroppedHeightInTwips());
    properties.setCropping(picture->getCroppingLeftInTwips(), picture->getCroppingTopInTwips(),
                           picture->getCroppingRightInTwips(), picture->getCroppingBottomInTwips());
    initZV_BorderSet(properties.borders, picture->GetBorderTop(), picture->GetBorderRight(),
                     picture->GetBorderBottom(), picture->GetBorderLeft());
}

namespace {

// The pictures a package's drawn shape fills with, read through the
// document's picture access; null when it names none or none reads.
EshObjectProvider* OwnShapePictures(const std::vector<std::shared_ptr<SC_PictureAccessorKey>>* keys,
                                    SC_PictureAccessorSet* access)
{
    if (!keys || keys->empty() || !access)
        return nullptr;
    std::vector<ORX::Smart_ptr<SC_PictureData>> entries;
    bool any = false;
    for (const std::shared_ptr<SC_PictureAccessorKey>& key : *keys)
    {
        entries.push_back(key ? access->readPictureData(*key) : ORX::Smart_ptr<SC_PictureData>());
        any = any || entries.back();
    }
    return any ? new PictureDataBlips(std::move(entries)) : nullptr;
}

} // namespace

ZV_PictureBase* SC_RichTextProvider::CreatePicture(int pos) const
{
    uint32_t offset = 0;
    if (const WordShapeAddress* shape = toStory(pos, offset) ? shapeInLineAt(offset) : nullptr)
    {
        // Drawn through the OfficeArt renderer, as a shape on the page is.
        const WrdFileShapeAddress& address = *shape->GetSchemaAddress();
        EshContentBase* art = shape->OwnDrawing()->topShape(address.shapeId);
        std::unique_ptr<EshIterator<EshObject>> root(art ? shape->OwnDrawing()->rootOf(address.shapeId) : nullptr);
        if (!root)
            return nullptr;
        return new DrawnShapeImpl(root.release(), *art, std::max(1, address.right - address.left),
                                  std::max(1, address.bottom - address.top),
                                  OwnShapePictures(&shape->OwnPictures(), PictureAccess()));
    }
    SC_PictureAccessorKey* key = getPictureAccessorKey(pos);
    SC_PictureAccessorSet* access = PictureAccess();
    if (!key || !access)
        return nullptr;
    ORX::Smart_ptr<SC_PictureData> data = access->readPictureData(*key);
    if (!data)
        return nullptr;
    return new GeneralPictureImpl(data, access->readPictureColours(*key));
}

void SC_RichTextProvider::DeletePicture(ZV_PictureBase* picture) const
{
    delete picture;
}

void SC_RichTextProvider::GetShapeAnchors(std::vector<ZV_ShapeAnchor>& anchors) const
{
    GetShapeAnchorsIn(0, GetDocumentLength(), anchors);
}

void SC_RichTextProvider::GetFootnotesIn(int begin, int end, std::vector<ZV_Footnote>& notes) const
{
    const size_t first = notes.size();
    notesIn(begin, end, false, notes);
    // A page's footnotes stand above its endnotes.
    std::stable_partition(notes.begin() + static_cast<std::ptrdiff_t>(first), notes.end(),
                          [](const ZV_Footnote& note) { return !note.endnote; });
}

void SC_RichTextProvider::GetEndnotes(std::vector<ZV_Footnote>& notes) const
{
    notesIn(0, GetDocumentLength(), true, notes);
}

void SC_RichTextProvider::notesIn(int begin, int end, bool ownPage, std::vector<ZV_Footnote>& notes) const
{
    uint32_t start = 0;
    const uint32_t length = GetText(start);
    const uint32_t from = static_cast<uint32_t>(std::max(0, begin));
    const uint32_t to = static_cast<uint32_t>(std::min<int64_t>(std::max(0, end), length));
    if (from >= to)
        return;
    // The runs of one character each, in anchor order (else, by a walk,
    // those from the first that ends after the range's start).
    std::vector<SC_OpaqueRun*> walked;
    const std::vector<SC_OpaqueRun*>* single = singleRuns();
    if (!single)
    {
        SC_BaseRunList& runs = m_document.GetStory(m_story).OpaqueList();
        for (SC_BaseRunList::iterator it = runs.GetRunIterNearTextOffset(start + from);
             it != runs.end() && !((*it)->Anchor() >= start && (*it)->Anchor() - start >= to); ++it)
            walked.push_back(static_cast<SC_OpaqueRun*>(it->get()));
        single = &walked;
    }
    for (auto it = single == &walked ? walked.cbegin() : firstFrom(*single, start + from); it != single->cend();
         ++it)
    {
        const SC_OpaqueRun& run = **it;
        if (run.Anchor() < start || run.Anchor() - start < from)
            continue;
        if (run.Anchor() - start >= to)
            break;
        const SC_OpaqueData* data = run.Data();
        const std::basic_string<unsigned short>* text =
            !data ? nullptr : ownPage ? data->EndnoteText() : data->FootnoteText();
        if (!text || run.NumChars() != 1)
            continue;
        ZV_Footnote note;
        note.position = static_cast<int>(run.Anchor() - start);
        note.text = *text;
        note.raised = data->FootnoteNumberRaised();
        note.endnote = ownPage || data->NoteIsEndnote();
        // The note's paragraphs: in a story of this document, or in the
        // main story of a document of their own that the reference keeps
        // (a reference copied into another document draws its note's text
        // alone).
        const SC_NoteTextRange range = data->FootnoteTextRange();
        if (range.document && range.end > range.start &&
            (range.document == &m_document ? range.story != m_story : range.story == 0))
        {
            note.document = range.document;
            note.pictures = PictureAccess();
            note.story = range.story;
            note.start = range.start;
            note.end = range.end;
            note.mark = range.mark;
        }
        ZV_CharFormat format;
        GetCharRun(note.position, format);
        note.font = format.fontSpec;
        if (format.markLength > 0)
            note.number.assign(format.mark, format.mark + std::min<int>(format.markLength, ZV_CharFormat::kMarkUnits));
        notes.push_back(std::move(note));
    }
}

namespace {

// A text box of a chain: the chain's text, the room for text (twips across
// and down) of each box before it, and whether another box follows it.
struct ChainedTextBox
{
    SC_NoteTextRange text;
    std::vector<std::pair<int32_t, int32_t>> before;
    bool goesOn = false;
};

// The boxes of the story's chains of two or more, by shape id. A chain
// begins at a box with a text of its own and goes on through boxes of the
// same story without one: those whose text id names the same text with a
// later place in its chain, in that order (as Word and LibreOffice number
// them); where none does, the boxes each shape names as its next, until one
// already met or one the story has no anchor for.
std::map<uint32_t, ChainedTextBox> ChainedTextBoxes(SC_Story& story, SC_PictureAccessorSet* access)
{
    std::map<uint32_t, ChainedTextBox> chained;
    if (!access)
        return chained;
    std::map<uint32_t, const WordShapeAddress*> shapes;
    for (const SC_BaseRunList::RunPtr& base : story.OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (run.DataTypeId() != eOpaqueDocShapeAnchor || !run.Data())
            continue;
        const WordShapeAddress* data = static_cast<const WordShapeAddress*>(run.Data());
        if (const WrdFileShapeAddress* address = data->GetSchemaAddress())
            shapes.emplace(address->shapeId, data);
    }
    const auto hasText = [](const WordShapeAddress& data) {
        const SC_NoteTextRange text = data.TextBoxRange();
        return text.document && text.end > text.start;
    };
    // The boxes without a text of their own by their text's number: their
    // places in its chain and their ids, in order.
    std::map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> places;
    for (const auto& shape : shapes)
        if (!hasText(*shape.second))
            if (const uint32_t id = access->readShapeLook(shape.first).textId)
                places[id >> 16].emplace_back(id & 0xFFFF, shape.first);
    for (auto& text : places)
        std::sort(text.second.begin(), text.second.end());
    // Each box goes in one chain at most, and a chain holds at most
    // kLongest boxes: a box lays out the text of all those before it.
    const size_t kLongest = 64;
    std::set<uint32_t> taken;
    for (const auto& shape : shapes)
    {
        if (!hasText(*shape.second))
            continue;
        std::vector<uint32_t> order;
        const uint32_t id = access->readShapeLook(shape.first).textId;
        const auto text = id >> 16 != 0 ? places.find(id >> 16) : places.end();
        if (text != places.end())
        {
            for (const std::pair<uint32_t, uint32_t>& place : text->second)
                if (place.first > (id & 0xFFFF) && order.size() < kLongest && taken.insert(place.second).second)
                    order.push_back(place.second);
            // A text has one chain.
            places.erase(text);
        }
        if (order.empty())
        {
            for (uint32_t at = shape.first; order.size() < kLongest;)
            {
                const uint32_t next = access->readShapeLook(at).next;
                const auto found = shapes.find(next);
                if (found == shapes.end() || next == shape.first || hasText(*found->second) ||
                    !taken.insert(next).second)
                    break;
                order.push_back(next);
                at = next;
            }
        }
        if (order.empty())
            continue;
        ChainedTextBox box;
        box.text = shape.second->TextBoxRange();
        box.goesOn = true;
        chained[shape.first] = box;
        const WordShapeAddress* at = shape.second;
        for (size_t k = 0; k < order.size(); ++k)
        {
            const WrdFileShapeAddress& address = *at->GetSchemaAddress();
            int32_t insets[4];
            SC_PictureAccessor::DefaultTextInsets(insets);
            access->readShapeTextInsets(address.shapeId, insets);
            const int64_t width = int64_t(address.right) - address.left - insets[0] - insets[2];
            const int64_t height = int64_t(address.bottom) - address.top - insets[1] - insets[3];
            box.before.emplace_back(static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(width, 0x3FFFFFFF))),
                                    static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(height, 0x3FFFFFFF))));
            box.goesOn = k + 1 < order.size();
            chained[order[k]] = box;
            at = shapes[order[k]];
        }
    }
    return chained;
}

} // namespace

void SC_RichTextProvider::GetShapeAnchorsIn(int begin, int end, std::vector<ZV_ShapeAnchor>& anchors) const
{
    uint32_t start = 0;
    const uint32_t length = GetText(start);
    const uint32_t from = static_cast<uint32_t>(std::max(0, begin));
    const uint32_t to = static_cast<uint32_t>(std::min<int64_t>(std::max(0, end), length));
    if (from >= to)
        return;
    SC_Story& story = m_document.GetStory(m_story);
    SC_PictureList& pictures = story.PictureList();
    SC_PictureAccessorSet* access = PictureAccess();
    const std::map<uint32_t, ChainedTextBox> chained = ChainedTextBoxes(story, access);
    // Pictures in the text that float on the page where their character
    // stands.
    for (const SC_BaseRunList::RunPtr& base : pictures)
    {
        const SC_PictureProperties& picture = static_cast<const SC_PictureProperties&>(*base);
        if (picture.getFloating() && picture.Anchor() >= start && picture.Anchor() - start >= from &&
            picture.Anchor() - start < to)
            addFloatingPicture(static_cast<int>(picture.Anchor() - start), *picture.getFloating(), anchors);
    }
    for (const SC_BaseRunList::RunPtr& base : story.OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (run.Data() && run.Data()->FloatingPicture() && run.Anchor() >= start && run.Anchor() - start >= from &&
            run.Anchor() - start < to)
        {
            addFloatingPicture(static_cast<int>(run.Anchor() - start), *run.Data()->FloatingPicture(), anchors);
            continue;
        }
        if (run.DataTypeId() != eOpaqueDocShapeAnchor || !run.Data())
            continue;
        const WrdFileShapeAddress* address = static_cast<const WordShapeAddress*>(run.Data())->GetSchemaAddress();
        if (!address || run.Anchor() < start || run.Anchor() - start < from || run.Anchor() - start >= to)
            continue;
        // A shape in its line is drawn by its character.
        if (const WordShapeAddress::OwnLook* own = static_cast<const WordShapeAddress*>(run.Data())->GetOwnLook())
            if (own->inLine)
                continue;
        // A shape anchored just before a picture character is how LibreOffice
        // keeps a picture placed as a character in a .doc: the character
        // draws it. (A package's shape drawn from its own properties is no
        // such stand-in, whatever follows it.)
        ORX::Smart_ptr<SC_PictureProperties> picture = pictures.GetPictureFromTextOffset(run.Anchor() + 1);
        if (picture && picture->Contains(run.Anchor() + 1) &&
            !static_cast<const WordShapeAddress*>(run.Data())->OwnDrawing())
            continue;
        // A rectangle turned inside out, or beyond any page, is no place to
        // draw (sides up to 22 inches, edges within 44 inches of the origin);
        // a line may lie along one side of it (no height, or no width).
        const int64_t kFar = 63360;
        const bool flat = address->right == address->left || address->bottom == address->top;
        if (address->right < address->left || address->bottom < address->top ||
            (address->right == address->left && address->bottom == address->top) || address->left < -kFar ||
            address->top < -kFar || address->right > kFar || address->bottom > kFar ||
            int64_t(address->right) - address->left > kFar / 2 || int64_t(address->bottom) - address->top > kFar / 2)
            continue;
        ZV_ShapeAnchor anchor;
        anchor.position = static_cast<int>(run.Anchor() - start);
        anchor.shapeId = address->shapeId;
        anchor.left = address->left;
        anchor.top = address->top;
        anchor.right = address->right;
        anchor.bottom = address->bottom;
        // The fourth value of either relation is not defined: the margin.
        anchor.horizontal = address->horizontalRelation <= 2
                                ? static_cast<ZV_ShapeAnchor::Relation>(address->horizontalRelation)
                                : ZV_ShapeAnchor::kMargin;
        anchor.vertical = address->verticalRelation <= 2
                              ? static_cast<ZV_ShapeAnchor::Relation>(address->verticalRelation)
                              : ZV_ShapeAnchor::kMargin;
        anchor.behindText = address->belowText;
        anchor.setWrapOfDoc(address->wrapMode, address->wrapKind);
        // The shape's own relations (0 to 3) win over its anchor's: a
        // package's shape says them itself, a .doc's drawing holds them.
        const WordShapeAddress::OwnLook* own = static_cast<const WordShapeAddress*>(run.Data())->GetOwnLook();
        int32_t horizontal = own ? own->horizontal : -1;
        int32_t vertical = own ? own->vertical : -1;
        if (own)
        {
            anchor.alignAcross = own->alignAcross;
            anchor.alignDown = own->alignDown;
        }
        if (access && !own)
            access->readShapeRelations(address->shapeId, horizontal, vertical);
        if (own)
            std::copy(own->wrapDistances, own->wrapDistances + 4, anchor.wrapDistances);
        else
        {
            const SC_PictureAccessor::ShapeLook look = access ? access->readShapeLook(address->shapeId)
                                                              : SC_PictureAccessor::ShapeLook();
            std::copy(look.wrapDistances, look.wrapDistances + 4, anchor.wrapDistances);
        }
        if (horizontal >= 0 && horizontal <= 3)
            anchor.horizontal = static_cast<ZV_ShapeAnchor::Relation>(horizontal);
        if (vertical >= 0 && vertical <= 3)
            anchor.vertical = static_cast<ZV_ShapeAnchor::Relation>(vertical);
        SC_NoteTextRange text = static_cast<const WordShapeAddress*>(run.Data())->TextBoxRange();
        const auto link = own ? chained.end() : chained.find(address->shapeId);
        if (link != chained.end())
        {
            text = link->second.text;
            anchor.flowsFrom = link->second.before;
            anchor.goesOn = link->second.goesOn;
        }
        // A package's shape drawn from its own properties carries its drawing.
        anchor.drawing = static_cast<const WordShapeAddress*>(run.Data())->OwnDrawing().get();
        anchor.drawingPictures = &static_cast<const WordShapeAddress*>(run.Data())->OwnPictures();
        // Only a drawn shape may be flat: a picture or a text box needs room.
        if (flat && (text.document || (access == nullptr && anchor.drawing == nullptr)))
            continue;
        if (access && !own && !(text.document && text.end > text.start))
        {
            // A picture's outline (a drawn shape draws its own).
            const SC_PictureAccessor::ShapeLook look = access->readShapeLook(address->shapeId);
            anchor.line = look.line;
            anchor.lineWidth = look.lineWidth;
            anchor.lineOutside = true;
        }
        if (text.document && text.end > text.start)
        {
            anchor.textDocument = text.document;
            anchor.textPictures = PictureAccess();
            anchor.textStart = text.start;
            anchor.textEnd = text.end;
            SC_PictureAccessor::DefaultTextInsets(anchor.textInsets);
            if (own)
            {
                std::copy(own->insets, own->insets + 4, anchor.textInsets);
                anchor.fill = own->fill;
                anchor.line = own->line;
                anchor.lineWidth = own->lineWidth;
                anchor.growsWithText = own->fitToText;
                anchor.textTurn = own->textTurn;
                anchor.textAnchor = own->textAnchor;
            }
            else if (access)
            {
                access->readShapeTextInsets(address->shapeId, anchor.textInsets);
                const SC_PictureAccessor::ShapeLook look = access->readShapeLook(address->shapeId);
                anchor.fill = look.fill;
                anchor.line = look.line;
                anchor.lineWidth = look.lineWidth;
                // A box whose text goes on into another keeps its size.
                anchor.growsWithText = look.fitToText && !anchor.goesOn;
                anchor.textTurn = look.textTurn;
                anchor.textAnchor = look.textAnchor;
            }
        }
        anchors.push_back(anchor);
    }
}

void SC_RichTextProvider::addFloatingPicture(int position, const SC_FloatingPicture& floating,
                                             std::vector<ZV_ShapeAnchor>& anchors) const
{
    // As a shape's anchor: a rectangle turned inside out, or beyond any
    // page, is no place to draw.
    const int64_t kFar = 63360;
    if (!floating.key || floating.right <= floating.left || floating.bottom <= floating.top ||
        floating.left < -kFar || floating.top < -kFar || floating.right > kFar || floating.bottom > kFar ||
        int64_t(floating.right) - floating.left > kFar / 2 || int64_t(floating.bottom) - floating.top > kFar / 2 ||
        floating.horizontal < 0 || floating.horizontal > 3 || floating.vertical < 0 || floating.vertical > 3)
        return;
    ZV_ShapeAnchor anchor;
    anchor.position = position;
    anchor.left = floating.left;
    anchor.top = floating.top;
    anchor.right = floating.right;
    anchor.bottom = floating.bottom;
    anchor.horizontal = static_cast<ZV_ShapeAnchor::Relation>(floating.horizontal);
    anchor.vertical = static_cast<ZV_ShapeAnchor::Relation>(floating.vertical);
    anchor.alignAcross = floating.alignAcross;
    anchor.alignDown = floating.alignDown;
    anchor.behindText = floating.behindText;
    anchor.setWrapOfDoc(static_cast<uint32_t>(floating.wrapMode), static_cast<uint32_t>(floating.wrapKind));
    std::copy(floating.wrapDistances, floating.wrapDistances + 4, anchor.wrapDistances);
    anchor.line = floating.line;
    anchor.lineWidth = floating.lineWidth;
    anchor.floating = &floating;
    anchors.push_back(anchor);
}

ZV_PictureBase* SC_RichTextProvider::CreateShapePicture(const ZV_ShapeAnchor& anchor, double crop[4]) const
{
    if (anchor.drawing && !anchor.textDocument)
    {
        // A package's shape drawn from its own properties, through the
        // OfficeArt renderer as a .doc's.
        EshContentBase* shape = anchor.drawing->topShape(anchor.shapeId);
        std::unique_ptr<EshIterator<EshObject>> root(shape ? anchor.drawing->rootOf(anchor.shapeId) : nullptr);
        if (!root)
            return nullptr;
        return new DrawnShapeImpl(root.release(), *shape, std::max(1, anchor.right - anchor.left),
                                  std::max(1, anchor.bottom - anchor.top),
                                  OwnShapePictures(anchor.drawingPictures, PictureAccess()));
    }
    SC_PictureAccessorSet* access = PictureAccess();
    if (!access)
        return nullptr;
    if (anchor.floating)
    {
        const SC_PictureAccessorKey& key = *anchor.floating->key;
        ORX::Smart_ptr<SC_PictureData> data = access->readPictureData(key);
        if (!data)
            return nullptr;
        std::copy(anchor.floating->crop, anchor.floating->crop + 4, crop);
        return new GeneralPictureImpl(data, access->readPictureColours(key));
    }
    ORX::Smart_ptr<SC_PictureData> data =
        access->readShapePictureData(anchor.shapeId, anchor.right - anchor.left, anchor.bottom - anchor.top, crop);
    if (data)
        return new GeneralPictureImpl(data, access->readShapePictureColours(anchor.shapeId));
    // A shape without a picture or text (a rectangle, a line, a group) is
    // drawn through the OfficeArt renderer.
    if (anchor.textDocument)
        return nullptr;
    EshContentBase* shape = nullptr;
    std::unique_ptr<EshIterator<EshObject>> root(access->readDrawnShape(anchor.shapeId, shape));
    if (!root || !shape)
        return nullptr;
    return new DrawnShapeImpl(root.release(), *shape, std::max(1, anchor.right - anchor.left),
                              std::max(1, anchor.bottom - anchor.top), access->newShapePictures());
}

bool SC_RichTextProvider::joinsNext(const SC_Paragraph& paragraph, uint32_t windowEnd) const
{
    if (paragraph.NumChars() == 0 || paragraph.EndPos() >= windowEnd)
        return false;
    const uint32_t mark = paragraph.EndPos() - 1;
    SC_Story& story = m_document.GetStory(m_story);
    const unsigned short* text = nullptr;
    if (story.GetDocText().GetTextPtr(mark, text) == 0 || !text || (text[0] != 0x2029 && text[0] != 0x0D))
        return false;
    auto inTable = [this](const SC_Paragraph& p) {
        const SC_ParagraphProperties* properties = SC_ParaPropsRetriever::GetProperties(m_document, m_story, p);
        return !properties || properties->IsInTable();
    };
    if (inTable(paragraph))
        return false;
    ORX::Smart_ptr<SC_Paragraph> next = story.ParagraphList().GetParagraphFromTextOffset(paragraph.EndPos());
    if (!next || next->Anchor() != paragraph.EndPos() || inTable(*next))
        return false;
    ORX::Smart_ptr<SC_CharacterProperties> properties;
    uint32_t length = 0;
    bool inserted = false;
    bool deleted = false;
    SC_RunResolver::ResolveChars(m_document, m_story, mark, properties, length, inserted, deleted);
    return deleted && length > 0;
}

ORX::Smart_ptr<SC_Paragraph> SC_RichTextProvider::shownParagraph(uint32_t offset, uint32_t& first,
                                                                 uint32_t& end) const
{
    uint32_t start = 0;
    const uint32_t length = GetText(start);
    SC_Story& story = m_document.GetStory(m_story);
    SC_ParagraphList& paragraphs = story.ParagraphList();
    const uint64_t revision = story.GetDocText().Revision();
    ShownParagraph& shown = m_shown;
    if (shown.built && shown.revision == revision && shown.start == start && shown.length == length &&
        shown.first <= offset && offset < shown.end)
    {
        first = shown.first;
        end = shown.end;
        return paragraphs.GetParagraphFromTextOffset(shown.last);
    }
    ORX::Smart_ptr<SC_Paragraph> paragraph = paragraphs.GetParagraphFromTextOffset(offset);
    if (!paragraph)
        return paragraph;
    // The final view shows a tracked deletion accepted: a deleted mark
    // joins its paragraph to the next, which keeps its own mark and
    // properties, as Word and LibreOffice show such a document.
    const uint32_t windowEnd = start + length;
    first = paragraph->Anchor();
    while (first > start)
    {
        ORX::Smart_ptr<SC_Paragraph> before = paragraphs.GetParagraphFromTextOffset(first - 1);
        if (!before || before->EndPos() != first || before->Anchor() >= first || !joinsNext(*before, windowEnd))
            break;
        first = before->Anchor();
    }
    while (joinsNext(*paragraph, windowEnd))
    {
        ORX::Smart_ptr<SC_Paragraph> next = paragraphs.GetParagraphFromTextOffset(paragraph->EndPos());
        if (!next || next->Anchor() != paragraph->EndPos() || next->NumChars() == 0)
            break;
        paragraph = next;
    }
    end = paragraph->EndPos();
    shown.built = true;
    shown.revision = revision;
    shown.start = start;
    shown.length = length;
    shown.first = first;
    shown.end = end;
    shown.last = paragraph->Anchor();
    return paragraph;
}

int SC_RichTextProvider::GetParagraphLength(int pos) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    if (!toStory(pos, offset, &start))
        return 0;
    uint32_t first = 0;
    uint32_t end = 0;
    ORX::Smart_ptr<SC_Paragraph> paragraph = shownParagraph(offset, first, end);
    if (!paragraph)
        return 0;
    // A paragraph that begins before the window (a linked text box going on
    // with its chain's text) is, for the window, its part from 0.
    if (first < start)
        return static_cast<int>(end - std::min(end, start));
    return first == paragraph->Anchor() ? static_cast<int>(paragraph->NumChars()) : static_cast<int>(end - first);
}

int SC_RichTextProvider::GetParagraphStartPos(int pos) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    if (!toStory(pos, offset, &start))
        return 0;
    uint32_t first = 0;
    uint32_t end = 0;
    if (!shownParagraph(offset, first, end))
        return 0;
    // A paragraph that begins before the window starts, for the window, at 0.
    return first > start ? static_cast<int>(first - start) : 0;
}

int SC_RichTextProvider::GetDocTextPtr(int pos, const unsigned short*& text) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    if (!toStory(pos, offset, &start, &length))
        return 0;
    const uint32_t contiguous = m_document.GetStory(m_story).GetDocText().GetTextPtr(offset, text);
    return static_cast<int>(std::min(contiguous, start + length - offset));
}

int SC_RichTextProvider::CopyText(int pos, unsigned short* buffer, int count) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    if (count <= 0 || !buffer || !toStory(pos, offset, &start, &length))
        return 0;
    const uint32_t n = std::min(static_cast<uint32_t>(count), start + length - offset);
    return static_cast<int>(m_document.GetStory(m_story).GetDocText().CopyText(offset, buffer, n));
}

unsigned short SC_RichTextProvider::GetCharAtPos(int pos) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    const unsigned short c = m_document.GetStory(m_story).GetDocText().GetChar(offset);
    // A shape in its line stands there as a picture does.
    return c == kNoResult && shapeInLineAt(offset) ? kInlinePicture : c;
}

bool SC_RichTextProvider::IsParaInTable(int pos) const
{
    return GetTableNestingLevel(pos) > 0;
}

int SC_RichTextProvider::GetTableNestingLevel(int pos) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    try
    {
        ORX::Smart_ptr<SC_Paragraph> paragraph =
            m_document.GetStory(m_story).ParagraphList().GetParagraphFromTextOffset(offset);
        if (!paragraph)
            return 0;
        const SC_ParagraphProperties* p = SC_ParaPropsRetriever::GetProperties(m_document, m_story, *paragraph);
        if (!p || !p->IsInTable())
            return 0;
        // A paragraph in a table without a nesting level is in a top-level table.
        return static_cast<int>(std::max<uint32_t>(1, std::min<uint32_t>(p->GetTableNestingLevel(), 0xFFFF)));
    }
    catch (const CsException&)
    {
        return 0;
    }
}

namespace {

// Entry level - 1 of the runs containing offset, outermost first (the earlier
// anchor, then the longer run); empty for level 0 or past the nesting.
template <class Run>
ORX::Smart_ptr<Run> atLevel(std::vector<ORX::Smart_ptr<Run>>& runs, uint16_t level)
{
    std::stable_sort(runs.begin(), runs.end(), [](const ORX::Smart_ptr<Run>& a, const ORX::Smart_ptr<Run>& b) {
        return a->Anchor() != b->Anchor() ? a->Anchor() < b->Anchor() : a->NumChars() > b->NumChars();
    });
    return level >= 1 && level <= runs.size() ? runs[level - 1] : ORX::Smart_ptr<Run>();
}

} // namespace

ORX::Smart_ptr<SC_TableRow> SC_RichTextProvider::GetRowRun(uint32_t offset, uint16_t level) const
{
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    if (level > 0)
        m_document.GetStory(m_story).TableRowList().GetAllRowsFromTextOffset(offset, rows);
    return atLevel(rows, level);
}

ORX::Smart_ptr<SC_TableCell> SC_RichTextProvider::GetCellRun(uint32_t offset, uint16_t level) const
{
    std::vector<ORX::Smart_ptr<SC_TableCell>> cells;
    if (level > 0)
        m_document.GetStory(m_story).TableCellList().GetAllCellsFromTextOffset(offset, cells);
    return atLevel(cells, level);
}

int SC_RichTextProvider::GetRowLength(int pos, uint16_t level) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    ORX::Smart_ptr<SC_TableRow> row = GetRowRun(offset, level);
    return row ? static_cast<int>(row->NumChars()) : 0;
}

int SC_RichTextProvider::GetCellLength(int pos, uint16_t level) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    ORX::Smart_ptr<SC_TableCell> cell = GetCellRun(offset, level);
    return cell ? static_cast<int>(cell->NumChars()) : 0;
}

int SC_RichTextProvider::GetNumCellsInRow(int pos, uint16_t level) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    try
    {
        ORX::Smart_ptr<SC_TableRow> row = GetRowRun(offset, level);
        if (!row)
            return 0;
        const SC_TableProperties* p = SC_TablePropsRetriever::GetProperties(m_document, m_story, *row);
        return p ? p->getNumCellsInRow() : 0;
    }
    catch (const CsException&)
    {
        return 0;
    }
}

namespace {

// A row and its resolved properties, as one provider resolved them. The row
// is held, so that no other row can take its address while it is kept.
struct ResolvedRowMemo : ZV_TableRowMemo
{
    const SC_RichTextProvider* provider = nullptr;
    ORX::Smart_ptr<SC_TableRow> row;
    ORX::Smart_ptr<SC_TableProperties> resolved;
};

ORX::Smart_ptr<SC_TableProperties> resolvedRow(const SC_RichTextProvider& provider, const Scribent_DOM& document,
                                               Story_t story, const ORX::Smart_ptr<SC_TableRow>& row,
                                               std::unique_ptr<ZV_TableRowMemo>* memo)
{
    if (!memo)
        return resolvedTableProperties(document, story, *row);
    ResolvedRowMemo* kept = dynamic_cast<ResolvedRowMemo*>(memo->get());
    if (kept && kept->provider == &provider && kept->row.get() == row.get())
        return kept->resolved;
    ORX::Smart_ptr<SC_TableProperties> resolved = resolvedTableProperties(document, story, *row);
    if (!kept)
    {
        kept = new ResolvedRowMemo();
        memo->reset(kept);
    }
    kept->provider = &provider;
    kept->row = row;
    kept->resolved = resolved;
    return resolved;
}

} // namespace

void SC_RichTextProvider::GetTableRowProps(int pos, uint16_t level, ZV_TableRowProps& props) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return;
    try
    {
        ORX::Smart_ptr<SC_TableRow> row = GetRowRun(offset, level);
        if (!row)
            return;
        ORX::Smart_ptr<SC_TableProperties> resolved = resolvedRow(*this, m_document, m_story, row, m_rowMemo);
        if (!resolved)
            return;
        const SC_TableProperties& p = *resolved;
        uint32_t height = 0;
        props.rowHeightRule = static_cast<int32_t>(p.getRowHeight(height));
        props.rowHeight = height;
        props.headerRow = p.getTableHeader();
        const int32_t descriptor = p.getHorPosDesc();
        props.horizontalPositionDescriptor = descriptor >= 0 && descriptor <= 2 ? descriptor : 0;
        props.absoluteHorizontalPosition = p.getAbsHorizontalPos();
        initZV_BorderSet(props.borders, p.getBorder_Top(), p.getBorder_Right(), p.getBorder_Bottom(),
                         p.getBorder_Left());
        props.alignment = static_cast<int32_t>(p.getTableAlignment());
        props.rightToLeft = p.getBiDirectional() != 0;
        props.autoFit = p.isAutoFit();
        props.doNotWrapText = p.isDoNotWrapText();
        props.cannotSplit = p.getCantSplit() != 0;
    }
    catch (const CsException&)
    {
    }
}

void SC_RichTextProvider::GetTableCellProps(int pos, uint16_t level, ZV_TableCellProps& props) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return;
    try
    {
        ORX::Smart_ptr<SC_TableRow> row = GetRowRun(offset, level);
        ORX::Smart_ptr<SC_TableCell> cell = GetCellRun(offset, level);
        if (!row || !cell)
            return;
        ORX::Smart_ptr<SC_TableCellDescriptor> descriptor = cell->GetTableCellDesc();
        ORX::Smart_ptr<SC_TableProperties> resolved = resolvedRow(*this, m_document, m_story, row, m_rowMemo);
        if (!descriptor || !resolved)
            return;
        const SC_TableProperties& t = *resolved;
        const SC_TableCellDescriptor& d = *descriptor;
        const uint8_t i = d.GetCellIndexInRow();
        const uint16_t n = t.getNumCellsInRow();

        props.leftPadding.width = d.isLeftPaddingOverridden() ? d.GetLeftPadding() : t.GetDefaultTableLeftCellPadding();
        props.topPadding.width = d.isTopPaddingOverridden() ? d.GetTopPadding() : t.GetDefaultTableTopCellPadding();
        props.rightPadding.width =
            d.isRightPaddingOverridden() ? d.GetRightPadding() : t.GetDefaultTableRightCellPadding();
        props.bottomPadding.width =
            d.isBottomPaddingOverridden() ? d.GetBottomPadding() : t.GetDefaultTableBottomCellPadding();
        props.leftPadding.unit = props.topPadding.unit = props.rightPadding.unit = props.bottomPadding.unit = 1;

        props.leftEdge = t.getLeftPositionOfCell(i) + (i == 0 ? 2 * t.getDefaultTableLeftCellSpacing() : 0);
        props.rightEdge =
            t.getRightPositionOfCell(i) - (i + 1 == n ? 2 * t.getDefaultTableRightCellSpacing() : 0);
        if (t.GetWidthUnit() == 1 && t.getPreferredTableWidth() > 0 && n > 0 && n <= 0x100)
        {
            props.rowLeftEdge = t.getLeftPositionOfCell(0);
            props.rowRightEdge = t.getRightPositionOfCell(static_cast<uint8_t>(n - 1));
            props.tableWidthPercent = t.getPreferredTableWidth();
        }

        props.verticallyMerged = d.GetIsVerticallyMergedCell();
        props.firstInMergedSet = d.GetIsFirstInSetOfVerticallyMergedCells();
        props.lastInMergedSet = props.verticallyMerged && isLastInVertMergedCells(*row, t, i, level);

        if (d.IsShadingOverridden())
        {
            const int32_t pattern = d.GetShadingPattern();
            if (isShadingPattern(pattern))
                props.shadingPattern = pattern;
            const SC_Color dominant = d.GetShadingDominantColor();
            if (dominant.Alpha() >= 128)
            {
                props.hasShading = true;
                props.shadingColor = ZV_Color(dominant.Red(), dominant.Green(), dominant.Blue(), dominant.Alpha());
            }
        }
        else if (const SC_StyleTable* styles = m_document.GetStyleTable())
        {
            // A cell without a fill of its own takes its table style's: the
            // style's own and those of the parts (header row, bands, ...)
            // that hold for the cell.
            WrdShading fill;
            if (styles->GetCellFill(SC_TablePropsRetriever::GetCellStyleAt(m_document, m_story, cell->Anchor()), fill))
            {
                if (isShadingPattern(fill.pattern))
                    props.shadingPattern = fill.pattern;
                const CsColour& dominant = fill.getDominantColor();
                if (fill.pattern != WrdShading::kNilPattern && dominant.alpha >= 128)
                {
                    props.hasShading = true;
                    props.shadingColor = ZV_Color(dominant.red, dominant.green, dominant.blue, dominant.alpha);
                }
            }
        }
        props.borders.top = cellBorder(d.GetBorder_Top());
        props.borders.right = cellBorder(d.GetBorder_Right());
        props.borders.bottom = cellBorder(d.GetBorder_Bottom());
        props.borders.left = cellBorder(d.GetBorder_Left());

        if (d.GetVerticalTextFlow() <= 2)
            props.textFlow = static_cast<int32_t>(d.GetVerticalTextFlow());
        if (d.GetVerticalAlignment() <= 2)
            props.verticalAlignment = static_cast<int32_t>(d.GetVerticalAlignment());
        props.fontRotated = d.IsFontRotated();
        props.fitText = d.GetFitText();
        props.noWrap = d.GetNoWrap();
    }
    catch (const CsException&)
    {
    }
}

bool SC_RichTextProvider::isLastInVertMergedCells(const SC_TableRow& row, const SC_TableProperties& properties,
                                                  uint8_t cell, uint16_t level) const
{
    ORX::Smart_ptr<SC_TableRow> next = GetRowRun(row.EndPos(), level);
    if (!next)
        return true;
    ORX::Smart_ptr<SC_TableProperties> nextProperties = resolvedTableProperties(m_document, m_story, *next);
    if (!nextProperties)
        return true;
    const int16_t left = properties.getLeftPositionOfCell(cell);
    const int16_t right = properties.getRightPositionOfCell(cell);
    uint32_t running = next->Anchor();
    const uint16_t count = nextProperties->getNumCellsInRow();
    for (uint16_t j = 0; j < count && j < 0x100; ++j)
    {
        const int16_t nextLeft = nextProperties->getLeftPositionOfCell(static_cast<uint8_t>(j));
        if (left > nextLeft)
        {
            ORX::Smart_ptr<SC_TableCell> passed = GetCellRun(running, level);
            if (!passed || passed->NumChars() == 0)
                return true;
            running += passed->NumChars();
            continue;
        }
        if (left < nextLeft || right != nextProperties->getRightPositionOfCell(static_cast<uint8_t>(j)))
            return true;
        ORX::Smart_ptr<SC_TableCell> below = GetCellRun(running, level);
        if (!below)
            return true;
        ORX::Smart_ptr<SC_TableCellDescriptor> d = below->GetTableCellDesc();
        return !(d && d->GetIsVerticallyMergedCell() && !d->GetIsFirstInSetOfVerticallyMergedCells());
    }
    return true;
}

void SC_RichTextProvider::GetParagraphNumbering(int pos, CsString& text) const
{
    text.erase(0);
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return;
    SC_Numbering::GetNumbering(m_document, m_story, offset, text);
}

int SC_RichTextProvider::GetCommandsCount(int pos, int length) const
{
    uint32_t offset = 0;
    if (length <= 0 || !toStory(pos, offset))
        return 0;
    return static_cast<int>(
        m_document.GetStory(m_story).CommandList().GetCommandsCountInRangle(offset, static_cast<uint32_t>(length)));
}

int SC_RichTextProvider::GetFirstCommandPosAfterTextOffset(int pos) const
{
    uint32_t offset = 0;
    uint32_t start = 0;
    if (!toStory(pos, offset, &start))
        return 0;
    const uint32_t found = m_document.GetStory(m_story).CommandList().GetFirstCommandPosAfterTextOffset(offset);
    return found > start ? static_cast<int>(found - start) : 0;
}

void SC_RichTextProvider::GetCommandData(int pos, ZV_FieldsCommand& command) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return;
    ORX::Smart_ptr<SC_FieldsCommand> found = m_document.GetStory(m_story).CommandList().GetCommandData(offset);
    if (found && found->GetCommandID() >= 0 && found->GetCommandID() <= 3)
        command.kind = found->GetCommandID();
}

int SC_RichTextProvider::GetEmptyResultCommand(int pos) const
{
    uint32_t offset = 0;
    if (!toStory(pos, offset))
        return 0;
    int32_t kind = m_document.GetStory(m_story).CommandList().GetEmptyResultCommand(offset);
    if (kind == 0)
    {
        const std::vector<std::pair<uint32_t, int32_t>>& ends = pageFieldEnds();
        const auto found = std::lower_bound(ends.begin(), ends.end(), std::make_pair(offset, int32_t(0)));
        if (found != ends.end() && found->first == offset)
            kind = found->second;
    }
    return kind == 1 || kind == 2 ? kind : 0;
}

} // namespace RTEngine
} // namespace ORX
