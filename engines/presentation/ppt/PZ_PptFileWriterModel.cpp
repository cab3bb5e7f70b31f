// The presentation writer's records from the model: the document with its
// lists, environment, external objects and sounds, every master, slide and
// notes page with its drawing, and the pictures. Each container's child
// headers are rebuilt from the objects that follow it, since the binary
// writer closes a container when its expected children have been written.
#include "engines/presentation/ppt/PZ_PptFileWriter.h"

#include <cstring>
#include <memory>
#include <string>

#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "engines/presentation/ppt/PptFileRecordTypes.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryDataAtom.h"
#include "formats/powerpoint/PptBinaryWriter.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"

#include <zlib.h>

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

using namespace PptFileRecordType;

// The bytes of a blip after its identifier: the tag byte.
const uint32_t kBitmapBlipExtra = 17;
// A metafile blip's bytes before the picture: identifier and 34-byte header.
const uint32_t kMetafileBlipExtra = 16 + 34;
// A BMP file opens with a 14-byte file header before the DIB's own info header; blips hold only
// what follows it.
const uint32_t kFileHeaderSize = 14;

// Only the type matters in a header made here. Version, instance and length stay zero, because
// these headers announce which children will follow and the real records carry their own values.
EshHeader childHeader(uint32_t type)
{
    return EshHeader(0, 0, static_cast<uint16_t>(type), 0, 0);
}

// Rebuilds the child headers of the record that the object's children will
// follow: one header per child, of the child's type. A container whose
// object has no children is emptied, so the writer closes it at once;
// atoms stay as they are.
void SetChildrenHeaders(PZ_Object& object)
{
    // An object without a record has nothing to announce. The child headers are thrown away and
    // rebuilt on each call, so calling this again after the model gained or lost children is
    // correct, and WriteDocument relies on that.
    EshObject* record = object.getEshObject();
    if (!record)
        return;
    const uint32_t n = object.NumChildren();
    if (PptEshClientContainer* clients = dynamic_cast<PptEshClientContainer*>(record))
    {
        clients->removeChildren();
        for (uint32_t i = 0; i < n; ++i)
            clients->addChild(childHeader(object.GetChild(i)->GetShapeType()));
    }
    else if (EshRoot* root = dynamic_cast<EshRoot*>(record))
    {
        root->removeChildren();
        for (uint32_t i = 0; i < n; ++i)
            root->appendChild(childHeader(object.GetChild(i)->GetShapeType()));
    }
    else if (EshContainer* container = dynamic_cast<EshContainer*>(record))
    {
        container->removeChildren();
        for (uint32_t i = 0; i < n; ++i)
            container->addChild(childHeader(object.GetChild(i)->GetShapeType()));
    }
}

// A DIB picture starting with a bitmap file header is stored without it.
uint32_t skippedBytes(const PZ_Image& image)
{
    // The size test comes before the two signature bytes are read, so a shorter buffer is not
    // touched. For example, a 1,014-byte DIB starting with BM gives 14 and 1,000 bytes are stored.
    // The size in the blip store entry and the blip itself both use this result, which keeps them
    // in agreement.
    const unsigned char* b = image.getBuffer();
    return image.getType() == EshBlipType_dib && image.getSize() >= kFileHeaderSize && b[0] == 'B' && b[1] == 'M'
               ? kFileHeaderSize
               : 0;
}

bool isMetafileType(uint32_t type)
{
    return type == EshBlipType_emf || type == EshBlipType_wmf || type == EshBlipType_pict;
}

