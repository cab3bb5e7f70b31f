// The reader's notes, annotations, form-field data blocks and custom XML
// tables.
#include "formats/word/WrdBinaryReader.h"

#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Builds notes and annotations by pairing the reference table with a table of text positions, and
// reads form-field data and custom XML through the parser. Entry i of each table describes the
// same note, and its text runs from position i to position i + 1. Form-field data is found through
// m_formFieldLocations, which reading a text run fills, so a lookup that misses reads the run and
// tries again. The annotation helper falls back to a plain object when the factory is absent or
// returns null.
WrdAnnotation* makeWrdAnnotation(const WrdObjectFactory* factory)
{
    if (factory)
        if (WrdObject* made = factory->createObject(eWrdAnnotation))
            return static_cast<WrdAnnotation*>(made);
    return new WrdAnnotation(nullptr, nullptr);
}

} // namespace

void WrdBinaryReader::read(WrdNoteTable& notes)
{
    needStarted();
    WrdObjectFactory* factory = getObjectFactory();
    WrdNoteReferencePositionTable references;
    std::unique_ptr<WrdCPTable> texts(makeWrdObject<WrdCPTable>(factory, eWrdCPTable));
    // Cleared before the parse, so a document without references leaves an empty table rather than
    // old notes.
    notes.clear();
    m_pParser->parse(references, notes.noteType);
    // Without references the text positions are not needed.
    if (references.getNumberOfNoteReferences() == 0)
        return;
    if (notes.noteType == eFootnote)
        m_pParser->parse(*texts, ePlcffndTxt);
    else if (notes.noteType == eEndnote)
        m_pParser->parse(*texts, ePlcfendTxt);
    else
        ChLog("Unknown note type \n", ChLogAreaWord, ChLogLevelError);
    for (uint32_t i = 0; i < references.getNumberOfNoteReferences(); ++i) {
        // The pointer owns the note until releaseValue hands it to the table, so an exception in
        // between leaks nothing.
        ChAutoPtr<WrdNote> note(makeWrdObject<WrdNote>(factory, eWrdNote));
        WrdNote& n = *note.getValue();
        n.referenceCP = static_cast<uint32_t>(references.getCP(i));
        const int32_t start = texts->cps.at(i);
        // Reading one entry ahead means the text table needs one more position than there are
        // references.
        const int32_t next = texts->cps.at(i + 1);
        n.textCP = static_cast<uint32_t>(start);
        // Positions 0, 12 and 30 give lengths 12 and 18. The difference is taken in 64 bits so
        // that extreme values cannot overflow, and decreasing positions give 0.
        const int64_t length = int64_t(next) - start;
        n.textLength = length < 0 ? 0 : static_cast<int32_t>(length);
        n.autoNumbered = references.getAuto(static_cast<uint16_t>(i));
        notes.append(note.releaseValue());
    }
}

void WrdBinaryReader::read(WrdAnnotationTable& annotations)
{
    needStarted();
    WrdObjectFactory* factory = getObjectFactory();
    WrdAnnotationReferenceDescriptorTable descriptors;
    WrdAnnotationDateTimeTable dateTimes;
    std::unique_ptr<WrdCPTable> references(makeWrdObject<WrdCPTable>(factory, eWrdCPTable));
    std::unique_ptr<WrdCPTable> texts(makeWrdObject<WrdCPTable>(factory, eWrdCPTable));
    annotations.clear();
    // Four tables are read in full before the loop, since each annotation draws its reference,
    // date, descriptor and text from the same index in them.
    m_pParser->parse(*references, ePlcfandRef);
    m_pParser->parse(dateTimes);
    m_pParser->parse(descriptors);
    m_pParser->parse(*texts, ePlcfandTxt);
    for (uint32_t i = 0; i < descriptors.getNumberOfAnnotationReferences(); ++i) {
        ChAutoPtr<WrdAnnotation> annotation(makeWrdAnnotation(factory));
        WrdAnnotation& a = *annotation.getValue();
        a.referenceCP = static_cast<uint32_t>(references->cps.at(i));
        const int32_t start = texts->cps.at(i);
        const int32_t next = texts->cps.at(i + 1);
        a.textCP = static_cast<uint32_t>(start);
        // The last character of each text segment is not counted; decreasing
        // CPs give an empty text rather than a negative length.
        const int64_t length = int64_t(next) - start - 1;
        // Positions 0 and 12 give a length of 11; two equal positions give -1, which becomes 0.
        a.textLength = length < 0 ? 0 : static_cast<int32_t>(length);
        a.getDescriptor() = descriptors.getDescriptor(static_cast<uint16_t>(i));
        // The dates are optional: with an empty table the annotation keeps the date it was created
        // with.
        if (dateTimes.getNumberOfDateTimes() > 0)
            a.getDateTime() = *dateTimes.getDateTime(i);
        annotations.append(annotation.releaseValue());
    }
}

void WrdBinaryReader::read(WrdFormFieldBinaryData& data)
{
    needStarted();
    // The mask keeps the index within 0 to 7. Because this is a reference to the member map, the
    // second search sees what reading the run has added.
    const std::map<uint32_t, uint32_t>& locations = m_formFieldLocations[data.textType & 7];
    auto found = locations.find(data.cp);
    if (found == locations.end()) {
        // The run holding the CP records its location when it is read.
        std::unique_ptr<WrdObject> made(getObjectFactory()->createObject(eWrdCharacterTextRun));
        WrdCharacterTextRun* run = static_cast<WrdCharacterTextRun*>(made.get());
        if (!run)
            throw CsException(1004);
        run->textType = static_cast<TextTypeEnums>(data.textType & 7);
        run->cp = data.cp;
        // The run is read only for its side effect on the location map and is discarded
        // afterwards.
        read(*run);
        found = locations.find(data.cp);
        // Still no location means the character has no form-field data; the caller's object is
        // left as it was, without an error.
        if (found == locations.end())
            return;
    }
    // The map's value is the offset at which the parser reads the block.
    m_pParser->parse(data, static_cast<int32_t>(found->second));
}

void WrdBinaryReader::read(WrdXmlSchemaTable& schemas)
{
    needStarted();
    m_pParser->parse(schemas);
}

void WrdBinaryReader::read(WrdXmlElementTable& elements)
{
    needStarted();
    m_pParser->parse(elements);
}
