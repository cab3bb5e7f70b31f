#pragma once
// Fills, lines and geometries of the model as one-line texts, the form the
// model listings print and the tests compare.
#include <string>

namespace ORX {
namespace PZX_Engine {
class PZX_FillProperty;
class PZX_LineProps;
class PZX_GeometryBase;
class PZX_TextBody;
class PZX_TextListStyle;
class PZX_Table;
} // namespace PZX_Engine
namespace PZX_Filter {

// "-" without a fill; "none", "solid COLOUR", "grad ...", "blip ...",
// "pattern", "group". A picture fill: "blip N|none|- [dpi=N] [rot=1|2]
// [src RECT] [stretch [fill RECT] | tile [algn=N] [flip=N] [sx=N] [sy=N]
// [tx=EMU] [ty=EMU]] [effects EFFECT ...]" with N the picture's number
// ("none" for a blip naming no picture found, "-" without a blip) and the
// effects in member order: alphaBiLevel=T alphaCeiling alphaFloor
// alphaModFix=AMT|- alphaRepl=A biLevel=T blur=RAD|-/GROW|-
// clrChange={FROM}>{TO}/USEA|- clrRepl={COLOUR} grayscl. A gradient: "grad [flip=N] [rot=1|2] [lin ANG|- [scaled] | path
// N|- [to RECT]] [tile RECT] stops POS COLOUR ..."; RECT is "L/T/R/B" with
// "-" for an edge not given. COLOUR as PptxColorModelText.
std::string PptxFillModelText(const PZX_Engine::PZX_FillProperty* fill);

// The line's members that hold something, in this order: "w=EMU cap=N
// cmpd=N algn=N fill FILL dash prst N|custom D/SP ... join
// round|bevel|miter[=LIM] head T/W/L tail T/W/L" (codes in the model's
// numbering, "-" for a line-end field not given); "empty" when none does.
std::string PptxLineModelText(const PZX_Engine::PZX_LineProps& line);

// "-" without a geometry, "custom", or "prst CODE" followed by each adjust
// guide as "NAME=OP A [B [C]]" (the arguments its operator takes).
std::string PptxGeometryModelText(const PZX_Engine::PZX_GeometryBase* geometry);

// The lines of a text body, each ended by a line feed: "body" with the
// body properties set ("name=value" in the model's field order: codes,
// 0/1, EMU) and "autofit=none|norm/SCALE/REDUCTION|shape" ("-" for a value
// not given); the list style's lines when the body has one; per paragraph
// "p [PARA]", then one line per element indented once more ("r "TEXT"
// CHAR", "br CHAR", "fld ID TYPE|- "TEXT"|- [rPrCHAR] [pPrPARA]") and
// "end [CHAR]".
// CHAR is the character properties present, in member order within
// braces: b err i kumimoji smtClean dirty normalizeH noProof as 0/1, lang
// "…", sz, baseline, cap, kern, smtId, u, altLang "…", bmk "…", strike,
// spc (codes in the model's numbering), cs, ea, latin, sym as
// "TYPEFACE"/CHARSET/PITCHFAMILY, highlight={COLOUR}, fill={FILL},
// uFill={FILL}. PARA is the paragraph properties present, in member order
// within braces: indent, defTabSz, marL, fontAlgn, algn, marR, lvl (codes
// in the model's numbering), rtl hangingPunct latinLnBrk eaLnBrk as 0/1,
// bu=none|char:"TEXT"|auto:SCHEME/START|blip:N|none [effects] ("-" for no
// start),
// buFont=tx|"TYPEFACE"/CHARSET/PITCHFAMILY, buClr=tx|{COLOUR},
// buSz=tx|pct:N|pts:N, defRPr=CHAR, lnSpc, spcAft, spcBef as pct:N|pts:N.
// Texts are quoted with ", \ and control characters escaped.
std::string PptxTextBodyModelLines(const PZX_Engine::PZX_TextBody& body, const std::string& indent);

// A list style: "list LEVEL PARA" for each level given (LEVEL "def" or
// 1..9), or a lone "list" when it gives none.
std::string PptxListStyleModelLines(const PZX_Engine::PZX_TextListStyle& style, const std::string& indent);

// A table: "table ROWSxCOLUMNS style inline "NAME"|id GUID|id -|none
// [firstRow] [firstCol] [lastRow] [lastCol] [bandRow] [bandCol] [rtl]
// [fill={FILL}]" ("noPr" in place of the style without tblPr), then
// "col W" per grid column and per row "row H" followed by its cells, each
// "cell R C [span GRID|-/ROWS|-] [hMerge=N] [vMerge=N] [{PROPS}]" and its
// text body's lines indented once more. PROPS: the tcPr members present in
// member order (marB marL marT marR vert horzOverflow anchor anchorCtr,
// lnB lnL lnT lnR lnBlToTr lnTlToBr={LINE}, fill={FILL}).
std::string PptxTableModelLines(const PZX_Engine::PZX_Table& table, const std::string& indent);

} // namespace PZX_Filter
} // namespace ORX
