#pragma once
// The one entry to reading every shape's text of a .ppt: loads it into the
// presentation model and reads each slide shape that holds styled text
// (groups and tables descended) through its text capability: the rich
// reading (outline texts followed, fields and hyperlinks), the plain reading
// and the emptiness probe. The host verb, the tests and the fuzz target all
// go through it.
#include <cstdio>
#include <string>
#include <vector>

class MfGdiIDeviceDriver;

namespace ORX {
namespace PZEngine { class iPZMFilter; class ZV_PPT_RichText; }
namespace PptFilter {

struct PptTextOptions
{
    // Also list the masters' default text styles.
    bool styles = false;
    // After each shape's line, the runs of its editable rich text.
    bool runs = false;
    // After each shape's line, what formatting controls show at each of its
    // rich text's positions.
    bool format = false;
};

// Appends the listing in UTF-8, one line per shape:
//   SLIDE<TAB>SHAPE-PATH<TAB>TYPE<TAB>TEXT
// SLIDE counts from 1; SHAPE-PATH is the child index on the slide, then
// within each group or table, joined by '/'; TYPE is the text type (-1
// none). In TEXT a paragraph break is \r, a vertical tab \v, a tab \t, a
// backslash \\, a slide-number field {#} (in place of its character) and an
// unpaired surrogate \uXXXX; each hyperlink follows as
// " {link ID BEGIN-END URL}". With styles, per master (from 0), text type
// 0 to 8 and level 0 to 4 a line
//   style MASTER TYPE LEVEL size S bold B italic I underline U font "NAME"
//   colour C align A spacing LINE BEFORE AFTER
// of the defaults the text style resolver gives (C: "scheme N", "#RRGGBB"
// or "-"; "-" for anything not defined). With runs, each shape's line is
// followed by its rich text's paragraph runs, "<TAB>p LENGTH LEVEL" and the
// values the run defines as NAME=VALUE (bullet, bulletchar, bulletfont,
// bulletsize, bulletcolour, margin, indent, align, spacing, before, after,
// tab, fontalign, wrap, tabs, direction), then its character runs,
// "<TAB>c LENGTH" and bold, italic, underline, size, font (index), colour
// (scheme N or #RRGGBB) and position where defined. With format, one line
// per position of the rich text (terminator included),
//   "<TAB>f POS b=B i=I u=U base=N font=N size=N colour=C align=N
//   spacing=N before=N after=N bullet=C"
// of the values the rich text's getFontFormat gives there, flattened
// against the master's level-0 style of the text type ("-" nothing, "*"
// mixed; C "#RRGGBB" or "sN#RRGGBB", scheme colour N and its value).
// Failures throw their CsException.
void PptTextFile(FILE* file, const PptTextOptions& options, std::string& out);
// The same through a presentation filter (a .pptx through the .pptx
// filter), the document finished by its post-construction pass on the
// driver as ppt-render loads it (a slide's tables hold their cells only
// then); the load's warnings go to the list.
void PptTextFile(FILE* file, PZEngine::iPZMFilter& filter, MfGdiIDeviceDriver& driver, const PptTextOptions& options,
                 std::string& out, std::vector<std::string>& warnings);
// The runs of one rich text as the listing prints them with runs: its
// paragraph runs, then its character runs, one line each.
void PptTextRuns(const PZEngine::ZV_PPT_RichText& text, std::string& out);

} // namespace PptFilter
} // namespace ORX
