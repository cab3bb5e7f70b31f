// The presentation reader's mapping of records to engine objects: text
// records with the text-length carry, OfficeArt roots, groups, tables and
// shapes with their client records, comments, animations left in the file
// and every other record kept whole in a GenericObject.
#include <memory>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/PZ_ObjectFactory.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "engines/presentation/ppt/AnimEshObjectIterators.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptFileRecordTypes.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/PptReread.h"
#include "formats/common/OcMark.h"
#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshVisitor.h"
#include "formats/officeart/EshOptValues.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

using namespace PptFileRecordType;

// How deep below the first record the mapping goes before it refuses.
const uint32_t kMaxDepth = 64;

// Catches the atom among the objects a record visit may reach.
class AtomVisitor : public EshVisitor
{
public:
    using EshVisitor::visit;
    // Remembers the address of the visited atom without owning it; a further visit would replace
    // the earlier one.
    bool visit(EshAtom& atom) override
    {
        m_atom = &atom;
        return true;
    }
    // Stays null when the visit reaches no atom, which the caller has to test for.
    EshAtom* m_atom = nullptr;
};

typedef std::unique_ptr<PZ_Object> ObjectPtr;

// Moves a record into a new GenericObject. The record must not be null, and the caller's pointer
// is empty afterwards, so later access has to go through the object or a reference taken earlier.
// Releasing after the construction keeps the record owned if the constructor throws.
ObjectPtr wrap(std::unique_ptr<EshObject>& record)
{
    ObjectPtr object(new GenericObject(*record));
    record.release();
    return object;
}

// Takes ownership of the new record before reading into it, so a read that throws does not leak
// it.
template <class T>
std::unique_ptr<EshObject> readNew(PptBinaryReader& reader, T* made)
{
    std::unique_ptr<EshObject> record(made);
    reader.read(*record);
    return record;
}

// Passes a mapped child to its parent. Null is accepted and ignored, which lets callers hand over
// the result of mapRecord unchecked; the child is freed if AppendChild throws.
void append(PZ_ObjectContainer& parent, PZ_Object* child)
{
    ObjectPtr held(child);
    if (!held)
        return;
    parent.AppendChild(*held);
    held.release();
}

// Gives 0 for an object that is not a record with a header. The length can come back negative, so
// callers clamp it before making it unsigned.
int32_t recordLength(const EshObject& record)
{
    const EshRecord* withHeader = dynamic_cast<const EshRecord*>(&record);
    return withHeader ? withHeader->getDataLength() : 0;
}

// Whether a child object of the shape is a client text box holding an
// outline text reference.
bool refersToOutlineText(const PZ_Object& shape)
{
    // Looks exactly two levels down, at the shape's children and then at those of each client text
    // box, so it gives a useful answer only after the client records have been appended.
    for (uint32_t i = 0; i < shape.NumChildren(); ++i)
    {
        const PZ_Object* child = shape.GetChild(i);
        if (child->GetShapeType() != kClientTextBox)
            continue;
        for (uint32_t j = 0; j < child->NumChildren(); ++j)
            if (child->GetChild(j)->GetShapeType() == kOutlineTextRef)
                return true;
    }
    return false;
}

} // namespace

// Throws when no presentation has been set, so callers may use the reference without a test.
PZ_Presentation& PZ_PptFileReader::presentation() const
{
    if (!m_presentation)
        throw CsException(1003);
    return *m_presentation;
}

// Entry point for mapping one record and all below it, starting at depth 0. The caller owns the
// returned object and must expect null for a record that has no object.
PZ_Object* PZ_PptFileReader::readSlideShapes(const EshHeader* header, const PZ_Object* parent)
{
    if (!header)
        throw CsException(1004);
    return mapRecord(*header, parent, 0);
}

