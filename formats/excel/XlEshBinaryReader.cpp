/*
 * Reads the OfficeArt bytes of a workbook drawing into shapes and groups by running the generic
 * reader over a stream that joins the host records. start binds that stream; after that,
 * getObjectHeader and readRecordData first ask ensureMapped for the bytes they need, so host
 * records are mapped as parsing reaches them. Client records are created here, filled through
 * XlEshParserVisitor and handed to the shape or group that then owns them. The patriarch flag
 * carries state from one object to the next and changes how later headers are typed.
 */
#include "formats/excel/XlEshBinaryReader.h"

#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlStgStream.h"
#include "formats/officeart/EshParserVisitor.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

using namespace XlEshKind;

enum : uint16_t
{
    kTertiaryPropertyTable = 0xF122,
};

// Compared with the depth before a header is read: at depth 63 another header is still accepted,
// at 64 it throws.
const uint32_t kMaxGroupDepth = 64;

// Goes through int16_t so that a stored 0xFFFF becomes -1; widening the word directly would give
// 65535.
int32_t signed16(uint16_t v)
{
    return static_cast<int16_t>(v);
}

} // namespace

bool XlEshParserVisitor::visit(EshAtom& atom)
{
    // The type tests keep plain atoms away from visitClientRecord, which would pass them straight
    // back to this overload and recurse without end.
    if (dynamic_cast<XlEshClientAnchor*>(&atom) || dynamic_cast<XlEshClientData*>(&atom) ||
        dynamic_cast<XlEshClientTextBox*>(&atom))
        return visitClientRecord(atom);
    return true;
}

bool XlEshParserVisitor::visit(XlEshClientAnchor& anchor)
{
    SsrwOOStream& s = *m_stream;
    const int32_t length = anchor.getDataLength();
    if (length == XlEshClientAnchor::ShortLength)
    {
        // The short form carries cells only, so flags and adjustments keep the values they had,
        // zero for a newly built anchor.
        const int32_t left = signed16(s.readLEword());
        const int32_t top = signed16(s.readLEword());
        const int32_t right = signed16(s.readLEword());
        const int32_t bottom = signed16(s.readLEword());
        anchor.setBounds(left, top, right, bottom);
        return true;
    }
    if (length != XlEshClientAnchor::FullLength)
        throw CsException(3002);
    anchor.flags = s.readLEword();
    int32_t v[8];
    for (int32_t& x : v)
        x = signed16(s.readLEword());
    // The words alternate cell and offset, so even indexes are bounds and odd ones adjustments: 1,
    // 100, 2, 50, 4, 0, 9, 25 gives bounds (1, 2, 4, 9) and adjustments (100, 50, 0, 25).
    anchor.setBounds(v[0], v[2], v[4], v[6]);
    anchor.setAdjustments(v[1], v[3], v[5], v[7]);
    return true;
}

bool XlEshParserVisitor::visit(XlEshClientData& data)
{
    if (data.getDataLength() > 0)
        throw CsException(3002);
    return true;
}

bool XlEshParserVisitor::visit(XlEshClientTextBox& textBox)
{
    if (textBox.getDataLength() > 0)
        throw CsException(3002);
    return true;
}

XlEshBinaryReader::XlEshBinaryReader() : m_drawing(nullptr), m_firstEnd(0), m_patriarchSeen(false) {}

XlEshBinaryReader::~XlEshBinaryReader()
{
    reset();
    finish();
    delete m_drawing;
}

void XlEshBinaryReader::start(SsrwOOStream* stream)
{
    if (!m_drawing)
        m_drawing = new XlReadStgStream();
    finish();
    m_drawing->start(stream);
    m_firstEnd = m_drawing->getEnd();
    // A sheet drawing starts: a patriarch of an earlier sheet is no reason
    // to take this one's for a group.
    if (m_drawing->getHostType() == kXlHostDrawing)
        m_patriarchSeen = false;
    // A leading tertiary property table is not part of the tree.
    if (m_drawing->getEnd() - m_drawing->getStart() >= 8)
    {
        // Peeks at one 8-byte header. For a table at position 0 with length 16 the tree starts at
        // 24, which may lie beyond the first run and so is mapped before the seek; for another
        // type the seek undoes the peek.
        const uint32_t at = m_drawing->getPos();
        m_drawing->readLEword();
        const uint16_t type = m_drawing->readLEword();
        const uint32_t length = m_drawing->readLEdword();
        if (type == kTertiaryPropertyTable)
        {
            ensureMapped(static_cast<uint64_t>(at) + 8 + length);
            m_drawing->seek(static_cast<int32_t>(at + 8 + length), STG_START);
        }
        else
            m_drawing->seek(static_cast<int32_t>(at), STG_START);
    }
    EshBinaryReader::start(m_drawing);
    checkStarted().takeClientVisitor(new XlEshParserVisitor(m_drawing));
}

