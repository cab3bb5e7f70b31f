/*
 * Walks a tree of length-prefixed records and builds drawing objects from it. Two fields hold the
 * state: m_readPosition says which header comes next, and the stack m_containers says which
 * records enclose it; getObjectHeader judges a header by the top of that stack. A read finds a
 * matching header, fills the object through readObject and the parser, and then lets
 * movePastObject advance. Reading bodies leaves m_readPosition alone; after start, movePastObject
 * and the seek calls change it. start must come first, since reading calls fail in checkStarted
 * without it.
 */
#include "formats/officeart/EshBinaryReader.h"

#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshSp.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

// Record types as the stream stores them; getNextHeader returns these even where getObjectHeader
// reports a drawing object.
enum : uint16_t
{
    kDrawingGroupContainer = 0xF000,
    kDrawingContainer = 0xF002,
    kGroupContainer = 0xF003,
    kShapeContainer = 0xF004,
    kGroupRecord = 0xF009,
    kShapeRecord = 0xF00A,
    kPropertyTable = 0xF00B,
    kClientTextBox = 0xF00D,
    kChildAnchor = 0xF00F,
    kClientAnchor = 0xF010,
    kClientData = 0xF011,
    kRegroupItems = 0xF118,
    kDeletedShapes = 0xF11D,
    kQuickTimeData = 0xF121,
    kTertiaryPropertyTable = 0xF122,
    // A version-15 record of this type is stepped over as a whole.
    kOpaqueContainer = 0x36B3,
};

// Types that getObjectHeader puts in place of a raw type. read relies on EshIsRecordType refusing
// them to reach its switch.
enum : uint16_t
{
    kShapeDefaults = 4,
    kPatriarch = 5,
    kGroup = 6,
    kShape = 7,
    kBackground = 12,
};

// Stream positions are 32-bit signed in the stream interface.
const uint64_t kMaxPosition = 0x7FFFFFFFu;

// Containers open at once. Real drawings nest a few levels; the limit keeps
// a stream of nothing but nested container headers from growing the stack
// (by steps of 10) without end.
const uint32_t kMaxOpenContainers = 1024;

// Where a record ends; a negative length is the caller's to refuse.
uint64_t endOf(const EshHeader& h)
{
    // The 64-bit sum cannot wrap, even for an offset and a length near the 32-bit limits. With
    // 8-byte headers, offset 100 and length 20 give 128.
    return static_cast<uint64_t>(h.m_offset) + EshHeader::Size +
           static_cast<uint64_t>(h.m_dataLength < 0 ? 0 : h.m_dataLength);
}

void malformed()
{
    throw CsException(7013);
}

// A child ending at childEnd inside a parent ending at parentEnd must leave
// nothing or room for another header.
void checkFits(uint64_t childEnd, uint64_t parentEnd)
{
    // With a parent ending at 200, a child may end at 200 or at 192 and below; 193 to 199 would
    // leave 1 to 7 bytes, too few for a header.
    if (childEnd > parentEnd || (parentEnd - childEnd >= 1 && parentEnd - childEnd <= 7))
        malformed();
}

// The child headers of a shape container as the parser listed them must
// cover it exactly: the parser stops listing at a negative length or a
// trailing fragment, and does not check that children end inside it.
void checkChildrenCover(const EshContainer& container)
{
    const uint64_t end = endOf(container.getHeader());
    // p is where the next child must start, so a gap or an overlap fails in the loop. An empty
    // container passes, with p equal to end from the outset.
    uint64_t p = static_cast<uint64_t>(container.getOffset()) + EshHeader::Size;
    for (uint32_t i = 0; i < container.getNumChildren(); ++i)
    {
        const EshHeader* child = const_cast<EshContainer&>(container).getChildHeader(static_cast<int32_t>(i));
        if (child->m_offset != p || child->m_dataLength < 0)
            malformed();
        p = endOf(*child);
        checkFits(p, end);
    }
    if (p != end)
        malformed();
}

const EshObjectFactory& defaultFactory()
{
    static const EshObjectFactory factory;
    return factory;
}

template <class T>
T& as(EshObject& object)
{
    T* typed = dynamic_cast<T*>(&object);
    if (!typed)
        throw CsException(1004);
    return *typed;
}

} // namespace

