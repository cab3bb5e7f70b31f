#pragma once
// Between the engine's paragraph properties and the clipboard's paragraph
// format records. The list index and level travel in the record but not in
// the update record: paste handles list membership itself.
//
// Beside the attributes both editors share, a record of ours carries the
// paragraph's settings whole, as paragraph modifiers of a Word paragraph
// set (what the paragraph itself sets, and what is in effect through its
// style), so that a paste gives back every setting the engine holds:
// indents both sides, borders, shading, keeping, tabs, outline level...
// Table membership, revision marks and the style index are the target's
// business and stay out of them; the style travels by name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/engine/Smart_ptr.h"
#include "platform/runtime/PfObject.h"

class ClipParaFormat;

namespace ORX {
namespace SCEngine {
class SC_ParagraphProperties;
class SC_ParaUpdateProps;
class SC_StyleTable;
} // namespace SCEngine
namespace SC_App {

class ParaFormatConvertor
{
public:
    // With no properties only the extent is set.
    static pf::Ref<ClipParaFormat> createWithParaProps(const SCEngine::SC_ParagraphProperties* props, uint32_t start,
                                                       uint32_t length);
    static void UpdateProps(SCEngine::SC_ParaUpdateProps& props, const ClipParaFormat& format);

    // Puts the paragraph's own settings, those in effect (may be null) and
    // its style's name and built-in number into the record.
    static void AddSettings(ClipParaFormat& format, const SCEngine::SC_ParagraphProperties& own,
                            const SCEngine::SC_ParagraphProperties* effective, const SCEngine::SC_StyleTable* styles);
    // The settings of a record's modifiers (withList: the list index and
    // level too); null for no modifiers or a group the parser refuses.
    static ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> Settings(const std::vector<uint8_t>& modifiers,
                                                                     bool withList);
    // The paragraph style of the target with the record's style name (or,
    // failing that, built-in number); none when the record names none or
    // the target has no such paragraph style.
    static std::optional<uint32_t> TargetStyle(const ClipParaFormat& format, const SCEngine::SC_StyleTable* styles);
};

} // namespace SC_App
} // namespace ORX