// Turns the record at the reader's position into an engine object. The header only selects the
// case and the factory's type and version; the record itself is read from the stream. Containers
// call back here with depth + 1 and append the results, so the objects form the same tree as the
// records. The caller owns the result, which is null when the factory cannot make the type.
PZ_Object* PZ_PptFileReader::mapRecord(const EshHeader& header, const PZ_Object* parent, uint32_t depth)
{
    // The first record has depth 0, so depth 64 is still mapped and 65 throws. This bounds the
    // recursion for a deeply nested file.
    if (depth > kMaxDepth)
        throw CsException(4001);
    PptBinaryReader& reader = getBinaryReader();
    PptObjectFactory& factory = getObjectFactory();
    const uint16_t type = header.m_recordType;
    std::unique_ptr<EshObject> record;
    switch (type)
    {
    // The character count is kept in m_textLength for the style record that follows. These
    // characters take two bytes each, so a record of 10 bytes counts as 5; a negative length
    // counts as 0.
    case kTextChars:
        record = readNew(reader, new PptTextCharsAtom());
        m_textLength = static_cast<uint32_t>(recordLength(*record) < 0 ? 0 : recordLength(*record)) / 2;
        return wrap(record).release();
    // Here one byte is one character, so 10 bytes count as 10.
    case kTextBytes:
        record = readNew(reader, new PptTextBytesAtom());
        m_textLength = static_cast<uint32_t>(recordLength(*record) < 0 ? 0 : recordLength(*record));
        return wrap(record).release();
    case kTextHeader:
        // A header begins a new text, so a count left over from an earlier text must not reach
        // this one's style record.
        m_textLength = 0;
        record = readNew(reader, new PptTextHeaderAtom());
        return wrap(record).release();
    case kStyleTextProp:
    case kMasterTextProp:
    {
        record.reset(factory.createObject(type, header.m_version));
        if (!record)
            return nullptr;
        // The count has to be in the atom before the read, so that it is known while the property
        // runs are parsed. It is cleared even if the atom is of another class, so one text's count
        // serves at most one property record.
        if (m_textLength != 0)
        {
            if (PptStyleTextPropertyAtom* style = dynamic_cast<PptStyleTextPropertyAtom*>(record.get()))
                style->m_textLength = static_cast<uint16_t>(m_textLength & 0xFFFF);
            m_textLength = 0;
        }
        reader.read(*record);
        return wrap(record).release();
    }
    case kShapeDefaults:
        record = readNew(reader, new EshShapeDefaults());
        return wrap(record).release();
    case kBackground:
        record = readNew(reader, new PptEshBackground());
        return wrap(record).release();
    case kOfficeArtRoot:
    {
        std::unique_ptr<EshRoot> root(new EshRoot());
        reader.read(*root);
        // The reference stays valid while ownership moves from root to record and on to the
        // object, because the EshRoot itself does not move.
        EshRoot& children = *root;
        record.reset(root.release());
        ObjectPtr object = wrap(record);
        for (uint32_t t = 0; t < children.getNumChildren(); ++t)
        {
            // Mapping a child moves the reader, so each child is sought by its index.
            reader.seek(children, t);
            append(*object, mapRecord(*children.getChildHeader(static_cast<int32_t>(t)), object.get(), depth + 1));
        }
        return object.release();
    }
    case kGroupShape:
    {
        std::unique_ptr<PptEshGroup> group(new PptEshGroup());
        // init() comes before the read, here as well as for the probe in mapGroupContainer.
        group->init();
        reader.read(*group);
        const PptEshGroup& clients = *group;
        record.reset(group.release());
        ObjectPtr object = wrap(record);
        for (uint32_t o = 0; o < clients.getClientCount(); ++o)
        {
            reader.seek(clients, o);
            append(*object, mapRecord(clients.getClientHeader(o), object.get(), depth + 1));
        }
        return object.release();
    }
    case kGroupContainer:
        return mapGroupContainer(header, depth);
    case kShape:
        return mapShape(header, parent, depth);
    case kCommentContainer:
    {
        record.reset(factory.createObject(type, header.m_version));
        PptCommentContainer* container = dynamic_cast<PptCommentContainer*>(record.get());
        if (!container)
            return nullptr;
        reader.read(*record);
        // The Comment is built from the container already read and takes it over, hence the
        // release that follows; container remains usable as a plain pointer while the children are
        // mapped.
        ObjectPtr comment(new Comment(*container));
        record.release();
        if (container->getNumChildren() > 0)
        {
            std::unique_ptr<OcMark> mark(reader.createMark());
            for (uint32_t i = 0; i < container->getNumChildren(); ++i)
                append(*comment, mapRecord(*container->getChildHeader(static_cast<int32_t>(i)), comment.get(),
                                           depth + 1));
            // Puts the reader back where it stood after the container's own read, whatever the
            // children did to it.
            reader.seek(mark.get());
        }
        return comment.release();
    }
    // The animation tree is not mapped into objects. An iterator gets the container and a mark of
    // the position after its read, and the FileProxy holds that iterator. Ownership moves in
    // steps: record and mark are released once the iterator exists, and the iterator once the
    // proxy exists.
    case kTimeNodeContainer:
    {
        record.reset(factory.createObject(type, header.m_version));
        if (!record)
            return nullptr;
        reader.read(*record);
        std::unique_ptr<OcMark> mark(reader.createMark());
        std::unique_ptr<AnimContEshObjectIterator> walk(
            new AnimContEshObjectIterator(Smart_ptr<PZ_PptFileReader>(this), factory, record.get(), mark.get()));
        record.release();
        mark.release();
        ObjectPtr proxy(new FileProxy(walk.get()));
        walk.release();
        return proxy.release();
    }
    // Besides returning the wrapped store, this call fills the presentation's image list.
    case kBlipStore:
        return readImageList();
    default:
        break;
    }

    record.reset(factory.createObject(type, header.m_version));
    if (!record)
        return nullptr;
    reader.read(*record);
    ObjectPtr object = wrap(record);
    // wrap() has emptied record, so the record is reached through its new owner.
    EshObject& read = *object->getEshObject();
    if (!read.isAtom())
    {
        if (read.getNumChildren() > 0)
        {
            std::unique_ptr<OcMark> mark(reader.createMark());
            for (uint32_t i = 0; i < read.getNumChildren(); ++i)
            {
                // A container that cannot supply full headers still gives each child's version and
                // type, which is all the mapping needs to choose a case; the other fields are 0.
                // When a real header is available it replaces this one.
                EshHeader child(static_cast<uint8_t>(read.getChildVersion(i)), 0, read.getChildType(i), 0, 0);
                if (EshRecord* withHeaders = dynamic_cast<EshRecord*>(&read))
                    if (const EshHeader* h = withHeaders->getChildHeader(static_cast<int32_t>(i)))
                        child = *h;
                append(*object, mapRecord(child, object.get(), depth + 1));
            }
            reader.seek(mark.get());
        }
        return object.release();
    }
    // Only atoms get this far. One whose payload was left unread gets a retriever, except for
    // sound data and embedded fonts, which are returned without one.
    AtomVisitor visitor;
    read.accept(visitor);
    if (visitor.m_atom && visitor.m_atom->hasUnreadBinaryData() && type != kSoundData && type != kFontEmbedData)
    {
        // The record's own header tells where it starts; the payload is read
        // again from there when it is asked for.
        object->takeBinaryDataRetriever(new BinaryDataRetriever(
            Smart_ptr<PZ_PptFileReader>(this), visitor.m_atom->getOffset(), type, visitor.m_atom->getVersion()));
    }
    return object.release();
}

