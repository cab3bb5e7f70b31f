#pragma once
// Gives every member cell of a shared or array formula its own copy of the
// block's tokens, relocated for that cell, so that each formula stands by
// itself. One processor serves one load: its block table keeps the SHRFMLA
// and ARRAY records met until their last cell is converted.
#include <cstdint>

#include "foundation/containers/ChVector.h"

class OcText;
class XlBaseFormulaTable;
class XlFormulaInfo;
class XlFormulaParser;
class XlLinkTable;
class XlNameTable;

class XlFormulaProcessor
{
public:
    // The tables are kept for the formulas' names and sheets; conversion
    // carries name and 3-D tokens as they are.
    XlFormulaProcessor(XlNameTable& names, ChVector<OcText>& sheetNames, XlLinkTable& links);
    ~XlFormulaProcessor();

    // Makes the parser for the BIFF version code; once, before converting.
    void init(unsigned char version);
    void setFormula(unsigned char* bytes, long tokenLength, unsigned long totalLength);
    XlFormulaParser* getParser() const { return m_parser; }

    // Converts the formula of the cell at (row, column) in place. Returns
    // whether the cell now holds a self-contained formula: false for a tExp
    // whose block is not there (the tExp stays) and for tokens the walk
    // does not know or that lack their data (the block's bytes stay as
    // copied, not relocated).
    bool convertToRegularFormula(XlFormulaInfo& info, unsigned short row, unsigned short column);

private:
    XlFormulaProcessor(const XlFormulaProcessor&) = delete;
    XlFormulaProcessor& operator=(const XlFormulaProcessor&) = delete;

    [[maybe_unused]] XlNameTable& m_names;
    [[maybe_unused]] ChVector<OcText>& m_sheetNames;
    [[maybe_unused]] XlLinkTable& m_links;
    XlFormulaParser* m_parser;
    XlBaseFormulaTable* m_blocks;
};
