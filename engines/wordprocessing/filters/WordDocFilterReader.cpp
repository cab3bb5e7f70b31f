#include "engines/wordprocessing/filters/WordDocFilterReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/WordSchemaBridge.h"
#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "formats/common/OcDocumentProperties.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdReader.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {


template <class T> std::unique_ptr<T> make(WordObjectEnum kind)
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(kind);
    if (!made)
        throw CsException(1);
    return std::unique_ptr<T>(static_cast<T*>(made));
}

// Reports a pass's percentage when it changes (the first one always).
class PassProgress
{
public:
    PassProgress(WordDocFilterReaderProgress* progress, uint32_t total) : m_progress(progress), m_total(total) {}
    void at(uint64_t end)
    {
        if (!m_progress || m_total == 0)
            return;
        uint64_t percent = end * 100u / m_total;
        if (percent > 100)
            percent = 100;
        if (m_first || percent != m_last)
            m_progress->Update(static_cast<uint32_t>(percent));
        m_first = false;
        m_last = percent;
    }

private:
    WordDocFilterReaderProgress* m_progress;
    uint32_t m_total;
    uint64_t m_last = 0;
    bool m_first = true;
};

// A run pass reads at most one run per character and a few more: a reader
// that kept returning runs would otherwise never end it.
uint64_t runBound(const Scribent_DOM& document, Story_t story)
{
    return static_cast<uint64_t>(document.GetStory(story).GetDocText().GetNumChars()) + 2;
}

} // namespace

WordDocFilterReader::WordDocFilterReader() {}

WordDocFilterReader::~WordDocFilterReader() {}

void WordDocFilterReader::Init(WrdReader& reader)
{
    m_mainFields.reset(new WrdFieldPositionTable(eMainText));
    reader.read(*m_mainFields);
    m_headerFields.reset(new WrdFieldPositionTable(eHeaderText));
    reader.read(*m_headerFields);
}

void WordDocFilterReader::ReadDocProperties(Scribent_DOM& document, WrdReader& reader)
{
    std::unique_ptr<OcDocumentProperties> format(new OcDocumentProperties());
    format->version = -1;
    format->language = 1033;
    reader.read(*format);
    format->version = 11;
    Smart_ptr<SC_DocProperties> properties(new SC_DocProperties(format.release()));
    document.SetDocumentProperties(properties);
    std::unique_ptr<WrdDocumentProperties> word = make<WrdDocumentProperties>(eWrdDocumentProperties);
    try
    {
        reader.read(*word);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 2001)
            throw;
        return;
    }
    properties->setDefaultTabWidth(word->dxaTab);
    properties->setFacingPages(word->fFacingPages ? 1 : 0);
    // The main drawing's background shape fills the pages where the record
    // says to show it, as LibreOffice shows it.
    properties->setShowsPageBackground(word->fDispBkSpSaved);
    if (WrdBinaryReader* binary = dynamic_cast<WrdBinaryReader*>(&reader))
    {
        try
        {
            properties->setPageBackground(WrdPageBackground(*binary));
        }
        catch (const CsException&)
        {
            // A drawing that cannot be read gives the pages no background.
        }
    }
    properties->setJustifiesLinesEndingInBreak(word->getCopts80(WrdDocumentProperties::eExpShRtn));
    properties->setShowsRevisions(word->fRMView);
    properties->setAddsParagraphSpacing(word->getCopts2(WrdDocumentProperties::eDontUseHTMLParagraphAutoSpacing));
    SC_DocProperties::Settings& kept = properties->settings();
    kept.tracksRevisions = word->fRevMarking;
    kept.mirrorMargins = word->fMirrorMargins;
    kept.gutterAtTop = word->iGutterPos != 0;
    kept.autoHyphenation = word->fAutoHyphen;
    if (word->pctWwdSaved >= 10 && word->pctWwdSaved <= 500)
        kept.zoom = word->pctWwdSaved;
    // The outline and web views are chosen; the normal view is what this
    // and older writers put in every record, and the print layout is a
    // package's own default.
    if (word->wvkoSaved == 2 || word->wvkoSaved == 5)
        kept.view = static_cast<uint8_t>(word->wvkoSaved);
    // The enforced protection of newer files names its kind; older files
    // have a flag a kind (a form's protection also stands for the write
    // reservation, so the record's own bit is asked).
    if (word->fEnforceDocProt && word->iDocProtCur >= 0 && word->iDocProtCur <= 3)
        kept.protection = static_cast<uint8_t>(word->iDocProtCur);
    else if (word->fLockRev)
        kept.protection = 0;
    else if (word->fLockAtn)
        kept.protection = 1;
    else if (word->storedProtBit)
        kept.protection = 2;
    // Restarting on each page is taken as restarting each section (the
    // numbers are given before the pages are known), from 1: only numbering
    // that never restarts or restarts each section keeps a first number of
    // its own, as LibreOffice shows it.
    const auto first = [](uint32_t start, uint32_t restart) { return restart == 2 ? 1 : std::max<uint32_t>(1, start); };
    SC_DocProperties::NoteNumbering footnotes = {word->nfcFtnRef, first(word->nFtn, word->rncFtn), word->rncFtn != 0};
    SC_DocProperties::NoteNumbering endnotes = {word->nfcEdnRef, first(word->nEdn, word->rncEdn), word->rncEdn != 0};
    // Footnotes restart on each page, endnotes at most at each section;
    // footnotes stand at the page's bottom or beneath the text, endnotes at
    // the section's or the document's end.
    footnotes.restartsEachPage = word->rncFtn == 2;
    if (word->fpc == 1 || word->fpc == 2)
        footnotes.position = word->fpc;
    if (word->epc == 0 || word->epc == 3)
        endnotes.position = word->epc;
    properties->setNoteNumbering(false, footnotes);
    properties->setNoteNumbering(true, endnotes);
}

