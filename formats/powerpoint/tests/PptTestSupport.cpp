/*
 * Reads streams out of .ppt files, lists their records and logs visitor calls for the record-model
 * tests. documentStream fetches one stream through streamBytes, and records walks such a byte
 * vector into a flat list of entries. TraceVisitor notes the class name in an overload and then
 * hands over to PptDataModelVisitor, whose defaults lead on through the wider overloads until
 * visit(EshObject&) ends the chain with the chosen result. The names pile up in trace until take()
 * empties it.
 */
#include "formats/powerpoint/tests/PptTestSupport.h"

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace ppttest {

std::vector<std::string> fixtures()
{
    return {kOfficeArtData + "drawing.ppt", kOfficeArtData + "groups.ppt", kOfficeArtData + "shape_samples.ppt",
            kData + "records.ppt"};
}

std::vector<unsigned char> documentStream(const std::string& path)
{
    return streamBytes(path, "PowerPoint Document");
}

std::vector<unsigned char> streamBytes(const std::string& path, const char* name)
{
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
    {
        // Marks the test as failed without stopping it, so the caller goes on with an empty
        // vector.
        ADD_FAILURE() << "cannot open " << path;
        return bytes;
    }
    SsrwOORootStorage root;
    root.openInStream(f, STG_READ);
    std::unique_ptr<SsrwOOStgStream> s(root.openStream(name));
    bytes.resize(s->getBytesAvailableToRead());
    // n goes in as the room in the buffer and is then taken as the number of bytes read, so a
    // short read shrinks the vector.
    uint32_t n = static_cast<uint32_t>(bytes.size());
    s->read(bytes.data(), &n);
    bytes.resize(n);
    // Release runs in reverse order of opening: the stream came from root, and root was opened on
    // f.
    s->close(true);
    s.reset();
    root.close(true);
    std::fclose(f);
    return bytes;
}

std::vector<PptRecordTree::Entry> records(const std::vector<unsigned char>& stream)
{
    std::vector<PptRecordTree::Entry> out;
    const PptRecordTree::Result r = PptRecordTree::walk(stream.data(), static_cast<uint32_t>(stream.size()),
                                                        [&out](const PptRecordTree::Entry& e) { out.push_back(e); });
    // Not fatal: after an incomplete walk the caller still gets the entries listed so far.
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete) << r.message();
    return out;
}

bool TraceVisitor::visit(EshObject&)
{
    trace.push_back("EshObject");
    return m_result;
}

bool TraceVisitor::visit(EshAtom& o)
{
    trace.push_back("EshAtom");
    return PptDataModelVisitor::visit(o);
}

bool TraceVisitor::visit(EshContainer& o)
{
    trace.push_back("EshContainer");
    return PptDataModelVisitor::visit(o);
}

bool TraceVisitor::visit(PptAtom& o)
{
    trace.push_back("PptAtom");
    return PptDataModelVisitor::visit(o);
}

#define PPT_TRACE_CALL_Atom(Class) PptDataModelVisitor::visit(r)
#define PPT_TRACE_CALL_Container(Class) PptDataModelVisitor::visit(r)
#define PPT_TRACE_CALL_EshAtom(Class) PptDataModelVisitor::visit(r)
// The name is pushed before this runs, so trace.back() is this record's own entry; offset 16
// appends "@16" to it.
#define PPT_TRACE_CALL_AtomAt(Class) (trace.back() += "@" + std::to_string(offset), PptDataModelVisitor::visit(r, offset))
#define PPT_RECORD(Class, Kind, Default)                                                                              \
    bool TraceVisitor::visit(PPT_TRACE_PARAMS_##Kind(Class))                                                          \
    {                                                                                                                 \
        trace.push_back(#Class);                                                                                      \
        return PPT_TRACE_CALL_##Kind(Class);                                                                          \
    }
#include "formats/powerpoint/PptRecordClasses.def"

std::string TraceVisitor::take()
{
    std::string s;
    for (const std::string& t : trace)
        s += (s.empty() ? "" : " ") + t;
    trace.clear();
    return s;
}

} // namespace ppttest
