// The Mac character styles and the flattened ATSU style blocks they carry.
#include "formats/powerpoint/PptParserVisitor.h"

#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/storage/SsrwOOStream.h"

namespace {

const uint32_t kHasValue = 0x10000000u;
const uint32_t kHasAtsu = 0x08000000u;

uint32_t swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

} // namespace

bool PptParserVisitor::getAtsu(uint32_t& out)
{
    if (!get(out))
        return false;
    if (m_bigEndian)
        out = swap32(out);
    return true;
}

bool PptParserVisitor::getAtsu(uint16_t& out)
{
    if (!get(out))
        return false;
    if (m_bigEndian)
        out = static_cast<uint16_t>((out >> 8) | (out << 8));
    return true;
}

uint32_t PptParserVisitor::parse(PptMacAtsuStyle& style, uint32_t at, uint32_t length)
{
    uint32_t size;
    if (!get(size))
        return 0;
    const uint64_t base = position();
    // The block must fit in the record as the caller counts it and in the
    // bytes the body holds.
    if (static_cast<uint64_t>(length) < static_cast<uint64_t>(size) + at || size > bytesLeft())
        return 0;
    const uint64_t outerEnd = m_end;
    m_end = base + size;
    uint32_t probe;
    bool ok = get(probe);
    m_bigEndian = ok && (probe & 0xFFu) == 0;
    style.m_littleEndian = ok && !m_bigEndian;
    // Every read below stays in [base, base + size): an offset outside the
    // block or a count the block cannot hold makes the block give nothing.
    const auto seekTo = [&](uint64_t offset) { return ok && (ok = offset < m_end && seekInBody(offset)); };
    uint32_t version = 0, dataSize, layoutAt = 0, runsAt = 0, listAt = 0;
    ok = ok && seekInBody(base) && getAtsu(version) && getAtsu(dataSize) && getAtsu(layoutAt) &&
         getAtsu(runsAt) && getAtsu(listAt);
    if (ok)
        style.m_version = version;
    if (ok && layoutAt && seekTo(base + layoutAt))
    {
        const uint64_t layout = base + layoutAt;
        uint32_t layoutSize, textLength, controlsAt, linesAt;
        ok = getAtsu(layoutSize) && getAtsu(textLength) && getAtsu(controlsAt) && getAtsu(linesAt);
        if (ok)
            style.m_layoutValue = textLength;
        uint32_t count;
        if (ok && controlsAt && seekTo(layout + controlsAt) && (ok = getAtsu(count)))
            for (uint32_t i = 0; ok && i < count && bytesLeft() >= 8; ++i)
            {
                PptAsAttributeInfo control;
                ok = getAtsu(control.m_tag) && getAtsu(control.m_size);
                style.m_layoutControls.push_back(control);
            }
        if (ok && linesAt && seekTo(layout + linesAt) && (ok = getAtsu(count)))
            for (uint32_t i = 0; ok && i < count && bytesLeft() >= 8; ++i)
            {
                PptAsLineInfoData line;
                ok = getAtsu(line.m_length) && getAtsu(line.m_value);
                style.m_lineInfo.push_back(line);
            }
    }
    uint32_t count;
    if (ok && runsAt && seekTo(base + runsAt) && (ok = getAtsu(count)))
        for (uint32_t i = 0; ok && i < count && bytesLeft() >= 8; ++i)
        {
            PptAsStyleRunInfo run;
            ok = getAtsu(run.m_runLength) && getAtsu(run.m_styleIndex);
            style.m_styleRuns.push_back(run);
        }
    if (ok && listAt && seekTo(base + listAt) && (ok = getAtsu(count)))
        for (uint32_t i = 0; ok && i < count && bytesLeft() >= 16; ++i)
        {
            uint32_t styleSize, attributes, features, variations;
            ok = getAtsu(styleSize) && getAtsu(attributes) && getAtsu(features) && getAtsu(variations);
            if (!ok)
                break;
            // A style with no attributes, features or variations still holds
            // its place: the style runs name the styles by their index.
            PptAsStyleListDataInfo info;
            for (uint32_t a = 0; ok && a < attributes && bytesLeft() >= 8; ++a)
            {
                PptAsAttribute attribute;
                ok = getAtsu(attribute.m_tag) && getAtsu(attribute.m_size);
                // The data, padded to whole words, never byte-swapped.
                const uint64_t padded = (static_cast<uint64_t>(attribute.m_size) + 3u) & ~static_cast<uint64_t>(3u);
                if (ok && padded > bytesLeft())
                    ok = false;
                if (!ok)
                    break;
                unsigned char* buffer = attribute.setAttributeBufferSize(static_cast<uint32_t>(padded));
                uint32_t n = static_cast<uint32_t>(padded);
                if (n)
                    m_stream->read(buffer, &n);
                info.m_attributes.push_back(attribute);
            }
            for (uint32_t f = 0; ok && f < features && bytesLeft() >= 4; ++f)
            {
                PptATSFlatDataStyleListFeatureData feature;
                ok = getAtsu(feature.m_featureType) && getAtsu(feature.m_featureSelector);
                info.m_features.push_back(feature);
            }
            for (uint32_t v = 0; ok && v < variations && bytesLeft() >= 8; ++v)
            {
                PptATSFlatDataStyleListVariationData variation;
                uint32_t value = 0;
                ok = getAtsu(variation.m_axis) && getAtsu(value);
                // The value's 32 bits as read.
                variation.m_value = static_cast<int32_t>(value);
                info.m_variations.push_back(variation);
            }
            style.m_styleList.push_back(info);
        }
    // Back to the body around the block, after it.
    const bool parsed = ok && !m_short;
    m_end = outerEnd;
    m_short = false;
    m_bigEndian = false;
    m_stream->seek(static_cast<int32_t>(base + size), STG_START);
    return parsed ? size + 4 : 0;
}