// Maps a container as a Table or a Group. The class must be known before the object is made, so
// the first child is read once as a probe and then again with the others when they are mapped.
PZ_Object* PZ_PptFileReader::mapGroupContainer(const EshHeader& header, uint32_t depth)
{
    PptBinaryReader& reader = getBinaryReader();
    std::unique_ptr<PptContainer> container(new PptContainer(header));
    reader.read(static_cast<EshObject&>(*container));
    std::unique_ptr<OcMark> mark(reader.createMark());
    bool table = false;
    // An empty container, or one whose first child is not a group shape, becomes a plain Group.
    if (container->getNumChildren() > 0 && container->getChildType(0) == kGroupShape)
    {
        reader.seek(mark.get());
        reader.seek(*container, 0);
        PptEshGroup probe;
        probe.init();
        reader.read(probe);
        const EshGroupProperties& properties = probe.getGroupProperties();
        // The flag is looked at only if the table properties are set; both must hold for a Table.
        table = properties.isTablePropertiesSet() && properties.getTableProperties().m_flag0;
    }
    ObjectPtr object(table ? static_cast<PZ_Object*>(new Table(*container))
                           : static_cast<PZ_Object*>(new Group(*container)));
    // The new object owns the container from here on; the reference serves the loop.
    PptContainer& children = *container.release();
    for (uint32_t w = 0; w < children.getNumChildren(); ++w)
    {
        // Returning to the mark first gives each seek to a child the same starting place. The
        // object goes along as parent, which is how mapShape learns that a shape lies in a table.
        reader.seek(mark.get());
        reader.seek(children, w);
        append(*object, mapRecord(*children.getChildHeader(static_cast<int32_t>(w)), object.get(), depth + 1));
    }
    return object.release();
}

