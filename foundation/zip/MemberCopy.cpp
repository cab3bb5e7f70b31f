/*
 * Feeds XML output into a member compressor, either as raw bytes or as runs deflated beforehand.
 * Prepare deflates a piece without touching the target compressor, and CopyPrepared later appends
 * it in place of the raw bytes.
 */
#include "foundation/zip/MemberCopy.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/BaseWriter.h"

#include <new>

namespace ORX {
namespace minizip {

namespace {

struct DeflatedPiece : OfficeOpenXML::PreparedRun
{
    DeflatedRun run;
};

} // namespace

void CompressorCopy::Copy(const void* bytes, std::size_t count)
{
    try
    {
        m_to.Add(bytes, count);
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);  // the compressor's own code for no memory
    }
}

std::unique_ptr<OfficeOpenXML::PreparedRun> CompressorCopy::Prepare(const void* bytes, std::size_t count)
{
    std::unique_ptr<DeflatedPiece> piece(new DeflatedPiece);
    piece->run = MemberCompressor::Deflate(bytes, count);
    return std::unique_ptr<OfficeOpenXML::PreparedRun>(piece.release());
}

void CompressorCopy::CopyPrepared(const void* bytes, std::size_t count,
                                  std::unique_ptr<OfficeOpenXML::PreparedRun> run)
{
    // A null run, or one of another type, makes the cast yield null, and the raw bytes are
    // compressed instead.
    if (DeflatedPiece* piece = dynamic_cast<DeflatedPiece*>(run.get()))
        m_to.AddDeflated(std::move(piece->run));
    else
        m_to.Add(bytes, count);
}

PreparedMember CompressXmlPart(OfficeOpenXML::WritingState& topLevel)
{
    MemberCompressor compressor;
    CompressorCopy copy(compressor);
    OfficeOpenXML::XmlBaseWriter::WriteToCopy(topLevel, copy);
    // Finish comes after the whole part is written, since it yields the completed member.
    return compressor.Finish();
}

} // namespace minizip
} // namespace ORX
