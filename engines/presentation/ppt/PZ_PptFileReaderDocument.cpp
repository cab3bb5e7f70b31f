// The presentation reader's load: the document container with its
// environment, stores and slide lists, then every page container.
#include <memory>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptFileRecordTypes.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/PptReadTemplates.h"
#include "engines/presentation/ppt/SlideExtractor.h"
#include "formats/common/OcMark.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/NumberText.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/zvstring.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

using namespace PptFileRecordType;

// Reads child number index of the parent as a T. The seek makes it independent of where earlier
// reads left the cursor, and the index, unlike a search by type, can pick out one of several
// records of the same type.
template <class T>
std::unique_ptr<T> readAt(PptBinaryReader& reader, PptContainer& parent, uint32_t index)
{
    std::unique_ptr<T> record(new T());
    reader.seek(parent, index);
    reader.read(static_cast<EshObject&>(*record));
    return record;
}

std::unique_ptr<PptContainer> containerAt(PptBinaryReader& reader, PptContainer& parent, uint32_t index)
{
    // The container is built from the child's own header, so it carries the type found in the
    // file. The index must be that of an existing child, since the header is dereferenced
    // unchecked. After the read, callers go on reading the container's children at the cursor.
    std::unique_ptr<PptContainer> record(new PptContainer(*parent.getChildHeader(static_cast<int32_t>(index))));
    reader.seek(parent, index);
    reader.read(static_cast<EshObject&>(*record));
    return record;
}

// The child's text, read at the cursor.
CsString readString(PptBinaryReader& reader)
{
    PptCString text;
    reader.read(text);
    return text.m_text;
}

} // namespace

void PZ_PptFileReader::ConvertTozvstring(const CsString& text, zvstring& out)
{
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        out.push_back(text.m_pBuffer[i]);
}

void PZ_PptFileReader::drop(const EshHeader& header)
{
    m_dropped.push_back(Dropped{header.m_recordType, header.m_offset});
}

