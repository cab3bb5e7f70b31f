// The slide renderer's texts: outline texts of the slide and texts held by
// client text boxes, laid out through the flow layout.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "engines/presentation/text/AnsiText.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

// Slide texts break into lines as LibreOffice breaks them: measured on a
// device of 600 pixels per inch (master units are 576 per inch), where a
// font takes a whole number of pixels per em and every character a whole
// number of pixels.
const double kReferencePixelsPerUnit = 600.0 / 576.0;

// The longest text laid out, in code units.
const uint32_t kMaxTextLength = 0xFFFF;

MfGdiParagraphRun::enVerticalAlignment verticalAlignment(EshTextAnchorEnums anchor)
{
    switch (anchor)
    {
    case 2:
    case 5:
    case 7:
    case 9:
        return MfGdiParagraphRun::VA_BOTTOM;
    case 1:
    case 4:
        return MfGdiParagraphRun::VA_MIDDLE;
    default:
        return MfGdiParagraphRun::VA_TOP;
    }
}

// A text type from a file: one the styles do not know is drawn as "other".
PptTextType drawnTextType(int32_t type)
{
    if (type < 0 || type > 8 || type == 3)
        return PptTextType_other;
    return static_cast<PptTextType>(type);
}

// Body text (of the body placeholders) shrinks when it overflows its box,
// as LibreOffice shows the outline texts of slides; titles and other
// texts overflow.
bool shrinksOnOverflow(PptTextType type)
{
    return type == PptTextType_body || type == PptTextType_halfBody || type == PptTextType_quarterBody;
}

// The colour scheme's entry for hyperlinks ("accent and hyperlink").
constexpr uint16_t kHyperlinkSchemeColour = 6;

// Levels above 4 (from a file) are drawn as level 4.
uint16_t drawnLevel(uint32_t level)
{
    return static_cast<uint16_t>(level > 4 ? 4 : level);
}

// The text rectangle: the anchor less its four insets (text anchored to the
// bottom or the middle sits above the bottom inset); insets taller than the
// anchor leave a rectangle of no height at the top one's end.
CsRect<int32_t> textRectangle(const CsRect<int32_t>& anchor, int32_t top, int32_t bottom, int32_t left,
                              int32_t right)
{
    const int64_t y0 = int64_t(anchor[1]) + top;
    const int64_t y1 = std::max(y0, int64_t(anchor[3]) - bottom);
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, v)));
    };
    return CsRect<int32_t>(clamp(int64_t(anchor[0]) + left), clamp(y0), clamp(int64_t(anchor[2]) - right), clamp(y1));
}

} // namespace

void PptRenderer::setCurrentTextFit(const EshShape& shape)
{
    m_textFit = static_cast<uint8_t>(shape.getTextFit());
    m_textFitScale = shape.getTextFitScale();
    // Only a .pptx shape says how its text fits (a .ppt shape leaves it
    // unset): its paragraphs are spaced by shares of their font size.
    m_spacingOfSize = shape.getTextFit() != EshShape::TextFit::Unset;
}

void PptRenderer::adjustSpacing(PptParaProperty& properties, uint16_t size, bool ofSize)
{
    // Space before and after in percent is a share of 1.25 times the
    // paragraph's first font size (in points), as LibreOffice spaces the
    // paragraphs of a .ppt (measured on its pictures: 20 % of 24-point text
    // is 6 points), or of the size itself for a .pptx text (ofSize), as it
    // spaces those (20 % of 32 points is 6.4): in master units, 8 a point,
    // stored below zero as the file stores lengths. Line spacing stays as
    // the file gives it (the flow layout reads both forms).
    auto convert = [size, ofSize](int16_t value) {
        return static_cast<int16_t>(
            std::max<int64_t>(INT16_MIN, ofSize ? -int64_t(value) * size * 8 / 100 : -int64_t(value) * size / 10));
    };
    if (properties.m_spaceBefore > 0)
    {
        properties.m_spaceBefore = convert(properties.m_spaceBefore);
        properties.m_mask |= PptParaProperty::SpaceBeforeDefined;
    }
    if (properties.m_spaceAfter > 0)
    {
        properties.m_spaceAfter = convert(properties.m_spaceAfter);
        properties.m_mask |= PptParaProperty::SpaceAfterDefined;
    }
}

void PptRenderer::adjustParagraphAlignment(PptParaProperty& properties, EshTextAnchorEnums textAnchor)
{
    switch (textAnchor)
    {
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
        properties.m_alignment = 1;
        properties.m_mask |= PptParaProperty::AlignmentDefined;
        break;
    default:
        break;
    }
}

