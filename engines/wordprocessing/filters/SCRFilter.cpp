#include "engines/wordprocessing/filters/SCRFilter.h"

#include <memory>

#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOptimizedBinaryReader.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

using ORX::SCEngine::Scribent_DOM;
using ORX::SCEngine::WordDocFilterReader;
using ORX::SCEngine::WordDocFilterReaderProgress;

namespace ORX {
namespace WrdFilter {

namespace {

// Opens the file from its start with the filter's password.
int startReader(WrdBinaryReader& reader, FILE* file, const unsigned short* password)
{
    if (file)
        std::fseek(file, 0, SEEK_SET);
    return reader.start(file, password);
}

std::unique_ptr<WrdDocumentProperties> readDocumentProperties(WrdBinaryReader& reader)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdDocumentProperties> properties(
        makeWrdObject<WrdDocumentProperties>(&factory, eWrdDocumentProperties));
    reader.read(*properties);
    return properties;
}

} // namespace

void SCRFilter::LoadFile(FILE* file, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    // Maps a pass's percentage into the filter's range [start, end].
    class Progress : public WordDocFilterReaderProgress
    {
    public:
        Progress(iSCRFilterProgress& sink, uint32_t start, uint32_t end) : m_sink(sink), m_start(start), m_end(end)
        {
        }
        void Update(uint32_t percent) override { m_sink.Update(m_start + (m_end - m_start) * percent / 100u); }

    private:
        iSCRFilterProgress& m_sink;
        uint32_t m_start;
        uint32_t m_end;
    };

    std::unique_ptr<WrdOptimizedBinaryReader> reader(new WrdOptimizedBinaryReader());
    if (startReader(*reader, file, OpenPasswordUnits()) != 0)
        throw CsException(1);
    WordDocFilterReader bridge;
    bridge.Init(*reader);
    bridge.ReadDocProperties(document, *reader);
    bridge.ReadText(document, *reader);
    progress.Update(1);
    bridge.ReadFontTable(document, *reader);
    bridge.ReadStyleTable(document, *reader);
    progress.Update(2);
    bridge.ReadSectionRuns(document, *reader);
    {
        Progress step(progress, 3, 13);
        bridge.ReadParagraphRuns(document, *reader, &step);
    }
    progress.Update(13);
    {
        Progress step(progress, 13, 23);
        bridge.ReadCharacterRuns(document, *reader, true, &step);
    }
    progress.Update(23);
    bridge.ReadBookmarks(document, *reader);
    bridge.ReadFileShapeTable(document, *reader);
    progress.Update(24);
    // Annotation bookmarks and notes are read here once the engine keeps
    // them; until then their marks stay plain characters.
    progress.Update(25);
    // Field bookmarks and field text are resolved here once the engine keeps
    // fields; until then codes and marks stay as text.
    progress.Update(30);
    // Tables are built from the cell-marked paragraphs here once the engine
    // imports them; until then they stay cell-marked paragraphs.
    progress.Update(98);
    bridge.ReadHeadersAndFooters(document, *reader);
    progress.Update(99);
    bridge.ReadListData(document, *reader);
    WordDocFilterReader::RepairRuns(document);
    reader->finish();
    progress.Update(100);
}

void SCRFilter::WriteFile(FILE*, FILE*, Scribent_DOM&, iSCRFilterProgress&)
{
    throw CsException(1);
}

void SCRFilter::WriteFile(FILE*, Scribent_DOM&, iSCRFilterProgress&)
{
    throw CsException(1);
}

int SCRFilter::CheckRestrictions(FILE** file, bool& writeReservation, bool& readOnlyRecommended)
{
    writeReservation = false;
    readOnlyRecommended = false;
    WrdBinaryReader reader;
    const int result = startReader(reader, file ? *file : nullptr, OpenPasswordUnits());
    if (result == 0)
    {
        std::unique_ptr<WrdDocumentProperties> properties = readDocumentProperties(reader);
        writeReservation = properties->fWriteReservation;
        readOnlyRecommended = properties->fReadOnlyRecommended;
        reader.finish();
    }
    return result;
}

bool SCRFilter::ModifyAllowed(FILE* file, const ORX::zvstring& password)
{
    WrdBinaryReader reader;
    if (startReader(reader, file, OpenPasswordUnits()) != 0)
        return false;
    std::unique_ptr<WrdDocumentProperties> properties = readDocumentProperties(reader);
    if (!properties->fWriteReservation)
    {
        reader.finish();
        return true;
    }
    WrdAssociatedStrings strings;
    reader.read(strings);
    reader.finish();
    const CsString& reservation = strings.getString(WrdAssociatedStrings::eAssocMax);
    const uint32_t n = reservation.m_pBuffer ? reservation.m_ulCount : 0;
    if (n != password.size())
        return false;
    for (uint32_t i = 0; i < n; ++i)
        if (reservation.m_pBuffer[i] != password[i])
            return false;
    return true;
}

SCEngine::SC_PictureAccessor* SCRFilter::createPictureAccessor(FILE*) const
{
    // The accessor of .doc pictures comes with the engine's picture access.
    return nullptr;
}

bool SCRFilter::isPictureAccessorAvailable() const
{
    return false;
}

} // namespace WrdFilter
} // namespace ORX
