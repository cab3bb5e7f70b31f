// zelvane pptx-color XML: reads one DrawingML colour element with its
// transforms (the a: prefix is declared for it) through the DrawingML states
// and the .pptx colour builders, and prints the kind, its value and the
// transforms in order, then the #AARRGGBB after the transforms (a scheme
// colour: its slot, which needs a theme). Bad input gives one error line.
#include "openxml/pptx/filter/PptxColorReader.h"

#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>

namespace {

int runPptxColor(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane pptx-color XML");
    std::string out;
    int32_t line = 0;
    try
    {
        out = ORX::PZX_Filter::PptxColorText(args[0].data(), args[0].size(), &line);
    }
    catch (const CsException& e)
    {
        return zelvane::fail("pptx-color: " + ORX::PZX_Filter::DescribePptxColorFailure(e, line));
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail("pptx-color: out of memory");
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return zelvane::fail("pptx-color: cannot write the output");
    return 0;
}

zelvane::VerbRegistrar registerPptxColor({"pptx-color", "XML",
                                          "read one DrawingML colour element and print it and its colour after the transforms",
                                          runPptxColor});

} // namespace