void PZ_PptFileReader::Read(PZ_Presentation& presentation, ProgressUpdater& progress)
{
    // This has to come before readDocument, because the read methods below reach their target
    // through the presentation() accessor and not through a parameter.
    m_presentation = &presentation;
    m_dropped.clear();
    m_notesPersist.clear();
    ProgressDivisor divisor = {&progress, 1, 0, 1};
    PptBinaryReader& reader = getBinaryReader();
    EshRoot root;
    reader.read(root);
    std::unique_ptr<PptContainer> document = readContainer<PptDocument>(reader, root);
    readDocument(*document);

    // The document's object tree from the container read above, which an
    // incremental save puts after the pages it names.
    const uint32_t at = root.getChildIndex(0, kDocument, -1);
    // readDocument has moved the cursor far on, and readSlideShapes needs the record of the given
    // header to come next, so the reader goes back to the document.
    reader.seek(root, at);
    std::unique_ptr<PZ_Object> tree(readSlideShapes(root.getChildHeader(static_cast<int32_t>(at)), nullptr));
    PZ_Object* former = presentation.GetDocument();
    presentation.SetDocument(tree.release());
    if (former && former->refCount() == 0)
        delete former;

    const uint32_t n = root.getNumChildren();
    // One step is for the document and one for each top-level record: a file with 12 records at
    // the top counts to 13.
    divisor.m_total = n + 1;
    divisor.increment(1);
    for (uint32_t i = 0; i < n; ++i)
    {
        const EshHeader header = *root.getChildHeader(static_cast<int32_t>(i));
        if (header.m_recordType == kMainMaster || header.m_recordType == kSlide)
        {
            reader.seek(root, i);
            std::unique_ptr<PptContainer> container(new PptContainer(header));
            reader.read(static_cast<EshObject&>(*container));
            // The container's id is the reference under which the slide lists named the page. The
            // pages themselves were created while readDocument went through those lists, so a page
            // is looked up here and filled, not made.
            const uint32_t ref = static_cast<uint32_t>(container->getId());
            Smart_ptr<PZ_Slide> target;
            if (header.m_recordType == kMainMaster)
                target = presentation.FindMasterSlideByRefId(ref);
            else
            {
                // A record of the slide type can belong to a page named in the master list, so the
                // masters are searched when no slide has the reference.
                target = presentation.FindSlideByRefId(ref);
                if (!target)
                    target = presentation.FindMasterSlideByRefId(ref);
            }
            if (target)
            {
                // readSlide takes over the container, and the local pointer is null from here on.
                // In the other branch the container is freed at the end of the block and just its
                // type and offset are noted.
                readSlide(container.release(), *target);
                // The comments are moved after readSlide, when the page already has its
                // programmable tags; Reconnect keeps the same order.
                target->MoveComments();
            }
            else
                drop(header);
        }
        else if (header.m_recordType == kNotes)
        {
            reader.seek(root, i);
            std::unique_ptr<PptContainer> container(new PptContainer(header));
            reader.read(static_cast<EshObject&>(*container));
            // The atom is read while the container still belongs to this block. Its slide id
            // decides below what kind of notes page this is.
            std::unique_ptr<PptNotesAtom> atom = readAtom<PptNotesAtom>(reader, *container);
            Smart_ptr<PZ_Notes> notes(new PZ_Notes());
            notes->SetPersistRef(static_cast<uint32_t>(container->getId()));
            auto persist = m_notesPersist.find(notes->GetPersistRef());
            // The persist record was put aside by readNotesList under the same reference. Its
            // entry stays in the map but holds null after this.
            if (persist != m_notesPersist.end())
                notes->SetPersistAtom(persist->second.release());
            const uint32_t slideId = static_cast<uint32_t>(atom->m_slideId);
            // The top bit marks the notes master: 0x80000001 goes to SetMasterNoteSlide, while
            // 0x00000100 is looked up as slide 256.
            if (slideId & 0x80000000u)
            {
                readSlide(container.release(), *notes);
                presentation.SetMasterNoteSlide(notes);
            }
            else
            {
                Smart_ptr<PZ_Slide> slide = presentation.FindSlide(slideId);
                // The page is read even if its slide was not found. In that case nothing else
                // refers to the notes object, which goes away with the local pointer, and the
                // record is listed as dropped.
                readSlide(container.release(), *notes);
                if (slide)
                    slide->SetNoteSlide(notes);
                else
                    drop(header);
            }
        }
        divisor.increment(1);
    }
    // New pages take references after every one the file's directory holds:
    // the records it names besides the pages are written back under theirs.
    if (const PptPersistDir* directory = reader.getPersistDir())
        if (directory->getHighestReference() > 0)
            presentation.ReservePersistRefs(static_cast<uint32_t>(directory->getHighestReference()));
    // What needs the cursor or the persist directory has to come before this line. The slides are
    // validated while the reader is stopped.
    reader.finish();
    presentation.validateSlides();
    // Only the binary reader starts again: the records made so far keep
    // using this reader's factory.
    reader.start(m_file, nullptr);
}

void PZ_PptFileReader::readDocument(PptContainer& document)
{
    PptBinaryReader& reader = getBinaryReader();
    for (uint32_t i = 0; i < document.getNumChildren(); ++i)
    {
        // Children are handled in file order. The types not listed here are passed over, but they
        // are not lost to the presentation's object tree, which Read builds from the same document
        // container.
        switch (document.getChildType(i))
        {
        case kDocumentAtom:
        {
            std::unique_ptr<PptDocumentAtom> atom = readAtom<PptDocumentAtom>(reader, document);
            presentation().setSlideSize(atom->m_slideSize[0], atom->m_slideSize[1]);
            break;
        }
        case kEnvironment:
            // The temporary that owns the container lives until the end of the full statement, so
            // the reference stays valid throughout the call.
            readEnvironment(*readContainer<PptEnvironment>(reader, document));
            break;
        case kExObjList:
            readExObjList(*readContainer<PptExObjList>(reader, document));
            break;
        case kSoundCollection:
            readSoundList(*readContainer<PptSoundCollection>(reader, document));
            break;
        case kSlideList:
        {
            const int16_t instance = document.getChildInstance(i);
            // The instance tells three lists of the same record type apart: 0 is slides, 1 masters
            // and 2 notes. The check comes before the read, so a list with another instance is
            // left alone.
            if (instance < 0 || instance > 2)
                break;
            std::unique_ptr<PptContainer> list = readContainer<PptSlideListWithText>(reader, document, instance);
            if (instance == 0)
                readSlideList(*list);
            else if (instance == 1)
                readMasterSlideList(*list);
            else
                readNotesList(*list);
            break;
        }
        default:
            break;
        }
    }
}

