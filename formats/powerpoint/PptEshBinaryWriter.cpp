/*
 * Writes the OfficeArt shapes of a presentation, with their headers, to a stream. Two stacks run
 * side by side, the headers of the open containers and the number of children each still awaits,
 * and must be pushed and popped together. A false container puts no bytes in the stream; it only
 * counts children that the caller writes afterwards. needToEndCurrentContainer tells the caller
 * when endContainer is due. For atoms, beginAtom writes a first header and endAtom writes it again
 * with the length.
 */
#include "formats/powerpoint/PptEshBinaryWriter.h"

#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshRecord.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshSp.h"
#include "formats/powerpoint/PptBinaryWriterVisitor.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

enum : uint16_t
{
    kGroupContainer = 0xF003,
    kShapeContainer = 0xF004,
    // A programmable tag's data: it holds records, but every file stores
    // its header with version 0 (the reader takes it for a container
    // whatever its version says).
    kBinaryTagData = 0x138B,
};

enum : EshOpt::PID
{
    kOleObjectId = 267,
    kMasterShape = 769,
    kLineOn = 508,
    kBackgroundShape = 831,
};

// Such a header marks a false container; a real one has a nonzero record type and cannot match.
bool isDefault(const EshHeader& h)
{
    return h.m_recordType == 0 && h.m_version == 0 && h.m_instance == 0 && h.m_dataLength == 0 && h.m_offset == 0;
}

// The number of client record headers of a PowerPoint shape, group or
// background.
uint32_t clientCount(EshObject& object)
{
    if (auto* c = dynamic_cast<PptEshClientContainer*>(&object))
        return c->getClientCount();
    return 0;
}

} // namespace

PptEshBinaryWriter::PptEshBinaryWriter(SsrwOOStream* stream) : m_headerStream(stream) {}

PptEshBinaryWriter::~PptEshBinaryWriter()
{
    m_atom = EshHeader();
}

int32_t PptEshBinaryWriter::decChildCount()
{
    if (pendingChildren().count == 0)
        return 0;
    // The count drops below 0 if more children come than were announced; needToEndCurrentContainer
    // still answers true then.
    return --pendingChildren().top();
}

bool PptEshBinaryWriter::needToEndCurrentContainer()
{
    return pendingChildren().count != 0 && pendingChildren().top() <= 0;
}

uint32_t PptEshBinaryWriter::getStackDepth() const
{
    return getOpenContainerCount();
}

void PptEshBinaryWriter::beginContainer(EshObject& object)
{
    // The new container is charged to its parent first; after the push below, the decrement would
    // hit its own count instead.
    decChildCount();
    const EshRecord* record = dynamic_cast<const EshRecord*>(&object);
    const int16_t instance = record ? record->getInstance() : 0;
    const int32_t children = static_cast<int32_t>(object.getNumChildren());
    if (object.getType() != kBinaryTagData)
    {
        EshBinaryWriter::beginContainer(object.getType(), instance, children);
        return;
    }
    // Built by hand to get version 0 into the header, with a push on both stacks so that
    // endContainer can close it like the others.
    EshHeader header(0, instance, kBinaryTagData, 0, 0);
    recordWriter().beginContainer(header);
    openContainers().push(header);
    pendingChildren().push(children);
}

void PptEshBinaryWriter::endContainer()
{
    if (isFalseContainer())
        endFalseContainer();
    else
        EshBinaryWriter::endContainer();
}

void PptEshBinaryWriter::beginFalseContainer(EshObject& object)
{
    openContainers().push(EshHeader());
    pendingChildren().push(static_cast<int32_t>(object.getNumChildren()));
}

bool PptEshBinaryWriter::isFalseContainer()
{
    return openContainers().count != 0 && isDefault(openContainers().top());
}

void PptEshBinaryWriter::endFalseContainer()
{
    openContainers().pop();
    pendingChildren().pop();
}

void PptEshBinaryWriter::writeHeader(const EshHeader& header)
{
    SsrwOOStream* stream = m_headerStream;
    if (!stream)
        throw CsException(7001);
    stream->seek(static_cast<int32_t>(header.m_offset), STG_START);
    // Version takes the low 4 bits and instance the upper 12: version 15 with instance 3 gives
    // 0x3F. Higher instance bits are cut off.
    stream->writeLEword(static_cast<uint16_t>((header.m_version & 0xF) | (static_cast<uint16_t>(header.m_instance) << 4)));
    stream->writeLEword(header.m_recordType);
    stream->writeLEdword(static_cast<uint32_t>(header.m_dataLength));
}

void PptEshBinaryWriter::beginAtom(EshHeader& header)
{
    if (!m_headerStream)
        throw CsException(7001);
    decChildCount();
    // Writing the header now reserves its 8 bytes. m_atom holds a single header, so one atom must
    // end before the next begins.
    header.m_offset = m_headerStream->getPos();
    writeHeader(header);
    m_atom = header;
}

void PptEshBinaryWriter::endAtom()
{
    if (!m_headerStream)
        throw CsException(7001);
    const uint32_t end = m_headerStream->getPos();
    // With the header at 100 and the stream at 120, the length is 120 - 100 - 8 = 12.
    m_atom.m_dataLength = static_cast<int32_t>(end - m_atom.m_offset - EshHeader::Size);
    writeHeader(m_atom);
    // writeHeader leaves the stream just behind the header, so without this seek the next record
    // would overwrite the body.
    m_headerStream->seek(static_cast<int32_t>(end), STG_START);
    m_atom = EshHeader();
}

