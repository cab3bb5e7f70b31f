/*
 * Cuts a slide list, a flat run of records, into slides. A persist atom starts a slide, and the
 * records up to the next one belong to it. The position in the list is kept between calls, so each
 * extraction goes on where the last one stopped and returns an empty pointer when the list is used
 * up. The length of a text record is carried over to the property record after it, which needs it
 * for reading. The file-level function runs this over every slide list in a document and counts
 * the results.
 */
#include "engines/presentation/ppt/SlideExtractor.h"

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptReadTemplates.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshContainer.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PptFilter {

namespace {

enum : uint16_t
{
    kTextChars = 4000,
    kStyleTextProp = 4001,
    kMasterTextProp = 4002,
    kTextBytes = 4008,
};

// Must run before the record is read, as the length comes from the text record in front of it.
// Records of other types are left alone.
void giveTextLength(EshObject& record, uint32_t length)
{
    if (record.getType() != kStyleTextProp && record.getType() != kMasterTextProp)
        return;
    if (PptStyleTextPropertyAtom* props = dynamic_cast<PptStyleTextPropertyAtom*>(&record))
        props->m_textLength = static_cast<uint16_t>(length);
}

// Appends an atom, or the flattened content of a container, to the list.
void appendRecord(PptBinaryReader& reader, std::unique_ptr<EshObject> record, PptTextOnSlide& texts)
{
    if (record->isAtom())
    {
        // The pointer is released only after the list has taken it, so a throw while the list
        // grows still frees the record.
        texts.push_back(record.get());
        record.release();
        return;
    }
    // The container itself is freed on return; its children are read into a new container that
    // goes to the list.
    ExtractActualChildContent(reader, *record, texts);
}

} // namespace

// Keeps references to the reader and the list, so both must outlive the extractor.
SlideExtractor::SlideExtractor(PptBinaryReader& reader, const PptContainer& list)
    : m_reader(reader), m_list(list), m_index(0), m_textLength(0)
{
}

SlideExtractor::~SlideExtractor() {}

// Gathers the records of one slide. For a list P1 a b P2 c the first call returns P1 a b and stops
// with the index on P2, the second returns P2 c, and the third finds the end and leaves texts
// null.
void SlideExtractor::ExtractInternal(uint32_t& slideId, uint32_t& persistRef, uint32_t& textCount,
                                     std::unique_ptr<PptTextOnSlide>& texts, PptSlidePersistAtom*& persist)
{
    slideId = persistRef = 0xFFFFFFFFu;
    textCount = 0;
    persist = nullptr;
    PptContainer& list = const_cast<PptContainer&>(m_list);
    const PptObjectFactory& factory = m_reader.getObjectFactory();
    for (; m_index < list.getNumChildren(); ++m_index)
    {
        const EshHeader header = *list.getChildHeader(static_cast<int32_t>(m_index));
        const bool persistAtom = header.m_recordType == PptSlidePersistAtom::RecordType;
        if (persistAtom)
        {
            // Returns without moving the index, since this atom belongs to the next slide.
            if (texts)
                return; // the next call starts at this atom
            texts.reset(new PptTextOnSlide());
            // What stood before the list's first persist atom comes first.
            if (m_leading)
            {
                // The records change owner one by one. Each old entry is set to null so that
                // deleting the leading list does not free them too.
                for (uint32_t i = 0; i < m_leading->m_count; ++i)
                {
                    texts->push_back((*m_leading)[i]);
                    (*m_leading)[i] = nullptr;
                }
                m_leading.reset();
            }
        }
        // Record types the factory does not know are passed over; they do not reset the remembered
        // text length.
        std::unique_ptr<EshObject> record(factory.createObject(header.m_recordType, header.m_version));
        if (!record)
            continue;
        giveTextLength(*record, m_textLength);
        // Sought by index because reading the record before, above all a container, may leave the
        // cursor elsewhere.
        m_reader.seek(list, m_index);
        m_reader.read(*record);
        if (persistAtom)
        {
            PptSlidePersistAtom* atom = dynamic_cast<PptSlidePersistAtom*>(record.get());
            if (!atom)
                throw CsException(4001);
            // A plain pointer to the record that the text list takes over below.
            persist = atom;
            slideId = static_cast<uint32_t>(atom->m_slideId);
            persistRef = atom->m_persistId;
            textCount = static_cast<uint32_t>(atom->m_textCount);
        }
        const EshRecord* withHeader = dynamic_cast<const EshRecord*>(record.get());
        const int32_t length = withHeader ? withHeader->getDataLength() : 0;
        const uint32_t bytes = length < 0 ? 0 : static_cast<uint32_t>(length);
        // Lengths are in characters: 40 bytes give 20 for the two-byte text record and 40 for the
        // one-byte one. Other records set it to 0, so a length does not carry past the next record
        // read.
        m_textLength = header.m_recordType == kTextChars ? bytes / 2 : header.m_recordType == kTextBytes ? bytes : 0;
        if (!texts && !m_leading)
            m_leading.reset(new PptTextOnSlide());
        appendRecord(m_reader, std::move(record), texts ? *texts : *m_leading);
    }
}

template <class T>
Smart_ptr<T> SlideExtractor::Extract()
{
    uint32_t slideId = 0, persistRef = 0, textCount = 0;
    std::unique_ptr<PptTextOnSlide> texts;
    PptSlidePersistAtom* persist = nullptr;
    ExtractInternal(slideId, persistRef, textCount, texts, persist);
    // No persist atom was left, which is how the caller learns that the list has ended.
    if (!texts)
        return Smart_ptr<T>();
    Smart_ptr<T> slide(T::NewL());
    slide->SetSlideId(slideId);
    slide->SetPersistRef(persistRef);
    slide->SetOutlineTextCount(textCount);
    // The slide takes over the records, and the persist atom passed next is one of them, so it
    // must not be freed separately.
    slide->SetOutlineText(texts.release());
    slide->SetPersistAtom(persist);
    return slide;
}

// The template is defined in this source file, so the slide classes it can be used with elsewhere
// are those instantiated here.
template Smart_ptr<PZEngine::PZ_Slide> SlideExtractor::Extract<PZEngine::PZ_Slide>();
template Smart_ptr<PZEngine::PZ_MasterSlide> SlideExtractor::Extract<PZEngine::PZ_MasterSlide>();

void ExtractActualChildContent(PptBinaryReader& reader, const EshObject& container, PptTextOnSlide& texts)
{
    std::unique_ptr<PptObjectContainer> flat(new PptObjectContainer(container.getType()));
    // Null when the container keeps no child headers; the children are then read one after another
    // from the cursor.
    const EshContainer* headers = dynamic_cast<const EshContainer*>(&container);
    const PptObjectFactory& factory = reader.getObjectFactory();
    const uint32_t count = container.getNumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<EshObject> child(factory.createObject(container.getChildType(i), container.getChildVersion(i)));
        if (!child)
            continue;
        // Each child is sought by its header, so a child container (read with
        // its headers only) cannot make the next sibling be looked for inside
        // it.
        if (headers)
            reader.seek(*headers, i);
        reader.read(*child);
        flat->addChild(child.release());
    }
    // The flat container keeps the original's type, so the list's reader can still tell what it
    // was.
    texts.push_back(flat.get());
    flat.release();
}

// Each extracted slide is dropped at once; only the number counts. The total covers master slides
// and ordinary slides together.
uint32_t ExtractSlideLists(FILE* file)
{
    Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(file));
    PptBinaryReader& binary = reader->getBinaryReader();
    EshRoot root;
    binary.read(root);
    std::unique_ptr<PptContainer> document = readContainer<PptDocument>(binary, root);
    uint32_t slides = 0;
    for (uint32_t i = 0; i < document->getNumChildren(); ++i)
    {
        if (document->getChildType(i) != PptSlideListWithText::RecordType)
            continue;
        PptContainer list(PptSlideListWithText::RecordType);
        binary.seek(*document, i);
        binary.read(static_cast<EshObject&>(list));
        SlideExtractor extractor(binary, list);
        for (;;)
        {
            // List instance 1 holds the masters; other instances are read as ordinary slides.
            const bool made = list.getInstance() == 1 ? bool(extractor.Extract<PZEngine::PZ_MasterSlide>())
                                                      : bool(extractor.Extract<PZEngine::PZ_Slide>());
            if (!made)
                break;
            ++slides;
        }
    }
    return slides;
}

} // namespace PptFilter
} // namespace ORX