void PZ_PptFileReader::readEnvironment(PptContainer& environment)
{
    PptBinaryReader& reader = getBinaryReader();
    readAtom<PptTxMasterStyleAtom>(reader, environment); // must exist; not kept
    std::unique_ptr<PptContainer> fonts = readContainer<PptFontCollection>(reader, environment);
    // Reconnect runs this method again on a presentation that already has fonts. Without the
    // clearing each font would be listed twice.
    presentation().FontTable().clear();
    for (uint32_t i = 0; i < fonts->getNumChildren(); ++i)
    {
        const uint16_t type = fonts->getChildType(i);
        if (type == kFontEntity)
        {
            std::unique_ptr<PptFontEntityAtom> font(new PptFontEntityAtom());
            // There is no seek in this loop. The records are taken from the cursor one after the
            // other, so a read must not be added or left out without regard to the position.
            reader.read(*font);
            presentation().FontTable().AppendFont(font.get());
            // The owner lets go only after the table has taken the font, so a throw inside
            // AppendFont still frees it. The same get-then-release order is used for the atoms and
            // objects handed to a page.
            font.release();
        }
        else if (type == kFontEmbedData)
        {
            // The mark is made before the read so that it points at the record itself, from where
            // the font data can be fetched later.
            std::unique_ptr<OcMark> mark(reader.createMark());
            PptFontEmbedDataAtom data;
            reader.read(data);
            Smart_ptr<PZ_EmbeddedFont> font(new PZ_EmbeddedFont(Smart_ptr<PZ_PptFileReader>(this)));
            font->SetMark(mark.release());
            // A negative length counts as 0. Cast directly, -1 would become 4294967295.
            font->SetSize(data.getDataLength() < 0 ? 0 : static_cast<uint32_t>(data.getDataLength()));
            presentation().FontTable().AppendFont(Smart_ptr<PZ_FontBase>(font));
        }
    }
}

void PZ_PptFileReader::readSoundList(PptContainer& sounds)
{
    PptBinaryReader& reader = getBinaryReader();
    PZ_SoundList& list = presentation().GetSoundList();
    for (uint32_t i = 0; i < sounds.getNumChildren(); ++i)
    {
        const uint16_t type = sounds.getChildType(i);
        if (type == kSoundCollAtom)
        {
            std::unique_ptr<PptSoundCollAtom> atom = readAt<PptSoundCollAtom>(reader, sounds, i);
            list.SetSeed(atom->m_seed);
            // The next sound id is the seed itself, whereas readExObjList continues one above its
            // seed. A seed of 4 gives 4 here and 5 there.
            list.SetNextID(atom->m_seed);
            continue;
        }
        if (type != kSound)
            continue;
        std::unique_ptr<PptContainer> sound = containerAt(reader, sounds, i);
        const uint32_t data = sound->getChildIndex(0, kSoundData, 0);
        // A usable sound has at least four children: three strings followed somewhere by the data
        // record. The count is tested first, which keeps the type checks within the children that
        // exist. A sound that fails is noted and the loop goes on.
        if (sound->getNumChildren() <= 3 || sound->getChildType(0) != kCString ||
            sound->getChildType(1) != kCString || sound->getChildType(2) != kCString || data == EshObject::NoIndex)
        {
            drop(*sounds.getChildHeader(static_cast<int32_t>(i)));
            continue;
        }
        // The strings are told apart by position alone, so these three reads must stay in this
        // order and follow directly on containerAt, which leaves the cursor at the container's
        // children.
        const CsString name = readString(reader);
        const CsString extension = readString(reader);
        const CsString idText = readString(reader);
        std::vector<CsString> extra;
        // Strings beyond the third are kept up to the first child of another type. With five
        // strings and then the data, children 3 and 4 end up in extra.
        for (uint32_t c = 3; c < sound->getNumChildren() && sound->getChildType(c) == kCString; ++c)
            extra.push_back(readString(reader));
        // The position is recorded where the strings end, before the cursor is moved to the data
        // record.
        std::unique_ptr<OcMark> mark(reader.createMark());
        PptSoundDataAtom atom;
        reader.seek(*sound, data);
        reader.read(atom);
        zvstring text;
        ConvertTozvstring(idText, text);
        uint32_t id = 0, used = 0;
        // The id is stored as text, so "12" registers the sound under 12. Text that is not a
        // decimal number leaves nothing to register the sound by, and the record is dropped.
        if (!ParseNumber(text, id, used, Base10))
        {
            drop(*sounds.getChildHeader(static_cast<int32_t>(i)));
            continue;
        }
        Smart_ptr<PZ_SoundInternal> internal(
            new PZ_SoundInternal(Smart_ptr<PZ_PptFileReader>(this), name, extension));
        for (const CsString& s : extra)
            internal->addString(s);
        // The sound is registered only if the atom left its data in the stream, to be fetched
        // later through the mark. Otherwise the object is discarded and the record is not listed
        // as dropped.
        if (atom.hasUnreadBinaryData())
        {
            internal->SetMark(mark.release());
            list.SetSoundFromFile(Smart_ptr<PZ_SoundBase>(internal), id);
        }
    }
}