// Reads a little-endian number of 2 or 4 bytes and sign-extends it: the bytes F6 FF read as 2
// bytes give -10. A caller that wants an unsigned value has to mask or cast the result.
int64_t leWord(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return bytes == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// A metafile's size in EMU (914,400 per inch) from its own header: an EMF's
// frame in 1/100 mm, a placeable WMF's box in its units per inch, a PICT's
// frame in points; 0 where the header gives none.
CsPoint<int32_t> metafileSizeEmu(const PZ_Image& image)
{
    const unsigned char* b = image.getBuffer();
    const uint32_t n = image.getSize();
    int64_t w = 0, h = 0;
    if (!b)
        return CsPoint<int32_t>(0, 0);
    // An EMF's first record is of type 1 and its frame lies in bytes 24 to 39, hence the 40-byte
    // minimum. One hundredth of a millimetre is 360 EMU, so a frame 2,540 wide gives 914,400, one
    // inch.
    if (image.getType() == EshBlipType_emf && n >= 40 && leWord(b, 4) == 1)
    {
        w = (leWord(b + 32, 4) - leWord(b + 24, 4)) * 360;
        h = (leWord(b + 36, 4) - leWord(b + 28, 4)) * 360;
    }
    else if (image.getType() == EshBlipType_wmf && n >= 16 && static_cast<uint32_t>(leWord(b, 4)) == 0x9AC6CDD7u)
    {
        // The units per inch are unsigned, so the mask turns a sign-extended value back: 40,000
        // would otherwise come out negative. Zero units leave the size at 0 and avoid a division
        // by zero. A box 1,440 wide at 1,440 units per inch gives 914,400.
        const int64_t inch = leWord(b + 14, 2) & 0xFFFF;
        if (inch > 0)
        {
            w = (leWord(b + 10, 2) - leWord(b + 6, 2)) * 914400 / inch;
            h = (leWord(b + 12, 2) - leWord(b + 8, 2)) * 914400 / inch;
        }
    }
    else if (image.getType() == EshBlipType_pict)
    {
        if (const PZ_Image::MetafileAttributes* a = image.getMetafileAttributes().get())
        {
            // A point is 1/72 inch, and 914,400 / 72 is 12,700 EMU.
            w = static_cast<int64_t>(a->getDimensions()[0]) * 12700;
            h = static_cast<int64_t>(a->getDimensions()[1]) * 12700;
        }
    }
    // A size that is negative, as from a reversed box, or too large for 32 bits becomes 0, which
    // stands for unknown; it is not cut to the nearest limit. The products above are computed in
    // 64 bits so that this test sees the true value.
    const auto clamp = [](int64_t v) { return v > 0 && v <= INT32_MAX ? static_cast<int32_t>(v) : 0; };
    return CsPoint<int32_t>(clamp(w), clamp(h));
}

// The record instance that names a metafile blip's kind.
uint16_t metafileInstance(uint32_t type)
{
    return type == EshBlipType_emf ? 0x3D4 : type == EshBlipType_wmf ? 0x216 : 0x542;
}

// Keeps a new record alive while the model holds it: wrapped in an object.
GenericObject* wrapped(EshObject* record)
{
    // The guard frees the record if the object's constructor throws; after the release this
    // function no longer owns it.
    std::unique_ptr<EshObject> held(record);
    GenericObject* object = new GenericObject(*held);
    held.release();
    return object;
}

// Wraps the record and inserts it at the index. If the insertion throws, the new object is freed
// here. After it, the returned pointer is for use only: the callers here never delete it, and some
// ignore it.
PZ_Object* insertNew(PZ_Object& parent, EshObject* record, uint32_t index)
{
    std::unique_ptr<PZ_Object> object(wrapped(record));
    parent.InsertChild(*object, index);
    return object.release();
}

// The instance tells apart the strings of one container. WriteSounds numbers them 0 for the name,
// 1 for the extension, 2 for the id and from 3 on for the rest.
void writeCString(PptBinaryWriter& writer, const CsString& text, int16_t instance)
{
    PptCString string;
    EshHeader header = string.getHeader();
    header.m_instance = instance;
    string.setHeader(header);
    string.m_text = text;
    writer.write(string);
}

CsString decimal(uint32_t value)
{
    CsString out;
    out.append(std::to_string(value).c_str());
    return out;
}

// Hands a payload over to the writer; the block only borrows the bytes.
void writeBytes(PptBinaryWriter& writer, const unsigned char* bytes, uint32_t size)
{
    // This writes bare bytes without a record header, so the atom they belong to must have been
    // written immediately before.
    OcBinaryData data;
    data.setBuffer(const_cast<unsigned char*>(bytes), size);
    writer.write(data);
}

// Writes every record of a text list as it stands; a container of the list
// is written as a new one holding copies of its children's headers.
void writeTextRecord(PptBinaryWriter& writer, EshObject& record)
{
    PptObjectContainer* children = dynamic_cast<PptObjectContainer*>(&record);
    if (!children)
    {
        writer.write(record);
        return;
    }
    PptContainer container(children->getType());
    // Null children are left out here and again in the loop that writes the records. The two loops
    // must skip the same ones, or the container would announce more children than it gets.
    for (uint32_t i = 0; i < children->getNumChildren(); ++i)
        if (EshObject* child = children->getChild(i))
            container.addChild(EshChildHeaderOf(*child));
    writer.write(container);
    for (uint32_t i = 0; i < children->getNumChildren(); ++i)
        if (EshObject* child = children->getChild(i))
            writeTextRecord(writer, *child);
}

// Writes each font of the table by its kind.
class WriterVisitor : public FontVisitor
{
public:
    explicit WriterVisitor(PZ_PptFileWriter& writer) : m_writer(writer) {}
    void visit(PZ_FontEntity& font) override { m_writer.WriteFont(font); }
    void visit(PZ_EmbeddedFontInt& font) override { m_writer.WriteFont(font); }

private:
    PZ_PptFileWriter& m_writer;
};

} // namespace

// The animation subtree of a file proxy, written from the source file.
class WriterObjectVisitor : public ObjectVisitor
{
public:
    explicit WriterObjectVisitor(PZ_PptFileWriter& writer) : m_writer(writer) {}
    using ObjectVisitor::visit;
    void visit(FileProxy& proxy) override { m_writer.writeFileProxy(proxy); }
    // Any other object of the type (a tree built in memory, as a .pptx's
    // conversion makes it): a plain container with its children, whose
    // headers it announces first.
    void visit(PZ_Object& object) override
    {
        // An object without a record adds no container of its own, but its children are still
        // written. Nested time node containers come back here through writeChildrenOf,
        // WriteSlideShapes and WriteAnimCont, so the whole tree is walked by recursion.
        if (EshObject* record = object.getEshObject())
        {
            SetChildrenHeaders(object);
            m_writer.getBinaryWriter().write(*record);
        }
        m_writer.writeChildrenOf(object);
    }

private:
    PZ_PptFileWriter& m_writer;
};

// ---- The document ----------------------------------------------------------

PZ_Object* PZ_PptFileWriter::GetSlideList()
{
    // The slide list is the second record of its type in the document, counted from 1. A missing
    // one is inserted ahead of the last child, so that child stays last: with 7 children the list
    // goes to index 6. Its old contents are dropped because WriteDocument builds them anew from
    // the slides' outline text.
    PZ_Object& document = *m_presentation->GetDocument();
    PZ_Object* list = document.GetChild(kSlideList, 2);
    if (!list)
    {
        EshHeader header(0xF, 0, kSlideList, 0, 0);
        const uint32_t at = document.NumChildren() == 0 ? 0 : document.NumChildren() - 1;
        list = insertNew(document, new PptContainer(header), at);
    }
    list->ClearChildren();
    return list;
}

PZ_Object* PZ_PptFileWriter::GetNoteSlideList()
{
    // The notes list is the third record of the type, so GetSlideList must have run first and made
    // the second one if it was missing. Inserting ahead of the last child again puts this list
    // behind a slide list just added there. The list comes back empty for UpdateDocument to fill.
    PZ_Object& document = *m_presentation->GetDocument();
    PZ_Object* list = document.GetChild(kSlideList, 3);
    if (!list)
    {
        EshHeader header(0xF, 2, kSlideList, 0, 0);
        const uint32_t at = document.NumChildren() == 0 ? 0 : document.NumChildren() - 1;
        list = insertNew(document, new PptContainer(header), at);
    }
    list->ClearChildren();
    return list;
}

