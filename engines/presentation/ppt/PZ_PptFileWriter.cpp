// The presentation writer's save: the records of the model, then every other
// current top-level record of the source transcribed record by record, the
// pictures, the source's other streams; and the reconnection of the model to
// the new file.
#include "engines/presentation/ppt/PZ_PptFileWriter.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptFileRecordTypes.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/common/OcSummaryHyperlinks.h"
#include "formats/powerpoint/PptBinaryDataAtom.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptBinaryWriter.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

using namespace PptFileRecordType;

// Payloads are copied through a block of this size.
const uint32_t kChunk = 1000;

bool isSemanticKind(uint16_t type)
{
    return type >= 2 && type <= 28;
}

// The top-level records that the model does not write.
bool isTranscribed(uint16_t type)
{
    return type != kDocument && type != kSlide && type != kNotes && type != kMainMaster;
}

} // namespace

PZ_PptFileWriter::PZ_PptFileWriter(FILE* target, FILE* source)
    : m_sourceReader(nullptr), m_writer(nullptr), m_source(nullptr), m_target(nullptr), m_presentation(nullptr),
      m_inDrawing(false), m_factory(nullptr), m_finished(false)
{
    Start(target, source);
}

PZ_PptFileWriter::~PZ_PptFileWriter()
{
    try
    {
        if (!m_finished)
            Finish();
    }
    catch (...)
    {
    }
    delete m_sourceReader;
    delete m_writer;
    delete m_factory;
}

void PZ_PptFileWriter::Start(FILE* target, FILE* source)
{
    std::unique_ptr<PptObjectFactory> factory(new PptObjectFactory());
    factory->init();
    if (!target)
        throw CsException(23556);
    delete m_factory;
    m_factory = factory.release();
    m_target = target;
    m_source = source;
}

PptBinaryWriter& PZ_PptFileWriter::getBinaryWriter() const
{
    if (!m_writer)
        throw CsException(1003);
    return *m_writer;
}

void PZ_PptFileWriter::Finish()
{
    m_finished = true;
    if (m_source)
    {
        if (m_sourceReader)
            m_sourceReader->finish();
        delete m_sourceReader;
        m_sourceReader = nullptr;
        m_source = nullptr;
    }
    if (m_writer)
    {
        std::unique_ptr<PptBinaryWriter> writer(m_writer);
        m_writer = nullptr;
        m_target = nullptr;
        writer->finish();
    }
    delete m_factory;
    m_factory = nullptr;
}

void PZ_PptFileWriter::Write(PZ_Presentation* presentation, ProgressUpdater& progress)
{
    if (!presentation || !m_factory)
        throw CsException(1004);
    m_reconnector = Smart_ptr<Reconnector>(new Reconnector(*presentation));
    ProgressDivisor divisor = {&progress, 1, 0, 1};
    divisor.m_total = static_cast<uint32_t>(presentation->GetImageList().getImages().size() +
                                            presentation->GetSoundList().getSounds().size()) +
                      1 + presentation->MasterSlideCount() + presentation->SlideCount();
    // A source that cannot be read makes the save fail: writing the model
    // alone would lose the source's other records and streams.
    if (m_source)
    {
        std::unique_ptr<PptBinaryReader> reader(new PptBinaryReader(*m_factory));
        reader->start(m_source, nullptr);
        m_sourceReader = reader.release();
    }
    m_writer = new PptBinaryWriter();
    m_writer->start(m_target);
    m_presentation = presentation;

    EshRoot source, document;
    if (m_sourceReader)
        m_sourceReader->read(source);
    // The document root counts every top-level record written: the
    // document, the pages and the source's records transcribed after them.
    uint32_t topLevel = 1 + presentation->MasterSlideCount() + (presentation->GetMasterNoteSlide() ? 1 : 0);
    for (uint32_t i = 0; i < presentation->SlideCount(); ++i)
        topLevel += presentation->Slide(i)->GetNoteSlide() ? 2 : 1;
    for (uint32_t i = 0; i < source.getNumChildren(); ++i)
        topLevel += isTranscribed(source.getChildType(i)) ? 1 : 0;
    document.setNumChildren(topLevel);
    m_writer->write(document);
    WriteEshRoot(source, divisor);
    WriteImages(source, divisor);
    if (m_sourceReader)
    {
        // A new presentation's summary information (its template's) says
        // when it was made and saved.
        m_writer->setStampSaveTimes(m_newDocument);
        // The document summary lists the presentation's hyperlinks as it
        // holds them: readers go from a link to its slide through the list
        // (LibreOffice shows a link missing from it as one to a file). A
        // list is made where the source has none only for such links; a
        // list the source has is kept up to date.
        std::vector<OcSummaryHyperlink> links;
        bool toSlides = false;
        for (const auto& entry : presentation->UrlTable())
        {
            OcSummaryHyperlink link;
            const PZ_Url& url = entry.second;
            if (url.m_location.m_ulCount == 0)
                link.target = url.m_second;
            link.location = url.m_location;
            toSlides = toSlides || url.m_location.m_ulCount != 0;
            links.push_back(link);
        }
        m_writer->setSummaryHyperlinks(links, toSlides);
        m_writer->copyUninteresting(*m_sourceReader);
    }

    presentation->RemoveFileProxies();
    for (auto& entry : m_reconnector->getMap())
        entry.first->takeBinaryDataRetriever(nullptr);
}