EshBinaryReader::EshBinaryReader()
    : m_stream(nullptr), m_parser(nullptr), m_factory(nullptr), m_startPosition(0), m_endPosition(0),
      m_containers(10), m_readPosition(0)
{
}

EshBinaryReader::~EshBinaryReader()
{
    delete m_parser;
}

void EshBinaryReader::start(SsrwOOStream* stream)
{
    finish();
    if (!stream)
        throw CsException(7001);
    if (stream->getBytesAvailableToRead() <= 7)
        throw CsException(7009);
    m_stream = stream;
    m_parser = new EshParserVisitor(stream, m_factory ? *m_factory : defaultFactory());
    m_startPosition = m_readPosition = stream->getPos();
    m_currentHeader.makeDefault();
    // No valid read position equals this offset, so the next getNextHeader misses the cache and
    // reads from the new stream, even at position 0.
    m_currentHeader.m_offset = 0xFFFFFFFFu;
    try
    {
        const EshHeader h = getNextHeader();
        const uint32_t available = stream->getBytesAvailableToRead();
        // available was taken after the header was read, so it is compared with the body length
        // alone. The last test keeps later positions within the signed 32-bit seeks.
        if (h.m_dataLength < 0 || available < static_cast<uint32_t>(h.m_dataLength) ||
            !EshIsRecordType(h.m_recordType) || endOf(h) > kMaxPosition)
            throw CsException(7009);
        m_endPosition = static_cast<uint32_t>(endOf(h));
        stream->seek(static_cast<int32_t>(m_startPosition), STG_START);
    }
    catch (...)
    {
        // A stream that cannot be read leaves the reader unstarted.
        finish();
        throw;
    }
}

void EshBinaryReader::finish()
{
    m_stream = nullptr;
    delete m_parser;
    m_parser = nullptr;
    m_currentHeader.makeDefault();
    m_startPosition = 0;
    m_endPosition = 0;
    m_containers.count = 0;
}

EshParserVisitor& EshBinaryReader::checkStarted() const
{
    if (!m_stream || !m_parser)
        throw CsException(1003);
    return *m_parser;
}

const EshHeader& EshBinaryReader::getNextHeader()
{
    // The header is cached by its offset, so repeated calls at one position read the stream once.
    // The returned reference is to the cache, which changes with the next read at another
    // position.
    if (m_currentHeader.m_offset != m_readPosition)
    {
        if (m_readPosition > kMaxPosition)
            malformed();
        checkStarted().visit(m_currentHeader, static_cast<int32_t>(m_readPosition));
    }
    return m_currentHeader;
}

void EshBinaryReader::readRecordData(EshRecord& record, const EshHeader& header)
{
    EshParserVisitor& parser = checkStarted();
    if (record.getRecordType() != header.m_recordType)
        throw CsException(1004);
    // The parser is given only the record, so the header must be stored in it before beginRead for
    // the parser to know where the body lies and how long it is.
    record.setHeader(header);
    parser.beginRead(record);
    record.accept(parser);
    parser.endRead(record);
}

void EshBinaryReader::readNextRecord(EshRecord& record)
{
    const EshHeader header = getNextHeader();
    readRecordData(record, header);
}

void EshBinaryReader::readObject(EshAtom& atom)
{
    readNextRecord(atom);
}

