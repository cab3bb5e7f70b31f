#pragma once
// Opens a .ppt through the presentation reader and reads its top-level list
// and document container, as the tests of the reader's pieces need.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptReadTemplates.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/common/OcMark.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptMark.h"
#include "foundation/base/CsException.h"

namespace ppttest {

const std::string kPptData = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";
const std::string kRecordData = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";

struct OpenedPpt
{
    explicit OpenedPpt(const std::string& path) : file(std::fopen(path.c_str(), "rb"))
    {
        if (!file)
            throw std::runtime_error("cannot open " + path);
        try
        {
            reader = new ORX::PptFilter::PZ_PptFileReader(file);
            binary().read(root);
            document = ORX::PptFilter::readContainer<ORX::PptFilter::PptDocument>(binary(), root);
        }
        catch (...)
        {
            reader.release();
            std::fclose(file);
            throw;
        }
    }
    ~OpenedPpt()
    {
        document.reset();
        reader.release();
        std::fclose(file);
    }
    OpenedPpt(const OpenedPpt&) = delete;
    OpenedPpt& operator=(const OpenedPpt&) = delete;

    PptBinaryReader& binary() const { return reader->getBinaryReader(); }
    // The slide list of the instance (0 slides, 1 masters, 2 notes).
    std::unique_ptr<PptContainer> slideList(short instance) const
    {
        return ORX::PptFilter::readContainer<ORX::PptFilter::PptSlideListWithText>(binary(), *document, instance);
    }

    FILE* file;
    ORX::Smart_ptr<ORX::PptFilter::PZ_PptFileReader> reader;
    EshRoot root;
    std::unique_ptr<PptContainer> document;
};

// The code of the CsException f throws; 0 when it throws none.
inline int32_t codeOf(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// Where the binary reader's cursor stands.
inline uint32_t cursorOffset(const PptBinaryReader& reader)
{
    std::unique_ptr<OcMark> mark(reader.createMark());
    return static_cast<PptMark*>(mark.get())->m_header.m_offset;
}

} // namespace ppttest
