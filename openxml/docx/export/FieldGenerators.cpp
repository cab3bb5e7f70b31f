#include "openxml/docx/export/FieldGenerators.h"

#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFormFieldDescription.h"
#include "openxml/docx/FormFieldData.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/MarkupRanges.h"

#include <algorithm>
#include <string>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

const unsigned short kBeginMark = 0x13;
const unsigned short kSeparatorMark = 0x14;
const unsigned short kEndMark = 0x15;

const char* const kFieldCharTypes[] = {"begin", "separate", "end"};

XmlName XmlSpaceName()
{
    ORX::zvstring name = TextOf("http://www.w3.org/XML/1998/namespace\nspace\nxml");
    name.push_back(0);
    return XmlName::FromParser(name.c_str());
}

// w:fldChar of the type (0 begin, 1 separate, 2 end).
NamedNode FieldChar(int type)
{
    NamedNode out(WmlName("fldChar"), XmlNode());
    out.second.Attributes().emplace_back(WmlName("fldCharType"), TextOf(kFieldCharTypes[type]));
    return out;
}

// w:instrText or w:t holding the text, its spaces kept.
NamedNode FieldText(const char* local, const ORX::zvstring& text)
{
    NamedNode out(WmlName(local), XmlNode());
    out.second.Attributes().emplace_back(XmlSpaceName(), TextOf("preserve"));
    out.second.Text() = text;
    return out;
}

NamedNode FormLeaf(const char* local, const char* value)
{
    NamedNode out(WmlName(local), XmlNode());
    if (value)
        out.second.Attributes().emplace_back(WmlName("val"), TextOf(value));
    return out;
}

// The form field data of a check box: its size (its own in half-points,
// else automatic), its default and its state.
NamedNode CheckBoxData(const WordFieldData& field)
{
    NamedNode data(WmlName("ffData"), XmlNode());
    data.second.Children().push_back(FormLeaf("name", ""));
    data.second.Children().push_back(FormLeaf("enabled", nullptr));
    data.second.Children().push_back(FormLeaf("calcOnExit", "0"));
    NamedNode box(WmlName("checkBox"), XmlNode());
    if (field.checkBoxHalfPoints > 0)
        box.second.Children().push_back(FormLeaf("size", std::to_string(field.checkBoxHalfPoints).c_str()));
    else
        box.second.Children().push_back(FormLeaf("sizeAuto", nullptr));
    const bool checked = field.checkBox == 2;
    box.second.Children().push_back(FormLeaf("default", checked ? "1" : "0"));
    if (checked)
        box.second.Children().push_back(FormLeaf("checked", nullptr));
    data.second.Children().push_back(std::move(box));
    return data;
}

// The code of a kept field as the children of one w:r: its marks as
// w:fldChar (the first begin mark holding the form field data when given),
// its instruction as w:instrText, the results of fields nested in it as
// w:t. Control characters of the code (the form field's data mark) are no
// text.
void AppendCode(const std::vector<unsigned short>& code, const NamedNode* formData, XmlNode& run)
{
    // Per open field: whether its code is still being read.
    std::vector<bool> open;
    ORX::zvstring text;
    const auto flush = [&] {
        if (text.empty())
            return;
        run.Children().push_back(FieldText(!open.empty() && open.back() ? "instrText" : "t", text));
        text.clear();
    };
    bool first = true;
    for (unsigned short u : code)
    {
        if (u == kBeginMark)
        {
            flush();
            run.Children().push_back(FieldChar(0));
            if (first && formData)
                run.Children().back().second.Children().push_back(*formData);
            first = false;
            open.push_back(true);
        }
        else if (u == kSeparatorMark && !open.empty() && open.back())
        {
            flush();
            run.Children().push_back(FieldChar(1));
            open.back() = false;
        }
        else if (u == kEndMark && !open.empty())
        {
            flush();
            run.Children().push_back(FieldChar(2));
            open.pop_back();
        }
        else if (u >= 0x20 || u == 9)
            text.push_back(u);
    }
    flush();
}

// An element written at an offset of the story: at one offset by its rank,
// then by its order.
struct Placed
{
    uint32_t offset;
    int rank;
    int64_t order;
    const NamedNode* node;
    // A field's run (written with the properties of the text at
    // propertiesAt), else a marker (its group and place among markers).
    bool fieldRun;
    uint32_t propertiesAt;
    int group;
    MarkerAt marker;
};

