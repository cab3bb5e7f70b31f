#pragma once
// Stories of a new .doc made of pieces of the document's stories: the text
// boxes' paragraphs (the text-box stories) and the footnotes' and endnotes'
// (the note stories). Each piece is written in turn with its characters, its
// character and paragraph runs, its pictures, its fields and its bookmarks; the
// caller ends the story with its closing mark (a piece of its own).
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdFileInformationBlock.h"

class WrdBookmarkTable;
class WrdWriter;

namespace ORX {
namespace SCEngine {

struct WordSubStoryPiece
{
    // The paragraphs [start, end) of the document's story; a piece without
    // a document is the story's closing paragraph mark.
    Scribent_DOM* document = nullptr;
    Story_t story = 0;
    uint32_t start = 0, end = 0;
    // The character drawn as a note's own number (written as the
    // auto-number character); none for a text box's text.
    uint32_t mark = 0xFFFFFFFFu;
    // A character written as Word's special character (a comment's own
    // reference mark): in place of the character at mark when the piece
    // has one there, else before the text; 0: none.
    unsigned short lead = 0;
};

// The number of characters each piece takes in the file.
std::vector<uint32_t> WordSubStoryLengths(const std::vector<WordSubStoryPiece>& pieces);

void WriteSubStoryText(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces);
void WriteSubStoryCharacterRuns(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces);
void WriteSubStoryParagraphRuns(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces);
// The pictures in the pieces' text, read through access's document.
void WriteSubStoryPictures(WrdWriter& writer, Scribent_DOM& access, TextTypeEnums type,
                           const std::vector<WordSubStoryPiece>& pieces);
// The field table of the pieces' fields (those the document holds with
// their codes, and page number fields); nothing without one.
void WriteSubStoryFields(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces);
// The bookmarks of the pieces' stories that lie in a piece, inserted into
// table as bookmarks of the story of type, at their places in it.
void AddSubStoryBookmarks(WrdBookmarkTable& table, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces);

} // namespace SCEngine
} // namespace ORX
