/*
 * Writes a workbook drawing as OfficeArt records into host records and fills in container lengths
 * afterwards. beginContainer pushes a header and the number of children still expected; write
 * counts each child down, and closeFinishedContainers ends the containers whose count has run out.
 * Lengths travel upwards: writeAtom adds to the innermost open container, and endContainer adds
 * the finished container to its parent. The two stacks therefore have to grow and shrink together,
 * and finish may run only when both are empty.
 */
#include "formats/excel/XlEshBinaryWriter.h"

#include "formats/excel/XlRecordTypes.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "foundation/base/CsException.h"

namespace {

using namespace XlEshKind;

enum : uint16_t
{
    kPropertyTable = 0xF00B,
};

} // namespace

// Returns true with nothing written for an atom that is not a client record. The tests also
// prevent endless recursion through visitClientRecord.
bool XlEshWriterVisitor::visit(EshAtom& atom)
{
    if (dynamic_cast<XlEshClientAnchor*>(&atom) || dynamic_cast<XlEshClientData*>(&atom) ||
        dynamic_cast<XlEshClientTextBox*>(&atom))
        return visitClientRecord(atom);
    return true;
}

bool XlEshWriterVisitor::visit(XlEshClientAnchor& anchor)
{
    SsrwOOStream& s = *m_stream;
    if (anchor.getDataLength() == XlEshClientAnchor::FullLength)
    {
        s.writeLEword(anchor.flags);
        for (int i = 0; i < 4; ++i)
        {
            // The cast keeps the low 16 bits, so -1 is stored as 0xFFFF and the parser's sign
            // extension restores it.
            s.writeLEword(static_cast<uint16_t>(anchor.bounds[i]));
            s.writeLEword(static_cast<uint16_t>(anchor.adjustments[i]));
        }
        return true;
    }
    for (int i = 0; i < 4; ++i)
        s.writeLEword(static_cast<uint16_t>(anchor.bounds[i]));
    return true;
}

bool XlEshWriterVisitor::visit(XlEshClientData&)
{
    return true;
}

bool XlEshWriterVisitor::visit(XlEshClientTextBox&)
{
    return true;
}

XlEshBinaryWriter::XlEshBinaryWriter() : m_drawing(nullptr), m_workbook(nullptr), m_remaining(10), m_open(10) {}

XlEshBinaryWriter::~XlEshBinaryWriter()
{
    m_open.count = 0;
    m_remaining.count = 0;
    if (m_drawing)
        m_drawing->finish();
    delete m_drawing;
}

void XlEshBinaryWriter::start(SsrwOOStream* workbook, XlHostEnums hostType)
{
    if (!m_drawing)
        m_drawing = new XlWriteStgStream();
    // Clears what an abandoned drawing left open; otherwise finish, which also runs when the base
    // starts, would throw 7011.
    reset();
    m_drawing->start(workbook, hostType);
    m_workbook = workbook;
    EshBinaryWriter::start(m_drawing);
    getRecordWriter()->takeClientVisitor(new XlEshWriterVisitor(m_drawing));
}

void XlEshBinaryWriter::finish()
{
    if (m_open.count != 0)
        throw CsException(7011);
    // The base's start finishes first, before this writer's drawing stream
    // is in use: the stream is completed only when writing stops.
    const bool writing = isStarted();
    EshBinaryWriter::finish();
    if (writing && m_drawing)
        m_drawing->finish();
    if (writing)
        m_workbook = nullptr;
}

void XlEshBinaryWriter::reset()
{
    // The stacks are emptied before finish, which refuses to run while a container is open.
    m_open.count = 0;
    m_remaining.count = 0;
    finish();
}

void XlEshBinaryWriter::write(EshObject& object)
{
    // Counts the object against its parent before writing it, because a container written by the
    // base pushes its own count on top.
    if (m_remaining.count != 0)
        --m_remaining.top();
    EshBinaryWriter::write(object);
    closeFinishedContainers();
}

