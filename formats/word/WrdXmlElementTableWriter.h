#pragma once
// Writes the custom XML element table: the definitions (FIB entry 137) in
// start order, and the start (138) and end (139) position tables, which say
// how the elements nest. One writer serves one write.
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"
#include "formats/word/WrdFileInformationBlock.h"

#include <cstdint>

class SsrwOOStream;
class WrdXmlAttribute;
class WrdXmlElement;
class WrdXmlElementTable;

// A story CP counted over the stories laid end to end.
uint32_t convertToAbsoluteCP(uint32_t cp, TextTypeEnums story, const WrdFileInformationBlock& fib);

class WrdXmlElementTableWriter : public ChAutoPointable
{
public:
    struct StartTag
    {
        const WrdXmlElement* element;
        uint32_t cp;
        int32_t depth;
        int32_t endIndex;
        // The absolute end CP, which orders elements that start together.
        uint32_t endCP;
        // The table order, which keeps the sort stable.
        uint32_t order;
    };
    struct EndTag
    {
        uint32_t cp;
        int32_t startIndex;
    };

    WrdXmlElementTableWriter();
    ~WrdXmlElementTableWriter() override;

    // analyze, then the definitions, the start and the end tables. Elements
    // that cross each other throw 2008 before anything is written.
    void write(const WrdXmlElementTable& table, WrdFileInformationBlock& fib, SsrwOOStream& stream);
    void analyze(const WrdXmlElementTable& table, const WrdFileInformationBlock& fib);
    void writeDefinitions(const WrdXmlElementTable& table, WrdFileInformationBlock& fib, SsrwOOStream& stream);
    void writeStartTags(WrdFileInformationBlock& fib, SsrwOOStream& stream);
    void writeEndTags(WrdFileInformationBlock& fib, SsrwOOStream& stream);
    void write(const WrdXmlElement& element, SsrwOOStream& stream);
    void write(const WrdXmlAttribute& attribute, SsrwOOStream& stream);
    // Moves the last open entry to the end tags and links its start entry.
    void popEndTag(ChVector<EndTag>& open);
    // By start CP; of two that start together, the one that ends later
    // first, then table order.
    static bool startTagCompare(const StartTag& a, const StartTag& b);

    ChVector<StartTag> startTags;
    ChVector<EndTag> endTags;
    int32_t nextId;

private:
    WrdXmlElementTableWriter(const WrdXmlElementTableWriter&) = delete;
    WrdXmlElementTableWriter& operator=(const WrdXmlElementTableWriter&) = delete;
};