void EshBinaryReader::getObjectHeader(uint32_t position, EshHeader& h)
{
    EshParserVisitor& parser = checkStarted();
    // The parent comes from the stack, so a caller listing a container's children must have pushed
    // it first, as readObject(EshContainer&) does.
    const bool topLevel = m_containers.count == 0;
    const EshHeader parent = topLevel ? EshHeader() : m_containers.top();
    const uint64_t parentEnd = topLevel ? m_endPosition : endOf(parent);
    if (static_cast<uint64_t>(position) + EshHeader::Size > parentEnd || position > kMaxPosition)
        malformed();

    parser.visit(h, static_cast<int32_t>(position));
    // A negative length would move a walk backwards.
    if (h.m_dataLength < 0)
        malformed();
    const uint64_t end = endOf(h);
    checkFits(end, parentEnd);

    uint16_t kind = 0;
    if (h.m_recordType == kPropertyTable)
    {
        if (topLevel || parent.m_recordType != kDrawingGroupContainer)
            malformed();
        if (end < parentEnd)
        {
            // A tertiary table right after the primary one belongs to the
            // same shape defaults.
            EshHeader next;
            parser.visit(next, static_cast<int32_t>(end));
            if (next.m_recordType == kTertiaryPropertyTable)
            {
                if (next.m_dataLength < 0)
                    malformed();
                checkFits(endOf(next), parentEnd);
                // The joined length covers both tables: a primary at 100 with 40 bytes ends at
                // 148, a tertiary there with 16 bytes ends at 172, and 40 + 16 + 8 = 64 gives the
                // same end from 100.
                h.m_dataLength += next.m_dataLength + static_cast<int32_t>(EshHeader::Size);
            }
        }
        kind = kShapeDefaults;
    }
    else if (h.m_recordType == kShapeContainer)
    {
        // Inside a group the stack depth matters too: a drawing and its top group make 2 open
        // containers, so the first shape there is the patriarch; a group within them makes 3, and
        // its first shape is a nested group.
        if (topLevel)
            kind = kShape;
        else if (parent.m_recordType == kDrawingContainer)
        {
            // Directly in a drawing: the background shape, or a deleted shape.
            EshContainer container(kShapeContainer);
            // The kind depends on flags inside the shape record, so the container's children must
            // be listed and that record read before the header can be classified.
            readRecordData(container, h);
            const EshHeader* record = container.getHeaderOfType(kShapeRecord);
            if (!record)
                malformed();
            EshSp sp;
            readRecordData(sp, *record);
            if (sp.isBackground())
                kind = kBackground;
            else if (sp.isDeleted())
                kind = kShape;
            else
                malformed();
        }
        else if (parent.m_recordType == kGroupContainer)
        {
            // A group container's first shape describes the group itself:
            // the patriarch for the drawing's top group, a nested group below.
            if (h.m_offset == static_cast<uint64_t>(parent.m_offset) + EshHeader::Size)
                kind = m_containers.count <= 2 ? kPatriarch : kGroup;
            else
                kind = kShape;
        }
        else
            malformed();
    }
    if (kind)
    {
        // Version 0 makes movePastObject step over the whole shape container instead of entering
        // it. Only the caller's header is relabelled; the cache of getNextHeader keeps the raw
        // type, which the readObject calls need.
        h.m_recordType = kind;
        h.m_version = 0;
        h.m_instance = 0;
    }
}

void EshBinaryReader::movePastObject(const EshHeader& h)
{
    checkStarted();
    if (h.m_offset != m_readPosition)
        throw CsException(1004);
    if (h.m_dataLength < 0)
        malformed();
    const bool enter = h.m_version == EshHeader::ContainerVersion && h.m_recordType != kOpaqueContainer;
    // Entering stops just past the header, stepping over goes to the end: for offset 100 and
    // length 20, to 108 or to 128.
    const uint64_t next = enter ? static_cast<uint64_t>(h.m_offset) + EshHeader::Size : endOf(h);
    if (next > m_endPosition)
        throw CsException(1004);
    if (enter && m_containers.count >= kMaxOpenContainers)
        malformed();
    if (enter)
        m_containers.push(h);
    m_readPosition = static_cast<uint32_t>(next);
    if (!enter)
        m_stream->seek(static_cast<int32_t>(m_readPosition), STG_START);
    // One step can close several containers, when a last child ends where its parents end. An
    // empty container is pushed above and popped here at once.
    while (m_containers.count != 0 && m_readPosition >= endOf(m_containers.top()))
        m_containers.pop();
}

bool EshBinaryReader::findObjectHeader(EshHeader& h, uint16_t type)
{
    // Every step moves the read position forward by at least a header, so
    // the walk ends.
    while (m_readPosition < m_endPosition)
    {
        getObjectHeader(m_readPosition, h);
        if (h.m_recordType == type)
            return true;
        movePastObject(h);
    }
    return false;
}

void EshBinaryReader::read(EshRoot& root)
{
    checkStarted();
    if (m_readPosition != m_startPosition)
        throw CsException(7010);
    EshHeader h;
    getObjectHeader(m_startPosition, h);
    root.setNumChildren(0);
    if (h.m_dataLength != 0)
        root.appendChild(h);
}