// Brings the document object in line with the model before anything of it is written: references
// to slides, the two page lists, and the containers for external objects and sounds that the model
// now needs. It changes the model's document tree but writes nothing.
void PZ_PptFileWriter::UpdateDocument()
{
    PZ_Presentation& presentation = *m_presentation;
    PZ_Object& document = *presentation.GetDocument();
    presentation.RenumberSlideJumps();
    presentation.DropDeletedSlidesFromShows();
    // Without a notes master the document atom keeps the reference it has.
    if (Smart_ptr<PZ_Notes> notesMaster = presentation.GetMasterNoteSlide())
        if (PZ_Object* atom = document.GetChildByType(kDocumentAtom))
            if (PptDocumentAtom* record = dynamic_cast<PptDocumentAtom*>(atom->getEshObject()))
                record->m_notesMasterPersist = notesMaster->GetPersistRef();
    // Called for its effect, since the returned list is not needed: it makes or empties the second
    // list, which has to exist before the third is looked up on the next line.
    GetSlideList();
    PZ_Object* notes = GetNoteSlideList();
    for (uint32_t i = 0; i < presentation.SlideCount(); ++i)
    {
        Smart_ptr<PZ_Slide> slide = presentation.Slide(i);
        if (!slide->GetNoteSlide())
            continue;
        // One persist atom per slide that has a notes page, in slide order; slides without one
        // leave no gap. With notes on slides 1 and 3 only, the list gets two atoms. The pointer is
        // released only as it is handed to insertNew, so a throw while the atom is filled does not
        // leak it.
        std::unique_ptr<PptSlidePersistAtom> persist(new PptSlidePersistAtom());
        slide->setNotesSlidePersistAtom(presentation, *persist);
        insertNew(*notes, persist.release(), notes->NumChildren());
    }
    // An external object list that is missing goes in as the second child, after the first record
    // of the document, or at index 0 when the document has no children. It starts empty;
    // WriteExObjList supplies its atom and the added objects.
    if ((!presentation.GetExObjList().getLoaded().empty() || !presentation.GetExObjList().getAdded().empty()) &&
        !document.GetChildByType(kExObjList))
        insertNew(document, new PptContainer(kExObjList), document.NumChildren() == 0 ? 0 : 1);
    if (!presentation.GetSoundList().getSounds().empty() && !document.GetChildByType(kSoundCollection))
    {
        // The sound collection goes directly behind the environment. If the index found is not
        // that of a child, the collection is appended at the end instead.
        const uint32_t environment = document.GetIndexOfChild(kEnvironment, 1);
        const uint32_t at = environment < document.NumChildren() ? environment + 1 : document.NumChildren();
        insertNew(document, new PptContainer(kSoundCollection), at);
    }
    SetChildrenHeaders(document);
}

void PZ_PptFileWriter::WriteDocument(ProgressDivisor& progress)
{
    PZ_Object* document = m_presentation->GetDocument();
    // A presentation without a document record cannot be saved; this is found before the document
    // tree is changed.
    if (!document || !document->getEshObject())
        throw CsException(23554);
    UpdateDocument();
    m_presentation->UpdateDrawingGroup();
    SetImageList(*document);
    // The headers set by UpdateDocument may be out of date by now, because SetImageList can add a
    // drawing group to the document. They must be final before the document record is written in
    // the lines below.
    SetChildrenHeaders(*document);
    PptBinaryWriter& writer = getBinaryWriter();
    writer.write(*document->getEshObject());
    // Counts the lists of the slide list type as they pass. The second is the slide list and is
    // built from the outline text; the first and third are written as ordinary objects. The number
    // has to agree with the one GetSlideList looks up.
    uint32_t lists = 0;
    for (uint32_t i = 0; i < document->NumChildren(); ++i)
    {
        PZ_Object& child = *document->GetChild(i);
        switch (child.GetShapeType())
        {
        case kExObjList:
            WriteExObjList(child);
            break;
        case kEnvironment:
            WriteEnvironment(child);
            break;
        case kSoundCollection:
            WriteSoundCollection(progress);
            break;
        case kSlideList:
            if (++lists == 2)
            {
                PptContainer* list = dynamic_cast<PptContainer*>(child.getEshObject());
                if (!list)
                    throw CsException(1004);
                // Every slide first adds the headers of its outline text to the list, then the
                // list is written, then the texts themselves. Both loops go through the slides in
                // the same order, so the records match the headers announced for them.
                list->removeChildren();
                for (uint32_t s = 0; s < m_presentation->SlideCount(); ++s)
                    m_presentation->Slide(s)->SetOutlineTextHeaders(*list);
                writer.write(*list);
                for (uint32_t s = 0; s < m_presentation->SlideCount(); ++s)
                    WriteTextOnSlideObjects(m_presentation->Slide(s)->GetOutlineText());
                break;
            }
            WriteSlideShapes(&child);
            break;
        default:
            WriteSlideShapes(&child);
            break;
        }
    }
}

void PZ_PptFileWriter::WriteTextOnSlideObjects(PptTextOnSlide* texts)
{
    // A slide without outline text adds no records. The vector may hold null entries, which are
    // passed over.
    if (!texts)
        return;
    for (uint32_t i = 0; i < texts->m_count; ++i)
        if (EshObject* record = texts->m_vector[i])
            writeTextRecord(getBinaryWriter(), *record);
}

// ---- Environment, external objects and sounds --------------------------------

void PZ_PptFileWriter::WriteEnvironment(PZ_Object& environment)
{
    // The headers follow what is written: the font collection holds the
    // font table, whatever objects the reader hung below it.
    SetChildrenHeaders(environment);
    PptBinaryWriter& writer = getBinaryWriter();
    writer.write(*environment.getEshObject());
    PZ_FontTable& fonts = m_presentation->FontTable();
    for (uint32_t i = 0; i < environment.NumChildren(); ++i)
    {
        PZ_Object& child = *environment.GetChild(i);
        if (child.GetShapeType() != kFontCollection)
        {
            WriteSlideShapes(&child);
            continue;
        }
        // The collection is rebuilt with one header per font of the table. With three fonts of
        // which the second is embedded, it announces an entity, an embedded data atom and an
        // entity. The loop with the visitor must then write them in the same order.
        PptContainer* collection = dynamic_cast<PptContainer*>(child.getEshObject());
        if (!collection)
            throw CsException(1004);
        collection->removeChildren();
        for (uint32_t f = 0; f < fonts.FontCount(); ++f)
        {
            const bool embedded = dynamic_cast<PZ_EmbeddedFontInt*>(fonts.Font(f).get()) != nullptr;
            collection->addChild(childHeader(embedded ? PptFontEmbedDataAtom::RecordType : 4023));
        }
        writer.write(*collection);
        // The visitor selects the WriteFont overload for each font's class, which has to agree
        // with the dynamic_cast that chose its header above.
        WriterVisitor visitor(*this);
        for (uint32_t f = 0; f < fonts.FontCount(); ++f)
            fonts.Font(f)->accept(visitor);
    }
}

