/*
 * Turns a flat list of XML elements into three linked tables in the output stream. The analysis
 * step converts the ranges to absolute positions, sorts the starts and runs a stack of open
 * elements over them, which yields the nesting depth, the order of the ends and the index links
 * between both lists. The three write steps then only read those lists, so they must come after
 * the analysis, and each records the position and length of its table in the file information
 * block.
 */
#include "formats/word/WrdXmlElementTableWriter.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const uint16_t kDefinitions = 137;
const uint16_t kStarts = 138;
const uint16_t kEnds = 139;

// The CP that closes both position tables: all stories and 2.
uint32_t closingCP(const WrdFileInformationBlock& fib)
{
    return static_cast<uint32_t>(fib.getNumberOfCharInText()) + 2u;
}

} // namespace

// Adds the lengths of the stories that come before the given one. With story lengths 100 and 20
// for the values 0 and 1, position 5 of story 2 becomes 125, and a position in story 0 stays as it
// is.
uint32_t convertToAbsoluteCP(uint32_t cp, TextTypeEnums story, const WrdFileInformationBlock& fib)
{
    for (int k = 0; k < story && k < 8; ++k)
        cp += static_cast<uint32_t>(fib.getNumberOfCharInText(static_cast<TextTypeEnums>(k)));
    return cp;
}

// Element ids count up from a random start, so they differ within one table but have no fixed
// first value.
WrdXmlElementTableWriter::WrdXmlElementTableWriter() : startTags(10), endTags(10), nextId(std::rand()) {}

WrdXmlElementTableWriter::~WrdXmlElementTableWriter() {}

bool WrdXmlElementTableWriter::startTagCompare(const StartTag& a, const StartTag& b)
{
    if (a.cp != b.cp)
        return a.cp < b.cp;
    // The longer range comes first so that the enclosing element is already open when the inner
    // one is reached.
    if (a.endCP != b.endCP)
        return a.endCP > b.endCP;
    return a.order < b.order;
}

void WrdXmlElementTableWriter::popEndTag(ChVector<EndTag>& open)
{
    // Copied by value because the next line removes the entry it comes from.
    const EndTag last = open.back();
    open.pop_back();
    // The count before the push is the index the end entry is about to get. The end entry already
    // holds startIndex, so the two lists now point at each other.
    startTags[static_cast<uint32_t>(last.startIndex)].endIndex = static_cast<int32_t>(endTags.m_count);
    endTags.push_back(last);
}

void WrdXmlElementTableWriter::analyze(const WrdXmlElementTable& table, const WrdFileInformationBlock& fib)
{
    // Both lists are emptied first, so results of an earlier analysis do not mix with the new
    // ones.
    startTags.resize(0);
    endTags.resize(0);
    for (uint32_t i = 0; i < table.elements.m_count; ++i) {
        const WrdXmlElement& e = *table.elements[i];
        StartTag tag;
        tag.element = &e;
        tag.cp = convertToAbsoluteCP(e.startCP, e.textType, fib);
        tag.endCP = convertToAbsoluteCP(e.endCP, e.textType, fib);
        tag.depth = 0;
        // A placeholder until popEndTag links the start to its end. Every start is pushed on the
        // stack and every stack entry is popped, so none is left after the analysis.
        tag.endIndex = -1;
        tag.order = i;
        startTags.push_back(tag);
    }
    // A stable order: the element that ends later encloses the one that
    // starts with it.
    if (startTags.m_count > 1) {
        std::vector<StartTag> sorted;
        sorted.reserve(startTags.m_count);
        for (uint32_t i = 0; i < startTags.m_count; ++i)
            sorted.push_back(startTags[i]);
        std::stable_sort(sorted.begin(), sorted.end(), startTagCompare);
        for (uint32_t i = 0; i < startTags.m_count; ++i)
            startTags[i] = sorted[i];
    }
    // The stack holds the ends of the elements still open, innermost last. For the ranges A 0-10,
    // B 2-5 and C 5-8, the depths are 1, 2 and 2, the ends come out as B, C, A, and the end
    // indexes of A, B and C are 2, 0 and 1.
    ChVector<EndTag> open(10);
    for (uint32_t d = 0; d < startTags.m_count; ++d) {
        StartTag& tag = startTags[d];
        // An element that ends exactly where the next one starts is closed first, which makes the
        // two siblings and not parent and child.
        while (open.m_count > 0 && open.back().cp <= tag.cp)
            popEndTag(open);
        if (open.m_count > 0 && tag.endCP >= open.back().cp)
            throw CsException(2008);
        EndTag end;
        end.cp = tag.endCP;
        // The index is valid only because the starts are already sorted and are not moved again.
        end.startIndex = static_cast<int32_t>(d);
        open.push_back(end);
        // Taken after the push, so an outermost element has depth 1.
        tag.depth = static_cast<int32_t>(open.m_count);
    }
    // What is still open closes from the inside out, which keeps the end positions in rising
    // order.
    while (open.m_count > 0)
        popEndTag(open);
}