void WordDocFilterReader::readText(Scribent_DOM& document, Story_t story, TextTypeEnums type, WrdReader& reader)
{
    SC_DocumentText& out = document.GetStory(story).GetDocText();
    std::unique_ptr<WrdText> text = make<WrdText>(eWrdText);
    text->textType = type;
    text->text.m_tag = 0;
    text->text.allocBuffer(512, true);
    std::vector<unsigned short> units;
    for (;;)
    {
        text->text.m_length = 0;
        reader.read(*text);
        const uint32_t length = text->text.m_length;
        if (length == 0)
            break;
        if (text->text.m_encoding != CharacterEncoding_utf16)
            text->text.convert(CharacterEncoding_utf16);
        units.resize(length);
        std::memcpy(units.data(), text->text.m_pBuffer, 2u * static_cast<size_t>(length));
        // The manual line break and the paragraph mark become their Unicode
        // separators; every other control character stays as it is.
        for (unsigned short& u : units)
        {
            if (u == eLineBreak)
                u = kLineSeparator;
            else if (u == eParagraphMark)
                u = kParagraphSeparator;
        }
        out.AppendText(units.data(), length);
        text->text.m_tag += static_cast<int32_t>(length);
    }
}

void WordDocFilterReader::ReadFontTable(Scribent_DOM& document, WrdReader& reader)
{
    WrdFontFamilyNameTable* fonts = make<WrdFontFamilyNameTable>(eWrdFontFamilyNameTable).release();
    Smart_ptr<SC_FontTable> table(new SC_FontTable(fonts));
    reader.read(*fonts);
    document.SetFontTable(table);
}

void WordDocFilterReader::ReadStyleTable(Scribent_DOM& document, WrdReader& reader)
{
    WrdStyleSheet* sheet = make<WrdStyleSheet>(eWrdStyleSheet).release();
    Smart_ptr<SC_StyleTable> table(new SC_StyleTable(sheet));
    reader.read(*sheet);
    document.SetStyleTable(table);
}

void WordDocFilterReader::ReadSectionRuns(Scribent_DOM& document, WrdReader& reader)
{
    const uint64_t bound = runBound(document, 0);
    uint32_t cp = 0;
    for (uint64_t step = 0; step < bound; ++step)
    {
        std::unique_ptr<WrdSectionTextRun> run = make<WrdSectionTextRun>(eWrdSectionTextRun);
        run->textType = eMainText;
        run->cp = cp;
        run->length = 0;
        reader.read(*run);
        if (run->length == 0)
            break;
        ORX::PropertyTable<SC_SectionProperties>& table = document.SectionPropertyTable();
        uint32_t original = 0, tracked = 0;
        bool useTracked = false;
        if (run->sectionProperties)
            original = table.Attach(SC_SectionProperties(run->sectionProperties, false));
        if (run->sectionRevisionProperties)
        {
            // The formatting after a change is what the modifiers after its
            // mark set over those before it (the formatting before it).
            useTracked = run->sectionRevisionProperties->doRevisionsExist();
            std::unique_ptr<WrdSectionProperties> shown;
            if (useTracked && run->sectionProperties)
            {
                shown.reset(run->sectionRevisionProperties->clone());
                shown->fillOpenFrom(*run->sectionProperties);
            }
            tracked = table.Attach(SC_SectionProperties(shown ? shown.get() : run->sectionRevisionProperties, false));
        }
        cp = run->cp + run->length;
        if (cp < run->cp)
            break;
        document.SectionList().AddSection(
            Smart_ptr<SC_Section>(new SC_Section(run.release(), original, tracked, useTracked)));
    }
}