void PZ_PptFileWriter::WriteFont(PZ_FontEntity& font)
{
    // The collection has already announced this font, so a missing record must stop the save and
    // cannot just be skipped.
    if (!font.getRecord())
        throw CsException(1004);
    getBinaryWriter().write(*font.getRecord());
}

void PZ_PptFileWriter::WriteFont(PZ_EmbeddedFontInt& font)
{
    // The buffer handed out by the font is owned and freed here. A font without bytes still writes
    // its atom, since the font collection has announced a header for it.
    const uint32_t size = font.GetSize();
    std::unique_ptr<unsigned char[]> bytes(font.GetBuffer());
    PptFontEmbedDataAtom atom;
    getBinaryWriter().write(atom);
    if (bytes && size > 0)
        writeBytes(getBinaryWriter(), bytes.get(), size);
}

void PZ_PptFileWriter::WriteExObjList(PZ_Object& list)
{
    const PZ_ExObjList& objects = m_presentation->GetExObjList();
    // Sounds added since the load; those read are among the list's objects.
    const uint32_t added = static_cast<uint32_t>(objects.getAdded().size());
    // With nothing added, the list is written like any other object, with the atom it has.
    // Otherwise the list is put together anew below, because its atom needs a new seed and the
    // added sounds are not among its children.
    if (added == 0)
    {
        WriteSlideShapes(&list);
        return;
    }
    // Child 0 is taken to be the list's atom and is replaced by a new one, so only the children
    // from index 1 on are kept. An atom with two objects and one added sound gives kept = 2 and 1
    // + 2 + 1 = 4 headers. A list just made by UpdateDocument has no children, and kept is 0.
    const uint32_t kept = list.NumChildren() == 0 ? 0 : list.NumChildren() - 1;
    PptBinaryWriter& writer = getBinaryWriter();
    PptContainer container(kExObjList);
    container.addChild(childHeader(PptExObjListAtom::RecordType));
    for (uint32_t i = 1; i <= kept; ++i)
        container.addChild(childHeader(list.GetChild(i)->GetShapeType()));
    for (uint32_t i = 0; i < added; ++i)
        container.addChild(childHeader(kWaveAudio));
    writer.write(container);
    PptExObjListAtom atom;
    // The seed is the last id in use, taken from the model so that it covers the added sounds too.
    atom.m_seed = static_cast<int32_t>(objects.GetLastID());
    writer.write(atom);
    for (uint32_t i = 1; i <= kept; ++i)
        WriteSlideShapes(list.GetChild(i));
    WriteExObjs();
}

void PZ_PptFileWriter::WriteExObjs()
{
    PptBinaryWriter& writer = getBinaryWriter();
    for (const auto& entry : m_presentation->GetExObjList().getAdded())
    {
        const Smart_ptr<PZ_ExObjWav>& wav = entry.second;
        // Both atoms are needed for the two headers announced below, so an incomplete entry fails
        // before its container is written.
        if (!wav || !wav->getMediaAtom() || !wav->getAudioAtom())
            throw CsException(1004);
        PptContainer container(kWaveAudio);
        container.addChild(childHeader(wav->getMediaAtom()->getType()));
        container.addChild(childHeader(wav->getAudioAtom()->getType()));
        writer.write(container);
        writer.write(*wav->getMediaAtom());
        writer.write(*wav->getAudioAtom());
    }
}

void PZ_PptFileWriter::WriteSoundCollection(ProgressDivisor& progress)
{
    // The collection is written from the presentation's sound list alone; the children of the
    // document's collection object are not looked at. An empty list gives an empty container
    // without a seed atom.
    const auto& sounds = m_presentation->GetSoundList().getSounds();
    PptContainer container(kSoundCollection);
    if (!sounds.empty())
    {
        container.addChild(childHeader(PptSoundCollAtom::RecordType));
        for (size_t i = 0; i < sounds.size(); ++i)
            container.addChild(childHeader(kSound));
    }
    getBinaryWriter().write(container);
    if (!sounds.empty())
        WriteSounds(progress);
}

void PZ_PptFileWriter::WriteSounds(ProgressDivisor& progress)
{
    const auto& sounds = m_presentation->GetSoundList().getSounds();
    PptBinaryWriter& writer = getBinaryWriter();
    PptSoundCollAtom seed;
    // The seed is the id of the last entry. This needs at least one sound, which
    // WriteSoundCollection checks before the call.
    seed.m_seed = static_cast<int32_t>(sounds.rbegin()->first);
    writer.write(seed);
    for (const auto& entry : sounds)
    {
        PZ_SoundBase& sound = *entry.second;
        const std::vector<CsString>& strings = sound.getStrings();
        // Name, extension and id, then the strings read after them.
        const size_t extra = strings.size() > 2 ? strings.size() - 2 : 0;
        // With five strings extra is 3, so six string headers and one data header are announced.
        // The strings at index 0 and 1 get instances 0 and 1, the id gets 2 from the entry's key,
        // and those at index 2 to 4 get instances 3 to 5. Missing names or extensions are written
        // as empty strings, so the count holds.
        PptContainer container(kSound);
        for (size_t i = 0; i < 3 + extra; ++i)
            container.addChild(childHeader(PptCString::RecordType));
        container.addChild(childHeader(PptSoundDataAtom::RecordType));
        writer.write(container);
        writeCString(writer, strings.size() > 0 ? strings[0] : CsString(), 0);
        writeCString(writer, strings.size() > 1 ? strings[1] : CsString(), 1);
        writeCString(writer, decimal(entry.first), 2);
        for (size_t i = 0; i < extra; ++i)
            writeCString(writer, strings[2 + i], static_cast<int16_t>(3 + i));
        WriteSound(sound);
        progress.increment(1);
    }
}

