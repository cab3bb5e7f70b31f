#include "openxml/docx/export/SettingsGenerators.h"

namespace ORX { namespace ZavOFilter {

bool SetDefaultTabStop(std::string& settings, uint32_t twips)
{
    static const std::string kElement = "<w:defaultTabStop ", kValue = "w:val=\"";
    const size_t element = settings.find(kElement);
    if (element == std::string::npos)
        return false;
    const size_t end = settings.find('>', element);
    const size_t value = settings.find(kValue, element);
    if (end == std::string::npos || value == std::string::npos || value > end)
        return false;
    const size_t first = value + kValue.size();
    const size_t last = settings.find('"', first);
    if (last == std::string::npos || last > end)
        return false;
    const std::string text = std::to_string(twips);
    if (settings.compare(first, last - first, text) == 0)
        return false;
    settings.replace(first, last - first, text);
    return true;
}

} } // namespace ORX::ZavOFilter
