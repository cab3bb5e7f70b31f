// Fuzz target: the insert-function catalogue read from property-list bytes,
// then every lookup the browser makes over what was read.
#include "apps/spreadsheet/panels/functions/FunctionsData.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<FunctionsData::Category> categories = FunctionsData::read(data, size);
    size_t units = 0;
    for (const FunctionsData::Category& c : categories)
    {
        if (c.name.size() > FunctionsData::kMaxString)
            __builtin_trap();
        for (const auto& e : c.content)
        {
            if (e.first.size() > FunctionsData::kMaxString || e.second.fullName.size() > FunctionsData::kMaxString ||
                e.second.description.size() > FunctionsData::kMaxString)
                __builtin_trap();
            units += FunctionsData::checkArgumentsSeparatorForFullFunctionName(e.second.fullName).size();
        }
    }
    return int(units & 0);
}
