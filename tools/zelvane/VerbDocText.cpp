// zelvane doc-text FILE [--password P]: the text of every non-empty story of
// a Word 97-2003 document, each after a line "== NAME COUNT". Paragraph marks
// and line breaks become line feeds, cell marks tabs, page breaks form feeds;
// field codes and the field, note, comment and picture marks are left out
// (field results are kept). The password is never printed and is wiped after
// use.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdText.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The story as the reader gives it, 512 bytes at a time.
std::u16string readStory(WrdBinaryReader& reader, int story)
{
    std::u16string out;
    WrdText text(static_cast<TextTypeEnums>(story), 0, 0);
    text.text.allocBuffer(512, true);
    for (;;) {
        text.text.m_length = 0;
        reader.read(text);
        if (text.text.m_length == 0)
            break;
        if (text.text.m_encoding == CharacterEncoding_utf16) {
            for (uint32_t i = 0; i < text.text.m_length; ++i) {
                unsigned short u;
                std::memcpy(&u, text.text.m_pBuffer + 2u * i, 2);
                out += static_cast<char16_t>(u);
            }
        } else {
            appendWindows1252(out, text.text.m_pBuffer, text.text.m_length);
        }
        text.text.m_tag += static_cast<int32_t>(text.text.m_length);
    }
    return out;
}

// Plain text: field codes and marks dropped, control characters mapped.
std::string plainText(const std::u16string& story)
{
    std::vector<bool> inCode; // one entry per open field: true while in its code
    std::vector<unsigned short> units;
    for (char16_t c : story) {
        switch (c) {
        case 19:
            inCode.push_back(true);
            continue;
        case 20:
            if (!inCode.empty())
                inCode.back() = false;
            continue;
        case 21:
            if (!inCode.empty())
                inCode.pop_back();
            continue;
        case 1: case 2: case 5: case 8:
            continue;
        default:
            break;
        }
        bool hidden = false;
        for (bool code : inCode)
            hidden = hidden || code;
        if (hidden)
            continue;
        unsigned short u = static_cast<unsigned short>(c);
        if (u == 13 || u == 11)
            u = '\n';
        else if (u == 7)
            u = '\t';
        units.push_back(u);
    }
    return ORX::ToUtf8(units.data(), units.size());
}

int runDocText(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, "usage: zelvane doc-text FILE [--password P]", files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    WrdDocumentWalk walk; // only for the error messages
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        walk.stage = "FIB";
        const int opened = reader.start(f, password.unitsOrNull());
        const std::string refusal = zelvane::passwordRefusal(path, opened);
        if (!refusal.empty()) {
            std::fclose(f);
            return zelvane::fail(refusal);
        }
        walk.stage = "story text";
        const WrdFileInformationBlock& fib = reader.getFib();
        for (int story = 0; story < 8; ++story) {
            const int32_t count = fib.getNumberOfCharInText(static_cast<TextTypeEnums>(story));
            if (count <= 0)
                continue;
            out += "== " + std::string(wordStoryName(story)) + " " + std::to_string(count) + "\n";
            const std::string text = plainText(readStory(reader, story));
            out += text;
            if (text.empty() || text.back() != '\n')
                out += '\n';
        }
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocText({"doc-text", "FILE [--password P]",
                                        "print the text of every story of a .doc, decrypting it with the password", runDocText});

} // namespace
