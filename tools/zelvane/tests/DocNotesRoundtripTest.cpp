// zelvane doc-roundtrip keeps the notes, the annotations, the form-field and
// hyperlink data blocks and the custom XML tables: read from IN and from OUT
// by the Word reader, they describe the same.
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";

// Each byte becomes two lower-case digits with its leading zero, so 0x0a gives "0a" and different
// byte runs never give the same text; b holds the two digits and the terminating null. With n of 0
// the result is empty.
std::string hex(const unsigned char* p, uint32_t n)
{
    std::string out;
    char b[3];
    for (uint32_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        out += b;
    }
    return out;
}

// Dumps the string's 16-bit units as they lie in memory, two bytes a unit, so no character
// conversion can hide a difference; on a little-endian machine "ab" gives 61006200.
std::string units(const CsString& s)
{
    return hex(reinterpret_cast<const unsigned char*>(s.m_pBuffer), 2 * s.m_ulCount);
}

// Flattens what the reader finds in one file into text, a line per item, so that two files compare
// as two strings. A file that can't be opened or started gives a short message instead of a test
// failure, which the caller has to rule out.
std::string marks(const std::string& path)
{
    std::ostringstream o;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "cannot open";
    WrdBinaryReader reader;
    if (reader.start(f, static_cast<const unsigned char*>(nullptr)) != 0) {
        std::fclose(f);
        return "cannot start";
    }
    for (NoteTypeEnums type : {eFootnote, eEndnote}) {
        WrdNoteTable notes(type);
        reader.read(notes);
        for (uint32_t i = 0; i < notes.getNumberOfNotes(); ++i) {
            const WrdNote& n = *notes.getNote(i);
            // Comparing with 0 reduces the flag to 0 or 1, so only whether it is set counts.
            o << "note " << type << " " << n.referenceCP << " " << n.textCP << "+" << n.textLength << " "
              << (n.autoNumbered != 0) << "\n";
        }
    }
    WrdAnnotationTable annotations;
    reader.read(annotations);
    for (uint32_t i = 0; i < annotations.getNumberOfAnnotations(); ++i) {
        const WrdAnnotation& a = *annotations.getAnnotation(i);
        const WrdDateTime& d = a.getDateTime();
        o << "annotation " << a.referenceCP << " " << a.textCP << "+" << a.textLength << " "
          << units(a.getDescriptor().initials) << " " << a.getDescriptor().authorIndex << " "
          << a.getDescriptor().bookmarkTag << " " << d.year << "-" << d.month << "-" << d.dayOfMonth << " " << d.hours
          << ":" << d.minutes << "\n";
    }
    reader.renewCharacterRuns();
    for (int story = 0; story < 8; ++story) {
        for (const auto& location : reader.getFormFieldLocations(story)) {
            WrdFormFieldBinaryData d;
            // The story and the position tell the reader which block to fetch, so both are set
            // before the read.
            d.textType = static_cast<TextTypeEnums>(story);
            d.cp = location.first;
            reader.read(d);
            o << "data " << story << " " << d.cp << " ";
            // A raw block is compared byte for byte, any other by its decoded link parts.
            if (d.isRaw)
                o << "raw " << hex(d.rawData.m_pBuffer, d.rawData.m_length);
            else
                o << "link " << units(d.address) << " " << units(d.location) << " " << units(d.displayName) << " "
                  << units(d.frameName) << " " << hex(d.filePath.m_pBuffer, d.filePath.m_length) << " "
                  << d.absolute;
            o << "\n";
        }
    }
    WrdXmlElementTable elements;
    reader.read(elements);
    // Only the number of elements goes into the listing, and below only that of schemas, not their
    // contents.
    o << "xml elements " << elements.elements.m_count << "\n";
    WrdXmlSchemaTable schemas;
    reader.read(schemas);
    o << "xml schemas " << schemas.schemas.m_count << "\n";
    // The reader works on f, which this function opened and closes itself, so it finishes before
    // the file is closed.
    reader.finish();
    std::fclose(f);
    return o.str();
}

} // namespace

TEST(DocRoundtripVerb, KeepsNotesAnnotationsAndFormFieldData)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-marks");
    for (const char* name : {"forms", "stories"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        const std::string before = marks(in);
        // Two failed reads would give equal messages and pass the comparison below; neither
        // message contains this word.
        EXPECT_NE(before.find("annotation"), std::string::npos);
        EXPECT_EQ(before, marks(out));
        const HostResult walked =
            runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/doc_walk.py", "--check", out});
        EXPECT_EQ("ok\n", walked.out) << walked.err;
    }
}
