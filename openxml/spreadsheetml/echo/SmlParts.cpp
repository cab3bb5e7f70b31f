/*
 * Reads a workbook, styles, shared strings or worksheet part into an echo tree and writes such a
 * tree back as a string, a file or a package member. Reading picks an entry state for the kind,
 * hangs a recording builder on it, runs the parser and then adds the document element's namespaces
 * to the root. Writing goes the other way: a generator made from the root feeds the writer of the
 * same kind. Reader and writer are chosen by parallel switches, so a new kind needs a case in each
 * of them.
 */
#include "openxml/spreadsheetml/echo/SmlParts.h"

#include "openxml/spreadsheetml/SmlBuilders.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/echo/SmlEcho.h"
#include "openxml/spreadsheetml/SmlWsBuilders.h"
#include "openxml/spreadsheetml/SmlWsGenerators.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/spreadsheetml/SmlWsWriters.h"
#include "openxml/spreadsheetml/echo/SmlWsEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ParallelRun.h"
#include "foundation/xml/BaseWriter.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <memory>

namespace XlsX { namespace SML {

using namespace ::ORX::OfficeOpenXML;

namespace {

// The part's entry state with the recording builder of its document level.
ParsingState* RootState(SmlPartKind kind, EchoContext& context, EchoTree& root)
{
    // Extensions are kept whole for writing back.
    context.captureTypes.insert("CT_Extension");
    // The capture types go into the context before the state is returned, so they are in place
    // when parsing starts. Nothing here takes them out again: a context used for a worksheet and
    // then for another part still captures the filter kinds.
    switch (kind)
    {
    case SmlPartKind::Workbook:
    {
        // The state is held by a unique_ptr until its builder is set, so a throw while the builder
        // is made frees it. The release then hands ownership to the caller.
        std::unique_ptr<workbook_State> state(new workbook_State(nullptr, nullptr));
        state->SetBuilder(static_cast<iworkbook_Builder*>(EchoNew_workbook(context, root)));
        return state.release();
    }
    case SmlPartKind::SharedStrings:
    {
        std::unique_ptr<sst_State> state(new sst_State(nullptr, nullptr));
        state->SetBuilder(static_cast<isst_Builder*>(EchoNew_sst(context, root)));
        return state.release();
    }
    case SmlPartKind::Styles:
    {
        std::unique_ptr<styleSheet_State> state(new styleSheet_State(nullptr, nullptr));
        state->SetBuilder(static_cast<istyleSheet_Builder*>(EchoNew_styleSheet(context, root)));
        return state.release();
    }
    case SmlPartKind::Worksheet:
    {
        // The filter kinds of an AutoFilter column have no writers: kept
        // whole, they are written back as the column's choice.
        for (const char* type : {"CT_Filters", "CT_Top10", "CT_CustomFilters", "CT_DynamicFilter", "CT_ColorFilter",
                                 "CT_IconFilter"})
            context.captureTypes.insert(type);
        std::unique_ptr<worksheet_State> state(new worksheet_State(nullptr, nullptr));
        state->SetBuilder(static_cast<iworksheet_Builder*>(EchoNew_worksheet(context, root)));
        return state.release();
    }
    }
    // Reached only by a value outside the enumerators, since each case returns. The code is the
    // same 1 that callers see for XML that cannot be read.
    throw CsException(1);
}

} // namespace

// The lists are static arrays, so the returned pointer stays valid for the whole run and must not
// be freed. A caller walks it until it meets null.
const char* const* SmlPartContentTypes(SmlPartKind kind)
{
    static const char* const kWorkbook[] = {
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
        "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
        "application/vnd.ms-excel.template.macroEnabled.main+xml", nullptr};
    static const char* const kStyles[] = {"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
                                          nullptr};
    static const char* const kStrings[] = {
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml", nullptr};
    static const char* const kSheets[] = {
        "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml", nullptr};
    switch (kind)
    {
    case SmlPartKind::Workbook: return kWorkbook;
    case SmlPartKind::Styles: return kStyles;
    case SmlPartKind::SharedStrings: return kStrings;
    case SmlPartKind::Worksheet: return kSheets;
    }
    // Points at the null that ends kStrings, so an unknown kind yields an empty list instead of a
    // null pointer: a loop over it stops at its first entry.
    return kStrings + 1;
}

const char* SmlPartOption(SmlPartKind kind)
{
    switch (kind)
    {
    case SmlPartKind::Workbook: return "workbook";
    case SmlPartKind::SharedStrings: return "sst";
    case SmlPartKind::Styles: return "styles";
    case SmlPartKind::Worksheet: return "sheets";
    }
    // An unknown kind gives an empty text, not null, so the result can be compared or printed
    // without a check.
    return "";
}

void ReadSpreadsheetMLPart(XmlByteSource* source, SmlPartKind kind, EchoContext& context, EchoTree& root)
{
    // Takes ownership at once, because RootState can throw before the parser is given the source.
    std::unique_ptr<XmlByteSource> held(source);
    ParsingState* state = RootState(kind, context, root);
    // The document element's declarations go with it: a prefix that only a
    // value names (mc:Ignorable, a choice's Requires) is declared again on
    // write.
    std::vector<::ORX::zvstring> namespaces;
    // RootState has already run by now, so the source is let go only as the parser takes it over.
    // The parser fills the namespaces as it reads; if it throws, they are not added and root keeps
    // whatever was read up to then.
    ReadXmlPart(held.release(), state, false, 0, nullptr, &namespaces);
    AddEchoNamespaces(root, namespaces);
}

void ReadSpreadsheetMLPart(::ORX::minizip::ZipInputStream* stream, SmlPartKind kind, EchoContext& context,
                           EchoTree& root)
{
    std::vector<::ORX::zvstring> namespaces;
    ReadXmlPart(stream, RootState(kind, context, root), false, 0, nullptr, &namespaces);
    AddEchoNamespaces(root, namespaces);
}

// Context and tree are local: the tree is dropped on return and only the journal text goes out. On
// a throw the caller gets no partial journal; one who needs it must pass a context of their own.
std::string ReadSpreadsheetMLPart(const void* data, std::size_t size, SmlPartKind kind)
{
    EchoContext context;
    EchoTree root;
    ReadSpreadsheetMLPart(new XmlMemorySource(data, size), kind, context, root);
    return context.journal;
}

// Each writer lives in its case's block and is run to the end there, so the returned text does not
// depend on it. The kinds have different writer types, which is why the calls are spelled out per
// case.
std::string WriteSpreadsheetMLPart(SmlPartKind kind, const EchoTree& root, const ParallelRunSettings* parallel)
{
    switch (kind)
    {
    case SmlPartKind::Workbook:
    {
        workbook_Writer writer(EchoGenerator_workbook(root));
        return WriteEchoDocument(writer, parallel);
    }
    case SmlPartKind::SharedStrings:
    {
        sst_Writer writer(EchoGenerator_sst(root));
        return WriteEchoDocument(writer, parallel);
    }
    case SmlPartKind::Styles:
    {
        styleSheet_Writer writer(EchoGenerator_styleSheet(root));
        return WriteEchoDocument(writer, parallel);
    }
    case SmlPartKind::Worksheet:
    {
        worksheet_Writer writer(EchoGenerator_worksheet(root));
        return WriteEchoDocument(writer, parallel);
    }
    }
    throw CsException(1);
}

namespace {

// Writes one part file with the given writer type. Generator is deduced from the argument, so a
// call names the writer alone, and a generator that does not suit that writer fails to compile.
template <class Writer, class Generator>
void WritePartFile(const ::ORX::zvstring& fullPath, Generator* generator, BaseWriter::iByteCopy* copy,
                   const ParallelRunSettings* parallel)
{
    std::unique_ptr<Generator> holder(generator);
    Writer writer(holder.get()); // the writer owns the generator from here on
    // Must follow the writer's construction directly. Released earlier, the generator would leak
    // if the constructor threw; not released at all, it would be deleted twice, by the holder and
    // by the writer.
    holder.release();
    // The copying overload takes a reference, so a null copy has to be sorted out here and not
    // passed on.
    if (copy)
        XmlBaseWriter(fullPath).Write(writer, *copy, parallel);
    else
        XmlBaseWriter(fullPath).Write(writer, parallel);
}

} // namespace

void WriteSpreadsheetMLPart(SmlPartKind kind, const EchoTree& root, const ::ORX::zvstring& fullPath,
                            BaseWriter::iByteCopy* copy, const ParallelRunSettings* parallel)
{
    switch (kind)
    {
    case SmlPartKind::Workbook:
        WritePartFile<workbook_Writer>(fullPath, EchoGenerator_workbook(root), copy, parallel);
        return;
    case SmlPartKind::SharedStrings:
        WritePartFile<sst_Writer>(fullPath, EchoGenerator_sst(root), copy, parallel);
        return;
    case SmlPartKind::Styles:
        WritePartFile<styleSheet_Writer>(fullPath, EchoGenerator_styleSheet(root), copy, parallel);
        return;
    case SmlPartKind::Worksheet:
        WritePartFile<worksheet_Writer>(fullPath, EchoGenerator_worksheet(root), copy, parallel);
        return;
    }
    // An unknown kind throws before any writer is made, so no file is touched.
    throw CsException(1);
}

void WriteSpreadsheetMLPart(SmlPartKind kind, const EchoTree& root, MsXmlArchive& package,
                            const ::ORX::zvstring& fullPath)
{
    package.ensurePathExists(fullPath); // checks the path before anything is made
    // The package is told of the file only after this call returns. If writing throws, the update
    // is skipped and the package does not record a change that never got into place. The two nulls
    // mean no byte copy and no parallel run.
    WriteSpreadsheetMLPart(kind, root, fullPath, nullptr, nullptr);
    package.UpdateTempFile(fullPath);
}

} } // namespace XlsX::SML
