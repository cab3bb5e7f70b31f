#pragma once
// Cuts a slide list (SlideListWithText) into slides or masters: one per
// SlidePersistAtom, each with the text records that follow its atom up to the
// next one.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "foundation/engine/Smart_ptr.h"

class EshObject;
class PptBinaryReader;
class PptContainer;
class PptSlidePersistAtom;
class PptTextOnSlide;

namespace ORX {
namespace PptFilter {

class SlideExtractor
{
public:
    // The list must have been read with its child headers; neither is owned.
    SlideExtractor(PptBinaryReader& reader, const PptContainer& list);
    ~SlideExtractor();
    SlideExtractor(const SlideExtractor&) = delete;
    SlideExtractor& operator=(const SlideExtractor&) = delete;

    // The next slide (T is PZ_Slide or PZ_MasterSlide) with its id, persist
    // reference, text count, text list and persist atom; empty once the list
    // is exhausted.
    template <class T>
    Smart_ptr<T> Extract();

    // The records of the next slide: its persist atom first (which the list
    // owns; persist points at it) and what follows it. Records before the
    // list's first persist atom go in front of the first slide's atom. No
    // list is made when no persist atom is left; the outputs are then -1,
    // -1 and 0.
    void ExtractInternal(uint32_t& slideId, uint32_t& persistRef, uint32_t& textCount,
                         std::unique_ptr<PptTextOnSlide>& texts, PptSlidePersistAtom*& persist);

private:
    PptBinaryReader& m_reader;
    const PptContainer& m_list;
    uint32_t m_index;
    // The character count of the last text record, for the property record
    // right after it.
    uint32_t m_textLength;
    // Records met before the first persist atom.
    std::unique_ptr<PptTextOnSlide> m_leading;
};

// Reads the children of a container found among a slide's text records into
// one in-memory container of the same type, appended to the list. Child
// containers are read with their child headers only.
void ExtractActualChildContent(PptBinaryReader& reader, const EshObject& container, PptTextOnSlide& texts);

// Opens the file, reads its document container and cuts every slide list of
// it (masters for instance 1, slides otherwise) into slides; returns the
// number of slides made. The reader's failures pass through.
uint32_t ExtractSlideLists(FILE* file);

} // namespace PptFilter
} // namespace ORX
