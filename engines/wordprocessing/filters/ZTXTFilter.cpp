/*
 * Turns a text file into a document and a document back into a text file. Loading decodes the file
 * block by block into the main story, then adds properties, styles, fonts, section, character run
 * and paragraphs; the text comes first because the section and the runs are measured from it.
 * Saving removes placeholder characters through commands, writes the story as UTF-16, then reads
 * the same stream back and rebuilds the document with the same create steps. A failed write or
 * read-back throws before that rebuild touches the document.
 */
#include "engines/wordprocessing/filters/ZTXTFilter.h"

#include <memory>

#include "engines/wordprocessing/filters/TxtConverters.h"
#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "formats/common/OcDocumentProperties.h"
#include "formats/storage/OcText.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdStyleSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

using ORX::SCEngine::SC_DocumentText;
using ORX::SCEngine::Scribent_DOM;

namespace ORX {
namespace WrdFilter {

namespace {

const unsigned short kParagraphMark = 0x2029;
// Units handled per block in both directions; a block of UTF-16 takes 8192 bytes, the size of the
// array in doWrite.
const uint32_t kBlockUnits = 4096;

// T must be the class that kind stands for: the cast is unchecked, so a mismatched pair would
// compile and give a wrongly typed object. A null from the factory becomes an exception, so
// callers need no test.
template <class T> std::unique_ptr<T> makeWordObject(WordObjectEnum kind)
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(kind);
    if (!made)
        throw CsException(1);
    return std::unique_ptr<T>(static_cast<T*>(made));
}

// Where the reload builds the document: a transaction of its own, closed
// without commit, so the run commands take effect without entering the
// undo history.
class BuildTransaction
{
public:
    explicit BuildTransaction(Scribent_DOM& document) : m_transactions(document.GetTransactionManager())
    {
        m_transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    }
    // Runs on an exception as well, so a create step that throws does not leave the transaction
    // open.
    ~BuildTransaction() { m_transactions.CloseTransaction(false); }

private:
    SCEngine::SC_TransactionManager& m_transactions;
};

} // namespace

bool ZTXTFilter::isFileSupported(const char* path)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    // Zeroed because a short read leaves the rest untouched: a file holding only the byte 50
    // compares as 50 00 and counts as text, and so does an empty file.
    unsigned char head[2] = {0, 0};
    const size_t n = std::fread(head, 1, 2, f);
    (void)n;
    std::fclose(f);
    if (head[0] == 0x50 && head[1] == 0x4B)
        return false;
    return !(head[0] == 0xD0 && head[1] == 0xCF);
}

// Compacts in place: out never passes i, so no unit is overwritten before it is read. The four
// units a CR LF b become a, mark, b and the result is 3. No state is kept between units, so a CR
// LF pair split over two blocks converts the same way.
uint32_t ZTXTFilter::convertLineEndingsToScribent(unsigned short* units, uint32_t n)
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short u = units[i];
        if (u == 0x000D)
            continue;
        units[out++] = u == 0x000A ? kParagraphMark : u;
    }
    return out;
}

