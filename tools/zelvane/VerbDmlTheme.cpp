// zelvane dml-theme FILE: prints the summary of a theme: its name, the twelve
// colours of its colour scheme (model, value and transforms), the typefaces
// of its font scheme and the number of styles in each list of its format
// scheme. FILE is a .pptx, .xlsx or .docx package, whose theme is found
// through the main part's theme relationship, or a theme part itself.
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/echo/DmlEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/package/MsoxRelationship.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/package/PackageParts.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/DmlPartVerb.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <new>

using namespace ORX::OfficeOpenXML;

namespace {

// A failure with its message, past the verb's name and the file.
struct ThemeError
{
    std::string message;
};

std::string Narrow(const ORX::zvstring& text)
{
    std::string out;
    for (unsigned short u : text)
    {
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u < 0x800)
        {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
        else
        {
            // Surrogates pass as their own three-byte forms; theme names are
            // plain text in practice.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string LocalName(const EchoTree& node)
{
    const wchar_t* text = nullptr;
    try
    {
        text = Literals::CrcToString(node.name.GetLocalName());
    }
    catch (CsException&)
    {
    }
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p)
        out += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

const EchoTree* Child(const EchoTree* node, const char* local)
{
    if (!node)
        return nullptr;
    for (const EchoItem& c : node->Children())
        if (c.IsNode() && LocalName(c.Node()) == local)
            return &c.Node();
    return nullptr;
}

// The member name of a relationship target: relative to the folder of the
// part that holds the relationship, or rooted at the package with "/".
// "." and ".." are resolved; a target that leaves the package, or holds a
// backslash, a NUL or an empty segment, is refused.
std::string Resolve(const std::string& folder, const std::string& target)
{
    if (target.empty() || target.find('\\') != std::string::npos || target.find('\0') != std::string::npos ||
        target.find(':') != std::string::npos)
        throw ThemeError{"bad relationship target " + target};
    std::vector<std::string> parts;
    std::string path = target[0] == '/' ? target.substr(1) : folder + target;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..")
        {
            if (parts.empty())
                throw ThemeError{"relationship target outside the package: " + target};
            parts.pop_back();
        }
        else if (segment.empty())
            throw ThemeError{"bad relationship target " + target};
        else if (segment != ".")
            parts.push_back(segment);
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string Folder(const std::string& member)
{
    const std::size_t slash = member.rfind('/');
    return slash == std::string::npos ? std::string() : member.substr(0, slash + 1);
}

// The target of the first relationship of the part whose type ends in
// "/<kind>"; empty when there is none (or no relationships part).
std::string Target(ORX::minizip::ZipReader& zip, const std::string& part, const char* kind)
{
    const std::string folder = Folder(part);
    const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    ORX::minizip::ZipInputStream* stream = nullptr;
    try
    {
        stream = zip.OpenMember(ORX::zvstring(rels.begin(), rels.end()), false);
    }
    catch (const CsException&)
    {
        return std::string();
    }
    MsoxRelationshipList list;
    ReadRelationshipsPart(new XmlZipMemberSource(stream), list);
    const std::string suffix = std::string("/") + kind;
    for (const auto& r : list)
    {
        const std::string type = r->getType() ? Narrow(*r->getType()) : std::string();
        if (type.size() > suffix.size() && type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            r->getTarget() && r->getTargetMode() != MsoxRelationship::External)
            return Resolve(folder, Narrow(*r->getTarget()));
    }
    return std::string();
}

std::string Hex6(int64_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned int>(value) & 0xFFFFFFu);
    return text;
}

// The colour transforms in the order of every colour model's builder.
const char* const kTransforms[] = {"tint", "shade", "comp", "inv", "gray", "alpha", "alphaOff", "alphaMod", "hue",
                                   "hueOff", "hueMod", "sat", "satOff", "satMod", "lum", "lumOff", "lumMod", "red",
                                   "redOff", "redMod", "green", "greenOff", "greenMod", "blue", "blueOff", "blueMod",
                                   "gamma", "invGamma"};

// "srgbClr 1F497D", "sysClr windowText 000000", "schemeClr accent1 lumMod 75000".
std::string Colour(const EchoTree& colour)
{
    std::string out;
    for (const EchoItem& item : colour.Children())
    {
        if (!item.IsNode())
            continue;
        const EchoTree& model = item.Node();
        const std::string kind = LocalName(model);
        out += (out.empty() ? "" : " + ") + kind;
        for (const EchoItem& v : model.Values())
            out += " " + ((kind == "srgbClr" || (kind == "sysClr" && v.slot != model.values->slot))
                              ? Hex6(v.Value().number)
                              : Narrow(v.Value().Text()));
        for (const EchoItem& transform : model.Children())
        {
            // A transform's slot follows the model's attribute slots; value
            // leaves carry no element name of their own.
            const unsigned int first = kind == "scrgbClr" || kind == "hslClr" ? 3 : kind == "sysClr" ? 2 : 1;
            const unsigned int index = transform.slot - first;
            out += " " + (transform.slot >= first && index < sizeof kTransforms / sizeof kTransforms[0]
                              ? std::string(kTransforms[index])
                              : transform.IsNode() ? LocalName(transform.Node()) : std::string());
            if (!transform.IsNode())
                out += " " + Narrow(transform.Value().Text());
            else
                for (const EchoItem& v : transform.Node().Values())
                    out += " " + Narrow(v.Value().Text());
        }
    }
    return out;
}

std::string Summary(const EchoTree& root)
{
    const EchoTree* theme = root.first && root.first->IsNode() ? &root.first->Node() : nullptr;
    if (!theme)
        throw ThemeError{"no theme part"};
    std::string out = "name " + (theme->values ? Narrow(theme->values->Text()) : std::string()) + "\n";
    const EchoTree* elements = Child(theme, "themeElements");
    const EchoTree* scheme = Child(elements, "clrScheme");
    if (scheme)
    {
        out += "clrScheme " + (scheme->values ? Narrow(scheme->values->Text()) : std::string()) + "\n";
        for (const EchoItem& colour : scheme->Children())
            if (colour.IsNode() && colour.Node().type && std::string(colour.Node().type) == "CT_Color")
                out += LocalName(colour.Node()) + " " + Colour(colour.Node()) + "\n";
    }
    const EchoTree* fonts = Child(elements, "fontScheme");
    if (fonts)
    {
        out += "fontScheme " + (fonts->values ? Narrow(fonts->values->Text()) : std::string()) + "\n";
        for (const char* which : {"majorFont", "minorFont"})
        {
            const EchoTree* collection = Child(fonts, which);
            if (!collection)
                continue;
            const std::string prefix = std::string(which, 5) + " ";
            for (const EchoItem& item : collection->Children())
            {
                if (!item.IsNode())
                    continue;
                const EchoTree* font = &item.Node();
                const std::string name = LocalName(*font);
                if (name == "extLst")
                    continue;
                out += prefix + name;
                // The typeface (and a supplemental font's script): panose,
                // pitch family and character set are not shown.
                for (const EchoItem& v : font->Values())
                    if (name == "font" || v.slot == 0)
                        out += " " + Narrow(v.Value().Text());
                out += "\n";
            }
        }
    }
    const EchoTree* format = Child(elements, "fmtScheme");
    for (const char* list : {"fillStyleLst", "lnStyleLst", "effectStyleLst", "bgFillStyleLst"})
    {
        const EchoTree* styles = Child(format, list);
        out += std::string(list) + " " + std::to_string(styles ? styles->Children().size() : 0) + "\n";
    }
    return out;
}

std::string ReadTheme(XmlByteSource* source)
{
    EchoContext context;
    // Extensions and custom colours are not shown: skipped. The rest is read,
    // so that a bad value anywhere in the theme is reported.
    for (const char* skipped : {"GetcustClrLstBuilder", "GetextLstBuilder"})
        context.refusedGetters.insert(skipped);
    EchoTree root;
    std::unique_ptr<DML::DrawMain::theme_State> state(new DML::DrawMain::theme_State(nullptr, nullptr));
    state->SetBuilder(static_cast<DML::DrawMain::itheme_Builder*>(DML::DrawMain::EchoNew_theme(context, root)));
    ReadXmlPart(source, state.release());
    return Summary(root);
}

int runDmlTheme(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane dml-theme FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string summary, error;
    zelvane::clearRefusedDmlValue();
    try
    {
        std::unique_ptr<ORX::minizip::ZipReader> zip;
        try
        {
            zip.reset(new ORX::minizip::ZipReader(f));
        }
        catch (const CsException&)
        {
        }
        if (!zip)
        {
            std::rewind(f);
            summary = ReadTheme(new zelvane::FileByteSource(f));
        }
        else
        {
            const std::string main = Target(*zip, "", "officeDocument");
            const std::string theme = main.empty() ? std::string() : Target(*zip, main, "theme");
            if (theme.empty())
                throw ThemeError{"no theme part"};
            ORX::minizip::ZipInputStream* stream = nullptr;
            try
            {
                stream = zip->OpenMember(ORX::zvstring(theme.begin(), theme.end()), false);
            }
            catch (const CsException&)
            {
                throw ThemeError{"no theme part"};
            }
            summary = ReadTheme(new XmlZipMemberSource(stream));
        }
    }
    catch (const ThemeError& e)
    {
        error = e.message;
    }
    catch (const CsException& e)
    {
        error = zelvane::describeDmlFailure(e, 0);
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail("dml-theme: " + path + ": " + error);
    if (std::fwrite(summary.data(), 1, summary.size(), stdout) != summary.size() || std::fflush(stdout) != 0)
        return zelvane::fail(path + ": cannot write the summary");
    return 0;
}

zelvane::VerbRegistrar registerDmlTheme({"dml-theme", "FILE",
                                         "print the colour scheme, fonts and style counts of a package's theme", runDmlTheme});

} // namespace
