// Fields of the main text of a .doc: the engine shows a field's result only.
// The field position table gives each begin, separator and end mark; the
// code (begin mark to separator) and the end mark leave the text on load and
// are kept with an opaque run over the result, to be put back on save.
#include "engines/wordprocessing/filters/WordDocFilterReader.h"

#include <algorithm>

#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdReader.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

WordFieldData::WordFieldData() {}

WordFieldData::~WordFieldData() {}

int32_t WordFieldData::PageNumberField() const
{
    // The code as kept begins with the field's begin mark.
    const size_t skip = !code.empty() && code.front() == 0x13 ? 1 : 0;
    return PageNumberCommand(code.data() + skip, static_cast<uint32_t>(code.size() - skip));
}

namespace {

const unsigned short kFieldBegin = 0x13;
const unsigned short kFieldSeparator = 0x14;
const unsigned short kFieldEnd = 0x15;
const unsigned short kNoResult = 0x8709;

struct OpenField
{
    uint32_t begin;
    int64_t separator = -1;
    std::vector<std::unique_ptr<WrdFieldDescriptor>> descriptors;
};

struct FoundField
{
    uint32_t begin;
    int64_t separator;
    uint32_t end;
    std::vector<std::unique_ptr<WrdFieldDescriptor>> descriptors;
    std::unique_ptr<WrdFieldDescriptor> endDescriptor;
};

void keepRuns(SC_Story& story, uint32_t from, uint32_t to, std::vector<WordFieldData::Piece>& out)
{
    SC_RunList& runs = story.RunList();
    for (SC_BaseRunList::iterator it = runs.GetRunIterNearTextOffset(from); it != runs.end() && (*it)->Anchor() < to;
         ++it)
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(**it);
        const uint32_t a = std::max(run.Anchor(), from), e = std::min(run.EndPos(), to);
        if (e <= a)
            continue;
        out.push_back({a - from, e - a, run.OriginalPropertiesIndex(), run.TrackedPropertiesIndex(),
                       run.IsTrackedPropertiesUsed(), run.IsExpandable()});
    }
}

const uint32_t kMostFormData = 0x10000;

// Whether the code names the form field (its first word).
bool namesFormField(const std::vector<unsigned short>& code, const char* name)
{
    size_t i = !code.empty() && code.front() == 0x13 ? 1 : 0;
    while (i < code.size() && code[i] == ' ')
        ++i;
    for (; *name; ++name, ++i)
        if (i >= code.size() || code[i] != static_cast<unsigned char>(*name))
            return false;
    return i == code.size() || code[i] == ' ' || code[i] == 0x01 || code[i] == kFieldSeparator;
}

// A form field's code: its data block (from the form-field character in the
// code), kept for the save. A check box (only when it shows no result)
// takes its state and size from it; a block that is missing or damaged
// leaves an unchecked box. A box without a size of its own takes its begin
// mark's font size, as LibreOffice draws it.
void readFormField(Scribent_DOM& document, WrdReader& reader, uint32_t begin, bool mayBeBox, WordFieldData& field)
{
    const std::vector<unsigned short>& code = field.code;
    const bool named = namesFormField(code, "FORMCHECKBOX");
    const bool box = mayBeBox && named;
    if (!named && !namesFormField(code, "FORMTEXT") && !namesFormField(code, "FORMDROPDOWN"))
        return;
    if (box)
    {
        field.checkBox = 1;
        try
        {
            ORX::Smart_ptr<SC_CharacterProperties> properties;
            uint32_t length = 0;
            bool inserted = false;
            bool deleted = false;
            SC_RunResolver::ResolveChars(document, 0, begin, properties, length, inserted, deleted);
            if (properties)
                field.checkBoxHalfPoints =
                    static_cast<uint16_t>(std::min<uint32_t>(properties->GetFontHeight() / 10, 3276));
        }
        catch (const CsException&)
        {
        }
    }
    const auto data = std::find(code.begin(), code.end(), static_cast<unsigned short>(0x01));
    if (data == code.end())
        return;
    try
    {
        WrdFormFieldBinaryData block;
        block.textType = eMainText;
        block.cp = begin + static_cast<uint32_t>(data - code.begin());
        reader.read(block);
        // A description is small (its texts and at most 25 entries); a block
        // larger than any is no field's, and each field would keep a copy.
        if (block.isRaw && block.rawData.m_pBuffer && block.rawData.m_length > 0 &&
            block.rawData.m_length <= kMostFormData)
            field.formData.assign(block.rawData.m_pBuffer, block.rawData.m_pBuffer + block.rawData.m_length);
        bool checked = false;
        uint16_t halfPoints = 0;
        if (box && block.checkBox(checked, halfPoints))
        {
            field.checkBox = checked ? 2 : 1;
            if (halfPoints > 0)
                field.checkBoxHalfPoints = halfPoints;
        }
    }
    catch (const CsException&)
    {
    }
}

} // namespace

