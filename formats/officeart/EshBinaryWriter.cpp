/*
 * Turns each object handed to write into stream records. Record-type objects go out as an atom or
 * an opened container, while drawing objects go to the writeObject overload for their class, which
 * writes its records in one call. Two stacks move in step: one holds the headers of the open
 * containers, the other the number of children each still expects. The calls run start, then the
 * writes, then finish, which refuses to end while a container is open. Client records come from
 * hooks that are empty here and that derived writers override.
 */
#include "formats/officeart/EshBinaryWriter.h"

#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshSp.h"
#include "foundation/base/CsException.h"

namespace {

enum : uint16_t
{
    // The record type of the container that a patriarch, group, shape or background is written in.
    // The small numbers below are object types, handled by the switch in write when
    // EshIsRecordType is false.
    kShapeContainerType = 0xF004,
    kRoot = 1,
    kEndOfContainer = 3,
    kDefaultsKind = 4,
    kPatriarchKind = 5,
    kGroupKind = 6,
    kShapeKind = 7,
    kBackgroundKind = 12,
};

enum : EshOpt::PID
{
    kOleObjectId = 267,   // present on OLE shapes
    kMasterShape = 769,   // present on shapes that have a master
    kLineOn = 508,        // off on a background
    kBackgroundShape = 831,
};

template <class T>
T& typedAs(EshObject& object)
{
    // The type number and the C++ class are separate facts about an object, so the cast is
    // checked: a mismatch raises 1004 instead of reading the object as the wrong class.
    T* typed = dynamic_cast<T*>(&object);
    if (!typed)
        throw CsException(1004);
    return *typed;
}

} // namespace

EshBinaryWriter::EshBinaryWriter()
    : m_stream(nullptr), m_recordWriter(nullptr), m_pendingChildren(10), m_openContainers(10)
{
}

EshBinaryWriter::~EshBinaryWriter()
{
    // Does not go through finish, so destroying a writer with a container still open raises
    // nothing.
    delete m_recordWriter;
}

void EshBinaryWriter::start(SsrwOOStream* stream)
{
    // Runs before the stream is checked: a null stream leaves the writer not started, while an
    // open container raises 7011 with the old stream and record writer still in place.
    finish();
    if (!stream)
        throw CsException(7001);
    m_stream = stream;
    m_recordWriter = new EshRecordWriterVisitor(stream);
}

void EshBinaryWriter::finish()
{
    if (m_openContainers.count != 0)
        throw CsException(7011);
    delete m_recordWriter;
    m_recordWriter = nullptr;
    m_stream = nullptr;
}

EshRecordWriterVisitor& EshBinaryWriter::recordWriter()
{
    if (!m_recordWriter)
        throw CsException(1003);
    return *m_recordWriter;
}

void EshBinaryWriter::write(EshObject& object)
{
    // Called only for its check, so that 1003 is raised before a child count changes.
    recordWriter();
    // This object is one of the children the innermost container expects.
    if (m_pendingChildren.count != 0)
        --m_pendingChildren.top();
    const uint16_t type = object.getType();
    if (EshIsRecordType(type))
    {
        // A container is only opened here; its children arrive through later calls of write, which
        // count down from getNumChildren.
        if (object.isAtom())
            writeAtom(typedAs<EshAtom>(object));
        else
            beginContainer(type, typedAs<EshRecord>(object).getInstance(), static_cast<int32_t>(object.getNumChildren()));
    }
    else
    {
        switch (type)
        {
        case kRoot: writeRoot(typedAs<EshRoot>(object)); break;
        // Closes the innermost container whatever count it has left.
        case kEndOfContainer: endContainer(); break;
        case kDefaultsKind: writeObject(typedAs<EshShapeDefaults>(object)); break;
        case kPatriarchKind: writeObject(typedAs<EshPatriarch>(object)); break;
        case kGroupKind: writeObject(typedAs<EshGroup>(object)); break;
        case kShapeKind: writeObject(typedAs<EshShape>(object)); break;
        case kBackgroundKind: writeObject(typedAs<EshBackground>(object)); break;
        default: throw CsException(1004);
        }
    }
    closeFinishedContainers();
}

void EshBinaryWriter::writeAtom(EshAtom& atom)
{
    recordWriter().writeAtom(atom);
}

void EshBinaryWriter::beginContainer(uint16_t type, int16_t instance, int32_t count)
{
    EshHeader h(EshHeader::ContainerVersion, instance, type, 0, 0);
    recordWriter().beginContainer(h);
    // Pushed only after the record writer has taken the header, so an exception from it leaves
    // both stacks as they were.
    m_openContainers.push(h);
    m_pendingChildren.push(count);
}

void EshBinaryWriter::endContainer()
{
    EshHeader h = m_openContainers.top();
    recordWriter().endContainer(h);
    m_openContainers.pop();
    m_pendingChildren.pop();
}

void EshBinaryWriter::closeFinishedContainers()
{
    // One object can end several levels. If A expects 1 child and that child B expects 2, writing
    // B takes A to 0 but B's 2 on top keeps both open; B's second child takes B to 0, and the loop
    // closes B and then A.
    while (m_openContainers.count != 0 && m_pendingChildren.top() <= 0)
        endContainer();
}

bool EshBinaryWriter::isChildShape()
{
    return false;
}