void EshBinaryReader::read(EshObject& object)
{
    checkStarted();
    const uint16_t type = object.getType();
    EshHeader h;
    if (!findObjectHeader(h, type))
        throw CsException(7000);
    if (EshIsRecordType(type))
    {
        if (object.isContainer())
            readObject(as<EshContainer>(object));
        else
            readObject(as<EshAtom>(object));
    }
    else
    {
        switch (type)
        {
        case kShapeDefaults: readObject(as<EshShapeDefaults>(object)); break;
        case kPatriarch: readObject(as<EshPatriarch>(object)); break;
        case kGroup: readObject(as<EshGroup>(object)); break;
        case kShape: readObject(as<EshShape>(object)); break;
        case kBackground: readObject(as<EshBackground>(object)); break;
        default: throw CsException(1004);
        }
    }
    // h must still describe the read position, so a readObject override that moves it ends in 1004
    // here. For a container this step enters it, ready for its first child.
    movePastObject(h);
}

void EshBinaryReader::readObject(EshContainer& container)
{
    const EshHeader h = getNextHeader();
    if (h.m_dataLength < 0)
        malformed();
    container.setHeader(h);
    container.removeChildren();
    // Pushed for the listing alone, because getObjectHeader takes the parent from the stack. Both
    // ways out pop it again, and read then enters the container through movePastObject.
    m_containers.push(h);
    try
    {
        const uint64_t end = endOf(h);
        uint64_t p = static_cast<uint64_t>(h.m_offset) + EshHeader::Size;
        // A child covers at least its own header, so p grows each round, and checkFits stops a
        // child from ending past the container.
        while (p < end)
        {
            EshHeader child;
            getObjectHeader(static_cast<uint32_t>(p), child);
            // Regroup items are kept out of child lists.
            if (child.m_recordType != kRegroupItems)
                container.addChild(child);
            p = endOf(child);
        }
    }
    catch (...)
    {
        m_containers.pop();
        throw;
    }
    m_containers.pop();
}

void EshBinaryReader::readShapeContainer(EshContainer& container)
{
    // Unlike readObject(EshContainer&), the parser lists the children with raw types and without
    // checking that they fit, hence the second call.
    readNextRecord(container);
    checkChildrenCover(container);
}

void EshBinaryReader::readObject(EshShapeDefaults& defaults)
{
    EshParserVisitor& parser = checkStarted();
    // This is the primary table's own header, not the joined one, so its length ends at the
    // primary table and the tertiary must be looked up again below.
    const EshHeader h = getNextHeader();
    if (h.m_dataLength < 0)
        malformed();
    EshContentData& data = defaults.getContentData();
    readRecordData(h.m_recordType == kPropertyTable ? data.getPrimary() : data.getTertiary(), h);
    // The tertiary table that getObjectHeader joined to a primary one.
    const uint64_t next = endOf(h);
    const uint64_t containerEnd = m_containers.count ? endOf(m_containers.top()) : m_endPosition;
    if (h.m_recordType == kPropertyTable && next + EshHeader::Size <= containerEnd)
    {
        EshHeader following;
        parser.visit(following, static_cast<int32_t>(next));
        if (following.m_recordType == kTertiaryPropertyTable)
            readRecordData(data.getTertiary(), following);
    }
}

void EshBinaryReader::readObject(EshPatriarch& patriarch)
{
    EshContainer container(kShapeContainer);
    readShapeContainer(container);
    // The group record and the shape record, by position.
    readRecordData(patriarch.getGroupRecord(), *container.getChildHeader(0));
    // Only the shape id is kept from this record. A child of another type in either place fails
    // with 1004 in readRecordData.
    EshSp sp;
    readRecordData(sp, *container.getChildHeader(1));
    patriarch.setShapeID(sp.getShapeId());
}

void EshBinaryReader::readObject(EshBackground& background)
{
    EshContainer container(kShapeContainer);
    readShapeContainer(container);
    EshContentData& data = background.getContentData();
    for (uint32_t i = 0; i < container.getNumChildren(); ++i)
    {
        const EshHeader child = *container.getChildHeader(static_cast<int32_t>(i));
        switch (child.m_recordType)
        {
        case kShapeRecord: readRecordData(data.getSp(), child); break;
        case kPropertyTable: readRecordData(data.getPrimary(), child); break;
        case kTertiaryPropertyTable: readRecordData(data.getTertiary(), child); break;
        case kClientData: readClientData(background, child); break;
        // Other records are ignored here, as in a group; a shape refuses them.
        default: break;
        }
    }
}