std::vector<uint32_t> FieldPlaceholders(const SC_Story& story)
{
    std::vector<uint32_t> out;
    const SC_DocumentText& text = story.GetDocText();
    for (SC_BaseRunList::const_iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() == eOpaqueDocField && run.NumChars() == 1 && run.Anchor() < text.GetNumChars() &&
            text.GetChar(run.Anchor()) == kNoResult && dynamic_cast<const WordFieldData*>(run.Data()))
            out.push_back(run.Anchor());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void WordDocFilterReader::RemoveFieldText(Scribent_DOM& document, WrdReader* reader)
{
    if (!m_mainFields)
        return;
    SC_Story& story = document.MainTextStory();
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t n = text.GetNumChars();

    // Pair the marks through a stack of open fields. A field ending inside
    // another's code is part of that code.
    std::vector<OpenField> open;
    std::vector<FoundField> found;
    for (uint32_t i = 0; i < m_mainFields->getNumberOfFieldPositions(); ++i)
    {
        const WrdFieldPosition* position = m_mainFields->getFieldPosition(i);
        if (!position || !position->descriptor || position->cp < 0 || static_cast<uint32_t>(position->cp) >= n)
            continue;
        const uint32_t cp = static_cast<uint32_t>(position->cp);
        const unsigned short kind = static_cast<unsigned short>(position->descriptor->characterType);
        if (text.GetChar(cp) != kind)
            continue;
        if (kind == kFieldBegin)
        {
            if (!open.empty() && cp <= open.back().begin)
                throw CsException(21506);
            OpenField field;
            field.begin = cp;
            field.descriptors.emplace_back(position->descriptor->clone());
            open.push_back(std::move(field));
            continue;
        }
        if (open.empty())
            continue;
        OpenField& top = open.back();
        if (cp <= top.begin || (top.separator >= 0 && cp <= top.separator))
            throw CsException(21506);
        if (kind == kFieldSeparator)
        {
            if (top.separator < 0)
            {
                top.separator = cp;
                top.descriptors.emplace_back(position->descriptor->clone());
            }
            continue;
        }
        if (kind != kFieldEnd)
            continue;
        OpenField done = std::move(top);
        open.pop_back();
        if (!open.empty() && open.back().separator < 0)
        {
            // Nested in the parent's code: kept with it.
            for (auto& d : done.descriptors)
                open.back().descriptors.push_back(std::move(d));
            open.back().descriptors.emplace_back(position->descriptor->clone());
            continue;
        }
        FoundField field;
        field.begin = done.begin;
        field.separator = done.separator;
        field.end = cp;
        field.descriptors = std::move(done.descriptors);
        field.endDescriptor.reset(position->descriptor->clone());
        found.push_back(std::move(field));
    }
    // Fields still open when the table ends are left as plain characters.
    if (found.empty())
        return;
    std::sort(found.begin(), found.end(), [](const FoundField& a, const FoundField& b) { return a.begin < b.begin; });

    struct Removal
    {
        uint32_t from, to;
    };
    std::vector<Removal> removals;
    std::vector<Smart_ptr<WordFieldData>> data;
    for (FoundField& field : found)
    {
        Smart_ptr<WordFieldData> kept(new WordFieldData());
        const uint32_t codeEnd = field.separator >= 0 ? static_cast<uint32_t>(field.separator) + 1 : field.end;
        kept->hasResult = field.separator >= 0;
        kept->code.reserve(codeEnd - field.begin);
        for (uint32_t c = field.begin; c < codeEnd; ++c)
            kept->code.push_back(text.GetChar(c));
        keepRuns(story, field.begin, codeEnd, kept->codeRuns);
        std::vector<WordFieldData::Piece> end;
        keepRuns(story, field.end, field.end + 1, end);
        if (!end.empty())
            kept->endRun = end.front();
        // A check box shows no result (an empty one where LibreOffice wrote
        // it): it keeps its end mark as the placeholder the box draws on.
        const bool emptyResult = field.separator >= 0 && field.end == codeEnd;
        if (reader)
            readFormField(document, *reader, field.begin, !kept->hasResult || emptyResult, *kept);
        if (kept->checkBox != 0)
            kept->hasResult = false;
        kept->codeDescriptors = std::move(field.descriptors);
        kept->endDescriptor = std::move(field.endDescriptor);
        for (SC_BaseRunList::iterator it = story.BookmarkList().begin(); it != story.BookmarkList().end(); ++it)
        {
            const SC_BookmarkRun& mark = static_cast<const SC_BookmarkRun&>(**it);
            const uint32_t afterEnd = field.end + 1;
            // With an empty result, code and end mark leave the text as one.
            const uint32_t keptEnd = field.separator >= 0 && field.end == codeEnd ? afterEnd : codeEnd;
            const bool inCode = mark.Anchor() >= field.begin && mark.EndPos() <= keptEnd;
            if (!inCode)
            {
                if (mark.Anchor() == field.begin)
                    kept->startAtBegin.push_back(*it);
                if (mark.Anchor() == afterEnd)
                    kept->startAfterEnd.push_back(*it);
                if (mark.EndPos() == afterEnd)
                    kept->endAfterEnd.push_back(*it);
            }
            if (inCode && mark.getVeltrixObject())
            {
                WordFieldData::Mark m;
                m.bookmark.reset(mark.getVeltrixObject()->clone());
                m.offset = mark.Anchor() - field.begin;
                m.length = mark.NumChars();
                kept->bookmarks.push_back(std::move(m));
            }
        }
        data.push_back(kept);
        removals.push_back({field.begin, codeEnd});
        if (kept->hasResult)
            removals.push_back({field.end, field.end + 1});
    }
    // Bookmarks inside a code leave the list with it; the save puts them
    // back.
    for (SC_BaseRunList::iterator it = story.BookmarkList().begin(); it != story.BookmarkList().end();)
    {
        bool inside = false;
        for (const FoundField& field : found)
        {
            const uint32_t codeEnd = field.separator >= 0 ? static_cast<uint32_t>(field.separator) + 1 : field.end;
            const uint32_t keptEnd = field.separator >= 0 && field.end == codeEnd ? field.end + 1 : codeEnd;
            if ((*it)->Anchor() >= field.begin && (*it)->EndPos() <= keptEnd)
                inside = true;
        }
        if (inside)
            it = story.BookmarkList().erase(it);
        else
            ++it;
    }

    // A field without result shows the placeholder where its end mark was.
    for (size_t i = 0; i < found.size(); ++i)
        if (!data[i]->hasResult)
            SC_SingleCharReplacer()(document, 0, found[i].end, kNoResult);
    std::sort(removals.begin(), removals.end(), [](const Removal& a, const Removal& b) { return a.from < b.from; });
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
        SC_TextDeleter()(document, 0, SC_CursorRange(it->from, it->to));

    // Where the removals left each result: cp less the characters removed
    // before it.
    std::vector<uint32_t> removedBefore(removals.size() + 1, 0);
    for (size_t i = 0; i < removals.size(); ++i)
        removedBefore[i + 1] = removedBefore[i] + (removals[i].to - removals[i].from);
    auto moved = [&removals, &removedBefore](uint32_t cp) {
        const size_t k = static_cast<size_t>(
            std::lower_bound(removals.begin(), removals.end(), cp,
                             [](const Removal& r, uint32_t at) { return r.to <= at; }) -
            removals.begin());
        return cp - removedBefore[k];
    };
    for (size_t i = 0; i < found.size(); ++i)
    {
        const FoundField& field = found[i];
        Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocField));
        if (data[i]->hasResult)
        {
            const uint32_t from = moved(static_cast<uint32_t>(field.separator) + 1);
            run->SetTextOffsets2(from, moved(field.end) - from);
        }
        else
        {
            run->SetTextOffsets2(moved(field.end), 1);
            run->SetExpandable(false);
        }
        run->SetData(data[i].get());
        story.OpaqueList().InsertRun(run);
    }
}

} // namespace SCEngine
} // namespace ORX
