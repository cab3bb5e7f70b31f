#pragma once
// Between the engine's paragraph properties and the clipboard's paragraph
// format records. The list index and level travel in the record but not in
// the update record: paste handles list membership itself.
#include <cstdint>

#include "platform/runtime/PfObject.h"

class ClipParaFormat;

namespace ORX {
namespace SCEngine {
class SC_ParagraphProperties;
class SC_ParaUpdateProps;
} // namespace SCEngine
namespace SC_App {

class ParaFormatConvertor
{
public:
    // With no properties only the extent is set.
    static pf::Ref<ClipParaFormat> createWithParaProps(const SCEngine::SC_ParagraphProperties* props, uint32_t start,
                                                       uint32_t length);
    static void UpdateProps(SCEngine::SC_ParaUpdateProps& props, const ClipParaFormat& format);
};

} // namespace SC_App
} // namespace ORX