void EshBinaryReader::readObject(EshShape& shape)
{
    EshContainer container(kShapeContainer);
    readShapeContainer(container);
    EshContentData& data = shape.getContentData();
    for (uint32_t i = 0; i < container.getNumChildren(); ++i)
    {
        const EshHeader child = *container.getChildHeader(static_cast<int32_t>(i));
        switch (child.m_recordType)
        {
        case kShapeRecord: readRecordData(data.getSp(), child); break;
        case kPropertyTable: readRecordData(data.getPrimary(), child); break;
        case kTertiaryPropertyTable: readRecordData(data.getTertiary(), child); break;
        case kClientTextBox: readClientTextBox(shape, child); break;
        // The anchor record itself is not kept: its bounds, read form and rest go into the content
        // data.
        case kChildAnchor:
        {
            EshChildAnchor anchor;
            readRecordData(anchor, child);
            data.getBounds() = anchor.getBounds();
            data.setChildAnchorForm(anchor.getReadForm());
            data.setChildAnchorRest(anchor.m_rest);
            break;
        }
        case kClientAnchor: readClientAnchor(shape, child); break;
        case kClientData: readClientData(shape, child); break;
        case kQuickTimeData: readRecordData(shape.getQuickTimeData(), child); break;
        // Accepted but not read; without this case the default would refuse the shape.
        case kDeletedShapes: break;
        default: malformed();
        }
    }
}

void EshBinaryReader::readObject(EshGroup& group)
{
    EshContainer container(kShapeContainer);
    readShapeContainer(container);
    // The loop dereferences the group record, so it must exist by then. A group that already has
    // one keeps it and is read over.
    if (!group.getGroupRecord())
        group.init();
    EshContentData& data = group.getContentData();
    for (uint32_t i = 0; i < container.getNumChildren(); ++i)
    {
        const EshHeader child = *container.getChildHeader(static_cast<int32_t>(i));
        switch (child.m_recordType)
        {
        case kShapeRecord: readRecordData(data.getSp(), child); break;
        case kPropertyTable: readRecordData(data.getPrimary(), child); break;
        case kTertiaryPropertyTable: readRecordData(data.getTertiary(), child); break;
        case kGroupRecord: readRecordData(*group.getGroupRecord(), child); break;
        case kChildAnchor:
        {
            EshChildAnchor anchor;
            readRecordData(anchor, child);
            data.getBounds() = anchor.getBounds();
            data.setChildAnchorForm(anchor.getReadForm());
            data.setChildAnchorRest(anchor.m_rest);
            break;
        }
        case kClientAnchor: readClientAnchor(group, child); break;
        case kClientData: readClientData(group, child); break;
        default: break;
        }
    }
}

// The hooks run in the middle of the loops above, in stream order, so an override can count only
// on the records that came earlier in the container.
void EshBinaryReader::readClientAnchor(EshContentBase&, const EshHeader&) {}

void EshBinaryReader::readClientData(EshContentBase&, const EshHeader&) {}

void EshBinaryReader::readClientTextBox(EshShape&, const EshHeader&) {}

void EshBinaryReader::mark(EshMark& mark) const
{
    checkStarted();
    // The stack is saved with the position, as a position alone does not tell which containers
    // enclose it.
    mark.m_containers = m_containers;
    mark.m_position = m_readPosition;
}

void EshBinaryReader::seek(const EshMark& mark)
{
    checkStarted();
    m_containers = mark.m_containers;
    m_readPosition = mark.m_position;
}

void EshBinaryReader::seek(const EshContainer& container, uint32_t index)
{
    // The offset identifies the container. The stack is not changed, so the chosen child is read
    // with this container as its parent.
    if (m_containers.top().m_offset != container.getOffset())
        throw CsException(1004);
    m_readPosition = const_cast<EshContainer&>(container).getChildHeader(static_cast<int32_t>(index))->m_offset;
}

void EshBinaryReader::seek(const EshRoot& root, uint32_t index)
{
    // Looked up before the stack is cleared, so that if the lookup throws, the reader stays where
    // it was.
    const uint32_t position = const_cast<EshRoot&>(root).getChildHeader(static_cast<int32_t>(index))->m_offset;
    m_containers.count = 0;
    m_readPosition = position;
}