void WordDocFilterReader::readParagraphRuns(Scribent_DOM& document, Story_t story, TextTypeEnums type,
                                            WrdReader& reader, WordDocFilterReaderProgress* progress)
{
    SC_Story& target = document.GetStory(story);
    PassProgress report(progress, target.GetDocText().GetNumChars());
    std::unique_ptr<WrdParagraphTextRun> run = make<WrdParagraphTextRun>(eWrdParagraphTextRun);
    run->textType = type;
    run->cp = 0;
    const uint64_t bound = runBound(document, story);
    for (uint64_t step = 0; step < bound; ++step)
    {
        run->length = 0;
        reader.read(*run);
        if (run->length == 0)
            break;
        uint32_t original = 0, tracked = 0, originalTable = 0, trackedTable = 0;
        bool useTracked = false, useTrackedTable = false;
        ORX::PropertyTable<SC_ParagraphProperties>& paragraphs = target.ParagraphPropertyTable();
        ORX::PropertyTable<SC_TableProperties>& tables = target.TablePropertiesTable();
        if (run->paragraphProperties)
            original = paragraphs.Attach(SC_ParagraphProperties(run->paragraphProperties, false));
        if (run->paragraphRevisionProperties)
        {
            // The formatting after a change is what the modifiers after its
            // mark set over those before it (the formatting before the
            // change), the paragraph's style included.
            std::unique_ptr<WrdParagraphProperties> shown;
            const WrdParagraphProperties* first = run->paragraphProperties;
            const WrdParagraphProperties& revision = *run->paragraphRevisionProperties;
            useTracked = revision.doRevisionsExist();
            if (useTracked && first)
            {
                shown.reset(revision.clone());
                shown->applyBaseProperties(*first);
                if (!revision.isParagraphStyleIndexOverridden() && first->isParagraphStyleIndexOverridden())
                    shown->setParagraphStyleIndex(first->getParagraphStyleIndex());
            }
            tracked = paragraphs.Attach(
                SC_ParagraphProperties(shown ? shown.get() : run->paragraphRevisionProperties, false));
        }
        if (run->tableProperties)
            originalTable = tables.Attach(SC_TableProperties(run->tableProperties, false));
        if (run->tableRevisionProperties)
        {
            trackedTable = tables.Attach(SC_TableProperties(run->tableRevisionProperties, false));
            useTrackedTable = run->tableRevisionProperties->doRevisionsExist();
        }
        const uint64_t end = static_cast<uint64_t>(run->cp) + run->length;
        // One run of properties may cover several paragraph marks, where a
        // file stores consecutive paragraphs alike: each mark ends a
        // paragraph of its own, with the run's properties, as other suites
        // lay them out. The text was read before the runs.
        const SC_DocumentText& text = target.GetDocText();
        const uint64_t scanEnd = std::min<uint64_t>(end - 1, text.GetNumChars());
        uint32_t first = run->cp;
        for (uint32_t at = run->cp; at < scanEnd;)
        {
            const unsigned short* units = nullptr;
            const uint32_t available = text.GetTextPtr(at, units);
            if (available == 0)
                break;
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(available, scanEnd - at));
            for (uint32_t k = 0; k < n; ++k)
            {
                if (units[k] != kParagraphSeparator)
                    continue;
                const uint32_t mark = at + k;
                target.ParagraphList().AddParagraph(Smart_ptr<SC_Paragraph>(new SC_Paragraph(
                    first, mark + 1 - first, original, tracked, originalTable, trackedTable, useTracked,
                    useTrackedTable)));
                first = mark + 1;
            }
            at += n;
        }
        target.ParagraphList().AddParagraph(Smart_ptr<SC_Paragraph>(
            new SC_Paragraph(first, static_cast<uint32_t>(end - first), original, tracked, originalTable,
                             trackedTable, useTracked, useTrackedTable)));
        report.at(end);
        if (end > 0xFFFFFFFFu)
            break;
        run->cp = static_cast<uint32_t>(end);
    }
}

