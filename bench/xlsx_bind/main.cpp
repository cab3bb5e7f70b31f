// Parses a worksheet part of 1,000,000 cells (numbers, shared-string cells and
// formulas, ten to a row) made in memory, through the worksheet binding into
// builders that keep nothing, and the same bytes with Expat alone (16-bit
// build, namespace processing, handlers that do nothing). Prints
// "metric<TAB>value" lines: the best of three processor times of each, the cells per
// second of both and their ratio, and the peak resident memory the binding's
// parse adds above the input.
#include "openxml/spreadsheetml/SmlWsBuilders.h"
#include "openxml/spreadsheetml/SmlWsStates.h"

#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <expat.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;

namespace {

const int kRows = 100000;
const int kColumns = 10;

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

std::string Column(int c)
{
    return std::string(1, static_cast<char>('A' + c));
}

// Rows of ten cells: numbers, shared-string cells and formulas in turn.
std::string MakeSheet()
{
    std::string xml;
    xml.reserve(static_cast<std::size_t>(kRows) * kColumns * 48 + 1024);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
           "http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
           "officeDocument/2006/relationships\"><dimension ref=\"A1:J100000\"/><sheetData>";
    char buffer[160];
    for (int r = 1; r <= kRows; ++r)
    {
        std::snprintf(buffer, sizeof buffer, "<row r=\"%d\" spans=\"1:10\">", r);
        xml += buffer;
        for (int c = 0; c < kColumns; ++c)
        {
            const std::string ref = Column(c) + std::to_string(r);
            switch (c % 3)
            {
            case 0:
                std::snprintf(buffer, sizeof buffer, "<c r=\"%s\"><v>%d.25</v></c>", ref.c_str(), r * c);
                break;
            case 1:
                std::snprintf(buffer, sizeof buffer, "<c r=\"%s\" t=\"s\"><v>%d</v></c>", ref.c_str(), r % 977);
                break;
            default:
                std::snprintf(buffer, sizeof buffer, "<c r=\"%s\" s=\"1\"><f>%s%d*2</f><v>%d</v></c>", ref.c_str(),
                              Column(c - 1).c_str(), r, r);
                break;
            }
            xml += buffer;
        }
        xml += "</row>";
    }
    xml += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></worksheet>";
    return xml;
}

long g_cells = 0;

class Formula : public iCT_CellFormula_Builder_Default
{
};

class Cell : public iCT_Cell_Builder_Default
{
public:
    ~Cell() override { ++g_cells; }
    iCT_CellFormula_Builder* GetfBuilder() override { return new Formula; }
};

class Row : public iCT_Row_Builder_Default
{
public:
    iCT_Cell_Builder* GetcBuilder() override { return new Cell; }
};

class Data : public iCT_SheetData_Builder_Default
{
public:
    iCT_Row_Builder* GetrowBuilder() override { return new Row; }
};

class Sheet : public iCT_Worksheet_Builder_Default
{
public:
    iCT_SheetData_Builder* GetsheetDataBuilder() override { return new Data; }
};

class Document : public iworksheet_Builder
{
public:
    iCT_Worksheet_Builder* GetworksheetBuilder() override { return new Sheet; }
};

// Processor time of the process, so that other work on a busy machine does
// not count against either parse.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(double since)
{
    return Now() - since;
}

double Binding(const std::string& xml)
{
    g_cells = 0;
    const double start = Now();
    worksheet_State* state = new worksheet_State(nullptr, nullptr);
    state->SetBuilder(new Document);
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), state);
    return Seconds(start);
}

void XMLCALL Start(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL End(void*, const XML_Char*) {}
void XMLCALL Text(void*, const XML_Char*, int) {}

double Expat(const std::string& xml)
{
    const double start = Now();
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\n');
    XML_SetReturnNSTriplet(parser, 1);
    XML_SetElementHandler(parser, Start, End);
    XML_SetCharacterDataHandler(parser, Text);
    const std::size_t chunk = 4096;
    for (std::size_t at = 0; at < xml.size(); at += chunk)
    {
        const std::size_t n = std::min(chunk, xml.size() - at);
        if (XML_Parse(parser, xml.data() + at, static_cast<int>(n), at + n == xml.size()) != XML_STATUS_OK)
        {
            std::fprintf(stderr, "expat: %s\n", reinterpret_cast<const char*>(XML_ErrorString(XML_GetErrorCode(parser))));
            break;
        }
    }
    XML_ParserFree(parser);
    return Seconds(start);
}

} // namespace

int main()
{
    const std::string xml = MakeSheet();
    // The peak from here on: the input is in place, its making forgotten.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    double ours = 1e9, expat = 1e9;
    for (int i = 0; i < 3; ++i)
        ours = std::min(ours, Binding(xml));
    const long peak = StatusKb("VmHWM:");
    for (int i = 0; i < 3; ++i)
        expat = std::min(expat, Expat(xml));
    std::printf("input-KB\t%zu\n", xml.size() / 1024);
    std::printf("cells\t%ld\n", g_cells);
    std::printf("binding-seconds\t%.3f\n", ours);
    std::printf("expat-seconds\t%.3f\n", expat);
    std::printf("binding-cells-per-second\t%.0f\n", g_cells / ours);
    std::printf("expat-cells-per-second\t%.0f\n", g_cells / expat);
    std::printf("ratio-to-expat\t%.2f\n", expat / ours);
    std::printf("peak-above-input-KB\t%ld\n", peak - before);
    return g_cells == static_cast<long>(kRows) * kColumns ? 0 : 1;
}