// Maps a shape in two stages, since its final class can depend on its client records. An object is
// made from the shape record alone, the client records are mapped into it, and it is then replaced
// if they show it to be an outline text box or a voice note.
PZ_Object* PZ_PptFileReader::mapShape(const EshHeader&, const PZ_Object* parent, uint32_t depth)
{
    PptBinaryReader& reader = getBinaryReader();
    // Taken before the shape is read, because reread() needs the start of the record.
    std::unique_ptr<OcMark> start(reader.createMark());
    std::unique_ptr<PptEshShape> shape(new PptEshShape());
    reader.read(*shape);
    const int16_t shapeType = shape->getShapeProperties().getShapeType();
    // Only the direct parent counts, and a null parent means the shape is not in a table.
    const bool inTable = parent && queryForTableType(*parent);
    PptEshShape& record = *shape;
    // Whether the text lives in the outline is known once the client
    // records are read: such a rectangle is read again below.
    ObjectPtr object(newShapeObject(record, shapeType, inTable, false));
    shape.release();

    // Client records become children of the object, which the checks below search; the reader then
    // returns to where it stood after the shape.
    if (record.getClientCount() > 0)
    {
        std::unique_ptr<OcMark> clients(reader.createMark());
        for (uint32_t i = 0; i < record.getClientCount(); ++i)
            append(*object, mapRecord(record.getClientHeader(i), object.get(), depth + 1));
        reader.seek(clients.get());
    }
    // A cell's text-box flags stay as the file has them: marking it to fit
    // its text would be written back, and LibreOffice then shrinks the
    // table's rows to their texts.
    if (!queryForAutoShapeType(*object))
        return object.release();
    // The replacement is complete before reset() deletes the first object, from which it is made.
    if (shapeType == 1 && refersToOutlineText(*object))
    {
        // Read again as a text box; the children move over.
        object.reset(reread<Textbox, PptEshShape>(reader, *start, *object));
    }
    else if (shapeType == 75)
    {
        // The shape becomes a voice note only if it has an id and the sound list knows that id as
        // a sound; otherwise the first object stays. hasValue() must be tested before get() is
        // dereferenced.
        const ObjectOrNothing<uint32_t> id = VoiceNote::getExObjID(*object);
        if (id.hasValue() && presentation().GetSoundList().IsSound(*id.get()))
        {
            VoiceNote* note = reread<VoiceNote, PptEshShape>(reader, *start, *object);
            // object owns the note from here, and note is only borrowed to look up its picture
            // number for the presentation.
            object.reset(note);
            const EshShape* fill = note->getShape();
            if (fill && fill->getImageData().isBlipSet())
                presentation().setVoiceNoteImage(ObjectOrNothing<uint32_t>(fill->getImageData().getBlip()));
        }
    }
    return object.release();
}

} // namespace PptFilter
} // namespace ORX
