// zelvane dml-echo FILE [MEMBER]: reads an XML part (FILE itself, or the
// member MEMBER of the package FILE) with the DrawingML binding's recording
// builders and writes every element it read that the binding can write back
// through the writers: for each, the line "# /path/of/names" and then the
// element on one line, with the namespace declarations it needs. Everything
// is written before anything is printed, so bad input gives one error line.
#include "openxml/drawingml/echo/DmlPartReader.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// The bytes of an open file, read as the parser asks for them.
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

std::string Describe(const CsException& e, int32_t line)
{
    if (e.m_code != 1)
        return "cannot be read (" + std::to_string(e.m_code) + ")";
    if (line > 0)
        return "malformed XML at line " + std::to_string(line);
    return "malformed XML";
}

int run(const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2)
        return zelvane::fail("usage: zelvane dml-echo FILE [MEMBER]");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string journal;
    std::string error;
    const std::string shown = "dml-echo: " + (args.size() == 2 ? args[1] : path);
    int32_t line = 0;
    try
    {
        if (args.size() == 1)
        {
            DML::DrawMain::EchoDrawingMLPart(new FileSource(f), journal, &line);
        }
        else
        {
            std::unique_ptr<ORX::minizip::ZipReader> zip;
            try
            {
                zip.reset(new ORX::minizip::ZipReader(f));
            }
            catch (const CsException&)
            {
                error = "dml-echo: " + path + ": not a zip package";
            }
            if (zip)
            {
                const ORX::zvstring member(args[1].begin(), args[1].end());
                ORX::minizip::ZipInputStream* stream = nullptr;
                try
                {
                    stream = zip->OpenMember(member, false);
                }
                catch (const CsException&)
                {
                    error = shown + ": no such member";
                }
                if (stream)
                    DML::DrawMain::EchoDrawingMLPart(new ORX::OfficeOpenXML::XmlZipMemberSource(stream), journal,
                                                     &line);
            }
        }
    }
    catch (const CsException& e)
    {
        error = shown + ": " + Describe(e, line);
    }
    catch (const std::bad_alloc&)
    {
        error = shown + ": out of memory";
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    if (std::fwrite(journal.data(), 1, journal.size(), stdout) != journal.size() || std::fflush(stdout) != 0 ||
        std::ferror(stdout))
        return zelvane::fail(path + ": cannot write the output");
    return 0;
}

zelvane::VerbRegistrar reg({"dml-echo", "FILE [MEMBER]",
                            "write back, through the DrawingML writers, what the binding reads from an XML part", run});

} // namespace
