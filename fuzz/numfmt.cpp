// Fuzz target: a cell's number-format code (little-endian 16-bit units) as
// the number-format chooser reads it: the type and parameters deduced, the
// code composed back, read again, and the samples of the composed code.
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "engines/spreadsheet/formula/LocaleText.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        ORX::TB_Engine::SetDefaultLocale("en_US");
        ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
        ZVLoadTabulorViewerBundle(ZV_SOURCE_DIR "/apps/spreadsheet/resources/TabulorViewerRes");
        ready = true;
    }
    std::u16string code;
    for (size_t i = 0; i + 1 < size; i += 2)
        code += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    std::shared_ptr<NumberFormat> format = NumberFormatManager::CreateWithFormatString(code);
    if (!format || format->type() < 0 || format->type() >= NumberFormat::kTypeCount)
        std::abort();
    const std::u16string composed = format->ComposeFormatString();
    std::shared_ptr<NumberFormat> again = NumberFormatManager::CreateWithFormatString(composed);
    if (!again)
        std::abort();
    for (double value : {-1234.5678, 0.0, 35605.565438})
        NumberFormatManager::FormatNumber(value, composed);
    return 0;
}