uint32_t PptRenderer::textStyleMasterId() const
{
    const PptSlideAtom* atom = m_currentSlideAtom;
    if (atom && atom->m_masterId != 0)
        return static_cast<uint32_t>(atom->m_masterId);
    // A main master's own texts take its own styles.
    if (m_masterMode)
        if (Smart_ptr<PZ_SlideBase> master = m_presentation.FindSlideOrMasterByRefId(m_currentSlideRef))
            return master->GetSlideId();
    return 0;
}

std::shared_ptr<const MfGdiRasterBitmap> PptRenderer::pictureBullet(int16_t index)
{
    MfGdiIDeviceDriver* driver = m_flow.getGraphicsDeviceDriver();
    if (!driver || index < 0)
        return nullptr;
    if (driver != m_pictureBulletDriver)
    {
        m_pictureBullets.clear();
        m_pictureBulletDriver = driver;
    }
    auto found = m_pictureBullets.find(index);
    if (found != m_pictureBullets.end())
        return found->second;
    std::shared_ptr<const MfGdiRasterBitmap> picture;
    std::unique_ptr<EshIterator<PptBinaryTagBlipAtom>> at(m_bullets.graphicBullet(index));
    const PptBinaryTagBlipAtom* entry = at && !at->isAtEnd() ? at->getObject() : nullptr;
    const EshBitmapBlip* blip = entry ? dynamic_cast<const EshBitmapBlip*>(entry->getBlip()) : nullptr;
    const OcBinaryData* data = blip ? &blip->getPrimary().getData() : nullptr;
    if (data && data->m_pBuffer && data->m_length > 0)
    {
        try
        {
            picture.reset(blip->getRecordType() == EshBlip::Jpeg
                              ? driver->CreateJPEGBitmap(data->m_pBuffer, data->m_length, MfGdiRasterBitmap::Orientation())
                              : driver->CreatePNGBitmap(data->m_pBuffer, data->m_length, MfGdiRasterBitmap::Orientation()));
        }
        catch (...)
        {
            // A picture that does not decode leaves the stock character.
            picture.reset();
        }
        if (picture && (picture->GetWidth() <= 0 || picture->GetHeight() <= 0))
            picture.reset();
    }
    m_pictureBullets[index] = picture;
    return picture;
}

void PptRenderer::renderSlideText(uint16_t index, const CsRect<int32_t>& anchor, MfGdiDeviceContext& dc,
                                  int32_t top, int32_t bottom, int32_t left, int32_t right,
                                  EshTextAnchorEnums textAnchor, EshTextFlowEnums, bool fit)
{
    CsRect<int32_t> rect = textRectangle(anchor, top, bottom, left, right);
    if (m_masterMode)
        return;
    if (!m_cache.getTextOnSlide())
        if (Smart_ptr<PZ_Slide> slide = m_presentation.FindSlideByRefId(m_currentSlideRef))
            if (slide->GetOutlineTextCount() > index)
                m_cache.setTextOnSlide(slide->GetOutlineText());
    PptTextOnSlide* texts = m_cache.getTextOnSlide();
    if (!texts)
        return;
    uint32_t header = NoRecord, text = NoRecord, style = NoRecord, ruler = NoRecord;
    m_cache.textPositions(header, text, style, ruler, index);
    if (header != NoRecord && text != NoRecord)
        renderText(*texts, rect, dc, header, text, style, ruler, textAnchor, fit);
}