// The placed elements merged into the content's entries, in offset order:
// at one offset after what stood there before.
void mergePlaced(std::vector<Placed>& placed, StoryContent& content)
{
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.offset != b.offset)
            return a.offset < b.offset;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.order < b.order;
    });
    std::vector<InlineEntry> added;
    added.reserve(placed.size());
    for (const Placed& p : placed)
    {
        InlineEntry entry{};
        entry.offset = p.offset;
        entry.node = p.node;
        entry.inside = nullptr;
        entry.group = p.group;
        entry.marker = p.marker;
        entry.done = false;
        entry.fieldRun = p.fieldRun;
        entry.propertiesAt = p.propertiesAt;
        added.push_back(entry);
    }
    MergeInlineEntries(added, content);
}

} // namespace

bool TextFieldMarks::InCode(uint32_t offset) const
{
    const auto after = std::upper_bound(codes.begin(), codes.end(), std::make_pair(offset, UINT32_MAX));
    return after != codes.begin() && offset < std::prev(after)->second;
}

TextFieldMarks FindTextFieldMarks(SC_Story& story)
{
    TextFieldMarks out;
    struct Open
    {
        uint32_t begin;
        int64_t separator;
    };
    std::vector<Open> open;
    // Marks of a field whose begin was met: written only once its end pairs
    // them, so that a field the text leaves open stays as it is.
    std::vector<std::pair<uint32_t, int>> pending;
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t n = text.GetNumChars();
    for (uint32_t at = 0; at < n;)
    {
        const unsigned short* units = nullptr;
        const uint32_t got = text.GetTextPtr(at, units);
        if (!got || !units)
            break;
        for (uint32_t i = 0; i < got; ++i)
        {
            const unsigned short u = units[i];
            const uint32_t cp = at + i;
            if (u == kBeginMark)
                open.push_back(Open{cp, -1});
            else if (u == kSeparatorMark && !open.empty() && open.back().separator < 0)
                open.back().separator = cp;
            else if (u == kEndMark && !open.empty())
            {
                const Open field = open.back();
                open.pop_back();
                out.marks[field.begin] = 0;
                if (field.separator >= 0)
                    out.marks[static_cast<uint32_t>(field.separator)] = 1;
                out.marks[cp] = 2;
                out.codes.emplace_back(field.begin + 1, field.separator >= 0 ? static_cast<uint32_t>(field.separator) : cp);
            }
            else if (u == 0x0D || u == 0x2029)
                // A field ends in the paragraph it begins in; one still open
                // at a paragraph's end is left as plain characters.
                open.clear();
        }
        at += got;
    }
    std::sort(out.codes.begin(), out.codes.end());
    // Codes nested in codes are covered by the outer one.
    std::vector<std::pair<uint32_t, uint32_t>> merged;
    for (const auto& c : out.codes)
        if (!merged.empty() && c.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, c.second);
        else
            merged.push_back(c);
    out.codes.swap(merged);
    return out;
}