void XlEshBinaryWriter::writeAtom(EshAtom& atom)
{
    if (!m_drawing || !isStarted())
        throw CsException(1003);
    // The length is measured as the distance the logical position moves, so it includes the atom's
    // header.
    const uint32_t before = m_drawing->getPos();
    if (atom.getRecordType() == kPropertyTable && atom.getVersion() <= 2)
        atom.setVersion(3);
    EshBinaryWriter::writeAtom(atom);
    updateParentContainer(m_drawing->getPos() - before);
}

void XlEshBinaryWriter::beginContainer(uint16_t type, int16_t instance, int32_t count)
{
    EshRecordWriterVisitor* writer = getRecordWriter();
    if (!writer || !m_drawing)
        throw CsException(1003);
    EshHeader h(EshHeader::ContainerVersion, instance, type, 0, 0);
    writer->beginContainer(h);
    // The header is pushed after the record writer has handled it, since endContainer seeks to the
    // offset held in this copy.
    m_remaining.push(count);
    m_open.push(h);
}

void XlEshBinaryWriter::endContainer()
{
    if (m_open.count == 0)
        throw CsException(1000);
    const EshHeader h = m_open.top();
    const uint32_t back = m_drawing->getPos();
    // The header is written through the logical stream, byte for byte
    // around any continuation header it straddles.
    m_drawing->seek(static_cast<int32_t>(h.m_offset), STG_START);
    unsigned char bytes[EshHeader::Size];
    h.writeBytes(bytes);
    uint32_t n = EshHeader::Size;
    m_drawing->write(bytes, &n);
    // Popped before the parent is updated, so that the top is now the parent. A container with 16
    // bytes of content writes 16 into its own header and adds 24 to the parent.
    m_open.pop();
    m_remaining.pop();
    updateParentContainer(static_cast<uint32_t>(h.m_dataLength) + EshHeader::Size);
    m_drawing->seek(static_cast<int32_t>(back), STG_START);
}

void XlEshBinaryWriter::closeFinishedContainers()
{
    // One child can end several levels: when the last shape closes its group and the group was its
    // parent's last child, the loop closes that parent too.
    while (m_open.count != 0 && m_remaining.top() <= 0)
        endContainer();
}

void XlEshBinaryWriter::updateParentContainer(unsigned long n)
{
    if (m_open.count != 0)
        m_open.top().m_dataLength += static_cast<int32_t>(n);
}

// Judged only by how many containers are open: three are enough here, while isChildGroup needs
// four.
bool XlEshBinaryWriter::isChildShape()
{
    return m_open.count > 2;
}

bool XlEshBinaryWriter::isChildGroup()
{
    return m_open.count > 3;
}

void XlEshBinaryWriter::writeClientAnchor(EshContentBase& object)
{
    const uint16_t kind = object.getType();
    if (kind != kShape && kind != kGroup)
        throw CsException(0);
    XlEshClientAnchor* anchor = nullptr;
    if (XlEshShape* shape = dynamic_cast<XlEshShape*>(&object))
        anchor = shape->getClientAnchor();
    else if (XlEshGroup* group = dynamic_cast<XlEshGroup*>(&object))
        anchor = group->getClientAnchor();
    if (anchor)
        writeAtom(*anchor);
}

void XlEshBinaryWriter::writeClientData(EshContentBase& object)
{
    const uint16_t kind = object.getType();
    if (kind != kShape && kind != kGroup)
        throw CsException(0);
    XlEshClientData* data = nullptr;
    if (XlEshShape* shape = dynamic_cast<XlEshShape*>(&object))
        data = shape->getClientData();
    else if (XlEshGroup* group = dynamic_cast<XlEshGroup*>(&object))
        data = group->getClientData();
    if (data)
        writeAtom(*data);
}

void XlEshBinaryWriter::writeClientTextBox(EshShape& shape)
{
    XlEshShape* xl = dynamic_cast<XlEshShape*>(&shape);
    // No bytes are written, so the container's length runs ahead of the stream: 40 bytes of atoms
    // plus a text box give a length of 48.
    if (xl && xl->getClientTextBox())
        updateParentContainer(EshHeader::Size);
}
