#include "tools/zelvane/DmlPartVerb.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/Verb.h"

#include <memory>
#include <new>

namespace zelvane {

int32_t FileByteSource::ReadBytes(unsigned char* buffer, unsigned int count)
{
    const std::size_t n = std::fread(buffer, 1, count, m_file);
    if (n < count && std::ferror(m_file))
        throw CsException(1);
    return static_cast<int32_t>(n);
}

namespace {

std::string Describe(const CsException& e, int32_t line)
{
    if (e.m_code != 1)
        return "cannot be read (" + std::to_string(e.m_code) + ")";
    if (line > 0)
        return "malformed XML at line " + std::to_string(line);
    return "malformed XML";
}

} // namespace

int runDmlPartVerb(const char* verb, const std::vector<std::string>& args, DmlPartReader read)
{
    if (args.empty() || args.size() > 2)
        return fail(std::string("usage: zelvane ") + verb + " FILE [MEMBER]");
    const std::string& path = args[0];
    FILE* f = openInput(path);
    if (!f)
        return kExitFailure;
    // The parser asks for 4,096 bytes at a time: a larger buffer saves a
    // system call for each of them.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    std::string output;
    std::string error;
    const std::string shown = std::string(verb) + ": " + (args.size() == 2 ? args[1] : path);
    int32_t line = 0;
    try
    {
        if (args.size() == 1)
        {
            read(new FileByteSource(f), output, &line);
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
                error = std::string(verb) + ": " + path + ": not a zip package";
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
                    read(new ORX::OfficeOpenXML::XmlZipMemberSource(stream), output, &line);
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
        return fail(error);
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0 ||
        std::ferror(stdout))
        return fail(path + ": cannot write the output");
    return 0;
}

} // namespace zelvane