const EshHeader* PptEshBinaryWriter::headerBelowTop(uint32_t levels)
{
    ChStack<EshHeader>& open = openContainers();
    if (open.count <= levels)
        return nullptr;
    // Level 0 is the innermost container: with 3 open, level 1 is items[1]. The pointer leads into
    // the stack, so use it before the next push or pop.
    return &open.items[open.count - 1u - levels];
}

bool PptEshBinaryWriter::isChildShape()
{
    // Asked before the shape's own container opens. Directly in an outermost group, the top is
    // that group and no group lies below it, so the shape is no child; in a nested group, the
    // header below is the outer group's.
    const EshHeader* h = headerBelowTop(1);
    return h && h->m_recordType == kGroupContainer;
}

bool PptEshBinaryWriter::isChildGroup()
{
    // One level deeper than for a shape: with the group's own container already on top, level 1 is
    // its parent and level 2 the parent's parent.
    const EshHeader* h = headerBelowTop(2);
    return h && h->m_recordType == kGroupContainer;
}

void PptEshBinaryWriter::writeRoot(EshRoot& root)
{
    decChildCount();
    EshBinaryWriter::writeRoot(root);
    beginFalseContainer(root);
}

void PptEshBinaryWriter::writeObject(EshShape& shape)
{
    EshContentData& data = shape.getContentData();
    EshSp& sp = data.getSp();
    const int16_t shapeType = sp.getInstance();
    // The flags are set before the container opens, because isChildShape counts from the current
    // top, and before writeAtom(sp), which stores them.
    sp.setFlag(EshSp::Child, isChildShape());
    sp.setFlag(EshSp::OleShape, data.getPrimary().isPropertySet(kOleObjectId));
    sp.setFlag(EshSp::HaveMaster, data.getPrimary().isPropertySet(kMasterShape));
    sp.setFlag(EshSp::Connector, shapeType >= 32 && shapeType <= 40);
    sp.setFlag(EshSp::HaveAnchor, true);
    // Announced with 0 children, so it is due to end as soon as nothing lies above it; client
    // records are counted by the false container on top.
    EshBinaryWriter::beginContainer(kShapeContainer, 0, 0);
    writeAtom(sp);
    writeOptIfNotEmpty(data.getPrimary());
    writeOptIfNotEmpty(data.getTertiary());
    if (shape.getQuickTimeData().getData().m_length != 0)
        writeAtom(shape.getQuickTimeData());
    writeAnchor(shape);
    // The client data and text box come from the caller, counted here.
    if (clientCount(shape) != 0)
        beginFalseContainer(shape);
}

void PptEshBinaryWriter::writeObject(EshGroup& group)
{
    EshContentData& data = group.getContentData();
    EshSp& sp = data.getSp();
    sp.setFlag(EshSp::Group, true);
    sp.setFlag(EshSp::Child, isChildGroup());
    EshBinaryWriter::beginContainer(kShapeContainer, 0, 0);
    writeGroupRecords(group);
    if (clientCount(group) != 0)
        beginFalseContainer(group);
}

void PptEshBinaryWriter::writeObject(EshBackground& background)
{
    markBackground(background);
    EshContentData& data = background.getContentData();
    EshSp& sp = data.getSp();
    EshBinaryWriter::beginContainer(kShapeContainer, 0, 0);
    writeAtom(sp);
    // Written without the emptiness test that a shape's primary properties get.
    writeAtom(data.getPrimary());
    writeOptIfNotEmpty(data.getTertiary());
    if (clientCount(background) != 0)
        beginFalseContainer(background);
}

void PptEshBinaryWriter::writeAtom(EshAtom& atom)
{
    // The body of a PowerPoint anchor is written by PptBinaryWriterVisitor; other atoms go to the
    // base class.
    PptEshClientAnchor* anchor = dynamic_cast<PptEshClientAnchor*>(&atom);
    if (!anchor)
    {
        EshBinaryWriter::writeAtom(atom);
        return;
    }
    EshRecordWriterVisitor& records = recordWriter();
    EshHeader header = anchor->getHeader();
    records.beginRecord(header);
    PptBinaryWriterVisitor body;
    body.init(getStream());
    body.visit(*anchor);
    records.endRecord(header);
}

void PptEshBinaryWriter::writeClientAnchor(EshContentBase& object)
{
    const CsRect<int32_t>& r = object.getContentData().getBounds();
    if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0)
        return;
    // A shape that carries its own anchor among its client records gets
    // that one, the rectangle its edits changed, and no second one: readers
    // take the first anchor of a shape.
    if (auto* clients = dynamic_cast<PptEshClientContainer*>(&object))
        for (uint32_t i = 0; i < clients->getClientCount(); ++i)
            if (clients->getClientType(i) == PptEshClientAnchor::RecordType)
                return;
    // The atom is requested by the client anchor's record type, so that writeAtom recognises it.
    // The unique_ptr frees it even if writing throws.
    PptObjectFactory factory;
    factory.init();
    std::unique_ptr<EshObject> made(factory.createObject(PptEshClientAnchor::RecordType, 0));
    EshRectAtom& anchor = dynamic_cast<EshRectAtom&>(*made);
    anchor.setBounds(r);
    writeAtom(anchor);
}