uint32_t PptParserVisitor::parse(PptBPTMacCharStyle& style, uint32_t at, uint32_t length)
{
    uint32_t mask;
    if (!get(mask))
        return 0;
    uint32_t used = 4;
    style.m_otherMaskBits = mask & ~(kHasValue | kHasAtsu);
    if (mask & kHasValue)
    {
        if (!get(style.m_value))
            return 0;
        style.m_hasValue = true;
        used = 8;
    }
    if (mask & kHasAtsu)
    {
        PptMacAtsuStyle atsu;
        const uint32_t block = parse(atsu, used, length >= at ? length - at : 0u);
        if (block == 0)
            return 0;
        style.getAtsuStyleRef() = atsu;
        used += block;
    }
    // A mask that sets neither leaves a style of four bytes that sets
    // nothing: it still holds its place in a list.
    return used;
}

void PptParserVisitor::keepNoStyleBytes(PptAtom& r, uint64_t at)
{
    // A failed read past the body's end left the stream where it stopped;
    // the bytes from the entry's start to the body's end are all there.
    m_short = false;
    if (at < m_end && seekInBody(at))
        r.m_rest = getRest();
}

bool PptParserVisitor::visit(PptBPTMacCharStyleAtom& r, uint32_t start)
{
    beginRead(r);
    if (start)
        skipKnown(r, start);
    const int32_t declared = r.getDataLength();
    const uint32_t length = declared > 0 ? static_cast<uint32_t>(declared) : 0u;
    while (static_cast<uint64_t>(length) >= static_cast<uint64_t>(start) + 4 && !m_short)
    {
        const uint64_t entry = position();
        PptBPTMacCharStyle& style = r.addNewStyle();
        const uint32_t used = parse(style, start, length);
        if (used == 0)
        {
            r.removeStyle(style);
            // An entry whose mask or block asks for more than the list
            // holds is no style: its bytes come back after the styles.
            keepNoStyleBytes(r, entry);
            return true;
        }
        start += used;
    }
    // Fewer bytes than a mask after the last style: kept after the styles.
    if (m_short)
        endRead(r);
    else
        keepNoStyleBytes(r, position());
    return true;
}

bool PptParserVisitor::visit(PptBPTMacMasterCharStyleAtom& r)
{
    beginRead(r);
    uint16_t value;
    if (get(value))
        r.m_masterValue = static_cast<int16_t>(value);
    return visit(static_cast<PptBPTMacCharStyleAtom&>(r), 2u);
}

bool PptParserVisitor::visit(PptBPTMacDefaultCharStyleAtom& r)
{
    beginRead(r);
    const int32_t declared = r.getDataLength();
    if (parse(r.m_style, 0, declared > 0 ? static_cast<uint32_t>(declared) : 0u) == 0)
        endRead(r);
    else if (!m_short)
        // The record holds one style: what follows it is kept after it.
        keepNoStyleBytes(r, position());
    return true;
}