void PptRenderer::renderTextbox(const EshChildrenIteratorCreator& children, CsRect<int32_t>& anchor,
                                MfGdiDeviceContext& dc, int32_t top, int32_t bottom, int32_t left, int32_t right,
                                EshTextAnchorEnums textAnchor, EshTextFlowEnums flow, bool fit)
{
    CsRect<int32_t> rect = textRectangle(anchor, top, bottom, left, right);
    // The turn of vertical text lasts for this text only.
    const MfGdiTransform saved = dc.m_transform;
    struct Restore
    {
        MfGdiDeviceContext& dc;
        const MfGdiTransform& transform;
        ~Restore() { dc.m_transform = transform; }
    } restore{dc, saved};
    if (flow == 1 || flow == 2)
    {
        const int64_t w = (int64_t(rect[2]) - rect[0]) / 2, h = (int64_t(rect[3]) - rect[1]) / 2;
        const int64_t cx = rect[0] + w, cy = rect[1] + h;
        // 90 degrees about the centre (top to bottom): x' = cx + cy - y,
        // y' = cy - cx + x; the other way (bottom to top): x' = cx - cy + y,
        // y' = cx + cy - x.
        const CsMatrix2D<double> turn = flow == 1
                                            ? CsMatrix2D<double>(0, 1, -1, 0, double(cx + cy), double(cy - cx))
                                            : CsMatrix2D<double>(0, -1, 1, 0, double(cx - cy), double(cx + cy));
        dc.m_transform.ModifyWorldTransform(turn, MfGdiTransform::MWT_LEFTMULTIPLY);
        rect = CsRect<int32_t>(int32_t(cx - h), int32_t(cy - w), int32_t(cx + h), int32_t(cy + w));
        anchor = rect;
    }
    if (m_masterMode && m_currentPlaceholder && !isPlaceholderRendered(*m_currentPlaceholder))
        return;

    // The box's records as they are: the text is read, never changed.
    ChVector<EshObject*> records(10);
    uint32_t header = NoRecord, text = NoRecord, style = NoRecord, ruler = NoRecord;
    std::unique_ptr<EshIterator<EshObject>> child(children.getChildrenIterator());
    for (; child && !child->isAtEnd(); child->advance())
    {
        EshObject* record = child->getObject();
        if (!record)
            continue;
        const uint32_t at = records.m_count;
        switch (record->getType())
        {
        case kTextHeader:
            header = at;
            break;
        case kTextChars:
        case kTextBytes:
            text = at;
            break;
        case kStyleTextProp:
            style = at;
            break;
        case kTextRuler:
            ruler = at;
            break;
        default:
            break;
        }
        records.push_back(record);
    }
    if (header == NoRecord || text == NoRecord)
        return;
    renderText(records, rect, dc, header, text, style, ruler, textAnchor, m_textOnly ? false : fit);
    if (m_textOnly)
        m_textBounds = CsRect<int32_t>(rect[0], rect[1], rect[2], rect[3] + bottom);
}

