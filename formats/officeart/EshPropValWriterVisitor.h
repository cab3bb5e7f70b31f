#pragma once
#include <cstdint>

#include "formats/officeart/EshPropValVisitor.h"

class SsrwOOStream;

// Writes a complex property value in its byte format at the stream's
// position and leaves the stream after it. A table is written as its
// header (count, count, element size) and its elements, at most 0xFFFF of
// them (the most the header can count); numbers are little-endian.
class EshPropValWriterVisitor : public EshPropValDataModelVisitor
{
public:
    explicit EshPropValWriterVisitor(SsrwOOStream* stream) : m_stream(stream) {}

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

    // Writes n bytes; a stream that takes fewer throws CsException 1.
    static void writeBytes(SsrwOOStream* stream, const void* data, uint32_t n);

private:
    SsrwOOStream* m_stream;
};
