#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/engine/zvstring.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
} // namespace ORX

namespace zelvane {

// A line of an edit script that cannot be run: its number (from 1) and why.
struct EditScriptError : std::runtime_error
{
    EditScriptError(int lineNumber, const std::string& message) : std::runtime_error(message), line(lineNumber) {}
    int line;
};

// One word of a script line: a bare word, or a text in double quotes
// (UTF-8 with \" \\ \t and \uXXXX escapes) as UTF-16 units.
struct EditScriptWord
{
    std::string bare;
    bool quoted = false;
    ORX::zvstring text;
};

// The words of a line up to a '#' outside quotes; a bad text throws
// EditScriptError with the line's number.
std::vector<EditScriptWord> splitEditScriptLine(const std::string& line, int number);

// Runs an edit script on a document, one command a line ('#' starts a
// comment; positions are UTF-16 offsets of the current story, ranges FROM
// TO in either order):
//   story main|headers          the story the following commands edit
//                               (a blank document's headers story gets a
//                               header at 0 and a footer at 1)
//   insert POS "TEXT"           one typing step (FROM TO: over the range)
//   type POS "TEXT"             one typing step per character, as keys
//   enter FROM TO               Enter over the range (a caret splits)
//   backspace FROM TO [...]     Backspace with one or more pieces
//   delete FROM TO [...]        removes the pieces
//   bold|italic|underline|strike FROM TO on|off
//   size FROM TO HALFPOINTS     font FROM TO "NAME"    color FROM TO RRGGBB
//   align FROM TO left|center|right
//   indent FROM TO LEADING FIRST    spacing FROM TO BEFORE AFTER   (twips)
//   bullets FROM TO             bullets on, or off when all are in a list
//   level+ FROM TO    level- FROM TO    list level one deeper / shallower
//   picture POS FILE  a PNG, JPEG, BMP, EMF or placeable WMF file as an inline
//                     picture at its own size in pixels
//   undo    redo
// Selection commands work on the main text through a laid-out view, as the
// application's keyboard does (the view follows every edit of the script):
//   select ANCHOR CURSOR   the selection, grown to whole cells or rows when
//                          it leaves a table cell
//   move left|right|up|down|home|end [word|para] [extend]
//                          one key: word (left, right) and para (up, down)
//                          move fast; extend grows the selection
//   backspace-sel    delete-sel    Backspace or Delete at the selection: the
//                          text of every selected cell goes, cell end marks
//                          stay; a key the table refuses changes nothing
//   type-sel "TEXT"        types over the selection (the first selected
//                          cell gets the text, the others are emptied)
// Texts are UTF-8 in double quotes with \" \\ \t and \uXXXX escapes; a
// paragraph break is made with enter. The first bad line throws
// EditScriptError; the lines before it have been applied.
void runEditScript(ORX::SCEngine::Scribent_DOM& document, const std::string& script);

// A blank document (one empty paragraph, the default styles and fonts) for
// edits that start from nothing.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> newBlankDocument();

} // namespace zelvane