void PptRenderer::renderText(const ChVector<EshObject*>& records, CsRect<int32_t>& rect, MfGdiDeviceContext& dc,
                             uint32_t headerIndex, uint32_t textIndex, uint32_t styleIndex, uint32_t rulerIndex,
                             EshTextAnchorEnums textAnchor, bool fit)
{
    MfGdiIDeviceDriver* driver = m_eshRenderer.getDriver();
    if (!driver)
        return;
    struct ResetLayout
    {
        PptFlowLayout& flow;
        ~ResetLayout() { flow.reset(); }
    } resetLayout{m_flow};
    m_flow.reset();
    m_flow.setGraphicsDeviceDriver(*driver);
    m_flow.appendRectangle(rect, verticalAlignment(textAnchor));

    const EshObject* textRecord = records.at(textIndex);
    CsString text;
    bool characters = false;
    if (const PptTextBytesAtom* bytes = dynamic_cast<const PptTextBytesAtom*>(textRecord))
        AppendAnsiText(text, bytes->getText(), bytes->getText() ? bytes->getTextSize() : 0);
    else if (const PptTextCharsAtom* chars = dynamic_cast<const PptTextCharsAtom*>(textRecord))
    {
        text = chars->m_text;
        characters = true;
    }
    else
        throw CsException(1004);
    if (text.m_ulCount > kMaxTextLength)
        text.erase(kMaxTextLength);

    const PptTextHeaderAtom* header = dynamic_cast<const PptTextHeaderAtom*>(records.at(headerIndex));
    const PptTextType type = drawnTextType(header ? header->m_textType : -1);
    // A shape that says how its text fits (one of a .pptx) is drawn so;
    // otherwise the text type decides.
    bool shrink = shrinksOnOverflow(type);
    double fitBase = 1;
    if (m_textFit != static_cast<uint8_t>(EshShape::TextFit::Unset))
    {
        shrink = m_textFit == static_cast<uint8_t>(EshShape::TextFit::Shrinks);
        if (shrink && m_textFitScale > 0 && m_textFitScale < 100000)
            fitBase = m_textFitScale / 100000.0;
    }
    m_flow.setShrinkOnOverflow(shrink);
    m_flow.setFitBase(fitBase);
    m_flow.setReferenceScale(kReferencePixelsPerUnit);
    m_flow.setWrap(m_eshRenderer.currentWrapText());
    // LibreOffice spaces the lines of a .pptx table's cells by the height of
    // their face (Calibri's is its size), other slide text by 1.2 times the
    // size.
    m_flow.setFaceHeightLines(m_spacingOfSize && m_eshRenderer.currentTableText());
    const int16_t instance = header ? header->getInstance() : 0;
    const PptStyleTextPropertyAtom* style =
        styleIndex == NoRecord ? nullptr : dynamic_cast<const PptStyleTextPropertyAtom*>(records.at(styleIndex));
    if (style && style->getParaRunCount() == 0)
        style = nullptr;
    const PptTextRulerAtom* ruler = m_cache.getTextRulerAtom();
    if (!ruler && rulerIndex != NoRecord)
        ruler = dynamic_cast<const PptTextRulerAtom*>(records.at(rulerIndex));
    const uint32_t masterId = textStyleMasterId();
    uint32_t slideId = 0;
    if (Smart_ptr<PZ_SlideBase> slide = m_presentation.FindSlideOrMasterByRefId(m_currentSlideRef))
        slideId = slide->GetSlideId();

    // A level the master's style lacks (from a file) falls back to level 0.
    auto defaults = [this, type, masterId](auto& properties, uint16_t level) {
        try
        {
            m_textStyles.applyDefaults(properties, type, level, masterId);
        }
        catch (const CsException&)
        {
            m_textStyles.applyDefaults(properties, type, 0, masterId);
        }
    };

    PptCharProperty defaultChar;
    PptParaProperty defaultPara;
    defaults(defaultChar, 0);
    defaults(defaultPara, 0);
    // The runs of a .ppt text count the end of its last paragraph, which the
    // text record leaves out: it is given back, so that the last paragraph
    // ends as every other does. A text that ends with a paragraph break
    // ends there: the empty paragraph after it takes no line (LibreOffice
    // lays out none).
    if (style && !(text.m_ulCount > 0 && text.m_pBuffer[text.m_ulCount - 1] == 0x000D))
    {
        uint64_t covered = 0;
        for (uint32_t i = 0; i < style->getParaRunCount(); ++i)
            covered += style->getParaRun(i).m_length;
        if (covered > text.m_ulCount && text.m_ulCount < kMaxTextLength)
            text.append(static_cast<unsigned short>(0x000D));
    }
    const uint32_t length = text.m_ulCount;
    m_flow.setTextLength(length);
    const EshColorScheme& scheme = m_eshRenderer.schemeForDrawing();
    m_flow.setDefault(defaultChar, scheme);
    m_flow.setDefault(defaultPara);

    // The characters of the text's interactive actions (hyperlinks): they
    // are drawn underlined in the scheme's hyperlink colour, as LibreOffice
    // shows a link's text.
    std::vector<std::pair<uint64_t, uint64_t>> links;
    for (uint32_t i = headerIndex + 1; i < records.m_count; ++i)
    {
        const EshObject* record = records.at(i);
        if (!record)
            continue;
        if (record->getType() == kTextHeader)
            break;
        if (const PptTxInteracInfoAtom* link = dynamic_cast<const PptTxInteracInfoAtom*>(record))
            if (link->m_begin >= 0 && link->m_end > link->m_begin)
                links.emplace_back(uint64_t(link->m_begin), uint64_t(link->m_end));
    }
    std::sort(links.begin(), links.end());
    // Appends a character run, split where a link starts or ends.
    // Where the text is drawn in capitals (cap="all" of a .pptx run).
    std::vector<std::pair<uint64_t, uint64_t>> capitals;
    auto appendCharacters = [this, &links, &scheme, &capitals](const PptCharProperty& properties, uint64_t from,
                                                              uint32_t count) {
        if (properties.isAllCaps() && count > 0)
            capitals.emplace_back(from, from + count);
        uint64_t at = from;
        const uint64_t to = from + count;
        while (at < to)
        {
            uint64_t next = to;
            bool inLink = false;
            for (const auto& link : links)
            {
                if (link.first <= at && at < link.second)
                {
                    inLink = true;
                    next = std::min(next, link.second);
                }
                else if (link.first > at)
                    next = std::min(next, link.first);
            }
            if (inLink)
            {
                PptCharProperty linked;
                linked = properties;
                linked.m_colour.setColor(uint32_t(kHyperlinkSchemeColour) << 24);
                linked.m_attributeMask |= PptCharProperty::ColourDefined;
                linked.setUnderline(true);
                m_flow.appendRun(linked, static_cast<uint32_t>(next - at), scheme);
            }
            else
                m_flow.appendRun(properties, static_cast<uint32_t>(next - at), scheme);
            at = next;
        }
        if (count == 0)
            m_flow.appendRun(properties, 0, scheme);
    };

    if (style)
    {
        uint64_t start = 0, charStart = 0;
        uint32_t charIndex = 0;
        // Where each character run appended so far starts and its size: a
        // paragraph is spaced by the size of its own first character, as
        // LibreOffice spaces it, also where it starts inside a run begun
        // earlier (one run may span several paragraphs).
        std::vector<std::pair<uint64_t, uint16_t>> sizes;
        auto sizeAt = [&sizes](uint64_t at, uint16_t otherwise) {
            auto it = std::upper_bound(sizes.begin(), sizes.end(), std::make_pair(at, uint16_t(0xFFFF)));
            return it == sizes.begin() ? otherwise : std::prev(it)->second;
        };
        for (uint32_t i = 0; i < style->getParaRunCount(); ++i)
        {
            const PptParaRun& run = style->getParaRun(i);
            const uint16_t level = drawnLevel(run.m_level);
            PptParaProperty para;
            defaults(para, level);
            if (ruler)
                para.apply(*ruler, level);
            para.apply(run.m_properties);
            PptBulletStyle bullet;
            m_bullets.applyBulletStyle(bullet, static_cast<uint32_t>(start), style, type, instance,
                                       static_cast<int16_t>(level), slideId, masterId, m_presentation);
            PptCharProperty base;
            defaults(base, level);
            const uint64_t end = start + run.m_length;
            while (charIndex < style->getCharRunCount() && charStart < end)
            {
                const PptCharRun& characterRun = style->getCharRun(charIndex);
                PptCharProperty properties;
                properties = base;
                properties.apply(characterRun.m_properties);
                if (characterRun.m_length > 0)
                    sizes.emplace_back(charStart, properties.m_size);
                appendCharacters(properties, charStart, characterRun.m_length);
                charStart += characterRun.m_length;
                ++charIndex;
            }
            adjustParagraphAlignment(para, textAnchor);
            // Spacing in percent follows each paragraph's size: a run of
            // several paragraphs is appended paragraph by paragraph.
            const bool percent = para.m_spaceBefore > 0 || para.m_spaceAfter > 0;
            uint64_t piece = start;
            while (piece < end)
            {
                uint64_t pieceEnd = end;
                if (percent)
                    for (uint64_t k = piece; k < end && k < length; ++k)
                        if (text.m_pBuffer[k] == 0x000D)
                        {
                            pieceEnd = k + 1;
                            break;
                        }
                PptParaProperty spaced;
                spaced = para;
                adjustSpacing(spaced, sizeAt(piece, base.m_size), m_spacingOfSize);
                m_flow.appendRun(spaced, bullet, level, static_cast<uint32_t>(pieceEnd - piece));
                piece = pieceEnd;
            }
            start = end;
        }
    }
    else
    {
        PptBulletStyle bullet;
        m_bullets.applyBulletStyle(bullet, 0, nullptr, type, instance, 0, slideId, masterId, m_presentation);
        adjustSpacing(defaultPara, defaultChar.m_size, m_spacingOfSize);
        adjustParagraphAlignment(defaultPara, textAnchor);
        m_flow.appendRun(defaultPara, bullet, 0, length);
        appendCharacters(defaultChar, 0, length);
    }

    // A link's text stays on one line where it fits (LibreOffice shows it
    // as one field): its spaces do not break.
    for (const auto& link : links)
        for (uint64_t k = link.first; k < link.second && k < text.m_ulCount; ++k)
            if (text.m_pBuffer[k] == 0x0020)
                text.m_pBuffer[k] = 0x00A0;
    for (const auto& range : capitals)
        for (uint64_t k = range.first; k < range.second && k < text.m_ulCount; ++k)
            text.m_pBuffer[k] = PptCharProperty::capitalOf(text.m_pBuffer[k]);
    resolveMetaCharacters(records, text, textIndex);
    if (m_flow.getParaRunCount() > 0 && m_flow.getParagraphFormat(0).m_spaceBefore != 0)
    {
        m_flow.splitOffFirstParagraph(text);
        MfGdiParagraphRun::PARAGRAPH_FORMAT format = m_flow.getParagraphFormat(0);
        format.m_spaceBefore = 0;
        m_flow.setParagraphFormat(0, format);
    }
    m_flow.resolveBullets(text, scheme, 0);
    if (characters)
        m_flow.resolveMSUserDefinedUnicodeCharacters(text, 0);
    m_flow.resolveParaAnimation(text, m_animation, 0);
    ChStripControlChars(text.m_pBuffer, text.m_ulCount);
    if (text.m_ulCount != 0)
        m_flow.flowText(dc, text);
    uint32_t height = 0;
    m_flow.endFlow(height, fit);
    if (!fit && height != 0)
        rect[3] = static_cast<int32_t>(int64_t(rect[1]) + height);
}

CsRect<int32_t> PptRenderer::renderClientTextBox(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc,
                                                 PZ_Object& object, PZ_Slide& slide)
{
    m_textBounds = CsRect<int32_t>(0, 0, 0, 0);
    renderObject(driver, dc, object, slide, true);
    return m_textBounds;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