void PZ_PptFileWriter::WriteEshRoot(EshRoot& source, ProgressDivisor& progress)
{
    WriteDocument(progress);
    WriteMasterSlides(progress);
    WriteSlides(progress);
    if (!m_sourceReader)
        return;
    // The source's other top-level records, after the slides, in source
    // order; the pages and the document came from the model.
    for (uint32_t i = 0; i < source.getNumChildren(); ++i)
    {
        if (!isTranscribed(source.getChildType(i)))
            continue;
        m_sourceReader->seek(source, i);
        EshRoot single;
        single.appendChild(*source.getChildHeader(static_cast<int32_t>(i)));
        TranscribeChildObjects(single, 0);
    }
}

void PZ_PptFileWriter::TranscribeChildObjects(EshObject& parent, uint32_t first)
{
    PptBinaryReader& reader = *m_sourceReader;
    PptBinaryWriter& writer = getBinaryWriter();
    uint16_t textLength = 0;
    for (uint32_t i = first; i < parent.getNumChildren(); ++i)
    {
        const uint16_t type = parent.getChildType(i);
        std::unique_ptr<EshObject> object(m_factory->createObject(type, parent.getChildVersion(i)));
        if (!object)
            object.reset(m_factory->getEshObjectFactory()->createObject(type, parent.getChildVersion(i)));
        if (!object)
        {
            // An OfficeArt record no class reads: as it is.
            if (parent.getChildVersion(i) == 0xF)
                object.reset(new EshContainer(EshHeader(0xF, 0, type, 0, 0)));
            else
                object.reset(new EshRawAtom(EshHeader(parent.getChildVersion(i), 0, type, 0, 0)));
        }
        if (object->getType() == EshRoot::Type)
        {
            EshRoot& root = static_cast<EshRoot&>(*object);
            reader.read(root);
            writer.write(root);
            TranscribeChildObjects(root, 0);
        }
        else if (isSemanticKind(object->getType()))
        {
            reader.read(*object);
            writer.write(*object);
            TranscribeChildObjects(*object, 0);
        }
        else if (object->isAtom())
            TranscribeAtom(*object, textLength);
        else
        {
            reader.read(*object);
            TranscribeContainer(dynamic_cast<EshContainer*>(object.get()));
        }
    }
}

void PZ_PptFileWriter::TranscribeContainer(EshContainer* container)
{
    if (!container)
        throw CsException(1004);
    getBinaryWriter().write(*container);
    TranscribeChildObjects(*container, 0);
}

void PZ_PptFileWriter::TranscribeAtom(EshObject& atom, uint16_t& textLength)
{
    const uint16_t type = atom.getType();
    if (type == kStyleTextProp || type == kMasterTextProp)
        if (PptStyleTextPropertyAtom* style = dynamic_cast<PptStyleTextPropertyAtom*>(&atom))
            style->m_textLength = textLength;
    PptBinaryReader& reader = *m_sourceReader;
    PptBinaryWriter& writer = getBinaryWriter();
    reader.read(atom);
    writer.write(atom);
    const EshRecord* record = dynamic_cast<const EshRecord*>(&atom);
    const int32_t declared = record ? record->getDataLength() : 0;
    const uint32_t length = declared < 0 ? 0 : static_cast<uint32_t>(declared);
    PptBinaryDataAtom* payload = dynamic_cast<PptBinaryDataAtom*>(&atom);
    if (payload && m_source)
    {
        OcBinaryData& data = payload->getBinaryDataReference();
        const uint32_t start = data.m_type;
        data.setMinimumCapacity(kChunk);
        data.m_type = start;
        for (uint32_t offset = start; offset < length;)
        {
            data.m_length = 0;
            reader.read(data);
            if (data.m_length == 0)
            {
                // The source ends inside the payload: the rest as zeros, so
                // the record keeps its declared length.
                OcBinaryData zeros;
                zeros.allocBuffer(length - offset);
                zeros.m_length = length - offset;
                writer.write(zeros);
                break;
            }
            writer.write(data);
            offset += data.m_length;
            data.m_type = offset;
        }
    }
    if (type == kTextChars)
        textLength = static_cast<uint16_t>(length / 2);
    else if (type == kTextBytes)
        textLength = static_cast<uint16_t>(length);
    else
        textLength = 0;
}

void PZ_PptFileWriter::Reconnector::ReconnectFile(FILE* file)
{
    Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(file));
    reader->Reconnect(*m_presentation);
    for (auto& entry : m_map)
        entry.first->takeBinaryDataRetriever(new PZ_PptFileReader::BinaryDataRetriever(
            reader, entry.second.m_offset, entry.second.m_type, entry.second.m_version));
}

} // namespace PptFilter
} // namespace ORX
