#pragma once
// Fields of a .doc in the .docx export, as complex fields: w:fldChar begin,
// the instruction in w:instrText, w:fldChar separate, the result, w:fldChar
// end. The main text keeps each field's code out of the text (with an opaque
// run over its result): its code and end mark become runs of their own at
// the result's edges. A header or footer keeps its field marks in its text:
// the run writer turns those that pair into w:fldChar and the code between
// them into w:instrText.
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace ORX {
namespace SCEngine { class SC_Story; }
namespace ZavOFilter {

struct StoryContent;

// The field marks a story holds in its text that pair up (begin, optional
// separator, end, nested ones inside), by offset, with the field character
// type each is written as (0 begin, 1 separate, 2 end); and the codes (from
// after a begin mark to its separator, or to its end mark), in text order.
struct TextFieldMarks
{
    std::map<uint32_t, int> marks;
    std::vector<std::pair<uint32_t, uint32_t>> codes;

    // Whether the character at the offset is part of a field's code.
    bool InCode(uint32_t offset) const;
};

TextFieldMarks FindTextFieldMarks(SCEngine::SC_Story& story);

// Adds to the content, at their offsets, the runs of the fields the story
// keeps out of its text: the code before each result, the end mark after
// it; a check box (no result) as its form field with its size, default and
// state. The elements are kept in nodes (which must outlive the writing);
// the number of fields written comes back.
uint32_t AddKeptFieldRuns(SCEngine::SC_Story& story, StoryContent& content,
                          std::deque<OfficeOpenXML::NamedNode>& nodes);

// Adds to the content, at their offsets, the markers of the bookmarks a
// .doc (or an edit) gave the story's bookmark list: w:bookmarkStart with
// its id and name where the bookmark begins, w:bookmarkEnd where it ends
// (an end before a start at one offset, but an empty bookmark's own). A
// bookmark past the story's last paragraph mark is left out; one ending
// there ends before it. The elements are kept in nodes (which must outlive
// the writing). The ids run from nextId, which is left past the last one;
// the number of bookmarks written comes back.
uint32_t AddDocBookmarks(SCEngine::SC_Story& story, StoryContent& content,
                         std::deque<OfficeOpenXML::NamedNode>& nodes, uint32_t& nextId);

// Adds entries (in offset order) to the content's list, each after what
// stood at its offset before.
struct InlineEntry;
void MergeInlineEntries(const std::vector<InlineEntry>& added, StoryContent& content);

} // namespace ZavOFilter
} // namespace ORX
