#include "tools/zelvane/DmlPartVerb.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "foundation/xml/BindingTableState.h"
#include "openxml/drawingml/DmlTypes.h"
#include "openxml/presentationml/PmlTypes.h"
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

// The name of a DrawingML or PresentationML enumeration by its table.
std::string EnumerationName(const ORX::OfficeOpenXML::EnumTable* table)
{
    for (unsigned int i = 0; i < ::DML::DrawMain::EnumTableCount; ++i)
        if (::DML::DrawMain::EnumTables[i].table == table)
            return ::DML::DrawMain::EnumTables[i].name;
    for (unsigned int i = 0; i < ::PptX::PML::EnumTableCount; ++i)
        if (::PptX::PML::EnumTables[i].table == table)
            return ::PptX::PML::EnumTables[i].name;
    return "enumeration";
}

} // namespace

// Code 1 is both malformed XML and a value the binding refused in a
// well-formed part: the refused value, when there was one, says which.
std::string describeDmlFailure(const CsException& e, int32_t line)
{
    if (e.m_code != 1)
        return "cannot be read (" + std::to_string(e.m_code) + ")";
    const std::string at = line > 0 ? " at line " + std::to_string(line) : std::string();
    const ORX::OfficeOpenXML::RefusedBindingValue& refused = ORX::OfficeOpenXML::LastRefusedBindingValue();
    if (refused.set)
    {
        const std::string value = "bad value '" + ORX::ToUtf8(refused.text) + "' for ";
        if (refused.kind == ORX::OfficeOpenXML::kValueBool)
            return value + "boolean" + at;
        if (refused.kind == ORX::OfficeOpenXML::kValueEnum)
            return value + EnumerationName(refused.values) + at;
        return value + "its attribute" + at;
    }
    return "malformed XML" + at;
}

void clearRefusedDmlValue()
{
    ORX::OfficeOpenXML::LastRefusedBindingValue().set = false;
}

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
    clearRefusedDmlValue();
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
        error = shown + ": " + describeDmlFailure(e, line);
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
