// zv_bench_dml_parse [--one-thread] PART: reads the DrawingML part into the recording
// builders' trees as `zelvane dml-echo PART` does before writing them back,
// and prints how many elements the trees held. --one-thread reads it on one
// thread whatever its size. Exit 2 on bad input.
#include "openxml/drawingml/echo/DmlPartReader.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The file's bytes as the parser asks for them.
class FileSource : public ORX::OfficeOpenXML::XmlByteSource
{
public:
    explicit FileSource(FILE* f) : m_file(f) {}
    int32_t ReadBytes(unsigned char* buffer, unsigned int count) override
    {
        const std::size_t n = std::fread(buffer, 1, count, m_file);
        if (n < count && std::ferror(m_file))
            throw CsException(1);
        return static_cast<int32_t>(n);
    }

private:
    FILE* m_file;
};

} // namespace

int main(int argc, char** argv)
{
    const bool oneThread = argc == 3 && std::strcmp(argv[1], "--one-thread") == 0;
    if (argc != 2 && !oneThread)
    {
        std::fprintf(stderr, "usage: zv_bench_dml_parse [--one-thread] PART\n");
        return 2;
    }
    if (oneThread)
    {
        ORX::OfficeOpenXML::XmlBaseParser::ParallelLimits limits = ORX::OfficeOpenXML::XmlBaseParser::GetParallelLimits();
        limits.threshold = std::numeric_limits<std::size_t>::max();
        ORX::OfficeOpenXML::XmlBaseParser::SetParallelLimits(limits);
    }
    const char* path = argv[argc - 1];
    FILE* f = std::fopen(path, "rb");
    if (!f)
    {
        std::fprintf(stderr, "zv_bench_dml_parse: cannot open %s\n", path);
        return 2;
    }
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);  // as zelvane dml-echo reads
    try
    {
        const std::size_t elements = DML::DrawMain::ReadDrawingMLEntries(new FileSource(f));
        std::fclose(f);
        std::printf("elements\t%zu\n", elements);
    }
    catch (const CsException& e)
    {
        std::fclose(f);
        std::fprintf(stderr, "zv_bench_dml_parse: bad part (error %d)\n", static_cast<int>(e.m_code));
        return 2;
    }
    return 0;
}
