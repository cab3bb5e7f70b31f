// The Mac character styles and their flattened ATSU style blocks. A block is
// written in the byte order it was read in, a new one big-endian.
#include "formats/powerpoint/PptBinaryWriterVisitor.h"

#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/storage/SsrwOOStream.h"

namespace {

// Mask bits that announce the two optional parts of a style; the writer sets them from what the
// style holds.
const uint32_t kHasValue = 0x10000000u;
const uint32_t kHasAtsu = 0x08000000u;
// The main header, the text layout header and a count word.
const uint32_t kMainHeader = 20;
// Four words: the layout's own size, its value and the offsets of the controls and the line info.
const uint32_t kLayoutHeader = 16;
const uint32_t kCount = 4;
// Each layout control is written as its tag and size.
const uint32_t kControl = 8;

// An attribute's data takes its size rounded up to whole words.
uint32_t paddedData(const PptAsAttribute& attribute)
{
    // A size of 5 takes 8 bytes and a size of 8 stays 8; the sum is made in 64 bits so that adding
    // 3 cannot wrap.
    return static_cast<uint32_t>((static_cast<uint64_t>(attribute.m_size) + 3u) & ~static_cast<uint64_t>(3u));
}

// The bytes one style list entry takes, its own size word included. It must agree with what the
// visit below writes, since the result is both stored in the entry and added to the block size.
uint32_t styleListDataSize(const PptAsStyleListDataInfo& info)
{
    // The size word and three counts. With one attribute of 5 data bytes and one feature the entry
    // takes 16 + 8 + 8 + 4 = 36 bytes.
    uint32_t size = 16;
    for (uint32_t i = 0; i < info.m_attributes.m_count; ++i)
        size += 8 + paddedData(info.m_attributes.at(i));
    size += 4 * info.m_features.m_count + 8 * info.m_variations.m_count;
    return size;
}

// A nonzero layout value is enough to need the layout header, even with no controls and no line
// info.
bool hasTextLayout(const PptMacAtsuStyle& style)
{
    return style.m_layoutControls.m_count > 0 || style.m_lineInfo.m_count > 0 || style.m_layoutValue != 0;
}

} // namespace

// The measuring pass: fills layout with the start of each part and returns the block size. An
// offset of 0 means the part is absent, which is unambiguous because the main header occupies the
// first 20 bytes. The parts must be measured in the order the visit below writes them.
uint32_t PptBinaryWriterVisitor::getPptMacAtsuStyleSize(const PptMacAtsuStyle& style, uint32_t* layout)
{
    for (uint32_t i = 0; i < AtsuLayoutCount; ++i)
        layout[i] = 0;
    uint32_t size = kMainHeader;
    if (hasTextLayout(style))
    {
        layout[AtsuTextLayout] = size;
        size += kLayoutHeader;
        if (style.m_layoutControls.m_count > 0)
        {
            layout[AtsuControls] = size;
            size += kCount + kControl * style.m_layoutControls.m_count;
        }
        if (style.m_lineInfo.m_count > 0)
        {
            layout[AtsuLineInfo] = size;
            size += kCount + 8 * style.m_lineInfo.m_count;
        }
        // With two controls and no line info the layout starts at 20, its controls at 36, and its
        // size is 16 + 4 + 16 = 36.
        layout[AtsuLayoutSize] = size - layout[AtsuTextLayout];
    }
    if (style.m_styleRuns.m_count > 0)
    {
        layout[AtsuStyleRuns] = size;
        size += kCount + 8 * style.m_styleRuns.m_count;
    }
    if (style.m_styleList.m_count > 0)
    {
        layout[AtsuStyleList] = size;
        size += kCount;
        for (uint32_t i = 0; i < style.m_styleList.m_count; ++i)
            size += styleListDataSize(style.m_styleList.at(i));
    }
    layout[AtsuSize] = size;
    return size;
}

