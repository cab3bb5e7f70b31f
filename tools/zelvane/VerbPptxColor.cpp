// zelvane pptx-color XML [--theme FILE [--master N | --layout N.M | --slide N
// | --notes N]]: reads one DrawingML colour element with its transforms (the
// a: prefix is declared for it) through the DrawingML states and the .pptx
// colour builders, and prints the kind, its value and the transforms in
// order, then the #AARRGGBB after the transforms (a scheme colour: its slot,
// which needs a theme). With --theme a scheme colour is resolved on a page of
// that presentation (the first master unless another page is named; pages
// counted from 1, a layout by its master and its place there, notes by their
// slide): the colour map of the page, or of the nearest level above that
// gives one, names the slot of the master's theme; the line "slot SLOT theme
// COLOUR #AARRGGBB" shows it, and the last line the colour after the scheme
// colour's transforms too. Bad input gives one error line.
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"

#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace pptx_color_verb {

using namespace ORX::PZX_Engine;

const char kUsage[] = "usage: zelvane pptx-color XML [--theme FILE [--master N | --layout N.M | --slide N | --notes N]]";

// A 1-based number of at most the count, else 0.
unsigned Number(const std::string& text, unsigned count)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned n = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    return n >= 1 && n <= count ? n : 0;
}

// The page named by the option, or null with the reason.
const PZX_CommonSlide* Page(const PZX_Presentation& p, const std::string& kind, const std::string& which,
                            std::string& reason)
{
    if (kind == "--master")
    {
        if (unsigned n = Number(which, p.slideMasters.GetCount()))
            return &p.slideMasters.Get(n - 1);
    }
    else if (kind == "--slide")
    {
        if (unsigned n = Number(which, p.slides.GetCount()))
            return &p.slides.Get(n - 1);
    }
    else if (kind == "--notes")
    {
        if (unsigned n = Number(which, p.slides.GetCount()))
            if (const PZX_SlideNotes* notes = p.slides.Get(n - 1).notes.get())
                return notes;
    }
    else if (kind == "--layout")
    {
        const std::size_t dot = which.find('.');
        if (dot != std::string::npos)
            if (unsigned m = Number(which.substr(0, dot), p.slideMasters.GetCount()))
            {
                const PZX_SlideMaster& master = p.slideMasters.Get(m - 1);
                if (unsigned n = Number(which.substr(dot + 1), static_cast<unsigned>(master.layouts.size())))
                    return master.layouts[n - 1].get();
            }
    }
    reason = "no page " + kind.substr(2) + " " + which;
    return nullptr;
}

int runPptxColor(const std::vector<std::string>& args)
{
    std::string deck, kind = "--master", which = "1";
    if (args.size() != 1 && args.size() != 3 && args.size() != 5)
        return zelvane::fail(kUsage);
    if (args.size() >= 3)
    {
        if (args[1] != "--theme")
            return zelvane::fail(kUsage);
        deck = args[2];
    }
    if (args.size() == 5)
    {
        kind = args[3];
        which = args[4];
        if (kind != "--master" && kind != "--layout" && kind != "--slide" && kind != "--notes")
            return zelvane::fail(kUsage);
    }
    std::string out;
    int32_t line = 0;
    std::unique_ptr<PZX_Presentation> presentation;
    const PZX_CommonSlide* page = nullptr;
    if (!deck.empty())
    {
        FILE* file = zelvane::openInput(deck);
        if (!file)
            return zelvane::kExitFailure;
        std::unique_ptr<FILE, int (*)(FILE*)> held(file, std::fclose);
        try
        {
            presentation.reset(new PZX_Presentation);
            std::vector<std::string> warnings;
            ORX::PZX_Filter::ReadPptxPackage(file, *presentation, warnings);
        }
        catch (const CsException& e)
        {
            return zelvane::fail("pptx-color: " + deck + ": " + zelvane::pptxFailure(e.m_code));
        }
        catch (const std::bad_alloc&)
        {
            return zelvane::fail("pptx-color: " + deck + ": out of memory");
        }
        std::string reason;
        page = Page(*presentation, kind, which, reason);
        if (!page)
            return zelvane::fail("pptx-color: " + deck + ": " + reason);
    }
    try
    {
        out = page ? ORX::PZX_Filter::PptxColorTextOnPage(args[0].data(), args[0].size(), *page, &line)
                   : ORX::PZX_Filter::PptxColorText(args[0].data(), args[0].size(), &line);
    }
    catch (const CsException& e)
    {
        if (page && e.m_code == 1003)
            return zelvane::fail("pptx-color: the page has no colour map or its theme no colour there (1003)");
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

zelvane::VerbRegistrar registerPptxColor({"pptx-color", "XML [--theme FILE [--master N | --layout N.M | --slide N | --notes N]]",
                                          "read one DrawingML colour element and print it and its colour after the "
                                          "transforms, a scheme colour through a page's colour map and theme",
                                          runPptxColor});

} // namespace pptx_color_verb
