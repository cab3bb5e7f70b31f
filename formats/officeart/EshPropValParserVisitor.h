#pragma once
#include <cstdint>

#include "formats/officeart/EshPropValVisitor.h"

class EshPropVal;
class SsrwOOStream;

// Reads the byte block of a complex property into a value made by
// EshPropValFactory. The caller sets the block's length before the value
// accepts the parser; nothing past that length (nor past the end of the
// stream) is read, and a table is cut to the whole elements the block holds.
// The stream is left after the last byte read and the remaining length
// counts what is left of the block.
class EshPropValParserVisitor : public EshPropValDataModelVisitor
{
public:
    explicit EshPropValParserVisitor(SsrwOOStream* stream);

    void setRemainingLength(uint32_t length) { m_remainingLength = length; }
    // Bytes past the stated length that still belong to the enclosing
    // record. LibreOffice states a table's length without its 6-byte header;
    // such a table (its elements filling exactly the stated length) reads
    // its last elements from here when at least the header's size is spare.
    void setSpareLength(uint32_t length) { m_spareLength = length; }
    uint32_t getRemainingLength() const { return m_remainingLength; }

    bool visit(EshRawPropVal& value) override;
    bool visit(EshAsciiPropVal& value) override;
    bool visit(EshRawTable& value) override;
    bool visit(EshTablePropVal<int32_t>& value) override;
    bool visit(EshTablePropVal<float>& value) override;
    bool visit(EshPathParamTable& value) override;
    bool visit(EshTablePropVal<EshComputedRect>& value) override;
    bool visit(EshTablePropVal<EshPathCommand>& value) override;
    bool visit(EshTablePropVal<EshFormula>& value) override;
    bool visit(EshTablePropVal<EshGradientStop>& value) override;
    bool visit(EshTablePropVal<EshComputedPoint>& value) override;
    bool visit(EshTablePropVal<EshHandle>& value) override;
    // Hyperlinks are passed by.
    bool visit(EshHyperlink& value) override;

    // Implementation helpers, public for the element readers of the .cpp.
    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDword();
    // Drops the remaining length to what the stream still holds.
    void clampToStream();
    // Adds the header's size from the spare length to the remaining length
    // (once, when that much is spare).
    void takeSpareHeader();
    SsrwOOStream* stream() const { return m_stream; }
    uint16_t elementSizeInStream() const { return m_elementSizeInStream; }
    void setElementSizeInStream(uint16_t size) { m_elementSizeInStream = size; }

private:
    SsrwOOStream* m_stream;
    uint32_t m_remainingLength;
    uint32_t m_spareLength;
    uint16_t m_elementSizeInStream;
};

// Reads the complex value of property id from a block of bytes: a new value
// of the class the id calls for (EshPropValFactory), filled from at most
// length bytes of data (size bytes there). Owned by the caller. The entry
// point of the fuzz target.
EshPropVal* EshParsePropValBlock(uint16_t id, const unsigned char* data, uint32_t size, uint32_t length);
