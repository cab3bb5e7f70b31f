/*
 * Turns a cell formula that only points at a base cell into a token array of the cell's own.
 * convertToRegularFormula files the block record a cell brings along in a table keyed by base
 * cell, finds the block there for that cell and later ones, and gives each a copy of its tokens,
 * relocated by a walk through the parser. A block has to come with or before the first cell that
 * needs it.
 */
#include "formats/excel/XlFormulaProcessor.h"

#include "formats/excel/XlFormula.h"
#include "formats/excel/XlFormulaParser.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRef.h"

#include <cstring>
#include <memory>

namespace {

using namespace XlRecordType;

const unsigned char kExp = 0x01;
const unsigned char kTbl = 0x02;

} // namespace

XlFormulaProcessor::XlFormulaProcessor(XlNameTable& names, ChVector<OcText>& sheetNames, XlLinkTable& links)
    : m_names(names), m_sheetNames(sheetNames), m_links(links), m_parser(nullptr), m_blocks(nullptr)
{
}

XlFormulaProcessor::~XlFormulaProcessor()
{
    delete m_parser;
    delete m_blocks;
}

void XlFormulaProcessor::init(unsigned char version)
{
    delete m_parser;
    // Cleared first, so that a throwing constructor leaves no dangling pointer for the destructor
    // to delete.
    m_parser = nullptr;
    m_parser = new XlFormulaParser(version);
}

void XlFormulaProcessor::setFormula(unsigned char* bytes, long tokenLength, unsigned long totalLength)
{
    if (!m_parser)
        init(9);
    m_parser->setFormula(bytes, tokenLength, totalLength);
}

bool XlFormulaProcessor::convertToRegularFormula(XlFormulaInfo& info, unsigned short row, unsigned short column)
{
    // A base reference takes five bytes: the token, then two 16-bit words for row and column.
    if (info.baseKind != XlFormulaInfo::kSharedOrArray || !info.tokens || info.tokenLength < 5)
        return info.baseKind == XlFormulaInfo::kOwn;
    if (info.tokens[0] != kExp)
    {
        info.baseKind = info.tokens[0] == kTbl ? XlFormulaInfo::kTable : XlFormulaInfo::kOwn;
        return info.baseKind == XlFormulaInfo::kOwn;
    }
    const uint16_t baseRow = word(info.tokens + 1);
    const uint16_t baseColumn = word(info.tokens + 3);
    XlRecord* carried = info.shareBase ? static_cast<XlRecord*>(info.shareBase)
                                       : static_cast<XlRecord*>(info.arrayBase);
    if (carried)
    {
        if (!m_blocks)
            m_blocks = new XlBaseFormulaTable();
        // A newer block under the same base cell replaces the older one: a
        // record left from an earlier sheet must not shadow this one.
        m_blocks->remove(baseRow, static_cast<short>(baseColumn));
        if (info.shareBase)
            info.shareBase = nullptr;
        else
            info.arrayBase = nullptr;
        m_blocks->add(carried, baseRow, static_cast<short>(baseColumn));
    }
    XlRecord* block = m_blocks ? m_blocks->base(baseRow, static_cast<short>(baseColumn)) : nullptr;
    if (!block)
        return false;
    const XlRef* area = nullptr;
    const unsigned char* bytes = nullptr;
    uint32_t total = 0;
    int16_t cce = 0;
    if (block->getHeader()->type == kShrFmla)
    {
        const XlShrFmla* s = static_cast<const XlShrFmla*>(block);
        area = s->area;
        bytes = s->tokens;
        total = s->tokenLength;
        cce = s->cce;
    }
    else
    {
        const XlArray* a = dynamic_cast<const XlArray*>(block);
        if (!a)
            return false;
        area = a->range;
        bytes = a->tokens;
        total = a->tokenLength;
        cce = a->cce;
    }
    if (!area || !bytes || !total)
        return false;
    // Both ends are inclusive and compared unsigned, so a row bound of 40000 kept in a signed
    // 16-bit field would not count as negative.
    const bool inside = row >= static_cast<uint16_t>(area->firstRow) && row <= static_cast<uint16_t>(area->lastRow) &&
                        column >= static_cast<uint16_t>(area->firstColumn) &&
                        column <= static_cast<uint16_t>(area->lastColumn);
    if (!inside)
        return false;
    std::unique_ptr<unsigned char[]> copy(new unsigned char[total]);
    std::memcpy(copy.get(), bytes, total);
    info.takeFormula(copy.release(), total, cce);
    // The bottom right cell ends the block, even if the walk below fails. For rows 2 to 5 of
    // column 3 that is (5, 3), so it must be converted last: a cell that comes after it finds no
    // block.
    if (row == static_cast<uint16_t>(area->lastRow) && column == static_cast<uint16_t>(area->lastColumn))
        m_blocks->remove(baseRow, static_cast<short>(baseColumn));

    // Relocated into a scratch copy first: a walk that ends on a token it
    // does not know leaves the cell's bytes as copied.
    std::unique_ptr<unsigned char[]> scratch(new unsigned char[total]);
    std::memcpy(scratch.get(), info.tokens, total);
    // Widened through unsigned: a cce of 0x9000 passes as 36864, not as a negative length.
    setFormula(scratch.get(), static_cast<uint16_t>(cce), total);
    m_parser->setRelocation(true, row, column);
    // The walk is run for what it does to the scratch bytes; the token objects are deleted at
    // once.
    while (XlPtg* p = m_parser->nextToken())
        delete p;
    const int result = m_parser->lastResult();
    m_parser->setRelocation(false);
    // The parser must not keep a pointer to the scratch array, which is freed on return.
    m_parser->setFormula(nullptr, 0, 0);
    if (result != XlFormulaParser::kEnd)
        return false;
    std::memcpy(info.tokens, scratch.get(), total);
    return true;
}