void PZ_PptFileReader::readExObjList(PptContainer& objects)
{
    PptBinaryReader& reader = getBinaryReader();
    PZ_ExObjList& list = presentation().GetExObjList();
    for (uint32_t i = 0; i < objects.getNumChildren(); ++i)
    {
        const uint16_t type = objects.getChildType(i);
        if (type == kExObjListAtom)
        {
            std::unique_ptr<PptExObjListAtom> atom = readAt<PptExObjListAtom>(reader, objects, i);
            list.SetSeed(static_cast<uint32_t>(atom->m_seed));
            // New objects are numbered from one above the seed, so a seed of 5 gives 6 as the next
            // id.
            list.SetNextID(static_cast<uint32_t>(atom->m_seed) + 1);
        }
        else if (type == kHyperlink)
        {
            std::unique_ptr<PptContainer> link = containerAt(reader, objects, i);
            // Exactly these three children in this order are accepted, because the reads below
            // take them from the cursor without looking at their types again.
            if (link->getNumChildren() != 3 || link->getChildType(0) != kHyperlinkAtom ||
                link->getChildType(1) != kCString || link->getChildType(2) != kCString)
            {
                drop(*objects.getChildHeader(static_cast<int32_t>(i)));
                continue;
            }
            PptExHyperlinkAtom atom;
            reader.read(atom);
            const CsString friendly = readString(reader);
            const CsString target = readString(reader);
            PZ_Url url(friendly, target);
            // A shown text and a location with no target: a link to a slide.
            const EshHeader* shown = link->getChildHeader(1);
            const EshHeader* where = link->getChildHeader(2);
            // The instances tell what the two strings are: 0 on the first and 3 on the second make
            // the second one a location. It is then stored in m_location as well as being passed
            // to the constructor.
            if (shown && where && shown->m_instance == 0 && where->m_instance == 3)
                url.m_location = target;
            // Links are stored by the id in their atom, so a later record with the same id
            // replaces the earlier one.
            presentation().UrlTable()[atom.m_hyperlinkId] = url;
        }
        else if (type == kWaveAudio)
        {
            std::unique_ptr<PptContainer> wave = containerAt(reader, objects, i);
            // The wave object needs both atoms, the media atom with the object id first and the
            // audio atom second. Anything else is dropped before a read.
            if (wave->getNumChildren() != 2 || wave->getChildType(0) != kMediaAtom ||
                wave->getChildType(1) != kWaveAudioAtom)
            {
                drop(*objects.getChildHeader(static_cast<int32_t>(i)));
                continue;
            }
            std::unique_ptr<PptExMediaAtom> media(new PptExMediaAtom());
            reader.read(*media);
            std::unique_ptr<PptExWaveAudioEmbeddedAtom> audio(new PptExWaveAudioEmbeddedAtom());
            reader.read(*audio);
            const uint32_t id = static_cast<uint32_t>(media->m_objectId);
            // The new object takes both atoms. They are released just after the constructor has
            // returned, so they are still freed here if it throws.
            Smart_ptr<PZ_ExObjWav> object(new PZ_ExObjWav(media.get(), audio.get()));
            media.release();
            audio.release();
            list.AddExObj(object, id);
        }
    }
}

void PZ_PptFileReader::readSlideList(PptContainer& list)
{
    SlideExtractor extractor(getBinaryReader(), list);
    // Extract gives a null pointer when the list has no more pages, which ends the loop. Slides
    // are appended in list order, so this order becomes that of the presentation.
    while (Smart_ptr<PZ_Slide> slide = extractor.Extract<PZ_Slide>())
        presentation().appendSlide(slide);
}