void ZTXTFilter::readText(FILE* file, SC_DocumentText& text, iSCRFilterProgress* progress)
{
    // The size serves only the progress figure; if ftell fails it counts as 0 and the share below
    // stays at 19.
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    const double fileSize = end > 0 ? static_cast<double>(end) : 0.0;
    bool isUnicode = false, isUtf8 = false, isBigEndian = false;
    TxtFilter::detectType(file, isUnicode, isUtf8, isBigEndian);
    // Detection reads from the file. Without a Unicode type those first bytes are text and must be
    // read again; for the other two, decoding goes on from where detectType left the position.
    if (!isUnicode && !isUtf8)
        std::fseek(file, 0, SEEK_SET);
    const uint32_t unitSize = isUnicode ? 2 : 1;
    OcText buffer;
    buffer.allocBuffer(kBlockUnits * unitSize, false);
    // Declared after buffer and so destroyed before it, as the ANSI converter is constructed on
    // that buffer.
    std::unique_ptr<TxtFilter::iUnicodeConverter> converter;
    if (isUnicode)
        converter.reset(new TxtFilter::Utf16UnicodeConverter(isBigEndian));
    else if (isUtf8)
        converter.reset(new TxtFilter::Utf8Converter());
    else
        converter.reset(new TxtFilter::VKFAnsiConverter(buffer));
    double bytesRead = 0;
    for (;;)
    {
        // Whole units only: a last odd byte of UTF-16 is dropped.
        const size_t n = std::fread(buffer.m_pBuffer, unitSize, kBlockUnits, file);
        if (n == 0)
            break;
        uint32_t count = 0;
        const unsigned short* units = converter->Convert(buffer.m_pBuffer, static_cast<uint32_t>(n), count);
        // Every converter's result is a buffer of its own or of the filter.
        unsigned short* writable = const_cast<unsigned short*>(units);
        // From here count is the number of units after conversion, which can be smaller than what
        // the converter returned.
        count = convertLineEndingsToScribent(writable, count);
        text.AppendText(writable, count);
        if (progress)
        {
            bytesRead += static_cast<double>(n) * unitSize;
            // Reading takes the first 19 points of the progress: 8192 of 16384 bytes gives 9.5,
            // reported as 9.
            const double share = fileSize > 0 ? bytesRead / fileSize * 19.0 : 19.0;
            progress->Update(static_cast<uint32_t>(share));
        }
    }
    // createParagraphRuns closes a paragraph only at a mark, so the text has to end with one. An
    // empty file thus becomes one empty paragraph, and a file holding a and a line end becomes
    // two, the second empty.
    text.AppendText(&kParagraphMark, 1);
}

void ZTXTFilter::createDocProperties(Scribent_DOM& document)
{
    OcDocumentProperties* format = new OcDocumentProperties();
    format->version = 11;
    format->language = 1033;
    document.SetDocumentProperties(ORX::Smart_ptr<SCEngine::SC_DocProperties>(new SCEngine::SC_DocProperties(format)));
}

void ZTXTFilter::createStyleTable(Scribent_DOM& document)
{
    // release() ends the ownership held here; the sheet goes to the style table just as the
    // factory made it.
    WrdStyleSheet* sheet = makeWordObject<WrdStyleSheet>(eWrdStyleSheet).release();
    document.SetStyleTable(ORX::Smart_ptr<SCEngine::SC_StyleTable>(new SCEngine::SC_StyleTable(sheet)));
}

void ZTXTFilter::createFontTable(Scribent_DOM& document)
{
    std::unique_ptr<WrdFontFamilyNameTable> fonts =
        makeWordObject<WrdFontFamilyNameTable>(eWrdFontFamilyNameTable);
    std::unique_ptr<WrdFontFamilyName> font = makeWordObject<WrdFontFamilyName>(eWrdFontFamilyName);
    // init comes before the assignments, so the values set below are the ones that stand.
    font->init();
    font->pitch = 2;
    font->trueType = 1;
    font->family = 1;
    font->weight = 400;
    font->characterSet = 0;
    font->name.append("Courier");
    fonts->append(font.release());
    document.SetFontTable(ORX::Smart_ptr<SCEngine::SC_FontTable>(new SCEngine::SC_FontTable(fonts.release())));
}

void ZTXTFilter::createSectionRuns(Scribent_DOM& document)
{
    // A text file has no headers or footers: their story is the blank one of
    // a new document (one empty paragraph), as for a .doc without any.
    SCEngine::SC_HeadersAndFootersStory& headers = document.HeadersAndFootersStory();
    // A story that already has text is left alone.
    if (headers.GetDocText().GetNumChars() == 0)
        headers.CreateNewStory();
    ORX::Smart_ptr<SCEngine::SC_Section> section(new SCEngine::SC_Section());
    // The one section spans the whole text, final mark included, so the text must be complete by
    // now.
    section->SetTextOffsets2(0, document.MainTextStory().GetDocText().GetNumChars());
    document.SectionList().AddSection(section);
}

// Lays one run with default properties over the whole text. The inserter works through commands
// and needs an open transaction: the caller's in LoadFile, BuildTransaction's in loadFile.
void ZTXTFilter::createCharRuns(Scribent_DOM& document)
{
    const uint32_t n = document.MainTextStory().GetDocText().GetNumChars();
    SCEngine::SC_AttrRunInserter()(document, 0, SCEngine::SC_CursorRange(0, n), SCEngine::SC_CharUpdateProps());
}