void PZ_PptFileWriter::WriteSound(PZ_SoundBase& sound)
{
    // The data atom is written even when the sound cannot be loaded or is empty, because its
    // container has announced it.
    Smart_ptr<PZ_Sound> loaded = sound.getSound();
    PptSoundDataAtom atom;
    getBinaryWriter().write(atom);
    if (loaded && loaded->getSize() > 0)
        writeBytes(getBinaryWriter(), loaded->getBuffer(), loaded->getSize());
}

// ---- Pages -------------------------------------------------------------------

void PZ_PptFileWriter::WriteMasterSlides(ProgressDivisor& progress)
{
    for (uint32_t i = 0; i < m_presentation->MasterSlideCount(); ++i)
    {
        Smart_ptr<PZ_MasterSlide> master = m_presentation->MasterSlide(i);
        WriteSlide(master.get());
        progress.increment(1);
    }
    // The notes master is optional, and WriteSlide does nothing for null. Write counts its record
    // only where there is one.
    Smart_ptr<PZ_Notes> notesMaster = m_presentation->GetMasterNoteSlide();
    WriteSlide(notesMaster.get());
    // This step is taken even without a notes master, since the total set in Write reserves one
    // for it.
    progress.increment(1);
}

void PZ_PptFileWriter::WriteSlides(ProgressDivisor& progress)
{
    for (uint32_t i = 0; i < m_presentation->SlideCount(); ++i)
    {
        Smart_ptr<PZ_Slide> slide = m_presentation->Slide(i);
        // A notes page goes out ahead of its slide as a top-level record of its own. Write
        // therefore counts two records for such a slide, while the progress counts the pair as one
        // step.
        if (Smart_ptr<PZ_Notes> notes = slide->GetNoteSlide())
            WriteSlide(notes.get());
        WriteSlide(slide.get());
        progress.increment(1);
    }
}

void PZ_PptFileWriter::WriteSlide(PZ_SlideBase* slide)
{
    if (!slide)
        return;
    PptContainer* container = slide->GetSlideContainer();
    PptContainer* drawing = slide->GetDrawingContainer();
    EshRoot* root = slide->GetDrawingRoot();
    EshContainer* eshDrawing = slide->GetEshDrawingContainer();
    EshContainer* group = slide->GetGroupContainer();
    // Every part that is used without a check further down is tested here, so an incomplete page
    // fails before any of its records is changed or written.
    if (!container || !slide->GetSlideAtom() || !drawing || !root || !eshDrawing || !slide->GetEshDg() || !group ||
        !slide->GetTopGroup())
        throw CsException(23554);
    // These two fields steer WriteSlideShapes. While the drawing is written, comments are held
    // back and a shape's binary tags are treated as ordinary records. The document is written
    // before the first page, when no current slide is set, so its tags do not look for comments
    // either.
    m_inDrawing = true;
    m_currentSlide = Smart_ptr<PZ_SlideBase>(slide);
    slide->SetChildrenHeaders();
    // A page the directory must name, made since the load too.
    if (slide->GetPersistRef() != 0)
        container->setId(static_cast<int32_t>(slide->GetPersistRef()));

    // The page container and the drawing container expect exactly what
    // follows them here.
    const uint32_t schemes = slide->GetColorSchemeCount();
    // All color schemes but the last go before the drawing and the last one goes behind it: of
    // three, two stand ahead. The test i + 1 < schemes also holds for a page without schemes,
    // where schemes - 1 would wrap around to a huge unsigned number.
    container->removeChildren();
    container->addChild(childHeader(slide->GetSlideAtom()->getType()));
    for (uint32_t i = 0; i + 1 < schemes; ++i)
        container->addChild(childHeader(PptColorSchemeAtom::RecordType));
    for (uint32_t i = 0; i < slide->GetTxStyleCount(); ++i)
        container->addChild(childHeader(PptTxMasterStyleAtom::RecordType));
    if (PZ_Object* headers = slide->GetHeadersFooters())
        container->addChild(childHeader(headers->GetShapeType()));
    container->addChild(childHeader(drawing->getType()));
    if (schemes > 0)
        container->addChild(childHeader(PptColorSchemeAtom::RecordType));
    if (PZ_Object* tags = slide->GetProgTags())
        container->addChild(childHeader(tags->GetShapeType()));
    for (uint32_t i = 0; i < slide->NumSlideObjects(); ++i)
        container->addChild(childHeader(slide->GetSlideObject(i)->GetShapeType()));
    // From here the drawing is announced level by level: the drawing container holds one root, the
    // root one OfficeArt container, and that one the drawing atom, the shape group and, where
    // present, the background and the solver.
    drawing->removeChildren();
    drawing->addChild(childHeader(kOfficeArtRoot));
    root->removeChildren();
    root->appendChild(childHeader(eshDrawing->getType()));
    eshDrawing->removeChildren();
    eshDrawing->addChild(childHeader(slide->GetEshDg()->getType()));
    eshDrawing->addChild(childHeader(group->getType()));
    if (PZ_Object* background = slide->GetBackground())
        eshDrawing->addChild(childHeader(background->GetShapeType()));
    if (PZ_Object* solver = slide->GetSolver())
        eshDrawing->addChild(childHeader(solver->GetShapeType()));

    PptBinaryWriter& writer = getBinaryWriter();
    // The writes below repeat the order of the headers set above. An optional part has to be added
    // or left out in both places under the same condition, or the containers would close too early
    // or too late.
    writer.write(*container);
    writer.write(*slide->GetSlideAtom());
    for (uint32_t i = 0; i + 1 < schemes; ++i)
        writer.write(*slide->GetColorScheme(i));
    for (uint32_t i = 0; i < slide->GetTxStyleCount(); ++i)
        writer.write(*slide->GetTxStyle(i));
    WriteSlideShapes(slide->GetHeadersFooters());
    writer.write(*drawing);
    writer.write(*root);
    writer.write(*eshDrawing);
    writer.write(*slide->GetEshDg());
    writer.write(*group);
    writer.write(*slide->GetTopGroup());
    for (uint32_t i = 0; i < slide->NumChildren(); ++i)
        WriteSlideShapes(slide->GetChild(i));
    WriteSlideShapes(slide->GetBackground());
    WriteSlideShapes(slide->GetSolver());
    if (schemes > 0)
        writer.write(*slide->GetColorScheme(schemes - 1));
    // The drawing is done, so a binary tag found in the page's programmable tags may now take the
    // page's comments. This has to be cleared before the next line.
    m_inDrawing = false;
    WriteSlideShapes(slide->GetProgTags());
    for (uint32_t i = 0; i < slide->NumSlideObjects(); ++i)
        WriteSlideShapes(slide->GetSlideObject(i));
}

