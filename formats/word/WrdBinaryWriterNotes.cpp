// The writer's notes, annotations, form-field data blocks and custom XML
// tables.
#include "formats/word/WrdBinaryWriter.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdXmlElement.h"
#include "formats/word/WrdXmlElementTableWriter.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Counts that the 16-bit counters of the tables cannot hold.
const uint32_t kMostEntries = 0xFFFF;
// Index of the FIB entry for annotation dates and times. Not every FIB is long enough to have it,
// so the count is checked before use.
const uint16_t kAtrdExtra = 112;
// Index of the FIB entry that takes the XML schema table.
const uint16_t kXmlSchemas = 136;

} // namespace

// Writes two tables for footnotes or endnotes: where the notes are referenced in the text, and
// where the text of each lies in the note story. The type picks the order position, the story and
// both FIB entries. A wrong type or too many notes throws before the order check can write
// anything.
void WrdBinaryWriter::write(WrdNoteTable& notes)
{
    const NoteTypeEnums type = notes.noteType;
    if (type != eFootnote && type != eEndnote)
        throw CsException(1004);
    const uint32_t n = notes.getNumberOfNotes();
    if (n > kMostEntries)
        throw CsException(2001);
    const SemanticObjectWriteOrderEnums order = type == eFootnote ? eOrderFootnotes : eOrderEndnotes;
    ensureSemanticObjectOrderMaintained(order);
    const int32_t storyLength = m_pFib->getNumberOfCharInText(type == eFootnote ? eFootnoteText : eEndnoteText);
    // A story that has characters gets its tables even when there are no notes; the text table
    // then holds just 0 and the closing CP.
    if (n != 0 || storyLength > 0) {
        WrdNoteReferencePositionTable references;
        references.setNumberOfNoteReferences(n);
        WrdCPTable texts;
        for (uint32_t i = 0; i < n; ++i) {
            const WrdNote& note = *notes.getNote(i);
            references.setAuto(static_cast<uint16_t>(i), note.autoNumbered);
            references.setCP(i, static_cast<int32_t>(note.referenceCP));
            texts.cps.push_back(static_cast<int32_t>(note.textCP));
        }
        const WrdNote* last = n ? notes.getNote(n - 1) : nullptr;
        // The text table has n + 2 CPs: the starts, the end of the last note and a closing value.
        // Notes at 0 and 12 with lengths 12 and 8 in a story of 20 give 0, 12, 20, 22.
        texts.cps.push_back(last ? static_cast<int32_t>(last->textCP + static_cast<uint32_t>(last->textLength)) : 0);
        texts.cps.push_back(storyLength + 2);
        references.limitCP = m_pFib->getNumberOfCharInText();
        m_pRecordWriter->write(references,
                               m_pFib->getFCLCBReference(static_cast<uint16_t>(
                                   WrdFileInformationBlock::getNoteReferencePositionFCLCBIndex(type))),
                               table());
        m_pRecordWriter->write(
            texts, m_pFib->getFCLCBReference(static_cast<uint16_t>(WrdFileInformationBlock::getNoteTextFCLCBIndex(type))),
            table());
    }
    // The marks move even if nothing was written, so the kind counts as dealt with.
    m_lastOrder = order;
    m_completedOrder = order;
}

void WrdBinaryWriter::write(WrdAnnotationTable& annotations)
{
    const uint32_t n = annotations.getNumberOfAnnotations();
    if (n > kMostEntries)
        throw CsException(2001);
    ensureSemanticObjectOrderMaintained(eOrderAnnotations);
    const int32_t storyLength = m_pFib->getNumberOfCharInText(eAnnotationText);
    if (n != 0 || storyLength > 0) {
        checkInitialized();
        finishCurrentBinTable();
        WrdAnnotationReferenceDescriptorTable descriptors;
        descriptors.setNumberOfAnnotationReferences(static_cast<uint16_t>(n));
        WrdAnnotationDateTimeTable dateTimes;
        WrdCPTable references, texts;
        for (uint32_t i = 0; i < n; ++i) {
            const WrdAnnotation& a = *annotations.getAnnotation(i);
            references.cps.push_back(static_cast<int32_t>(a.referenceCP));
            descriptors.getDescriptorReference(static_cast<uint16_t>(i)) = a.getDescriptor();
            texts.cps.push_back(static_cast<int32_t>(a.textCP));
            // The table gets a clone, so the annotation keeps its own date and time.
            dateTimes.append(a.getDateTime().clone());
        }
        references.cps.push_back(m_pFib->getNumberOfCharInText() + 1);
        const WrdAnnotation* last = n ? annotations.getAnnotation(n - 1) : nullptr;
        // The end lies one past CP plus length: a last annotation at 30 with length 9 gives 40,
        // and a story of 40 then closes with 42.
        texts.cps.push_back(
            last ? static_cast<int32_t>(last->textCP + static_cast<uint32_t>(last->textLength) + 1u) : 0);
        texts.cps.push_back(storyLength + 2);
        WrdFileInformationBlock::FCLCB& referencePair = m_pFib->getFCLCBReference(static_cast<uint16_t>(ePlcfandRef));
        m_pRecordWriter->write(references, referencePair, table());
        // With no annotations the reference record is just its closing CP, without descriptors or
        // dates.
        if (n != 0) {
            // Extends the record of the reference CPs, so it must be written straight after them.
            m_pRecordWriter->write(descriptors, referencePair, table());
            // Entry 112 exists only if the FIB has at least 113 entries; in a shorter one the
            // dates and times are left out.
            if (m_pFib->getCountOfFCLCBs() > kAtrdExtra)
                m_pRecordWriter->write(dateTimes, m_pFib->getFCLCBReference(kAtrdExtra), table());
        }
        m_pRecordWriter->write(texts, m_pFib->getFCLCBReference(static_cast<uint16_t>(ePlcfandTxt)), table());
    }
    m_lastOrder = eOrderAnnotations;
    m_completedOrder = eOrderAnnotations;
}

void WrdBinaryWriter::write(WrdFormFieldBinaryData& data)
{
    ensureSemanticObjectOrderMaintained(eOrderFormFieldData);
    // A raw block of length zero writes nothing and records no location; data that is not raw is
    // written whatever the raw length.
    if (!data.isRaw || data.rawData.m_length != 0) {
        uint32_t offset = 0;
        // The parameter hides the method data(), so the stream has to be reached through this.
        m_pRecordWriter->write(data, this->data(), offset);
        // Keyed by story and CP, so a second block at the same place replaces the offset of the
        // first; derived writers reach the map through formFieldLocations.
        m_formFieldLocations[data.textType & 7][data.cp] = offset;
    }
    m_lastOrder = eOrderFormFieldData;
    m_completedOrder = eOrderFormFieldData;
}

void WrdBinaryWriter::write(const WrdXmlSchemaTable& schemas)
{
    ensureSemanticObjectOrderMaintained(eOrderXmlSchemas);
    m_pRecordWriter->write(schemas, m_pFib->getFCLCBReference(kXmlSchemas), table());
    m_lastOrder = eOrderXmlSchemas;
    m_completedOrder = eOrderXmlSchemas;
}

void WrdBinaryWriter::write(const WrdXmlElementTable& elements)
{
    ensureSemanticObjectOrderMaintained(eOrderXmlElements);
    std::unique_ptr<WrdXmlElementTableWriter> writer(new WrdXmlElementTableWriter());
    // This writer is handed the whole FIB, not a single entry as the record writer is for the
    // schemas.
    writer->write(elements, *m_pFib, table());
    m_lastOrder = eOrderXmlElements;
    m_completedOrder = eOrderXmlElements;
}