// Walks the text in the contiguous chunks GetTextPtr hands out. start is kept across chunks, so a
// paragraph that spans two of them still gets one run. With marks at 2 and 4 the runs are start 0
// length 3 and start 3 length 2; each run includes its mark.
void ZTXTFilter::createParagraphRuns(Scribent_DOM& document, iSCRFilterProgress* progress)
{
    SCEngine::SC_Story& story = document.MainTextStory();
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t total = text.GetNumChars();
    uint32_t start = 0;
    uint32_t offset = 0;
    while (offset < total)
    {
        const unsigned short* chunk = nullptr;
        const uint32_t n = text.GetTextPtr(offset, chunk);
        // An empty chunk would not advance offset, and the loop would never end.
        if (n == 0)
            break;
        for (uint32_t i = 0; i < n; ++i)
        {
            if (chunk[i] != kParagraphMark)
                continue;
            const uint32_t p = offset + i;
            ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph(new SCEngine::SC_Paragraph(start, p + 1 - start));
            paragraph->SetTextOffsets2(start, p + 1 - start);
            story.ParagraphList().AddParagraph(paragraph);
            start = p + 1;
        }
        offset += n;
        // Maps the text onto 20 to 100: halfway gives 60. The 64-bit product matters, as offset
        // times 80 passes 32 bits beyond 53,687,091 units.
        if (progress)
            progress->Update(static_cast<uint32_t>(20u + static_cast<uint64_t>(offset) * 80u / total));
    }
}

void ZTXTFilter::LoadFile(FILE* file, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    readText(file, document.MainTextStory().GetDocText(), &progress);
    progress.Update(19);
    createDocProperties(document);
    createStyleTable(document);
    createFontTable(document);
    createSectionRuns(document);
    progress.Update(20);
    createCharRuns(document);
    progress.Update(25);
    createParagraphRuns(document, &progress);
    progress.Update(100);
}

void ZTXTFilter::WriteFile(FILE* output, FILE*, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    writeTextFile(output, document, progress);
}

void ZTXTFilter::WriteFile(FILE* output, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    writeTextFile(output, document, progress);
}

// Removes each c by a command of its own, so a rollback by the caller brings them back. The search
// resumes at the same offset because the text behind moves down: with c at 1 and 2, removing the
// first puts the second at 1.
void ZTXTFilter::removeChars(Scribent_DOM& document, unsigned short c)
{
    CsString target;
    target.append(c);
    const SC_DocumentText& text = document.MainTextStory().GetDocText();
    int32_t p = text.Find(target, 0);
    while (p >= 0)
    {
        const uint32_t at = static_cast<uint32_t>(p);
        const uint32_t before = text.GetNumChars();
        document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SCEngine::SC_Command>(
            new SCEngine::SC_RemoveCharactersCommand(0, SCEngine::SC_CursorRange(at, at + 1))));
        // Without an open transaction nothing is removed: stop rather than
        // find the same character for ever.
        if (text.GetNumChars() == before)
            break;
        p = text.Find(target, at);
    }
}

void ZTXTFilter::removeSpecialChars(Scribent_DOM& document)
{
    // Plain text has no place for the object placeholder, nor for the
    // placeholders of fields without a result (last first).
    const std::vector<uint32_t> fields = SCEngine::FieldPlaceholders(document.MainTextStory());
    // Going backwards keeps the remaining offsets valid: with placeholders at 3 and 7, removing 3
    // first would move the other to 6.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SCEngine::SC_Command>(
            new SCEngine::SC_RemoveCharactersCommand(0, SCEngine::SC_CursorRange(*it, *it + 1))));
    static const unsigned short kRemoved[] = {0x0001};
    // Must follow the field removal, since the offsets in fields were taken before any character
    // was removed.
    for (unsigned short c : kRemoved)
        removeChars(document, c);
}