void PZ_PptFileReader::readMasterSlideList(PptContainer& list)
{
    // The masters get their own extractor over their own list. Read later finds them by reference,
    // also for containers of the slide type.
    SlideExtractor extractor(getBinaryReader(), list);
    while (Smart_ptr<PZ_MasterSlide> master = extractor.Extract<PZ_MasterSlide>())
        presentation().appendMasterSlide(master);
}

void PZ_PptFileReader::readNotesList(PptContainer& list)
{
    PptBinaryReader& reader = getBinaryReader();
    for (uint32_t i = 0; i < list.getNumChildren(); ++i)
        if (list.getChildType(i) == PptSlidePersistAtom::RecordType)
        {
            // No page is created here. The atoms wait in m_notesPersist until Read meets the notes
            // containers, which works because the document is read before the pages.
            std::unique_ptr<PptSlidePersistAtom> atom = readAt<PptSlidePersistAtom>(reader, list, i);
            // The first record naming a page is the one kept.
            const uint32_t ref = atom->m_persistId;
            // A second atom for the same reference is freed at the end of the round, and the one
            // already stored stays.
            if (m_notesPersist.find(ref) == m_notesPersist.end())
                m_notesPersist[ref] = std::move(atom);
        }
}

void PZ_PptFileReader::readSlide(PptContainer* taken, PZ_SlideBase& slide)
{
    // The count belongs to the last text record met. Without the reset, text properties at the
    // start of this page could be measured by a text of the page before.
    m_textLength = 0;
    // The page takes the container before anything is read from it, so an exception further down
    // does not leak it. The reference below is then the way to reach it.
    slide.SetSlideContainer(taken);
    PptContainer& container = *taken;
    PptBinaryReader& reader = getBinaryReader();
    const uint32_t count = container.getNumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t type = container.getChildType(i);
        switch (type)
        {
        case kSlideAtom:
        {
            std::unique_ptr<PptSlideAtom> atom = readAtom<PptSlideAtom>(reader, container);
            slide.SetSlideAtom(atom.get());
            atom.release();
            break;
        }
        case kNotesAtom:
        {
            std::unique_ptr<PptNotesAtom> atom = readAtom<PptNotesAtom>(reader, container);
            // Notes pages come through this method too, and their atom goes into the same place
            // through SetSlideAtom.
            slide.SetSlideAtom(atom.get());
            atom.release();
            break;
        }
        case kPPDrawing:
        {
            std::unique_ptr<PptContainer> drawing = readContainer<PptPPDrawing>(reader, container);
            // An empty drawing (a slide some writers leave without any
            // shape) is read as a slide without one: drawn with its master
            // and background alone.
            if (drawing->getNumChildren() == 0)
                break;
            // Past the empty case, the drawing must hold one OfficeArt root and nothing else. Two
            // children, or one of another type, stop the whole load with 23554.
            if (drawing->getNumChildren() != 1 || drawing->getChildType(0) != kOfficeArtRoot)
                throw CsException(23554);
            std::unique_ptr<EshRoot> root = readRoot<EshRoot>(reader, *drawing);
            slide.SetDrawingContainer(drawing.release());
            // The root is still owned here while its contents are spread over the page. It is
            // handed to the page only afterwards, when nothing here needs it any longer.
            readSlideDrawing(*root, slide);
            slide.SetDrawingRoot(root.release());
            break;
        }
        case kColorScheme:
            // Color schemes, like the text styles below, are appended and may occur more than once
            // on a page, so each is read by its own index.
            slide.AppendColorScheme(readAt<PptColorSchemeAtom>(reader, container, i).release());
            break;
        case kTxMasterStyle:
            slide.AppendTxStyle(readAt<PptTxMasterStyleAtom>(reader, container, i).release());
            break;
        default:
        {
            // readSlideShapes expects the record at the cursor, and the cases above leave the
            // cursor in various places, hence the seek for each child.
            reader.seek(container, i);
            std::unique_ptr<PZ_Object> object(readSlideShapes(container.getChildHeader(static_cast<int32_t>(i)), nullptr));
            // A null means the factory has no class for the record. The child is then skipped
            // without an entry in the dropped list.
            if (!object)
                break;
            if (type == kHeadersFooters)
                slide.SetHeadersFooters(object.get());
            else if (type == kProgTags)
                slide.SetProgTags(object.get());
            else
                slide.AppendSlideObject(object.get());
            // One of the three setters above has taken the object, so it is let go here to avoid a
            // second delete.
            object.release();
            break;
        }
        }
    }
}

