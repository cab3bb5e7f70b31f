#pragma once
#include <initializer_list>
// Runs of the .docx import: the text of a w:r (w:t, tabs, breaks) is
// appended to the story under one attribute run with the properties of its
// w:rPr. The properties element is read whole: what the engine models goes
// into its character properties, and the element stays with them as kept
// XML. Note and comment references and embedded objects become placeholder
// characters (U+8709) with the element stored in an opaque run; other
// content the engine does not model (symbols, field characters, drawings,
// ...) likewise, recorded as read. Each placeholder has an attribute run of
// its own, flagged as a special character.
#include "engines/wordprocessing/model/SC_Runs.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/ImportContext.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

class WrdDateTime;

namespace ORX {
namespace SCEngine { class SC_CharacterProperties; }
namespace ZavOFilter {

class CT_MarkupRange_BuilderHelperContainer;

// The exact break a w:br read: its type and clear values when present (the
// payload of the break character's opaque run, type 15).
class WordUnsupportedBreaks : public SCEngine::SC_OpaqueData
{
public:
    bool hasType = false;
    int type = 0;   // a ZavO::WML::ST_BrType value
    bool hasClear = false;
    int clear = 0;  // a ZavO::WML::ST_BrClear value
};

// Sets on properties what a w:rPr element gives the engine; when it holds a
// w:rPrChange the run (when given) shows its tracked properties. The font
// rFonts names for ascii text (AsciiFontOf) is added to the document's font
// table when absent and addFonts is true. The element is not kept.
void ReadRunProperties(SCEngine::Scribent_DOM& document,
                       const std::vector<std::pair<OfficeOpenXML::XmlName, OfficeOpenXML::XmlNode>>& rPr,
                       SCEngine::SC_CharacterProperties& properties, SCEngine::SC_AttributeRun* run,
                       bool addFonts = true);

// Records the id, author and date of a tracked change element (w:pPrChange,
// w:rPrChange, a mark's w:ins or w:del) in the document's record, numbered
// as the tracked insertions and deletions are; gives its number (0 when no
// more can be numbered) and, when it has one, its date (dated).
uint16_t RecordRevision(SCEngine::Scribent_DOM& document, const OfficeOpenXML::XmlNode& change, WrdDateTime& when,
                        bool& dated);

// The settings a tracked change of formatting (w:rPrChange, w:pPrChange)
// holds in its first child of the local name given (w:rPr, w:pPr): the
// formatting before the change, without the children of the local names
// skipped (marks, a nested change); false when it has no such child.
bool FormerSettings(const OfficeOpenXML::XmlNode& change, unsigned int properties,
                    std::initializer_list<unsigned int> skipped,
                    std::vector<std::pair<OfficeOpenXML::XmlName, OfficeOpenXML::XmlNode>>& settings);

// The font name a w:rFonts element gives ascii text, or null: the face of
// the document's theme its asciiTheme names (majorHAnsi, minorAscii, ...)
// when the theme gives one, else its ascii attribute.
const ORX::zvstring* AsciiFontOf(const SCEngine::Scribent_DOM& document, const OfficeOpenXML::XmlNode& rFonts);

} // namespace ZavOFilter
} // namespace ORX

namespace ZavO { namespace WML {

// The builder of one w:r; in a tracked insertion (kind 1) or deletion (kind
// 2) its untracked properties carry the revision mark and the number of the
// w:ins or w:del read (0: none kept). With the part's ranges, a run that
// holds field characters and instruction text only is handed to its fields
// instead of standing on placeholders.
iCT_R_Builder* NewRunBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter, int kind = 0,
                             uint16_t revision = 0,
                             ::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer* ranges = nullptr);

} } // namespace ZavO::WML