// Splits each unit into low and high byte by hand, so the file is little-endian on any host:
// 0x2029 is stored as 29 20. 5000 units go out as 4096 and then 904.
void ZTXTFilter::doWrite(FILE* output, const unsigned short* units, uint32_t count)
{
    if (count == 0)
        return;
    unsigned char bytes[2 * kBlockUnits];
    uint32_t done = 0;
    while (done < count)
    {
        const uint32_t n = count - done < kBlockUnits ? count - done : kBlockUnits;
        for (uint32_t i = 0; i < n; ++i)
        {
            bytes[2 * i] = static_cast<unsigned char>(units[done + i] & 0xFF);
            bytes[2 * i + 1] = static_cast<unsigned char>(units[done + i] >> 8);
        }
        // fwrite counts two-byte items here, so its result compares with units, not bytes.
        if (std::fwrite(bytes, 2, n, output) != n)
            throw CsException(1001);
        done += n;
    }
}

uint32_t ZTXTFilter::findParaMark(const unsigned short* units, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (units[i] == kParagraphMark)
            return i;
    return n;
}

void ZTXTFilter::outputText(FILE* output, Scribent_DOM& document)
{
    static const unsigned short kMark[] = {0xFEFF};
    static const unsigned short kLineEnd[] = {0x000D, 0x000A};
    doWrite(output, kMark, 1);
    const SC_DocumentText& text = document.MainTextStory().GetDocText();
    const uint32_t total = text.GetNumChars();
    uint32_t offset = 0;
    while (offset < total)
    {
        const unsigned short* chunk = nullptr;
        const uint32_t n = text.GetTextPtr(offset, chunk);
        if (n == 0)
            break;
        uint32_t i = 0;
        while (i < n)
        {
            // findParaMark counts from the pointer it is given, hence the added i. When it finds
            // none, mark equals n: the paragraph runs on into the next chunk and no line end is
            // written yet.
            const uint32_t mark = i + findParaMark(chunk + i, n - i);
            doWrite(output, chunk + i, mark - i);
            if (mark == n)
                break;
            // The story's last mark is not written: loading adds a paragraph
            // after a final line end, so writing it would add an empty line
            // at every save.
            if (offset + mark + 1 < total)
                doWrite(output, kLineEnd, 2);
            i = mark + 1;
        }
        offset += n;
    }
}

void ZTXTFilter::loadFile(FILE* file, Scribent_DOM& document)
{
    // A stream may not turn from writing to reading without a flush or a seek in between.
    std::fflush(file);
    std::fseek(file, 0, SEEK_SET);
    // The text is read back before the document changes, so a read that
    // fails leaves the document the caller can still roll back.
    std::unique_ptr<SC_DocumentText> written(new SC_DocumentText());
    readText(file, *written, nullptr);
    SCEngine::SC_TransactionManager& transactions = document.GetTransactionManager();
    // The open transaction holds the placeholder removals. It is rolled back because the whole
    // document is replaced next and BuildTransaction opens its own.
    if (transactions.HasOpenTransaction())
        transactions.RollbackTransaction();
    document.CreateNewDocument();
    document.Reset();
    // Taken after Reset, so that it refers to the text of the new document.
    SC_DocumentText& text = document.MainTextStory().GetDocText();
    const uint32_t total = written->GetNumChars();
    for (uint32_t offset = 0; offset < total;)
    {
        const unsigned short* chunk = nullptr;
        const uint32_t n = written->GetTextPtr(offset, chunk);
        if (n == 0)
            break;
        text.AppendText(chunk, n);
        offset += n;
    }
    // Has to be open before createCharRuns and stays so until the function returns.
    BuildTransaction build(document);
    createDocProperties(document);
    createStyleTable(document);
    createFontTable(document);
    createSectionRuns(document);
    createCharRuns(document);
    createParagraphRuns(document, nullptr);
}

void ZTXTFilter::writeTextFile(FILE* output, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    removeSpecialChars(document);
    progress.Update(35);
    outputText(output, document);
    // Buffered bytes may fail only when flushed, so the check stands before loadFile, while the
    // document can still be rolled back.
    if (std::fflush(output) != 0)
        throw CsException(1001);
    progress.Update(65);
    loadFile(output, document);
    progress.Update(100);
}

} // namespace WrdFilter
} // namespace ORX
