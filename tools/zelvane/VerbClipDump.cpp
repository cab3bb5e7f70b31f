// zelvane clip-dump FILE [--validate]: reads a clipboard board file as a
// paste does and prints its text (control characters escaped), then each
// paragraph and character format, each field and each link with its keys
// in archive order;
// --validate first removes the control characters as a paste does. A file
// that is not a board gives one error line and exit status 2.
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"

#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>

namespace {

// The text in quotes: printable characters as UTF-8, control characters,
// quotes, backslashes and unpaired surrogates as \uXXXX.
std::string quoted(const std::u16string& s)
{
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char16_t c = s[i];
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
        if (pair)
        {
            out += zvplatform::utf::Utf16ToUtf8(s.substr(i, 2));
            ++i;
        }
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '"' || c == '\\' || (c >= 0xD800 && c < 0xE000))
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
            out += buf;
        }
        else
            out += zvplatform::utf::Utf16ToUtf8(std::u16string(1, c));
    }
    return out + "\"";
}

template <class F> void dumpFormat(std::string& out, const char* kind, size_t index, const F& f)
{
    out += std::string(kind) + " " + std::to_string(index);
    for (const auto& [key, value] : f.keys())
        out += " " + key + "=" + value;
    out += "\n";
}

int runClipDump(const std::vector<std::string>& args)
{
    const char* const usage = "usage: zelvane clip-dump FILE [--validate]";
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--validate"))
        return zelvane::fail(usage);
    const std::string& path = args[0];
    std::string bytes, why;
    if (!zelvane::readSmallFile(path, bytes, 256, &why))
        return zelvane::fail(path + ": " + why);
    pf::Ref<ClipRichTextBase> text;
    try
    {
        text = ClipboardReadFile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    catch (const CsException&)
    {
        return zelvane::fail(path + ": not a clipboard board");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(path + ": out of memory");
    }
    if (!text)
        return zelvane::fail(path + ": not a clipboard board: no rich text under \"clipboard\"");
    if (args.size() == 2)
        text->Validate();
    std::string out = "text " + quoted(text->Text()) + "\n";
    for (size_t i = 0; i < text->ParagraphCount(); ++i)
        dumpFormat(out, "para", i, *text->ParaFormat(i));
    for (size_t i = 0; i < text->CharRunsCount(); ++i)
        dumpFormat(out, "char", i, *text->CharFormatByInd(i));
    for (size_t i = 0; i < text->fieldFormats().size(); ++i)
        dumpFormat(out, "field", i, *text->fieldFormats()[i]);
    for (size_t i = 0; i < text->linkFormats().size(); ++i)
        dumpFormat(out, "link", i, *text->linkFormats()[i]);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || !zelvane::outputWritten())
        return zelvane::fail("clip-dump: cannot write the output");
    return 0;
}

zelvane::VerbRegistrar registerClipDump({"clip-dump", "FILE [--validate]",
                                         "print the rich text of a clipboard board file with its formats",
                                         runClipDump});

} // namespace