void WordDocFilterReader::readCharacterRuns(Scribent_DOM& document, Story_t story, TextTypeEnums type,
                                            WrdReader& reader, bool resolve, WordDocFilterReaderProgress* progress)
{
    PassProgress report(progress, document.GetStory(story).GetDocText().GetNumChars());
    std::unique_ptr<WrdCharacterTextRun> run = make<WrdCharacterTextRun>(eWrdCharacterTextRun);
    run->textType = type;
    run->cp = 0;
    const uint64_t bound = runBound(document, story);
    SC_PictureAccessorW2003 pictures(reader);
    for (uint64_t step = 0; step < bound; ++step)
    {
        run->length = 0;
        reader.read(*run);
        if (run->length == 0)
            break;
        const uint32_t cp = run->cp, length = run->length;
        if (!resolve || !run->isSpecialCharacter())
            WordSchemaBridge::AddSchemaRun(document, story, *run, true);
        else
            resolveSpecialCharacterRun(document, story, *run, pictures);
        run->cp = cp;
        run->length = length;
        const uint64_t end = static_cast<uint64_t>(cp) + length;
        report.at(end);
        if (end > 0xFFFFFFFFu)
            break;
        run->cp = static_cast<uint32_t>(end);
    }
}

bool WordDocFilterReader::handlePictureRun(Scribent_DOM& document, Story_t story, WrdCharacterTextRun& run,
                                           SC_PictureAccessor& pictures)
{
    SC_Story& target = document.GetStory(story);
    if (!run.isPicture() || run.cp >= target.GetDocText().GetNumChars() || target.GetDocText().GetChar(run.cp) != 1)
        return false;
    std::unique_ptr<SC_PictureAccessorKeyW2003> key(new SC_PictureAccessorKeyW2003(run.cp, run.textType));
    int16_t mode = 0;
    try
    {
        std::unique_ptr<WrdPicture> picture = pictures.createWrdPicture(*key, false);
        if (!picture || !picture->getWrdPictureProperties())
            return false;
        mode = static_cast<int16_t>(picture->getWrdPictureProperties()->mappingMode);
    }
    catch (const CsException&)
    {
        // A picture that cannot be read stays a plain special character.
        return false;
    }
    if (mode != 100 && mode != 102)
        return false;
    ORX::Smart_ptr<SC_PictureProperties> picture(new SC_PictureProperties(run.cp, run.length, key.release()));
    target.PictureList().AddPicture(picture);
    return true;
}

void WordDocFilterReader::resolveSpecialCharacterRun(Scribent_DOM& document, Story_t story,
                                                     WrdCharacterTextRun& run, SC_PictureAccessor& pictures)
{
    // Each special character on its own, as a run that text typed beside it
    // does not join. The run is moved over its characters in place.
    const uint32_t first = run.cp, count = run.length;
    const uint32_t textLength = document.GetStory(story).GetDocText().GetNumChars();
    for (uint32_t i = 0; i < count; ++i)
    {
        run.cp = first + i;
        run.length = 1;
        if (run.cp < first)
            break;
        handlePictureRun(document, story, run, pictures);
        WordSchemaBridge::AddSchemaRun(document, story, run, false);
        // Characters past the text get one run in all: the repair drops it.
        if (run.cp >= textLength && i + 1 < count)
        {
            run.length = count - i - 1;
            run.cp = first + i + 1;
            WordSchemaBridge::AddSchemaRun(document, story, run, false);
            break;
        }
    }
}

void WordDocFilterReader::readBookmarks(Scribent_DOM& document, Story_t story, TextTypeEnums type,
                                        WrdReader& reader)
{
    // The bookmark table holds the bookmarks of every story, each marked
    // with its own (a table of another text type is the annotations').
    std::unique_ptr<WrdBookmarkTable> table = make<WrdBookmarkTable>(eWrdBookmarkTable);
    table->textType = eMainText;
    reader.read(*table);
    SC_BookmarkRunList& list = document.GetStory(story).BookmarkList();
    for (uint32_t i = 0; i < table->getNumberOfBookmarks(); ++i)
    {
        const WrdBookmark* bookmark = table->getBookmark(i);
        if (bookmark->textType != type)
            continue;
        list.AddBookmark(Smart_ptr<SC_BookmarkRun>(new SC_BookmarkRun(bookmark->clone())));
    }
}