// Needs the layout that getPptMacAtsuStyleSize filled for this same style, unchanged since; the
// offsets written here are taken from it and decide which parts follow.
void PptBinaryWriterVisitor::visit(const PptMacAtsuStyle& style, const uint32_t* layout)
{
    const auto word = [&](uint32_t v) { style.m_littleEndian ? put(v) : putBig(v); };
    const auto half = [&](uint16_t v) { style.m_littleEndian ? put(v) : putBig16(v); };
    word(style.m_version);
    word(layout[AtsuSize]);
    word(layout[AtsuTextLayout]);
    word(layout[AtsuStyleRuns]);
    word(layout[AtsuStyleList]);
    if (const uint32_t at = layout[AtsuTextLayout])
    {
        // The offsets inside the layout count from its start.
        word(layout[AtsuLayoutSize]);
        word(style.m_layoutValue);
        // A controls offset of 36 in a layout that starts at 20 is written as 16; an absent part
        // stays 0.
        word(layout[AtsuControls] ? layout[AtsuControls] - at : 0u);
        word(layout[AtsuLineInfo] ? layout[AtsuLineInfo] - at : 0u);
        if (layout[AtsuControls])
        {
            word(style.m_layoutControls.m_count);
            for (uint32_t i = 0; i < style.m_layoutControls.m_count; ++i)
            {
                word(style.m_layoutControls.at(i).m_tag);
                word(style.m_layoutControls.at(i).m_size);
            }
        }
        if (layout[AtsuLineInfo])
        {
            word(style.m_lineInfo.m_count);
            for (uint32_t i = 0; i < style.m_lineInfo.m_count; ++i)
            {
                word(style.m_lineInfo.at(i).m_length);
                word(style.m_lineInfo.at(i).m_value);
            }
        }
    }
    if (layout[AtsuStyleRuns])
    {
        word(style.m_styleRuns.m_count);
        for (uint32_t i = 0; i < style.m_styleRuns.m_count; ++i)
        {
            word(style.m_styleRuns.at(i).m_runLength);
            word(style.m_styleRuns.at(i).m_styleIndex);
        }
    }
    if (layout[AtsuStyleList])
    {
        word(style.m_styleList.m_count);
        for (uint32_t i = 0; i < style.m_styleList.m_count; ++i)
        {
            const PptAsStyleListDataInfo& info = style.m_styleList.at(i);
            word(styleListDataSize(info));
            word(info.m_attributes.m_count);
            word(info.m_features.m_count);
            word(info.m_variations.m_count);
            for (uint32_t a = 0; a < info.m_attributes.m_count; ++a)
            {
                const PptAsAttribute& attribute = info.m_attributes.at(a);
                word(attribute.m_tag);
                word(attribute.m_size);
                // The data as kept, zero filled to its size in whole words.
                const uint32_t data = paddedData(attribute);
                uint32_t n = attribute.getBuffer() ? attribute.getBufferLength() : 0u;
                if (n > data)
                    n = data;
                // The bytes are copied without regard to byte order. The length is passed by
                // address, and the zero fill starts from n as it stands after the call.
                if (n)
                    m_stream->write(attribute.getBuffer(), &n);
                for (uint32_t k = n; k < data; ++k)
                    put(uint8_t(0));
            }
            // A feature is two 16-bit values, each put in the block's byte order on its own, not
            // as one word.
            for (uint32_t f = 0; f < info.m_features.m_count; ++f)
            {
                half(info.m_features.at(f).m_featureType);
                half(info.m_features.at(f).m_featureSelector);
            }
            for (uint32_t v = 0; v < info.m_variations.m_count; ++v)
            {
                word(info.m_variations.at(v).m_axis);
                word(static_cast<uint32_t>(info.m_variations.at(v).m_value));
            }
        }
    }
}

void PptBinaryWriterVisitor::visit(const PptBPTMacCharStyle& style)
{
    const PptMacAtsuStyle* atsu = style.getAtsuStyle();
    // The two announcing bits are cleared from the kept mask and set again from the style, so
    // stale ones cannot promise a part that is not written.
    put((style.m_otherMaskBits & ~(kHasValue | kHasAtsu)) | (style.m_hasValue ? kHasValue : 0u) |
        (atsu ? kHasAtsu : 0u));
    if (style.m_hasValue)
        put(style.m_value);
    if (atsu)
    {
        uint32_t layout[AtsuLayoutCount];
        // The size in front of the block goes out through put whatever the block's own byte order
        // is. Measuring also fills layout, so it has to come before the visit.
        put(getPptMacAtsuStyleSize(*atsu, layout));
        visit(*atsu, layout);
    }
}

bool PptBinaryWriterVisitor::visit(PptBPTMacCharStyleAtom& r, uint32_t)
{
    // The styles follow one another without a count.
    for (uint32_t i = 0; i < r.getStyleCount(); ++i)
        visit(static_cast<const PptBPTMacCharStyle&>(r.getStyle(i)));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTMacMasterCharStyleAtom& r)
{
    put(static_cast<uint16_t>(r.m_masterValue));
    // The cast and the second argument select the base overload, which writes the styles after the
    // 16-bit master value.
    return visit(static_cast<PptBPTMacCharStyleAtom&>(r), 0u);
}

bool PptBinaryWriterVisitor::visit(PptBPTMacDefaultCharStyleAtom& r)
{
    visit(static_cast<const PptBPTMacCharStyle&>(r.m_style));
    return true;
}
