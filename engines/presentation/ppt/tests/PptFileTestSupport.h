#pragma once
// Opens a .ppt through the presentation reader and reads its top-level list
// and document container, as the tests of the reader's pieces need.
#include <cstdio>
#include <memory>
#include <string>

#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptReadTemplates.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptContainer.h"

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

} // namespace ppttest