void WordDocFilterReader::readFileShapeTable(Scribent_DOM& document, Story_t story, TextTypeEnums type,
                                             WrdReader& reader)
{
    std::unique_ptr<WrdFileShapeAddressTable> table = make<WrdFileShapeAddressTable>(eWrdFileShapeAddressTable);
    table->textType = type;
    reader.read(*table);
    SC_OpaqueRunList& list = document.GetStory(story).OpaqueList();
    for (uint32_t i = 0; i < table->getNumberOfEntries(); ++i)
    {
        const WrdFileShapeAddress& address = (*table)[i];
        Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocShapeAnchor));
        run->SetTextOffsets2(address.cp, 1);
        run->SetData(new WordShapeAddress(address.clone()));
        list.InsertRun(run);
    }
}

void WordDocFilterReader::AddPageNumberCommands(SC_Story& story)
{
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t n = text.GetNumChars();
    struct Open
    {
        uint32_t begin;
        int64_t separator;
    };
    std::vector<Open> open;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = text.GetChar(i);
        if (c == 0x13)
            open.push_back({i, -1});
        else if (c == 0x14 && !open.empty() && open.back().separator < 0)
            open.back().separator = i;
        else if (c == 0x15 && !open.empty())
        {
            const Open field = open.back();
            open.pop_back();
            // By the code's first word (the code runs to the end mark when
            // the field has no separator).
            const uint32_t codeEnd = field.separator < 0 ? i : static_cast<uint32_t>(field.separator);
            unsigned short code[32];
            uint32_t length = 0;
            for (uint32_t k = field.begin + 1; k < codeEnd && length < 32; ++k)
                code[length++] = text.GetChar(k);
            const int32_t command = PageNumberCommand(code, length);
            if (command == 0)
                continue;
            // A field without a result (as some writers leave page numbers
            // in footers) shows its number after its end mark.
            const uint32_t from = field.separator < 0 ? i + 1 : static_cast<uint32_t>(field.separator) + 1;
            const uint32_t count = from <= i ? i - from : 0;
            story.CommandList().AddCommand(
                ORX::Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(count ? from : i + 1, count, command)));
        }
    }
}


void WordDocFilterReader::ReadHeadersAndFooters(Scribent_DOM& document, WrdReader& reader)
{
    SC_HeadersAndFootersStory& headers = document.HeadersAndFootersStory();
    reader.read(headers.PositionTable());
    readText(document, 1, eHeaderText, reader);
    readParagraphRuns(document, 1, eHeaderText, reader, nullptr);
    readCharacterRuns(document, 1, eHeaderText, reader, true, nullptr);
    readBookmarks(document, 1, eHeaderText, reader);
    readFileShapeTable(document, 1, eHeaderText, reader);
    readHeaderRanges(document, reader);
    importTableRuns(document, 1, nullptr);
    AddPageNumberCommands(headers);
}

void WordDocFilterReader::ReadListData(Scribent_DOM& document, WrdReader& reader)
{
    WrdListFormatTable* formats = make<WrdListFormatTable>(eWrdListFormatTable).release();
    document.ListData().FormatTable().setSchemaPointer(formats);
    reader.read(*formats);
    WrdListFormatOverrideTable* overrides = make<WrdListFormatOverrideTable>(eWrdListFormatOverrideTable).release();
    document.ListData().Overrides().setSchemaPointer(overrides);
    reader.read(*overrides);
}

void WordDocFilterReader::ReadRevisionAuthors(Scribent_DOM& document, WrdReader& reader)
{
    std::vector<ORX::zvstring>& names = document.RevisionAuthors();
    names.clear();
    WrdStringWithDataTypedTable authors(eRevisionAuthors, new WrdStringWithDataTable());
    try
    {
        reader.read(authors);
    }
    catch (const CsException&)
    {
        return;
    }
    names.reserve(authors.table->numberOfStrings);
    for (uint32_t i = 0; i < authors.table->numberOfStrings; ++i)
    {
        const CsString& name = authors.table->getStringData(i).string;
        names.emplace_back();
        if (name.m_pBuffer)
            names.back().assign(name.m_pBuffer, name.m_ulCount);
    }
}

