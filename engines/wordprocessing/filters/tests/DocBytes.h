/*
 * Moves documents between memory and the FILE-based load and save code, so a test can build a
 * .doc, load it, save it over its source bytes and compare stories without keeping files. A test
 * fills a started writer through writeStory, finishes it and takes the result with bytesOf; that
 * string feeds loadBytes or serves as the source in saveOver. Temporary files and streams are
 * released on the exception paths too.
 */
#pragma once
// A .doc held in memory for the filter's tests: written by the binary
// writer, loaded and saved over as the application does, its stories read
// back as UTF-16 text.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdText.h"
#include "foundation/base/tests/TestTools.h"

namespace doc_bytes {

// What the file holds, from its start.
inline std::string bytesOf(FILE* f)
{
    std::string bytes;
    // Repositioning is also what lets a stream that was just written be read; without it the read
    // after a write is undefined.
    std::rewind(f);
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    return bytes;
}

// The writer must already be started, and the caller finishes it. The text goes in at position 0
// of the story.
inline void writeStory(WrdBinaryWriter& writer, TextTypeEnums type, const std::u16string& units)
{
    std::vector<unsigned short> buffer(units.begin(), units.end());
    WrdText text(type, 0, 0);
    text.text.setBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()), CharacterEncoding_utf16);
    text.text.m_tag = 0;
    text.text.m_length = static_cast<uint32_t>(buffer.size());
    writer.write(text);
}

// The status is dropped, so a caller sees a refused load, such as a password-protected file, only
// as a null result.
inline std::unique_ptr<ORX::SCEngine::Scribent_DOM> loadBytes(const std::string& bytes)
{
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    int status = 0;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document;
    try
    {
        document = ORX::WrdFilter::DocLoad(f, ORX::zvstring(), status);
    }
    catch (...)
    {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    return document;
}

// The document saved over a source file of those bytes.
inline std::string saveOver(ORX::SCEngine::Scribent_DOM& document, const std::string& sourceBytes)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docbytes");
    const std::string source = dir + "/source.doc";
    FILE* s = std::fopen(source.c_str(), "wb");
    std::fwrite(sourceBytes.data(), 1, sourceBytes.size(), s);
    // Closing flushes the bytes to disk before DocSave gets the path.
    std::fclose(s);
    FILE* out = std::tmpfile();
    try
    {
        ORX::WrdFilter::DocSave(document, out, source, ORX::zvstring());
    }
    catch (...)
    {
        std::fclose(out);
        zvtest::runCommand({"rm", "-rf", dir});
        throw;
    }
    // Must come before the close, which deletes the temporary file.
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    zvtest::runCommand({"rm", "-rf", dir});
    return bytes;
}

inline std::u16string readStory(WrdBinaryReader& reader, TextTypeEnums type)
{
    std::u16string out;
    WrdText text(type, 0, 0);
    text.text.allocBuffer(1024, true);
    text.text.m_tag = 0;
    // m_tag is the position of the next read: after 1024 units it moves from 0 to 1024. An empty
    // read ends the story, and the guard stops a reader that never returns one.
    for (int guard = 0; guard < 1000; ++guard)
    {
        text.text.m_length = 0;
        reader.read(text);
        if (text.text.m_length == 0)
            break;
        // The units are read as 16-bit values below, so other encodings are converted first.
        if (text.text.m_encoding != CharacterEncoding_utf16)
            text.text.convert(CharacterEncoding_utf16);
        const unsigned short* u = reinterpret_cast<const unsigned short*>(text.text.m_pBuffer);
        out.append(u, u + text.text.m_length);
        text.text.m_tag += static_cast<int32_t>(text.text.m_length);
    }
    return out;
}

// Controls (paragraph marks, note references) as "^".
inline std::string narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x20 ? '^' : static_cast<char>(c);
    return out;
}

} // namespace doc_bytes
