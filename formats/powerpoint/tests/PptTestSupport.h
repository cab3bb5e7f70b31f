#pragma once
// Shared by the record-model tests: fixtures, the document stream of a .ppt
// and a visitor that traces every operation it passes through.
#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/powerpoint/PptDataModelVisitor.h"
#include "formats/powerpoint/PptRecordTree.h"

#include <string>
#include <vector>

namespace ppttest {

const std::string kData = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kOfficeArtData = ZV_SOURCE_DIR "/formats/officeart/tests/data/";

// The LibreOffice .ppt fixtures of the repository.
std::vector<std::string> fixtures();

// The bytes of the "PowerPoint Document" stream of a .ppt.
std::vector<unsigned char> documentStream(const std::string& path);
// The bytes of any stream at the root of a compound file.
std::vector<unsigned char> streamBytes(const std::string& path, const char* name);

// Every record of the stream as the walker lists it (the walk must complete).
std::vector<PptRecordTree::Entry> records(const std::vector<unsigned char>& stream);

// Names every operation a visit passes through, in order, and answers the
// result given at construction from the end of the default chain
// (visit(EshObject&)).
class TraceVisitor : public PptDataModelVisitor
{
public:
    using PptDataModelVisitor::visit;

    explicit TraceVisitor(bool result = true) : m_result(result) {}

    bool visit(EshObject& o) override;
    bool visit(EshAtom& o) override;
    bool visit(EshContainer& o) override;
    bool visit(PptAtom& o) override;
#define PPT_TRACE_PARAMS_Atom(Class) Class& r
#define PPT_TRACE_PARAMS_Container(Class) Class& r
#define PPT_TRACE_PARAMS_EshAtom(Class) Class& r
#define PPT_TRACE_PARAMS_AtomAt(Class) Class& r, uint32_t offset
#define PPT_RECORD(Class, Kind, Default) bool visit(PPT_TRACE_PARAMS_##Kind(Class)) override;
#include "formats/powerpoint/PptRecordClasses.def"

    // The trace joined with spaces, then cleared.
    std::string take();

    std::vector<std::string> trace;

private:
    bool m_result;
};

} // namespace ppttest