namespace {

// Makes a list of runs tile [0, n): runs are clipped to the text and to the
// end of the run before them, emptied ones dropped, and gaps filled with
// runs from makeDefault.
template <class MakeDefault> void tile(SC_BaseRunList& list, uint32_t n, MakeDefault makeDefault)
{
    uint32_t expected = 0;
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end();)
    {
        SC_BaseRun& run = **it;
        uint64_t anchor = run.Anchor();
        uint64_t end = anchor + run.NumChars();
        if (anchor < expected)
            anchor = expected;
        if (end > n)
            end = n;
        if (end <= anchor)
        {
            it = list.erase(it);
            continue;
        }
        if (anchor > expected)
            list.insert(it, makeDefault(expected, static_cast<uint32_t>(anchor) - expected));
        if (anchor != run.Anchor() || end - anchor != run.NumChars())
            run.SetTextOffsets2(static_cast<uint32_t>(anchor), static_cast<uint32_t>(end - anchor));
        expected = static_cast<uint32_t>(end);
        ++it;
    }
    if (expected < n)
        list.push_back(makeDefault(expected, n - expected));
}

// Drops the runs that do not lie within [0, n].
void dropOutside(SC_BaseRunList& list, uint32_t n)
{
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end();)
    {
        const uint64_t end = static_cast<uint64_t>((*it)->Anchor()) + (*it)->NumChars();
        if (end > n)
            it = list.erase(it);
        else
            ++it;
    }
}

void repairStory(SC_Story& story)
{
    SC_DocumentText& text = story.GetDocText();
    if (text.GetNumChars() == 0 || text.GetChar(text.GetNumChars() - 1) != kParagraphSeparator)
        text.AppendText(&kParagraphSeparator, 1);
    const uint32_t n = text.GetNumChars();
    tile(story.ParagraphList(), n, [](uint32_t anchor, uint32_t length) {
        return SC_BaseRunList::RunPtr(new SC_Paragraph(anchor, length));
    });
    tile(story.RunList(), n, [](uint32_t anchor, uint32_t length) {
        return SC_BaseRunList::RunPtr(new SC_AttributeRun(anchor, length));
    });
    dropOutside(story.PictureList(), n);
    dropOutside(story.BookmarkList(), n);
    dropOutside(story.OpaqueList(), n);
    story.ParagraphList().resetLastAccessed();
    story.RunList().resetLastAccessed();
}

} // namespace

void WordDocFilterReader::RepairRuns(Scribent_DOM& document)
{
    repairStory(document.MainTextStory());
    SC_HeadersAndFootersStory& headers = document.HeadersAndFootersStory();
    repairStory(headers);

    // Sections tile the main text: each clipped to the text and to the one
    // before it; a gap joins the section before it (the first section starts
    // at 0); the last reaches the end, or one of the default properties
    // covers a text without sections.
    const uint32_t n = document.MainTextStory().GetDocText().GetNumChars();
    SC_SectionList& sections = document.SectionList();
    uint32_t expected = 0;
    SC_BaseRun* previous = nullptr;
    for (SC_BaseRunList::iterator it = sections.begin(); it != sections.end();)
    {
        SC_BaseRun& section = **it;
        uint64_t anchor = section.Anchor();
        uint64_t end = anchor + section.NumChars();
        if (anchor < expected)
            anchor = expected;
        if (end > n)
            end = n;
        if (end <= anchor)
        {
            it = sections.erase(it);
            continue;
        }
        if (anchor > expected)
        {
            if (previous)
                previous->SetTextOffsets2(previous->Anchor(), static_cast<uint32_t>(anchor) - previous->Anchor());
            else
                anchor = 0;
        }
        if (anchor != section.Anchor() || end - anchor != section.NumChars())
            section.SetTextOffsets2(static_cast<uint32_t>(anchor), static_cast<uint32_t>(end - anchor));
        expected = static_cast<uint32_t>(end);
        previous = &section;
        ++it;
    }
    if (expected < n)
    {
        if (previous)
            previous->SetTextOffsets2(previous->Anchor(), n - previous->Anchor());
        else
        {
            Smart_ptr<SC_Section> section(new SC_Section());
            section->SetTextOffsets2(0, n);
            sections.AddSection(section);
        }
    }
    sections.resetLastAccessed();

    // Header and footer positions: never decreasing, never past the story.
    const int32_t limit = static_cast<int32_t>(headers.GetDocText().GetNumChars());
    ChVector<int32_t>& cps = headers.PositionTable().cps;
    int32_t floor = 0;
    for (uint32_t i = 0; i < cps.m_count; ++i)
    {
        int32_t& cp = cps[i];
        if (cp < floor)
            cp = floor;
        if (cp > limit)
            cp = limit;
        floor = cp;
    }
}

} // namespace SCEngine
} // namespace ORX
