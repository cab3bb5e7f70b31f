// zv_bench_docx_echo FILE: times the echo of the main document of a .docx
// package in the process, best of three: the member read through the
// WordprocessingML states and written back through the writers into memory,
// as `zelvane wml-echo` does. Beside it the ceiling of the same bytes done by
// the libraries alone: the member inflated by zlib, parsed by Expat (16-bit
// build, namespace processing) and every element and text written out again
// into a null file, one thread. Prints "metric<TAB>value" lines: processor
// and wall seconds of both, the echo's share of the ceiling, and the peak
// resident memory the first echo adds above the process's baseline.
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/zip/ZipReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace ORX::OfficeOpenXML;

namespace {

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::char_traits<char>::length(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n));
    return 0;
}

// Processor time of the process: other work on a busy machine does not count
// against either side.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Wall()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(2);
}

// The main document's member name, by the package's relationships.
std::string DocumentMember(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        Fail(std::string(path) + ": cannot open");
    MsXmlArchive package;
    package.InitReading(f);
    const std::string member = ORX::ToUtf8(ZavO::WML::LocateWordprocessingMLParts(package).document);
    std::fclose(f);
    if (member.empty())
        Fail(std::string(path) + ": no main document part");
    return member;
}

// One echo of the member into memory; returns processor seconds and the
// size written.
double Echo(const char* path, const std::string& member, double& wall, std::size_t& size)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        Fail(std::string(path) + ": cannot open");
    const double start = Now();
    const double wallStart = Wall();
    {
        ORX::minizip::ZipReader zip(f);
        std::string written;
        try
        {
            if (!ZavO::WML::EchoWordprocessingMLDocument(
                    new XmlZipMemberSource(zip.OpenMember(ORX::FromUtf8(member), false)), written))
                Fail(member + ": not a main document part");
        }
        catch (const CsException& e)
        {
            Fail(member + ": cannot be read (" + std::to_string(e.m_code) + ")");
        }
        size = written.size();
    }
    wall = Wall() - wallStart;
    std::fclose(f);
    return Now() - start;
}

// The ceiling's writer: element names and texts written as they come, into
// a buffered null file.
FILE* g_null = nullptr;
long g_elements = 0;

std::size_t Length(const XML_Char* s)
{
    const XML_Char* p = s;
    while (*p)
        ++p;
    return static_cast<std::size_t>(p - s);
}

void XMLCALL Start(void*, const XML_Char* name, const XML_Char** attributes)
{
    ++g_elements;
    std::fputc('<', g_null);
    std::fwrite(name, sizeof(XML_Char), Length(name), g_null);
    for (const XML_Char** a = attributes; *a; a += 2)
    {
        std::fputc(' ', g_null);
        std::fwrite(a[0], sizeof(XML_Char), Length(a[0]), g_null);
        std::fputs("=\"", g_null);
        std::fwrite(a[1], sizeof(XML_Char), Length(a[1]), g_null);
        std::fputc('"', g_null);
    }
    std::fputc('>', g_null);
}

void XMLCALL End(void*, const XML_Char* name)
{
    std::fputs("</", g_null);
    std::fwrite(name, sizeof(XML_Char), Length(name), g_null);
    std::fputc('>', g_null);
}

void XMLCALL Text(void*, const XML_Char* text, int n)
{
    std::fwrite(text, sizeof(XML_Char), static_cast<std::size_t>(n), g_null);
}

// Inflates, parses and writes out the member; returns processor seconds.
double Ceiling(const char* path, const std::string& member, double& wall)
{
    g_elements = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        Fail(std::string(path) + ": cannot open");
    g_null = std::fopen("/dev/null", "wb");
    std::vector<unsigned char> buffer(64 * 1024);
    const double start = Now();
    const double wallStart = Wall();
    {
        ORX::minizip::ZipReader zip(f);
        std::unique_ptr<ORX::minizip::ZipInputStream> in(zip.OpenMember(ORX::FromUtf8(member), false));
        XML_Parser parser = XML_ParserCreateNS(nullptr, '\n');
        XML_SetReturnNSTriplet(parser, 1);
        XML_SetElementHandler(parser, Start, End);
        XML_SetCharacterDataHandler(parser, Text);
        for (;;)
        {
            const int32_t n = in->ReadBytes(buffer.data(), static_cast<uint32_t>(buffer.size()));
            if (XML_Parse(parser, reinterpret_cast<const char*>(buffer.data()), n, n == 0) != XML_STATUS_OK)
                Fail(member + ": expat failed");
            if (n == 0)
                break;
        }
        XML_ParserFree(parser);
        std::fflush(g_null);
    }
    wall = Wall() - wallStart;
    std::fclose(g_null);
    std::fclose(f);
    return Now() - start;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zv_bench_docx_echo FILE\n");
        return 2;
    }
    const std::string member = DocumentMember(argv[1]);
    // The peak of the first echo above what the process holds before it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    double wall = 0, echoWall = 0, ceilingWall = 1e9;
    std::size_t written = 0;
    double echo = Echo(argv[1], member, echoWall, written);
    const long peak = StatusKb("VmHWM:");
    for (int i = 0; i < 2; ++i)
    {
        echo = std::min(echo, Echo(argv[1], member, wall, written));
        echoWall = std::min(echoWall, wall);
    }
    double ceiling = 1e9;
    for (int i = 0; i < 3; ++i)
    {
        ceiling = std::min(ceiling, Ceiling(argv[1], member, wall));
        ceilingWall = std::min(ceilingWall, wall);
    }
    std::printf("elements\t%ld\n", g_elements);
    std::printf("written KB\t%zu\n", written / 1024);
    std::printf("echo cpu-seconds\t%.3f\n", echo);
    std::printf("echo wall-seconds\t%.3f\n", echoWall);
    std::printf("ceiling (zlib + expat + null writer) cpu-seconds\t%.3f\n", ceiling);
    std::printf("ceiling wall-seconds\t%.3f\n", ceilingWall);
    std::printf("echo share of ceiling\t%.2f\n", ceiling / echo);
    std::printf("echo peak above baseline KB\t%ld\n", peak - before);
    std::printf("target echo >= 50%% of ceiling\t%s\n", ceiling >= 0.5 * echo ? "met" : "MISSED");
    return 0;
}
