#pragma once
// Writing an XML part straight into a member compressor: the bytes a writer
// produces go to minizip::MemberCompressor as they come, with or without a
// file of the part beside them.
#include "foundation/xml/BaseWriter.h"
#include "foundation/zip/ZipRewrite.h"

namespace ORX {
namespace OfficeOpenXML { class WritingState; }
namespace minizip {

// Hands every byte a BaseWriter writes to a MemberCompressor; batches written
// on other threads are deflated there, each as a piece of the member's stream
// of its own (MemberCompressor::Deflate, AddDeflated).
class CompressorCopy : public OfficeOpenXML::BaseWriter::iByteCopy
{
public:
    explicit CompressorCopy(MemberCompressor& to) : m_to(to) {}
    void Copy(const void* bytes, std::size_t count) override;
    std::unique_ptr<OfficeOpenXML::PreparedRun> Prepare(const void* bytes, std::size_t count) override;
    void CopyPrepared(const void* bytes, std::size_t count, std::unique_ptr<OfficeOpenXML::PreparedRun> run) override;

private:
    MemberCompressor& m_to;
};

// Writes the document of a top-level element writer as UTF-8 into a member,
// without any file: the prepared member, exactly as compressing the part's
// file would give it. Throws what the writer throws (CsException 1 for text
// without a UTF-8 form) or the compressor's code (27650, 27651).
PreparedMember CompressXmlPart(OfficeOpenXML::WritingState& topLevel);

} // namespace minizip
} // namespace ORX