void XlEshBinaryReader::reset()
{
    if (m_drawing)
        m_drawing->finish();
    m_firstEnd = 0;
}

// The end is 64-bit because a position plus a length read from the file can exceed 32 bits, and a
// wrapped sum would pass as already mapped.
void XlEshBinaryReader::ensureMapped(uint64_t logicalEnd)
{
    while (m_drawing && logicalEnd > m_drawing->getEnd())
        if (!m_drawing->processNextStreamChunk())
            throw CsException(7000);
}

void XlEshBinaryReader::read(XlEshRoot& root)
{
    if (root.drawingKind == XlEshRoot::kNone || !isStarted() || !m_drawing)
        throw CsException(7012);
    if (root.drawingKind == XlEshRoot::kSheetDrawing)
        m_patriarchSeen = false;
    EshBinaryReader::read(static_cast<EshRoot&>(root));
    root.dataLength = m_drawing->getStreamSize();
    root.firstRecordPosition = m_drawing->getStreamLocation();
}

void XlEshBinaryReader::read(EshObject& object)
{
    EshBinaryReader::read(object);
    // Set after the object is read, so the first patriarch keeps its own type and only headers
    // that follow are affected.
    if (object.getType() == kPatriarch)
        m_patriarchSeen = true;
}

void XlEshBinaryReader::getObjectHeader(uint32_t position, EshHeader& header)
{
    if (getDepth() >= kMaxGroupDepth)
        throw CsException(7013);
    ensureMapped(static_cast<uint64_t>(position) + EshHeader::Size);
    EshBinaryReader::getObjectHeader(position, header);
    // Only the type in the header changes; from here on the record is handled as a group. Drawings
    // in other host records keep the patriarch type.
    if (header.m_recordType == kPatriarch && m_patriarchSeen && m_drawing->getHostType() == kXlHostDrawing)
        header.m_recordType = kGroup;
}

void XlEshBinaryReader::readRecordData(EshRecord& record, const EshHeader& header)
{
    if (header.m_dataLength > 0)
        ensureMapped(static_cast<uint64_t>(header.m_offset) + EshHeader::Size + static_cast<uint32_t>(header.m_dataLength));
    EshBinaryReader::readRecordData(record, header);
}

void XlEshBinaryReader::readClientAnchor(EshContentBase& object, const EshHeader& header)
{
    const uint16_t kind = object.getType();
    if (kind != kShape && kind != kGroup)
        throw CsException(0);
    // The unique_ptr frees the anchor if reading throws, or if the object is neither an XlEshShape
    // nor an XlEshGroup; release passes ownership on.
    std::unique_ptr<XlEshClientAnchor> anchor(new XlEshClientAnchor(header));
    readRecordData(*anchor, header);
    if (XlEshShape* shape = dynamic_cast<XlEshShape*>(&object))
        shape->takeClientAnchor(anchor.release());
    else if (XlEshGroup* group = dynamic_cast<XlEshGroup*>(&object))
        group->takeClientAnchor(anchor.release());
}

void XlEshBinaryReader::readClientData(EshContentBase& object, const EshHeader& header)
{
    const uint16_t kind = object.getType();
    if (kind != kShape && kind != kGroup)
        throw CsException(0);
    // The kept record gets instance 0 whatever the file holds, while the body is still read with
    // the header as found.
    EshHeader h = header;
    h.m_instance = 0;
    std::unique_ptr<XlEshClientData> data(new XlEshClientData(h));
    readRecordData(*data, header);
    if (XlEshShape* shape = dynamic_cast<XlEshShape*>(&object))
        shape->takeClientData(data.release());
    else if (XlEshGroup* group = dynamic_cast<XlEshGroup*>(&object))
        group->takeClientData(data.release());
}

void XlEshBinaryReader::readClientTextBox(EshShape& shape, const EshHeader&)
{
    if (XlEshShape* xl = dynamic_cast<XlEshShape*>(&shape))
        xl->takeClientTextBox(new XlEshClientTextBox());
}