uint32_t AddKeptFieldRuns(SC_Story& story, StoryContent& content, std::deque<NamedNode>& nodes)
{
    // At one offset: the ends of fields begun before it (the one begun last
    // first, rank 0), then codes in text order (rank 1). A run takes the
    // properties of the result's text (an end those of its last character).
    std::vector<Placed> events;
    const auto place = [&events](uint32_t offset, int rank, int64_t order, const NamedNode* node) {
        events.push_back(Placed{offset, rank, order, node, true, rank == 0 && offset > 0 ? offset - 1 : offset, 0,
                                MarkerAt{0, 0, false}});
    };
    uint32_t written = 0;
    const uint32_t length = story.GetDocText().GetNumChars();
    int64_t sequence = 0;
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() != eOpaqueDocField)
            continue;
        const WordFieldData* field = dynamic_cast<const WordFieldData*>(run.Data());
        if (!field || field->code.empty() || run.Anchor() > length)
            continue;
        ++written;
        const int64_t order = sequence++;
        NamedNode code(WmlName("r"), XmlNode());
        // A form field's data as its description in the .doc says, else a
        // check box's as the engine shows it.
        WrdFormFieldDescription form;
        const bool described = !field->formData.empty() && form.read(field->formData.data(), field->formData.size());
        const NamedNode data = described ? FfDataOfFormField(form) : CheckBoxData(*field);
        const NamedNode* formData = described || field->checkBox ? &data : nullptr;
        if (!field->hasResult)
        {
            // No result: the placeholder the load left stands for the whole
            // field, written in one run before it.
            AppendCode(field->code, formData, code.second);
            code.second.Children().push_back(FieldChar(2));
            nodes.push_back(std::move(code));
            place(run.Anchor(), 1, order, &nodes.back());
            continue;
        }
        AppendCode(field->code, formData, code.second);
        nodes.push_back(std::move(code));
        place(run.Anchor(), 1, order, &nodes.back());
        NamedNode end(WmlName("r"), XmlNode());
        end.second.Children().push_back(FieldChar(2));
        nodes.push_back(std::move(end));
        // An empty result: the end follows its own code.
        if (run.NumChars() == 0)
            place(run.EndPos(), 1, order, &nodes.back());
        else
            place(run.EndPos(), 0, -static_cast<int64_t>(run.Anchor()) * (int64_t(1) << 32) - order, &nodes.back());
    }
    mergePlaced(events, content);
    return written;
}

uint32_t AddDocBookmarks(SC_Story& story, StoryContent& content, std::deque<NamedNode>& nodes, uint32_t& nextId)
{
    // At one offset: the ends of bookmarks begun before it (rank 0), then
    // the starts (1), then the ends of empty bookmarks (2); each in list
    // order, written as the markers of those groups are.
    std::vector<Placed> events;
    const auto place = [&events](uint32_t offset, int rank, uint32_t order, uint32_t length, const NamedNode* node) {
        events.push_back(Placed{offset, rank, order, node, false, 0, rank == 0 ? 1 : rank == 1 ? 3 : 4,
                                MarkerAt{length, order, rank != 1}});
    };
    const uint32_t length = story.GetDocText().GetNumChars();
    const uint32_t last = length > 0 ? length - 1 : 0;
    uint32_t written = 0;
    for (SC_BaseRunList::iterator it = story.BookmarkList().begin(); it != story.BookmarkList().end(); ++it)
    {
        const SC_BookmarkRun& run = static_cast<const SC_BookmarkRun&>(**it);
        const WrdBookmark* bookmark = run.getVeltrixObject();
        if (!bookmark || bookmark->name.m_ulCount == 0 || !bookmark->name.m_pBuffer || run.Anchor() > last)
            continue;
        const uint32_t first = run.Anchor(), lim = std::max(first, std::min(run.EndPos(), last));
        const ORX::zvstring id = TextOf(std::to_string(nextId++).c_str());
        NamedNode start(WmlName("bookmarkStart"), XmlNode());
        start.second.Attributes().emplace_back(WmlName("id"), id);
        start.second.Attributes().emplace_back(
            WmlName("name"), ORX::zvstring(bookmark->name.m_pBuffer, bookmark->name.m_pBuffer + bookmark->name.m_ulCount));
        nodes.push_back(std::move(start));
        const NamedNode* startNode = &nodes.back();
        NamedNode end(WmlName("bookmarkEnd"), XmlNode());
        end.second.Attributes().emplace_back(WmlName("id"), id);
        nodes.push_back(std::move(end));
        const bool empty = lim == first;
        place(first, 1, written, lim - first, startNode);
        place(lim, empty ? 2 : 0, written, lim - first, &nodes.back());
        content.markers.push_back(startNode);
        content.markers.push_back(&nodes.back());
        ++written;
    }
    mergePlaced(events, content);
    return written;
}

void MergeInlineEntries(const std::vector<InlineEntry>& added, StoryContent& content)
{
    if (added.empty())
        return;
    std::vector<InlineEntry> merged;
    merged.reserve(content.inlines.size() + added.size());
    size_t k = 0;
    for (const InlineEntry& a : added)
    {
        while (k < content.inlines.size() && content.inlines[k].offset <= a.offset)
            merged.push_back(content.inlines[k++]);
        merged.push_back(a);
    }
    while (k < content.inlines.size())
        merged.push_back(content.inlines[k++]);
    content.inlines.swap(merged);
}

} } // namespace ORX::ZavOFilter