void PZ_PptFileWriter::writeChildrenOf(PZ_Object& object)
{
    for (uint32_t i = 0; i < object.NumChildren(); ++i)
        WriteSlideShapes(object.GetChild(i));
}

void PZ_PptFileWriter::WriteSlideShapes(PZ_Object* object)
{
    if (!object)
        return;
    // The type is looked at before the retriever, so comments, the picture store and animations
    // keep their own treatment even if the object has a retriever. What no branch takes is written
    // as its record followed by its children.
    EshObject* record = object->getEshObject();
    const uint32_t type = object->GetShapeType();
    PptBinaryWriter& writer = getBinaryWriter();
    if (type == kCommentContainer)
    {
        // Comments travel in the page's binary tag, not in its drawing.
        if (m_inDrawing)
            return;
    }
    else if (type == kBinaryTagBlob && m_currentSlide && !m_inDrawing)
    {
        writeBinaryTagBlob(*object);
        return;
    }
    else if (type == kBlipStore)
    {
        WriteImageList(*object);
        return;
    }
    else if (type == kTimeNodeContainer)
    {
        WriteAnimCont(*object);
        return;
    }
    else if (object->getBinaryDataRetriever())
    {
        writePayload(*object);
        return;
    }
    // Without a record there is no container to put children into, so they are not written either.
    if (!record)
        return;
    SetChildrenHeaders(*object);
    if (type == kOfficeArtRoot)
        writer.write(static_cast<EshRoot&>(*record));
    else
        writer.write(*record);
    writeChildrenOf(*object);
}

// The page's own binary tag (never one of a shape's, written inside the
// drawing) takes the page's comments, which leave the page.
void PZ_PptFileWriter::writeBinaryTagBlob(PZ_Object& object)
{
    PZ_SlideBase& slide = *m_currentSlide;
    // A new container is used in place of the object's own record, since its children include
    // comments that the object does not hold. A blob with one child on a page with two comments
    // announces three. Version and instance are kept from the old record where there is one.
    PptContainer blob(kBinaryTagBlob);
    if (EshRecord* own = dynamic_cast<EshRecord*>(object.getEshObject()))
        blob.setHeader(EshHeader(own->getVersion(), own->getInstance(), kBinaryTagBlob, 0, 0));
    for (uint32_t i = 0; i < object.NumChildren(); ++i)
        blob.addChild(childHeader(object.GetChild(i)->GetShapeType()));
    for (uint32_t n = 1; slide.GetChild(kCommentContainer, n); ++n)
        blob.addChild(childHeader(kCommentContainer));
    getBinaryWriter().write(blob);
    // WriteSlideShapes drops comments while this flag is set, so it is cleared for the loop and
    // put back afterwards. The loop asks for the first comment each time because the one before
    // has been deleted, and it ends when none is left. A further blob of the page then finds no
    // comments to write again.
    const bool inDrawing = m_inDrawing;
    m_inDrawing = false;
    for (PZ_Object* comment; (comment = slide.GetChild(kCommentContainer, 1)) != nullptr;)
    {
        WriteSlideShapes(comment);
        slide.DeleteChild(slide.GetIndexOfChild(kCommentContainer, 1));
    }
    m_inDrawing = inDrawing;
    writeChildrenOf(object);
}

void PZ_PptFileWriter::writePayload(PZ_Object& object)
{
    PptBinaryDataAtom* atom = dynamic_cast<PptBinaryDataAtom*>(object.getEshObject());
    if (!atom)
        throw CsException(1004);
    // The atom is written first with a data length of zero and its body follows as a separate
    // block. The real length is put back afterwards, also when the write throws, so the model's
    // record is unchanged by the save.
    const int32_t length = atom->getDataLength();
    const uint32_t body = length < 0 ? 0 : static_cast<uint32_t>(length);
    PptBinaryWriter& writer = getBinaryWriter();
    atom->setDataLength(0);
    const uint32_t at = writer.getPos();
    try
    {
        writer.write(*atom);
    }
    catch (...)
    {
        atom->setDataLength(length);
        throw;
    }
    atom->setDataLength(length);
    // The record's own fields are written; the retriever gives the body from
    // its start or from the payload on.
    const uint32_t own = writer.getPos() - at - 8;
    // The size goes in as the body length and is read again after the call. With a body of 100 and
    // 4 bytes of own fields, a buffer of 100 includes those fields and its first 4 bytes are
    // skipped; a buffer of 96 starts at the payload and is written whole.
    uint32_t size = body;
    std::unique_ptr<unsigned char[]> bytes(object.getBinaryDataRetriever()->getBuffer(size));
    const uint32_t skip = size == body && own <= size ? own : 0;
    if (bytes && size > skip)
        writeBytes(writer, bytes.get() + skip, size - skip);
    // The position noted is that of the record's header in the new stream. ReconnectFile later
    // makes a new retriever from it, and until then Write takes the old one away, so each payload
    // must be noted here, even one that gave no bytes.
    m_reconnector->getMap()[&object] = BinaryData{at, atom->getType(), static_cast<uint8_t>(atom->getVersion())};
}

// ---- Animations ----------------------------------------------------------------

void PZ_PptFileWriter::WriteAnimCont(PZ_Object& object)
{
    // The object's class picks the visit method: a FileProxy is copied from the source, any other
    // object is written from memory.
    WriterObjectVisitor visitor(*this);
    object.accept(visitor);
}

void PZ_PptFileWriter::writeFileProxy(PZ_Object& object)
{
    // The cast holds because the only caller is the visitor's method for FileProxy.
    FileProxy& proxy = static_cast<FileProxy&>(object);
    EshObject* record = proxy.getEshObject();
    if (!record)
        return;
    PptBinaryWriter& writer = getBinaryWriter();
    // The iterator walks records of the source file, so it is used only while the source reader is
    // there.
    if (m_sourceReader && proxy.getObjIterator())
    {
        writer.write(*record);
        WriteChildren(*proxy.getObjIterator());
        return;
    }
    // Without the source the subtree cannot be read: an empty container.
    const EshRecord* own = dynamic_cast<const EshRecord*>(record);
    PptContainer empty(own ? EshHeader(own->getVersion(), own->getInstance(), record->getType(), 0, 0)
                           : EshHeader(0xF, 0, record->getType(), 0, 0));
    writer.write(empty);
}