void PZ_PptFileReader::Reconnect(PZ_Presentation& presentation)
{
    PptBinaryReader* reader = &getBinaryReader();
    // The restart makes the reader take in the file as it now stands. What it held about the
    // records dates from before the new file was written.
    reader->finish();
    reader->start(m_file, nullptr);
    // The sound, font and picture methods called below register with this presentation, so it is
    // bound before the document is gone through.
    m_presentation = &presentation;
    EshRoot root;
    reader->read(root);
    std::unique_ptr<PptContainer> document = readContainer<PptDocument>(*reader, root);
    for (uint32_t i = 0; i < document->getNumChildren(); ++i)
    {
        switch (document->getChildType(i))
        {
        case kPPDrawingGroup:
        {
            std::unique_ptr<PptContainer> group = readContainer<PptPPDrawingGroup>(*reader, *document);
            for (uint32_t j = 0; j < group->getNumChildren(); ++j)
            {
                // The pictures lie three levels down: the OfficeArt root in the drawing group, the
                // drawing group container in that root, and the blip store in that container.
                // Other children are passed over at each level.
                if (group->getChildType(j) != kOfficeArtRoot)
                    continue;
                reader->seek(*group, j);
                EshRoot officeArt;
                reader->read(officeArt);
                for (uint32_t k = 0; k < officeArt.getNumChildren(); ++k)
                {
                    if (officeArt.getChildType(k) != kOfficeArtDrawingGroup)
                        continue;
                    reader->seek(officeArt, k);
                    PptContainer drawingGroup(kOfficeArtDrawingGroup);
                    reader->read(static_cast<EshObject&>(drawingGroup));
                    for (uint32_t b = 0; b < drawingGroup.getNumChildren(); ++b)
                        if (drawingGroup.getChildType(b) == kBlipStore)
                        {
                            reader->seek(drawingGroup, b);
                            // The call is made for what it does on the way, which is registering
                            // the pictures by position. The returned wrapper is not needed and
                            // would leak if it were not deleted.
                            delete readImageList();
                        }
                }
            }
            break;
        }
        case kSoundCollection:
            readSoundList(*readContainer<PptSoundCollection>(*reader, *document));
            break;
        case kEnvironment:
            readEnvironment(*readContainer<PptEnvironment>(*reader, *document));
            break;
        default:
            break;
        }
    }
    for (uint32_t i = 0; i < root.getNumChildren(); ++i)
    {
        const EshHeader header = *root.getChildHeader(static_cast<int32_t>(i));
        // Just masters and slides are visited, for their programmable tags. Notes pages and the
        // other top-level records are left as they are.
        if (header.m_recordType != kMainMaster && header.m_recordType != kSlide)
            continue;
        reader->seek(root, i);
        PptContainer container(header);
        reader->read(static_cast<EshObject&>(container));
        const uint32_t ref = static_cast<uint32_t>(container.getId());
        // This is the lookup Read uses, with the masters searched second for a slide record.
        Smart_ptr<PZ_Slide> target = header.m_recordType == kMainMaster ? presentation.FindMasterSlideByRefId(ref)
                                                                        : presentation.FindSlideByRefId(ref);
        if (!target && header.m_recordType == kSlide)
            target = presentation.FindMasterSlideByRefId(ref);
        const uint32_t tags = container.getChildIndex(0, kProgTags, -1);
        // A page that is not in the presentation, or that has no tags in the new file, is skipped
        // without a note in the dropped list.
        if (!target || tags == EshObject::NoIndex)
            continue;
        // The tag record is mapped anew from the new file, so that the page's tags refer to it and
        // not to the former records.
        reader->seek(container, tags);
        std::unique_ptr<PZ_Object> object(readSlideShapes(container.getChildHeader(static_cast<int32_t>(tags)), nullptr));
        target->SetProgTags(object.get());
        object.release();
        // The page's tags have just been set again, so the comments have to be moved once more, as
        // after the first load.
        target->MoveComments();
    }
    // The reader is left started at the beginning of the file, in the same state as after Read, so
    // on-demand reads can follow.
    reader->finish();
    reader->start(m_file, nullptr);
}

} // namespace PptFilter
} // namespace ORX