void WrdXmlElementTableWriter::write(const WrdXmlAttribute& attribute, SsrwOOStream& s)
{
    s.writeLElong(attribute.firstId);
    s.writeLElong(attribute.secondId);
    s.write(attribute.value);
}

void WrdXmlElementTableWriter::write(const WrdXmlElement& element, SsrwOOStream& s)
{
    s.writeLEword(12);
    s.writeLElong(nextId++);
    s.writeLElong(element.firstId);
    s.writeLElong(element.secondId);
    s.writeLElong(element.displayType);
    // The count precedes the attributes so that a reader knows how many follow.
    s.writeLEdword(element.attributes.m_count);
    s.writeLElong(0);
    for (uint32_t i = 0; i < element.attributes.m_count; ++i)
        write(*element.attributes[i], s);
}

void WrdXmlElementTableWriter::writeDefinitions(const WrdXmlElementTable&, WrdFileInformationBlock& fib,
                                                SsrwOOStream& s)
{
    // The entry is filled in only after the table is written, when its length is known. An empty
    // table still writes the 8 bytes of its head.
    WrdFileInformationBlock::FCLCB& entry = fib.getFCLCBReference(kDefinitions);
    const uint32_t start = s.getPos();
    s.writeLEword(0xFFFF);
    s.writeLEdword(startTags.m_count);
    s.writeLEword(0);
    for (uint32_t i = 0; i < startTags.m_count; ++i)
        write(*startTags[i].element, s);
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

void WrdXmlElementTableWriter::writeStartTags(WrdFileInformationBlock& fib, SsrwOOStream& s)
{
    WrdFileInformationBlock::FCLCB& entry = fib.getFCLCBReference(kStarts);
    const uint32_t start = s.getPos();
    // All positions come first, closed by one extra, and then one record of 10 bytes per element.
    // Two elements take 12 bytes of positions and 20 of records.
    for (uint32_t i = 0; i < startTags.m_count; ++i)
        s.writeLEdword(startTags[i].cp);
    s.writeLEdword(closingCP(fib));
    for (uint32_t i = 0; i < startTags.m_count; ++i) {
        s.writeLElong(startTags[i].endIndex);
        s.writeLEword(0);
        s.writeLElong(startTags[i].depth);
    }
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

void WrdXmlElementTableWriter::writeEndTags(WrdFileInformationBlock& fib, SsrwOOStream& s)
{
    WrdFileInformationBlock::FCLCB& entry = fib.getFCLCBReference(kEnds);
    const uint32_t start = s.getPos();
    // The same layout in closing order, with records of 8 bytes that lead back to the start
    // entries.
    for (uint32_t i = 0; i < endTags.m_count; ++i)
        s.writeLEdword(endTags[i].cp);
    s.writeLEdword(closingCP(fib));
    for (uint32_t i = 0; i < endTags.m_count; ++i) {
        s.writeLElong(endTags[i].startIndex);
        s.writeLElong(0);
    }
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

void WrdXmlElementTableWriter::write(const WrdXmlElementTable& table, WrdFileInformationBlock& fib, SsrwOOStream& s)
{
    // Must run first: the three tables are built from its lists, and its exception leaves the
    // stream and the block untouched.
    analyze(table, fib);
    writeDefinitions(table, fib, s);
    writeStartTags(fib, s);
    writeEndTags(fib, s);
}