void PZ_PptFileWriter::WriteChildren(EshIterator<EshObject>& iterator)
{
    // Writes each record before the records below it. The iterator stands on the current child
    // when it is passed down, so the recursion goes into exactly that child; atoms have nothing
    // below them. A null iterator means there are no children.
    std::unique_ptr<EshIterator<EshObject>> children(iterator.getChildrenIterator());
    if (!children)
        return;
    for (; !children->isAtEnd(); children->advance())
    {
        EshObject* child = children->getObject();
        if (!child)
            continue;
        getBinaryWriter().write(*child);
        if (!child->isAtom())
            WriteChildren(*children);
    }
}

// ---- Pictures ------------------------------------------------------------------

void PZ_PptFileWriter::SetImageList(PZ_Object& document)
{
    // Makes whatever is missing on the way from the document to the picture store, one level at a
    // time, and leaves existing levels alone. Only the containers are set up here; WriteImageList
    // fills the store when the walk through the document reaches it. Without pictures nothing is
    // added.
    if (m_presentation->GetImageList().getImages().empty())
        return;
    PZ_Object* group = document.GetChildByType(kPPDrawingGroup);
    if (!group)
        group = insertNew(document, new PptContainer(EshHeader(0xF, 0, kPPDrawingGroup, 0, 0)),
                          document.NumChildren());
    PZ_Object* root = group->GetChildByType(kOfficeArtRoot);
    if (!root)
        root = insertNew(*group, new EshRoot(), group->NumChildren());
    PZ_Object* drawingGroup = root->GetChildByType(kOfficeArtDrawingGroup);
    if (!drawingGroup)
        drawingGroup = insertNew(*root, new EshContainer(EshHeader(0xF, 0, kOfficeArtDrawingGroup, 0, 0)), root->NumChildren());
    if (!drawingGroup->GetChildByType(kBlipStore))
        insertNew(*drawingGroup, new EshContainer(EshHeader(0xF, 1, kBlipStore, 0, 0)), drawingGroup->NumChildren());
}

bool PZ_PptFileWriter::writesImage(uint32_t id, uint32_t* recordSize)
{
    // Both the store's entries and the blips themselves depend on this answer, so it has to come
    // out the same in WriteImageList and in WriteImages. The size is set only when the result is
    // true, and the pointer may be null.
    Smart_ptr<PZ_ImageBase> image = m_presentation->GetImageList().GetImage(id);
    if (!image)
        return false;
    // A picture that cannot be read any more is written as an empty entry.
    try
    {
        Smart_ptr<PZ_Image> bytes = image->getImage();
        if (!bytes)
            return false;
        const uint32_t type = bytes->getType();
        // The range test relies on the bitmap kinds lying next to each other in the enumeration. A
        // PNG of 1,000 bytes takes 8 + 17 + 1,000 = 1,025 bytes with its record header; a DIB of
        // 1,014 bytes with a file header takes the same.
        if (type >= EshBlipType_jpeg && type <= EshBlipType_dib)
        {
            if (recordSize)
                *recordSize = 8 + kBitmapBlipExtra + bytes->getSize() - skippedBytes(*bytes);
            return true;
        }
        // For the other kinds the source's own blip record is preferred and its declared length
        // used; a negative length counts as 0.
        std::unique_ptr<EshBlip> blip(image->retrieveAtom());
        if (blip && recordSize)
            *recordSize = 8 + static_cast<uint32_t>(blip->getDataLength() < 0 ? 0 : blip->getDataLength());
        if (blip)
            return true;
        // A metafile made in memory has no source record: it is stored from
        // its bytes.
        if (!isMetafileType(type) || !bytes->getBuffer() || bytes->getSize() == 0)
            return false;
        // A metafile that deflates to 500 bytes takes 8 + 50 + 500 = 558. The picture has to be
        // deflated here already, because its entry is written long before the blip.
        if (recordSize)
            *recordSize = 8 + kMetafileBlipExtra +
                          static_cast<uint32_t>(deflatedMetafile(id, bytes->getBuffer(), bytes->getSize()).size());
        return true;
    }
    catch (const CsException&)
    {
        // A failed compression also arrives here, so such a picture becomes an empty entry and
        // does not end the save.
        return false;
    }
}

void PZ_PptFileWriter::WriteImageList(PZ_Object& store)
{
    EshContainer* record = dynamic_cast<EshContainer*>(store.getEshObject());
    if (!record)
        throw CsException(1004);
    PZ_ImageList& images = m_presentation->GetImageList();
    // A picture's id is its place in the store, counted from 1, so there is one entry per id up to
    // the last, used or not. With pictures 1 and 3 the store gets three entries and the second is
    // the placeholder; leaving it out would move picture 3 to place 2.
    const uint32_t last = images.GetLastID();
    record->removeChildren();
    for (uint32_t i = 0; i < last; ++i)
        record->addChild(childHeader(kBlipEntry));
    EshHeader header = record->getHeader();
    header.m_instance = static_cast<int16_t>(last);
    record->setHeader(header);
    PptBinaryWriter& writer = getBinaryWriter();
    writer.write(*record);
    EshBSE placeholder;
    placeholder.setWin32Type(EshBlipType_error);
    placeholder.setMacOSType(EshBlipType_error);
    placeholder.setTag(0xFF);
    placeholder.setUsage(EshBlipUsage_default);
    // Each blip is taken to start where the one before ended: sizes of 1,025 and 558 give offsets
    // 0 and 1,025, and the next starts at 1,583. This holds because WriteImages also goes by
    // ascending id. Placeholders have no blip and take no room.
    uint32_t offset = 0;
    for (uint32_t id = 1; id <= last; ++id)
    {
        uint32_t size = 0;
        EshBSE* entry = writesImage(id, &size) ? images.GetImage(id)->getBSE() : nullptr;
        if (!entry)
        {
            writer.write(placeholder);
            continue;
        }
        // The entry describes the blip as written below.
        entry->setSize(size);
        entry->setFoDelay(offset);
        offset += size;
        writer.write(*entry);
    }
}

