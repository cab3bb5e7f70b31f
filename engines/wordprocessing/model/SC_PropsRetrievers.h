#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_AttributeRun;
class SC_CharacterProperties;
class SC_Paragraph;
class SC_ParagraphProperties;
class SC_Section;
class SC_SectionProperties;
class SC_TableProperties;
class Scribent_DOM;
typedef int32_t Story_t;

// The stored properties of a run, from its story's tables (the section's
// from the document's). The objects belong to the tables: callers clone
// before changing, except through the reference forms, which the import and
// export bridges use to change an entry in place. An index past its table
// throws CsException(1005).
class SC_CharPropsRetriever
{
public:
    // The current index (tracked when the run shows tracked properties).
    static const SC_CharacterProperties* GetProperties(const Scribent_DOM& document, Story_t story,
                                                       const SC_AttributeRun& run);
    static const SC_CharacterProperties* GetOrig(const Scribent_DOM& document, Story_t story,
                                                 const SC_AttributeRun& run);
    static SC_CharacterProperties* GetTrackedRef(Scribent_DOM& document, Story_t story, const SC_AttributeRun& run);
    static SC_CharacterProperties* GetOrigRef(Scribent_DOM& document, Story_t story, const SC_AttributeRun& run);
    // Resolved against the styles with a paragraph style, from the table's cache.
    static const ORX::Smart_ptr<SC_CharacterProperties>& GetResolvedProperties(const Scribent_DOM& document,
                                                                             Story_t story, const SC_AttributeRun& run,
                                                                             uint32_t paragraphStyleIndex);
    static const ORX::Smart_ptr<SC_CharacterProperties>& GetResolvedOrig(const Scribent_DOM& document, Story_t story,
                                                                       const SC_AttributeRun& run,
                                                                       uint32_t paragraphStyleIndex);
};

class SC_ParaPropsRetriever
{
public:
    static const SC_ParagraphProperties* GetProperties(const Scribent_DOM& document, Story_t story,
                                                       const SC_Paragraph& paragraph);
    static SC_ParagraphProperties* GetTrackedRef(Scribent_DOM& document, Story_t story, const SC_Paragraph& paragraph);
    static SC_ParagraphProperties* GetOrigRef(Scribent_DOM& document, Story_t story, const SC_Paragraph& paragraph);
};

class SC_TablePropsRetriever
{
public:
    static const SC_TableProperties* GetProperties(const Scribent_DOM& document, Story_t story,
                                                   const SC_Paragraph& paragraph);
    static SC_TableProperties* GetTrackedRef(Scribent_DOM& document, Story_t story, const SC_Paragraph& paragraph);
    static SC_TableProperties* GetOrigRef(Scribent_DOM& document, Story_t story, const SC_Paragraph& paragraph);
    // The table style of the innermost table row holding the text offset,
    // which the paragraphs of its cells resolve against; 4095 outside a
    // table, for a table without style and for a row whose properties are
    // missing.
    static uint32_t GetTableStyleIndexAt(Scribent_DOM& document, Story_t story, uint32_t offset);
    // The same with the conditional parts of that style that hold for the
    // cell at the offset, as its table's look asks for them: the style in
    // the low 12 bits, then kFirstRowPart ... kLastColumnPart and the band
    // of rows and of columns the cell lies in, where the look asks for
    // bands (4095 alone where GetTableStyleIndexAt gives 4095).
    static constexpr uint32_t kFirstRowPart = 0x1000, kLastRowPart = 0x2000, kFirstColumnPart = 0x4000,
                              kLastColumnPart = 0x8000, kOddRowBandPart = 0x10000, kEvenRowBandPart = 0x20000,
                              kOddColumnBandPart = 0x40000, kEvenColumnBandPart = 0x80000;
    // The look's bits that turn the bands off.
    static constexpr uint32_t kLookNoRowBands = 0x200, kLookNoColumnBands = 0x400;
    static uint32_t GetCellStyleAt(Scribent_DOM& document, Story_t story, uint32_t offset);
};

class SC_SectionPropsRetriever
{
public:
    static const SC_SectionProperties* GetProperties(const Scribent_DOM& document, const SC_Section& section);
};

} // namespace SCEngine
} // namespace ORX