bool EshBinaryWriter::isChildGroup()
{
    return false;
}

void EshBinaryWriter::writeRoot(EshRoot&) {}

void EshBinaryWriter::writeClientAnchor(EshContentBase&) {}

void EshBinaryWriter::writeClientData(EshContentBase&) {}

void EshBinaryWriter::writeClientTextBox(EshShape&) {}

void EshBinaryWriter::writeOptIfNotEmpty(EshOpt& table)
{
    if (table.getPropertyCount() != 0)
        writeAtom(table);
}

void EshBinaryWriter::writeAnchor(EshContentBase& object)
{
    EshContentData& data = object.getContentData();
    // Reads the child flag that writeObject has just set, so the flag must be settled before the
    // anchor is written.
    if (data.getSp().isChild())
    {
        EshChildAnchor anchor;
        anchor.setBounds(data.getBounds());
        anchor.setReadForm(data.getChildAnchorForm());
        anchor.m_rest = data.getChildAnchorRest();
        writeAtom(anchor);
    }
    else
        writeClientAnchor(object);
}

void EshBinaryWriter::writeObject(EshPatriarch& patriarch)
{
    EshSp sp;
    sp.setShapeId(patriarch.getShapeID());
    sp.setFlag(EshSp::Group, true);
    sp.setFlag(EshSp::Patriarch, true);
    // The count of 0 is never tested while the container is open, because writeAtom leaves the
    // counts alone and endContainer is called directly. Calling write in between would close the
    // container early. The other writeObject overloads that open a container work the same way.
    beginContainer(kShapeContainerType, 0, 0);
    writeAtom(patriarch.getGroupRecord());
    writeAtom(sp);
    endContainer();
}

void EshBinaryWriter::writeObject(EshGroup& group)
{
    EshContentData& data = group.getContentData();
    EshSp& sp = data.getSp();
    sp.setFlag(EshSp::Group, true);
    sp.setFlag(EshSp::HaveAnchor, true);
    // Set or cleared on the group's own shape record at each write, so a value left from reading
    // or an earlier write does not survive.
    sp.setFlag(EshSp::Child, isChildGroup());
    beginContainer(kShapeContainerType, 0, 0);
    writeGroupRecords(group);
    writeClientData(group);
    endContainer();
}

void EshBinaryWriter::writeGroupRecords(EshGroup& group)
{
    EshContentData& data = group.getContentData();
    if (group.getGroupRecord())
        writeAtom(*group.getGroupRecord());
    else
    {
        // A group that was never initialised has an empty coordinate space.
        EshSpgr empty;
        writeAtom(empty);
    }
    writeAtom(data.getSp());
    writeOptIfNotEmpty(data.getPrimary());
    writeOptIfNotEmpty(data.getTertiary());
    writeAnchor(group);
}

void EshBinaryWriter::writeObject(EshShape& shape)
{
    EshContentData& data = shape.getContentData();
    EshSp& sp = data.getSp();
    const int16_t shapeType = sp.getInstance();
    sp.setFlag(EshSp::Child, isChildShape());
    sp.setFlag(EshSp::OleShape, data.getPrimary().isPropertySet(kOleObjectId));
    sp.setFlag(EshSp::HaveMaster, data.getPrimary().isPropertySet(kMasterShape));
    // For a shape, the record instance is its shape type. Types 32 and 40 both count as
    // connectors; 31 and 41 do not.
    sp.setFlag(EshSp::Connector, shapeType >= 32 && shapeType <= 40);
    sp.setFlag(EshSp::HaveAnchor, true);
    beginContainer(kShapeContainerType, 0, 0);
    writeAtom(sp);
    writeOptIfNotEmpty(data.getPrimary());
    writeOptIfNotEmpty(data.getTertiary());
    if (shape.getQuickTimeData().getData().m_length != 0)
        writeAtom(shape.getQuickTimeData());
    writeAnchor(shape);
    writeClientData(shape);
    writeClientTextBox(shape);
    endContainer();
}

void EshBinaryWriter::markBackground(EshBackground& background)
{
    EshContentData& data = background.getContentData();
    EshSp& sp = data.getSp();
    sp.setFlag(EshSp::Background, true);
    sp.setFlag(EshSp::HaveShapeType, true);
    // The instance carries the shape type, which the flag set just above declares to be present.
    sp.setInstance(1);
    if (!data.getPrimary().getAsRead())
    {
        data.getPrimary().setBoolProperty(kLineOn, false);
        data.getPrimary().setBoolProperty(kBackgroundShape, true);
    }
}

void EshBinaryWriter::writeObject(EshBackground& background)
{
    markBackground(background);
    EshContentData& data = background.getContentData();
    EshSp& sp = data.getSp();
    beginContainer(kShapeContainerType, 0, 0);
    writeAtom(sp);
    // Written even when empty, unlike the tertiary table. A background gets no anchor either.
    writeAtom(data.getPrimary());
    writeOptIfNotEmpty(data.getTertiary());
    writeClientData(background);
    endContainer();
}

void EshBinaryWriter::writeObject(EshShapeDefaults& defaults)
{
    EshContentData& data = defaults.getContentData();
    // No container is opened, so the tables land directly in whichever container is innermost.
    writeOptIfNotEmpty(data.getPrimary());
    writeOptIfNotEmpty(data.getTertiary());
}