const std::vector<unsigned char>& PZ_PptFileWriter::deflatedMetafile(uint32_t id, const unsigned char* data,
                                                                     uint32_t size)
{
    // The bytes are asked for when the entry is sized, when the blips are counted and when the
    // blip is written, and must be identical each time. The reference stays valid while other
    // pictures are added, since a std::map does not move its elements.
    auto found = m_deflatedMetafiles.find(id);
    if (found != m_deflatedMetafiles.end())
        return found->second;
    // compressBound gives the largest size the result can have; the vector is cut to the true size
    // after the compression.
    uLongf packedSize = compressBound(size);
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data, size, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw CsException(1);
    packed.resize(packedSize);
    return m_deflatedMetafiles.emplace(id, std::move(packed)).first->second;
}

// The blip record of a metafile held in memory: its entry's identifier, the
// metafile header (uncompressed size, bounds from the picture's own size,
// size in EMU, stored size) and the bytes deflated, the way metafiles are
// stored by other writers and expected by readers.
void PZ_PptFileWriter::writeMetafileFromBytes(PptBinaryWriter& writer, uint32_t id, PZ_ImageBase& image,
                                              const PZ_Image& bytes)
{
    const uint32_t type = bytes.getType();
    const std::vector<unsigned char>& packed = deflatedMetafile(id, bytes.getBuffer(), bytes.getSize());
    const uint16_t recordType = static_cast<uint16_t>(EshBlip::FirstType + type);
    // The length is the 50 bytes ahead of the picture plus the deflated bytes, the same sum that
    // writesImage reports without the 8-byte record header.
    EshMetafileBlip blip(EshHeader(0, static_cast<int16_t>(metafileInstance(type)), recordType,
                                   static_cast<int32_t>(kMetafileBlipExtra + packed.size()), 0));
    // The blip must carry the same identifier as its entry in the store, which is how the two are
    // matched.
    if (EshBSE* entry = image.getBSE())
        blip.getUid() = entry->getUid();
    EshMetafileBlipInfo& info = blip.getPrimary();
    info.m_uncompressedSize = bytes.getSize();
    // Without attributes the bounds are all zero. A dimension too large for a signed 32-bit number
    // also becomes 0.
    CsPoint<uint32_t> extent(0, 0);
    if (const PZ_Image::MetafileAttributes* a = bytes.getMetafileAttributes().get())
        extent = a->getDimensions();
    const auto bound = [](uint32_t v) { return v <= INT32_MAX ? static_cast<int32_t>(v) : 0; };
    info.setBounds(0, 0, bound(extent[0]), bound(extent[1]));
    const CsPoint<int32_t> emu = metafileSizeEmu(bytes);
    info.setSize(emu[0], emu[1]);
    info.m_savedSize = static_cast<uint32_t>(packed.size());
    info.m_compression = EshMetafileBlipInfo::Deflate;
    info.m_filter = EshMetafileBlipInfo::NoFilter;
    // The block only borrows the bytes; they stay in the writer's map of deflated pictures, which
    // outlives the write.
    info.getData().setBuffer(const_cast<unsigned char*>(packed.data()), static_cast<uint32_t>(packed.size()));
    writer.write(blip);
}

void PZ_PptFileWriter::WriteImages(EshRoot& root, ProgressDivisor& progress)
{
    // The root handed in by Write is the source's, and its child count is overwritten below.
    // WriteEshRoot must have finished with it by then, because it goes through the same children
    // to transcribe them.
    PZ_ImageList& images = m_presentation->GetImageList();
    if (images.getImages().empty())
        return;
    const uint32_t last = images.GetLastID();
    std::vector<uint32_t> ids;
    // The ids are collected first because the root has to state its number of blips before the
    // first is written. If none can be written, no root is written either.
    for (uint32_t id = 1; id <= last; ++id)
        if (writesImage(id, nullptr))
            ids.push_back(id);
    if (ids.empty())
        return;
    root.setNumChildren(static_cast<uint32_t>(ids.size()));
    PptBinaryWriter& writer = getBinaryWriter();
    writer.write(root);
    for (uint32_t id : ids)
    {
        Smart_ptr<PZ_ImageBase> image = images.GetImage(id);
        Smart_ptr<PZ_Image> bytes = image->getImage();
        uint16_t type = 0, instance = 0;
        const uint32_t skipped = skippedBytes(*bytes);
        // Bitmap kinds get their record type and instance here. For all others type stays 0, which
        // sends them to the metafile branch below.
        switch (bytes->getType())
        {
        case EshBlipType_jpeg:
            type = EshBlip::Jpeg, instance = 0x46A;
            break;
        case EshBlipType_png:
            type = EshBlip::Png, instance = 0x6E0;
            break;
        case EshBlipType_dib:
            type = EshBlip::Dib, instance = 0x7A8;
            break;
        default:
            break;
        }
        if (type == 0)
        {
            // A blip that still has its source record is written as that record; one held only in
            // memory is built from its bytes. The order of preference is the same as in
            // writesImage, so the size noted in the entry fits.
            std::unique_ptr<EshBlip> blip(image->retrieveAtom());
            if (blip)
                writer.write(*blip);
            else
                writeMetafileFromBytes(writer, id, *image, *bytes);
        }
        else
        {
            // This is the size writesImage counted, without the file header of a DIB. The buffer
            // below starts behind that header and belongs to the picture held in bytes, which
            // lives until the blip is written.
            const uint32_t size = bytes->getSize() - skipped;
            EshBitmapBlip blip(EshHeader(0, instance, type, static_cast<int32_t>(size + kBitmapBlipExtra), 0));
            // The identifier of its entry, which the writer patches with
            // the blip's place.
            if (EshBSE* entry = image->getBSE())
                blip.getUid() = entry->getUid();
            blip.getPrimary().m_tag = 0xFF;
            blip.getPrimary().getData().setBuffer(const_cast<unsigned char*>(bytes->getBuffer()) + skipped, size);
            writer.write(blip);
        }
        progress.increment(1);
    }
}

} // namespace PptFilter
} // namespace ORX
