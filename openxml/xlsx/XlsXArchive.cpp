#include "openxml/xlsx/XlsXArchive.h"
#include "openxml/xlsx/XlsxStrict.h"

#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/OrderedJobs.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/xml/ParallelRun.h"
#include "foundation/xml/SpareWorkers.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/MemberCopy.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipRewrite.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/SmlWsGenerators.h"
#include "openxml/spreadsheetml/SmlWsWriters.h"
#include "openxml/xlsx/XlsxChartPart.h"
#include "openxml/xlsx/XlsxDefinedNames.h"
#include "openxml/xlsx/XlsxExternalLinks.h"
#include "openxml/xlsx/XlsxNotes.h"
#include "openxml/xlsx/XlsxPivots.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxSheetWrites.h"
#include "openxml/xlsx/XlsxStyles.h"
#include "openxml/xlsx/XlsxTemplate.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"
#include "foundation/package/DocumentProperties.h"
#include "openxml/xlsx/XlsxWorksheet.h"
#include "platform/graphics/PgImage.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ORX { namespace XlsXFilter {

using ::ORX::OfficeOpenXML::MsXmlArchive;
using ::ORX::OfficeOpenXML::MsoxRelationship;
using ::ORX::OfficeOpenXML::MsoxRelationshipList;
using ::ORX::OfficeOpenXML::MsoxRelationshipPtr;
using ::ORX::OfficeOpenXML::XmlNode;
using ORX::TB_Engine::ISpreadSheet;

namespace {

const wchar_t kOfficeDocument[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const wchar_t kWorksheetRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const wchar_t kChartsheetRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet";
const wchar_t kSharedStringsRel[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const wchar_t kSharedStringsType[] =
    L"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const wchar_t kCalcChainRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
const wchar_t kVbaProjectRel[] = L"http://schemas.microsoft.com/office/2006/relationships/vbaProject";
const wchar_t kCommentsRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
const wchar_t kNotesDrawingRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
const wchar_t kTableRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table";
const wchar_t kPivotTableRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotTable";
const wchar_t kDrawingRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const wchar_t kControlPropertiesRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/ctrlProp";
const wchar_t kThreadedCommentsRel[] = L"http://schemas.microsoft.com/office/2017/10/relationships/threadedComment";
const wchar_t kCommentsType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
const wchar_t kTableType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";
const wchar_t kNotesDrawingType[] = L"application/vnd.openxmlformats-officedocument.vmlDrawing";
const wchar_t kDrawingType[] = L"application/vnd.openxmlformats-officedocument.drawing+xml";
const wchar_t kImageRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const wchar_t kWorksheetType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const wchar_t kChartType[] = L"application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
const wchar_t kChartRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
const wchar_t kPivotCacheType[] =
    L"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";
const wchar_t kPivotRecordsType[] =
    L"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml";
const wchar_t kPivotTableType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml";
const wchar_t kPivotCacheRel[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotCacheDefinition";
const wchar_t kPivotRecordsRel[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotCacheRecords";
const char16_t kPivotCacheName[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\npivotCache";
const char16_t kCacheIdName[] = u"cacheId";
const wchar_t kStylesType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const wchar_t kStylesRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const wchar_t kThemeType[] = L"application/vnd.openxmlformats-officedocument.theme+xml";
const wchar_t kCalcChainType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";
const wchar_t kExternalLinkType[] = L"application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml";
const wchar_t kExternalLinkRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink";
const char16_t kRelationshipIdName[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships\nid\nr";
const char16_t kExternalReferenceName[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\nexternalReference";
const wchar_t kVbaProjectType[] = L"application/vnd.ms-office.vbaProject";

// A relationship under the next number free, the first of a list "rId1".
void addRelationship(MsoxRelationshipList& list, const wchar_t* type, const zvstring& target)
{
    if (list.empty())
        list.AddRelationship(
            MsoxRelationshipPtr(new MsoxRelationship(1, new zvstring(type), new zvstring(target), MsoxRelationship::Internal)));
    else
        list.AddRelationship(zvstring(type), target);
}

const XlsxKind kKinds[] = {XlsxKind::Workbook, XlsxKind::MacroWorkbook, XlsxKind::Template, XlsxKind::MacroTemplate,
                           XlsxKind::AddIn};

zvstring Text(const char* ascii)
{
    zvstring s;
    for (; *ascii; ++ascii)
        s.push_back(static_cast<unsigned char>(*ascii));
    return s;
}

bool IsWorkbookType(const zvstring& type)
{
    for (XlsxKind kind : kKinds)
        if (type == Text(WorkbookContentType(kind)))
            return true;
    return false;
}

// The first relationship of the list with the id (null when none).
const MsoxRelationship* FindById(const MsoxRelationshipList& list, const zvstring& id)
{
    for (const MsoxRelationshipPtr& r : list)
        if (r->getId() && *r->getId() == id)
            return r.get();
    return nullptr;
}

bool IsInternalOfType(const MsoxRelationship* r, const wchar_t* type)
{
    return r && r->getTargetMode() == MsoxRelationship::Internal && r->getType() && r->getTarget() &&
           *r->getType() == zvstring(type);
}

// Whether a relationship type is one of a sheet of the transitional names:
// a worksheet, chart sheet, dialog sheet or macro sheet.
bool IsTransitionalSheetType(const zvstring& type)
{
    static const wchar_t* const kSheets[] = {
        kWorksheetRel, kChartsheetRel, L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/dialogsheet",
        L"http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet",
        L"http://schemas.microsoft.com/office/2006/relationships/xlIntlMacrosheet"};
    for (const wchar_t* t : kSheets)
        if (type == zvstring(t))
            return true;
    return false;
}

// Fractions of a load or save, reported to the sink in order.
class Progress
{
public:
    explicit Progress(ORX::ProgressUpdater& sink) : m_sink(sink) {}
    // Sums of equal shares fall a hair short of the exact fraction (seven
    // 28ths make 0.2499...), which would show one percent less.
    void report(double fraction) { m_sink.updateProgress(fraction + 1e-9 > 1 ? 1 : fraction + 1e-9); }

private:
    ORX::ProgressUpdater& m_sink;
};

// A worksheet part to write, and how its writing ended.
struct WorksheetJob
{
    zvstring fullPath;
    const ISpreadSheet* sheet = nullptr;
    const SheetOpaqueFilterData* record = nullptr;
    std::exception_ptr failure;
    minizip::PreparedMember member; // the part compressed as it was written
    // The part written, its compression still ending (the last pieces being
    // deflated): the thread that waits for the part finishes it, so that
    // the writer goes on to the next part meanwhile.
    std::unique_ptr<minizip::MemberCompressor> compressing;
    bool written = false;           // false too when left out after a failure
};

// An engine sheet on its way into the sheet list: its entry, and for a
// worksheet the part it is written to.
struct PlacedSheet
{
    SheetInfo entry;
    bool listed = false; // a chart sheet without an entry is left out
    zvstring part;       // empty for a chart sheet
    const SheetOpaqueFilterData* record = nullptr;
    size_t job = 0;
};

// True when no worksheet part or relationships part of the sheets is
// another's, or a folder of another's, nor a folder of the parts written
// after them (`later`): only then does the order in which they are written
// not matter (two sheets of a received package may name one part), and a
// worksheet part needs no file in the working folder to make a later write
// under its name fail as it would.
bool PartsApart(const std::vector<PlacedSheet>& sheets, std::initializer_list<zvstring> later)
{
    std::set<zvstring> files, folders;
    const auto add = [&](const zvstring& path) {
        if (!files.insert(path).second)
            return false;
        for (size_t slash = path.find('/'); slash != zvstring::npos; slash = path.find('/', slash + 1))
            folders.insert(path.substr(0, slash));
        return true;
    };
    for (const PlacedSheet& sheet : sheets)
    {
        if (sheet.part.empty())
            continue;
        for (const zvstring& path : {sheet.part, XlsXArchive::RelationshipsPartOf(sheet.part)})
            if (!add(path))
                return false;
    }
    for (const zvstring& path : later)
        add(path);
    for (const zvstring& file : files)
        if (folders.count(file))
            return false;
    return true;
}

// Writes the jobs' parts on worker threads (SheetWriters of them), taken in
// order; Wait gives each job's outcome once it is written.
// The sheets are only read meanwhile. After a failure the jobs after it not
// yet begun are left out: the save ends at the first failure in order, and
// every job before that one runs. The workers are joined before the
// writers go, whatever happens meanwhile.
class WorksheetWriters
{
public:
    // With `inOrder` no thread is started: each part is written where it is
    // waited for, in order.
    WorksheetWriters(const ORX::OfficeOpenXML::MsXmlArchive& package, std::vector<WorksheetJob>& jobs, bool inOrder)
        : m_package(package), m_jobs(jobs), m_withoutFiles(!inOrder),
          // One part is written where it is waited for.
          m_writers(jobs.size(), inOrder || jobs.size() < 2 ? 0u : SheetWriters(jobs),
                    [this](size_t i) { return Run(i); })
    {
    }

    // Waits until job i is written, writing jobs here while any is left to
    // take, then throws the job's failure.
    void Wait(size_t i)
    {
        m_writers.Wait(i, true);
        Finish(i);
    }

    // Job i's compressed part, once it is written; throws its failure, or
    // 27651 for a job left out after an earlier one failed.
    const minizip::PreparedMember& Member(size_t i)
    {
        // The calling thread stores the members before it meanwhile: it
        // does not take a part of its own to write, which would hold up
        // the store of those finished while it writes.
        m_writers.Wait(i, false);
        Finish(i);
        if (!m_jobs[i].written)
            throw CsException(27651);
        return m_jobs[i].member;
    }

    // Whether the parts are written on threads of their own.
    bool Threaded() const { return m_writers.Threaded(); }

private:
    // Rows written one by one before a sheet's rows are cut into batches.
    static const size_t kSerialRows = 64;
    // A sheet of at least this many cells is written by several row threads.
    static const int kLargeSheetCells = 32768;

    static unsigned RowThreads() { return std::min(minizip::UsableCores(), 4u); }

    // How many parts are written at once. Sheets of few cells are written
    // side by side, one thread each. When a sheet is large its rows are
    // written by several threads, and fewer sheets are written at once (a
    // row thread for each core): the first parts then end while the later
    // ones are being written, so that they are stored meanwhile instead of
    // all together at the end.
    static unsigned SheetWriters(const std::vector<WorksheetJob>& jobs)
    {
        const unsigned cores = minizip::UsableCores();
        unsigned writers = std::min(cores, 8u);
        for (const WorksheetJob& job : jobs)
            if (job.sheet->GetCellCount() >= kLargeSheetCells)
            {
                writers = std::max(1u, (cores + RowThreads() - 1) / RowThreads());
                break;
            }
        return static_cast<unsigned>(std::min<size_t>(jobs.size(), writers));
    }

    // Once job i is written: ends its compression, then throws its failure.
    void Finish(size_t i)
    {
        WorksheetJob& job = m_jobs[i];
        if (job.compressing)
        {
            try
            {
                job.member = job.compressing->Finish();
            }
            catch (...)
            {
                job.failure = std::current_exception();
                job.written = false;
            }
            job.compressing.reset();
        }
        if (job.failure)
            std::rethrow_exception(job.failure);
    }

    // Writes job i's part; false when it failed.
    bool Run(size_t i)
    {
        WorksheetJob& job = m_jobs[i];
        try
        {
            // Checks the path and makes its folders before anything is
            // written, as for any part's file.
            m_package.ensurePathExists(job.fullPath);
            std::unique_ptr<XlsX::SML::iworksheet_Generator> generator(
                NewWorksheetRootGenerator(*job.sheet, job.record, std::function<void()>()));
            XlsX::SML::worksheet_Writer writer(generator.get()); // owns the generator from here on
            generator.release();
            // The rows of a large sheet are written in batches on several
            // threads and joined in order into the member's one stream: the
            // same bytes, compressed as before.
            ORX::OfficeOpenXML::ParallelRunSettings rows;
            rows.threads = m_rowThreads;
            rows.serialChildren = kSerialRows;
            rows.prepare = false;
            rows.onlyChild = "row";
            const ORX::OfficeOpenXML::ParallelRunSettings* parallel =
                m_rowThreads > 1 && job.sheet->GetCellCount() >= kLargeSheetCells ? &rows : nullptr;
            if (m_withoutFiles)
            {
                // The part goes into the package from its compressed bytes
                // alone; a folder where its file would be fails as that
                // file's writing would have.
                if (FolderExists(job.fullPath))
                    throw CsException(1);
                job.compressing.reset(new minizip::MemberCompressor);
                minizip::CompressorCopy copy(*job.compressing);
                ORX::OfficeOpenXML::XmlBaseWriter::WriteToCopy(writer, copy, parallel);
                job.compressing->EndInput();
                job.written = true;
                return true;
            }
            minizip::MemberCompressor compressor;
            minizip::CompressorCopy copy(compressor);
            ORX::OfficeOpenXML::XmlBaseWriter(job.fullPath).Write(writer, copy, parallel);
            job.member = compressor.Finish();
            job.written = true;
            return true;
        }
        catch (...)
        {
            job.compressing.reset();
            job.failure = std::current_exception();
            return false;
        }
    }

    const ORX::OfficeOpenXML::MsXmlArchive& m_package;
    std::vector<WorksheetJob>& m_jobs;
    const unsigned m_rowThreads = RowThreads();
    // Parts written apart from every other part of the save need no file:
    // the package takes their compressed bytes.
    const bool m_withoutFiles;
    ORX::OrderedJobs m_writers; // last: its workers are joined before the rest goes
};

// A worksheet or chart sheet of the engine and its part.
struct SheetPart
{
    zvstring part;
    bool chart;
};

// Reads the relationships and (for a worksheet) the cells of the engine's
// sheet k from its part in package. A large worksheet part is parsed in
// chunks by up to `workers` threads beside the one that builds its cells (0:
// as many as the processors allow), and by more taken from `spare` when
// given, the events reaching the builders in order as from one parser.
void LoadSheet(MsXmlArchive& package, const SheetPart& entry, size_t k, ORX::TB_Engine::CWorkbook& workbook,
               const FileIndices& indices, SheetLoadNotes& notes, std::function<void(double)> sheetProgress,
               SheetTableWrites* writes, int32_t workers, ORX::OfficeOpenXML::SpareWorkers* spare)
{
    ISpreadSheet* sheet = workbook.Sheet(static_cast<int>(k));
    SheetOpaqueFilterData* record = static_cast<SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0));
    std::unique_ptr<MsoxRelationshipList> own(new MsoxRelationshipList);
    package.ReadRelsFile(XlsXArchive::RelationshipsPartOf(entry.part), *own);
    if (!own->empty())
        record->relationships = std::move(own);
    if (entry.chart)
        return;
    if (ORX::minizip::ZipInputStream* stream = package.getReaderStream(entry.part, false))
    {
        std::unique_ptr<XlsX::SML::worksheet_State> state(new XlsX::SML::worksheet_State(nullptr, nullptr));
        state->SetBuilder(NewWorksheetRootBuilder(*sheet, workbook, indices, *record, notes, std::move(sheetProgress),
                                                  writes));
        const uint64_t beyondBefore = notes.cellsBeyond;
        ORX::OfficeOpenXML::ReadXmlPart(stream, state.release(), true, workers, spare, &record->rootNamespaces);
        // The engine's form of what the part kept, for a save as .xls.
        const BookOpaqueFilterData* book = dynamic_cast<const BookOpaqueFilterData*>(workbook.GetOpaqueFilterData(0));
        XlsxSheetFeatures::Read(*record, book ? book->dxfs.get() : nullptr, sheet->Features(), &workbook);
        sheet->Features().cellsBeyondGridLeftOut = static_cast<int>(
            std::min<uint64_t>(notes.cellsBeyond - beyondBefore, static_cast<uint64_t>(INT32_MAX)));
        if (record->relationships)
        {
            XlsxNotes::Read(package, entry.part, *record->relationships, sheet->Features());
            XlsxNotes::ReadPictures(package, entry.part, *record->relationships, *sheet, sheet->Features());
            if (const ORX::OfficeOpenXML::XmlNode* picture = record->sheet[kSheetPicture].get())
                XlsxNotes::ReadBackground(package, entry.part, *record->relationships, *picture, sheet->Features());
            XlsxNotes::ReadTableFilters(package, entry.part, *record->relationships, sheet->Features(),
                                        record->tables);
            XlsxPivots::Read(package, entry.part, *record->relationships, sheet->Features());
        }
    }
    else
        ++notes.missingParts;
}

void AddNotes(SheetLoadNotes& sum, const SheetLoadNotes& more)
{
    sum.cellsBeyond += more.cellsBeyond;
    sum.formulasKept += more.formulasKept;
    sum.badReferences += more.badReferences;
    sum.badStyles += more.badStyles;
    sum.badStrings += more.badStrings;
    sum.missingParts += more.missingParts;
}

// The package file opened once more for a thread of its own (through the
// process's descriptor, so that a file without a name serves too).
struct SideReader
{
    struct File
    {
        FILE* stream = nullptr;
        ~File()
        {
            if (stream)
                std::fclose(stream);
        }
    } file;             // closed after the package's reader is gone
    MsXmlArchive package;
};

// The package file opened once more with a reader of its own; null when
// the file has no descriptor or cannot be opened or read again.
std::unique_ptr<SideReader> OpenSideReader(FILE* file)
{
    if (!file || fileno(file) < 0)
        return nullptr;
    std::unique_ptr<SideReader> reader(new SideReader);
    reader->file.stream = std::fopen(("/proc/self/fd/" + std::to_string(fileno(file))).c_str(), "rbe");
    if (!reader->file.stream)
        return nullptr;
    try
    {
        // The zip reader alone: the content types and package relationships
        // were read already.
        reader->package.ZVZipArchive::InitReading(reader->file.stream);
    }
    catch (const CsException&)
    {
        return nullptr;
    }
    return reader;
}

// Reads the shared-strings part from its stream into the workbook's string
// table and the indices' list of its entries.
void ReadSharedStrings(ORX::minizip::ZipInputStream* stream, ORX::TB_Engine::CWorkbook& workbook,
                       FileIndices& indices, BookOpaqueFilterData* record)
{
    std::unique_ptr<XlsX::SML::sst_State> state(new XlsX::SML::sst_State(nullptr, nullptr));
    state->SetBuilder(NewSharedStringsRootBuilder(workbook, indices, record));
    ORX::OfficeOpenXML::ReadXmlPart(stream, state.release());
}

// The shared-strings part read on a thread of its own, with its own reader
// of the package, into the workbook's string table and the indices' list of
// its entries (which the worksheets read as the entries arrive).
class StringsReading
{
public:
    // Starts the thread; null, with nothing read, when it cannot be.
    static std::unique_ptr<StringsReading> Start(FILE* file, const zvstring& part, ORX::TB_Engine::CWorkbook& workbook,
                                                 FileIndices& indices, BookOpaqueFilterData* record)
    {
        std::unique_ptr<SideReader> reader = OpenSideReader(file);
        if (!reader)
            return nullptr;
        std::unique_ptr<StringsReading> reading(new StringsReading(std::move(reader), part, workbook, indices, record));
        indices.strings.Begin();
        try
        {
            reading->m_thread = std::thread([r = reading.get()] { r->Run(); });
        }
        catch (const std::system_error&)
        {
            indices.strings.End(true);
            return nullptr;
        }
        return reading;
    }

    ~StringsReading()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Waits until the part is read; throws what its reading threw.
    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    StringsReading(std::unique_ptr<SideReader> reader, const zvstring& part, ORX::TB_Engine::CWorkbook& workbook,
                   FileIndices& indices, BookOpaqueFilterData* record)
        : m_reader(std::move(reader)), m_part(part), m_workbook(workbook), m_indices(indices), m_record(record)
    {
    }

    void Run()
    {
        bool read = false;
        try
        {
            if (ORX::minizip::ZipInputStream* stream = m_reader->package.getReaderStream(m_part, false))
                ReadSharedStrings(stream, m_workbook, m_indices, m_record);
            read = true;
        }
        catch (...)
        {
            m_failure = std::current_exception();
        }
        // The cells waiting for entries that did not come go on.
        m_indices.strings.End(read);
    }

    std::unique_ptr<SideReader> m_reader;
    zvstring m_part;
    ORX::TB_Engine::CWorkbook& m_workbook;
    FileIndices& m_indices;
    BookOpaqueFilterData* m_record;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: joined before the rest goes
};

// One sheet of a load side by side: what its thread leaves for the turn.
struct ArchiveSheetSlot
{
    std::unique_ptr<SheetTableWrites> writes;
    SheetLoadNotes notes;
    std::exception_ptr failure;
    bool done = false;
};

// Loads the sheets on several threads, each with its own reader of the
// package: the cells of each sheet go into its own engine sheet, and the
// entries of the workbook's tables, the progress and the notes follow in
// sheet order, as a load of one sheet after the other gives them. The first
// sheet in order that fails throws what a load of one sheet at a time
// throws. False, with nothing read, when fewer than two worksheets (one
// with `alone`: something else is read beside it meanwhile) or cores are
// there or the file cannot be opened once more. `before` is called before
// the first sheet's outcome is looked at (the sheets are read meanwhile).
bool LoadSheetsSideBySide(FILE* file, const std::vector<SheetPart>& parts, ORX::TB_Engine::CWorkbook& workbook,
                          const FileIndices& indices, SheetLoadNotes& notes, Progress& progress, double share,
                          bool alone, const std::function<void()>& before)
{
    size_t worksheets = 0;
    for (const SheetPart& p : parts)
        worksheets += p.chart ? 0 : 1;
    const unsigned cores = ORX::minizip::UsableCores();
    const size_t threads = std::min<size_t>(worksheets, std::min(cores, 8u));
    if (threads < (alone ? 1u : 2u) || !file || fileno(file) < 0)
        return false;
    // The processors the sheet threads leave are shared among them for
    // parsing their parts in chunks; each has one such worker at least.
    const int32_t workers = static_cast<int32_t>(std::max<size_t>(1, (cores > threads ? cores - threads : 0) / threads));
    // The processors that no sheet being read holds with its thread and
    // workers: a sheet whose chunks wait takes more workers from them, and a
    // sheet read (its thread waiting for its turn, or done) leaves its own
    // to the sheets still being read.
    ORX::OfficeOpenXML::SpareWorkers spare(static_cast<int32_t>(cores));
    std::vector<std::unique_ptr<SideReader>> readers;
    for (size_t i = 0; i < threads; ++i)
    {
        std::unique_ptr<SideReader> reader = OpenSideReader(file);
        if (!reader)
            return false;
        readers.push_back(std::move(reader));
    }

    // The shared strings go into the tables before the first sheet's
    // entries; a sheet writes nothing when they failed.
    SheetTurns turns([&indices] { return indices.strings.WaitEnd(); });
    std::vector<ArchiveSheetSlot> slots(parts.size());
    for (size_t k = 0; k < parts.size(); ++k)
        slots[k].writes.reset(new SheetTableWrites(workbook, &turns, k));
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<size_t> next(0);
    std::atomic<bool> stop(false);
    auto work = [&](MsXmlArchive& package) {
        for (;;)
        {
            const size_t k = next.fetch_add(1);
            if (k >= parts.size() || stop.load())
                break;
            ArchiveSheetSlot& slot = slots[k];
            SheetTableWrites* writes = slot.writes.get();
            try
            {
                {
                    // The sheet's thread and workers are counted out of the
                    // spare processors while it is read.
                    spare.Add(-(workers + 1));
                    struct Held
                    {
                        ORX::OfficeOpenXML::SpareWorkers& spare;
                        int32_t workers;
                        ~Held() { spare.Add(workers + 1); }
                    } held{spare, workers};
                    LoadSheet(package, parts[k], k, workbook, indices, slot.notes,
                              [writes](double fraction) { writes->progress.push_back(fraction); }, writes, workers,
                              &spare);
                }
                // The entries kept back go into the tables in the sheet's
                // turn; its cells take their indices after it, while the
                // next sheet writes its entries.
                if (turns.WaitFor(k))
                {
                    writes->Enter();
                    turns.Written(k);
                    ISpreadSheet* sheet = workbook.Sheet(static_cast<int>(k));
                    writes->Give(*sheet, *static_cast<SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0)));
                }
            }
            catch (const SheetLoadAbandoned&)
            {
            }
            catch (...)
            {
                slot.failure = std::current_exception();
                turns.Failed(k);
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                slot.done = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> running;
    // Every way out stops the threads that are waiting and joins them all.
    struct Joiner
    {
        std::vector<std::thread>& running;
        SheetTurns& turns;
        std::atomic<bool>& stop;
        ~Joiner()
        {
            stop = true;
            turns.Failed(0);
            for (std::thread& t : running)
                t.join();
        }
    } joiner{running, turns, stop};
    try
    {
        for (size_t i = 0; i < threads; ++i)
            running.emplace_back(work, std::ref(readers[i]->package));
    }
    catch (const std::system_error&)
    {
        // Fewer threads take the sheets; none at all, the load of one sheet
        // after the other (nothing was read yet).
        if (running.empty())
            return false;
    }

    // What the load did before the sheets reports its progress, or throws
    // its failure, ahead of the sheets'.
    before();
    std::exception_ptr failure;
    for (size_t k = 0; k < parts.size() && !failure; ++k)
    {
        ArchiveSheetSlot& slot = slots[k];
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&slot] { return slot.done; });
        }
        failure = slot.failure;
        const double begin = 0.25 + share * static_cast<double>(k);
        for (double fraction : slot.writes->progress)
            progress.report(begin + share * 4 / 5 * fraction);
        if (failure)
            break;
        AddNotes(notes, slot.notes);
        progress.report(begin + share * 4 / 5);
        progress.report(begin + share);
    }
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace

const char* WorkbookContentType(XlsxKind kind)
{
    switch (kind)
    {
    case XlsxKind::Workbook: return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
    case XlsxKind::MacroWorkbook: return "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
    case XlsxKind::Template: return "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
    case XlsxKind::MacroTemplate: return "application/vnd.ms-excel.template.macroEnabled.main+xml";
    case XlsxKind::AddIn: return "application/vnd.ms-excel.addin.macroEnabled.main+xml";
    }
    return "";
}

bool IsMacroEnabled(XlsxKind kind)
{
    return kind == XlsxKind::MacroWorkbook || kind == XlsxKind::MacroTemplate || kind == XlsxKind::AddIn;
}

XlsXArchive::XlsXArchive(ORX::TB_Engine::CWorkbook& workbook, ORX::ProgressUpdater& progress)
    : m_workbook(workbook), m_progress(progress)
{
}

XlsXArchive::~XlsXArchive()
{
}

zvstring XlsXArchive::LocateWorkbookPart(const ORX::OfficeOpenXML::MsXmlArchive& package)
{
    for (const MsoxRelationshipPtr& r : package.m_packageRelationships)
    {
        if (!IsInternalOfType(r.get(), kOfficeDocument))
            continue;
        const zvstring part = ResolveTarget(zvstring(), *r->getTarget());
        // The part's type: its override, else the default of its extension.
        if (IsWorkbookType(package.m_contentTypes.ContentTypeOf(zvstring(L"/") + part)))
            return part;
        break;
    }
    for (XlsxKind kind : kKinds)
    {
        const zvstring name = package.m_contentTypes.GetPartnameFromOverrides(Text(WorkbookContentType(kind)));
        if (!name.empty())
            return ResolveTarget(zvstring(), name);
    }
    throw CsException(-6);
}

void XlsXArchive::readWorkbookPart(const zvstring& part, std::list<SheetInfo>& sheets, bool keep)
{
    ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        return;
    BookOpaqueFilterData* record =
        keep ? static_cast<BookOpaqueFilterData*>(m_workbook.GetOpaqueFilterData(0)) : nullptr;
    std::unique_ptr<XlsX::SML::workbook_State> state(new XlsX::SML::workbook_State(nullptr, nullptr));
    state->SetBuilder(NewWorkbookRootBuilder(m_workbook, sheets, record));
    ORX::OfficeOpenXML::ReadXmlPart(stream, state.release());
}

bool XlsXArchive::memberExists(const zvstring& part)
{
    std::unique_ptr<ORX::minizip::ZipInputStream> stream(getReaderStream(part, false));
    return stream != nullptr;
}

void XlsXArchive::deletePart(const zvstring& part)
{
    DeleteFromTempFile(m_workingFolder + part);
}

bool XlsXArchive::readMember(const zvstring& part, std::string& text)
{
    std::unique_ptr<ORX::minizip::ZipInputStream> stream(getReaderStream(part, false));
    if (!stream)
        return false;
    std::vector<unsigned char> buffer(1 << 16);
    int32_t n = 0;
    while ((n = stream->ReadBytes(buffer.data(), static_cast<uint32_t>(buffer.size()))) > 0)
        text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    return n == 0;
}

namespace {

// The last row and column of a worksheet part.
constexpr int kLastRow = 1048575;
constexpr int kLastColumn = 16383;

} // namespace

void XlsXArchive::moveTableParts(const zvstring& sheetPart, MsoxRelationshipList& relationships,
                                 const std::map<zvstring, std::string>& tables,
                                 const ORX::TB_Engine::ISpreadSheet& sheet,
                                 const std::vector<XlsxNotes::TableLoss>& losses)
{
    const std::vector<ORX::TB_Engine::SheetLineEdit>& edits = sheet.Features().edits;
    const XlsxSheetFeatures::Renames renames = XlsxSheetFeatures::SheetRenames(m_workbook);
    // A column's formula moves as the sheet's kept formulas do: the sheets
    // it names renamed (those removed broken), its references to lost
    // tables and columns broken, then its cells moved by the edits of this
    // sheet and of the other sheets it names.
    const auto moveFormula = [&sheet, &losses, &renames](zvstring& formula) {
        bool changed = XlsxSheetFeatures::RenameSheets(formula, renames);
        changed = XlsxNotes::BreakTableReferences(formula, losses) || changed;
        std::u16string text(formula.begin(), formula.end());
        if (ORX::TB_Engine::ShiftLinkPlace(text, sheet, kLastRow, kLastColumn))
        {
            formula.assign(text.begin(), text.end());
            changed = true;
        }
        return changed;
    };
    std::vector<zvstring> gone;
    for (const MsoxRelationshipPtr& r : relationships)
    {
        // The tables as the load read them, which decided the sheet's list
        // of tables; a part it could not read stays as it is.
        const auto read = IsInternalOfType(r.get(), kTableRel) && r->getId() ? tables.find(*r->getId()) : tables.end();
        if (read == tables.end())
            continue;
        zvstring part;
        try
        {
            part = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r->getTarget());
        }
        catch (const CsException&)
        {
            continue;
        }
        std::string text = read->second;
        if (!XlsxNotes::MoveTable(text, edits))
        {
            // The sheet's list of tables left it out too.
            deletePart(part);
            deletePart(RelationshipsPartOf(part));
            DeleteOverrideByContentType(zvstring(L"/") + part);
            gone.push_back(*r->getId());
            continue;
        }
        XlsxNotes::MoveTableFormulas(text, moveFormula);
        if (text != read->second)
            WriteFile(m_workingFolder + part, text.data(), static_cast<int>(text.size()));
    }
    for (const zvstring& id : gone)
        relationships.deleteById(id);
}

void XlsXArchive::deleteTableParts(const zvstring& sheetPart)
{
    MsoxRelationshipList relationships;
    const zvstring rels = RelationshipsPartOf(sheetPart);
    if (!memberExists(rels))
        return;
    try
    {
        ReadRelsFile(rels, relationships);
    }
    catch (const CsException&)
    {
        return;
    }
    for (const MsoxRelationshipPtr& r : relationships)
    {
        if (!IsInternalOfType(r.get(), kTableRel))
            continue;
        try
        {
            const zvstring part = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r->getTarget());
            deletePart(part);
            deletePart(RelationshipsPartOf(part));
            DeleteOverrideByContentType(zvstring(L"/") + part);
        }
        catch (const CsException&)
        {
        }
    }
}

void XlsXArchive::moveNotesParts(const zvstring& sheetPart, const MsoxRelationshipList& relationships,
                                 const ORX::TB_Engine::ISpreadSheet& sheet)
{
    const std::vector<ORX::TB_Engine::SheetLineEdit>& edits = sheet.Features().edits;
    const XlsxSheetFeatures::Renames renames = XlsxSheetFeatures::SheetRenames(m_workbook);
    // A control's cell or list moves as a link's place does: the sheets it
    // names renamed, then its cells moved by the edits of the sheet it
    // names (its own when it names none).
    const auto moveFormula = [&sheet, &renames](zvstring& formula) {
        bool changed = XlsxSheetFeatures::RenameSheets(formula, renames);
        std::u16string text(formula.begin(), formula.end());
        if (ORX::TB_Engine::ShiftLinkPlace(text, sheet, kLastRow, kLastColumn))
        {
            formula.assign(text.begin(), text.end());
            changed = true;
        }
        return changed;
    };
    for (const MsoxRelationshipPtr& r : relationships)
    {
        const bool comments = IsInternalOfType(r.get(), kCommentsRel);
        const bool pivot = IsInternalOfType(r.get(), kPivotTableRel);
        const bool drawing = IsInternalOfType(r.get(), kDrawingRel);
        const bool threaded = IsInternalOfType(r.get(), kThreadedCommentsRel);
        const bool vml = IsInternalOfType(r.get(), kNotesDrawingRel);
        const bool control = IsInternalOfType(r.get(), kControlPropertiesRel);
        if (!vml && !control && (edits.empty() || (!comments && !pivot && !drawing && !threaded)))
            continue;
        zvstring part;
        try
        {
            part = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r->getTarget());
        }
        catch (const CsException&)
        {
            continue;
        }
        // A part that cannot be read whole stays as it is.
        std::string text;
        if (!readMember(part, text))
            continue;
        if (pivot)
        {
            if (XlsxSheetFeatures::MovePivotLocation(text, edits))
                WriteFile(m_workingFolder + part, text.data(), static_cast<int>(text.size()));
            continue;
        }
        // Pictures, charts and shapes go with their cells as their anchors say.
        if (drawing)
        {
            const std::string moved = XlsxNotes::MoveDrawing(text, edits);
            if (moved != text)
                WriteFile(m_workingFolder + part, moved.data(), static_cast<int>(moved.size()));
            continue;
        }
        std::string moved = comments   ? XlsxNotes::MoveComments(text, edits)
                            : threaded ? XlsxNotes::MoveComments(text, edits, "threadedComment")
                            : vml      ? XlsxNotes::MoveNotesDrawing(text, edits)
                                       : text;
        if (vml || control)
            XlsxNotes::MoveControlFormulas(moved, moveFormula);
        if (moved != text && !moved.empty())
            WriteFile(m_workingFolder + part, moved.data(), static_cast<int>(moved.size()));
    }
}

XlsxSheetFeatures::EditedSheets XlsXArchive::editedSheets() const
{
    XlsxSheetFeatures::EditedSheets edited;
    for (int q = 0; q < m_workbook.SheetCount(); ++q)
    {
        const ORX::TB_Engine::ISpreadSheet* sheet = m_workbook.Sheet(q);
        if (!sheet || sheet->Features().edits.empty())
            continue;
        const CsString& name = sheet->Name();
        edited.push_back({&sheet->Features().edits, name.m_pBuffer ? zvstring(name.m_pBuffer, name.m_ulCount)
                                                                   : zvstring()});
    }
    return edited;
}

void XlsXArchive::moveChartParts()
{
    const XlsxSheetFeatures::EditedSheets edited = editedSheets();
    const XlsxSheetFeatures::Renames renames = XlsxSheetFeatures::SheetRenames(m_workbook);
    if (edited.empty() && renames.empty())
        return;
    std::vector<zvstring> charts;
    for (const auto& entry : m_contentTypes.overrides)
        if (entry.second == zvstring(kChartType) && entry.first.size() > 1 && entry.first[0] == '/')
            charts.push_back(entry.first.substr(1));
    for (const zvstring& part : charts)
    {
        // A part that cannot be read whole stays as it is.
        std::string text;
        if (!readMember(part, text))
            continue;
        if (XlsxSheetFeatures::MoveChartFormulas(text, edited, renames))
            WriteFile(m_workingFolder + part, text.data(), static_cast<int>(text.size()));
    }
    // The pivot caches' sources name their sheets and areas as they are.
    std::vector<zvstring> caches;
    for (const auto& entry : m_contentTypes.overrides)
        if (entry.second == zvstring(kPivotCacheType) && entry.first.size() > 1 && entry.first[0] == '/')
            caches.push_back(entry.first.substr(1));
    for (const zvstring& part : caches)
    {
        std::string text;
        if (!readMember(part, text))
            continue;
        if (XlsxSheetFeatures::MovePivotSources(text, edited, renames))
            WriteFile(m_workingFolder + part, text.data(), static_cast<int>(text.size()));
    }
}

void XlsXArchive::Read(FILE* file)
{
    Progress progress(m_progress);
    const double step = 1.0 / 28;
    m_transitional = TransitionalPackage::Of(file);
    if (m_transitional)
        file = m_transitional->file();
    InitReading(file);
    progress.report(step);
    // The title, author and the rest, for a save in another format.
    ORX::ReadPackageProperties(*this, m_workbook.FileProperties());

    m_workbook.SetOpaqueFilterData(new BookOpaqueFilterData);
    m_workbook.SetActiveSheetIndex(0);

    std::list<SheetInfo> sheets;
    const zvstring workbookPart = LocateWorkbookPart(*this);
    readWorkbookPart(workbookPart, sheets, true);
    progress.report(2 * step);

    FileIndices indices;
    const zvstring stylesPart = m_contentTypes.GetPartnameFromOverrides(zvstring(kStylesType));
    if (!stylesPart.empty())
        if (ORX::minizip::ZipInputStream* stream = getReaderStream(ResolveTarget(zvstring(), stylesPart), false))
        {
            std::unique_ptr<XlsX::SML::styleSheet_State> state(new XlsX::SML::styleSheet_State(nullptr, nullptr));
            state->SetBuilder(NewStylesRootBuilder(m_workbook, indices));
            ORX::OfficeOpenXML::ReadXmlPart(stream, state.release());
            ReadNamedStyles(m_workbook);
        }
    indices.columnUnits =
        ORX::TB_Engine::ColumnWidthUnits(m_workbook, indices.fonts.empty() ? 0 : static_cast<int>(indices.fonts[0]));
    if (indices.badReferences && m_warnings)
        m_warnings->push_back(Text((std::to_string(indices.badReferences) + " style references out of range").c_str()));
    if (indices.droppedPalette && m_warnings)
        m_warnings->push_back(Text((std::to_string(indices.droppedPalette) + " palette entries beyond 65536 not read").c_str()));
    progress.report(3 * step);

    MsoxRelationshipList relationships;
    ReadRelsFile(RelationshipsPartOf(workbookPart), relationships);
    BookOpaqueFilterData* bookRecord = static_cast<BookOpaqueFilterData*>(m_workbook.GetOpaqueFilterData(0));
    // The shared strings are read on a thread of their own where there are
    // processors for it, while this thread reads the theme and the sheet
    // list and the worksheets are read: a cell waits only for the entry it
    // refers to, a worksheet's own table entries for the whole part.
    std::unique_ptr<StringsReading> strings;
    for (const MsoxRelationshipPtr& r : relationships)
        if (IsInternalOfType(r.get(), kSharedStringsRel))
        {
            const zvstring part = ResolveTarget(workbookPart, *r->getTarget());
            if (ORX::minizip::UsableCores() > 1)
                strings = StringsReading::Start(file, part, m_workbook, indices, bookRecord);
            if (!strings)
                if (ORX::minizip::ZipInputStream* stream = getReaderStream(part, false))
                    ReadSharedStrings(stream, m_workbook, indices, bookRecord);
            break;
        }
    // The steps after the shared strings are reported once they are read,
    // and anything this thread throws meanwhile is thrown after their own
    // failure: progress and failures come as from a load that reads them
    // here first.
    struct Steps
    {
        Progress& progress;
        double step;
        std::unique_ptr<StringsReading>& strings;
        int reported;
        int reached;
        void reach(int n)
        {
            reached = n;
            if (!strings)
                report();
        }
        void settle()
        {
            if (strings)
            {
                std::unique_ptr<StringsReading> reading = std::move(strings);
                try
                {
                    reading->Wait();
                }
                catch (...)
                {
                    // The load ends with their failure, at their step.
                    reached = reported;
                    throw;
                }
            }
            report();
        }
        void report()
        {
            while (reported < reached)
                progress.report(++reported * step);
        }
    } steps{progress, step, strings, 3, 3};
    steps.reach(4);
    std::vector<SheetPart> loaded;
    SheetLoadNotes notes;
    uint32_t namesLeftOut = 0;
    int linksUnread = 0;
    try
    {
        // The theme's colours (only the first theme part is read).
        const zvstring themePart = m_contentTypes.GetPartnameFromOverrides(zvstring(kThemeType));
        if (!themePart.empty())
            if (ORX::minizip::ZipInputStream* stream = getReaderStream(ResolveTarget(zvstring(), themePart), false))
            {
                std::unique_ptr<DML::DrawMain::theme_State> state(new DML::DrawMain::theme_State(nullptr, nullptr));
                state->SetBuilder(NewThemeRootBuilder(m_workbook));
                ORX::OfficeOpenXML::ReadXmlPart(stream, state.release());
            }
        steps.reach(5);
        steps.reach(6);
        steps.reach(7);

        // The engine's sheets: one per worksheet or chart sheet entry; dialog
        // and macro sheets and entries without a relationship are left out.
        std::vector<int> engineSheets; // by sheet-list entry
        int index = 0;
        BookOpaqueFilterData* book = dynamic_cast<BookOpaqueFilterData*>(m_workbook.GetOpaqueFilterData(0));
        for (const SheetInfo& info : sheets)
        {
            const MsoxRelationship* r = FindById(relationships, info.relationshipId);
            const bool worksheet = IsInternalOfType(r, kWorksheetRel);
            const bool chart = IsInternalOfType(r, kChartsheetRel);
            if (book)
                book->readSheets.push_back({info.relationshipId, info.name, worksheet || chart ? index : -1});
            engineSheets.push_back(worksheet || chart ? index : -1);
            if (!worksheet && !chart)
                continue;
            const zvstring part = ResolveTarget(workbookPart, *r->getTarget());
            CsString name;
            name.append(info.name.data(), static_cast<unsigned int>(info.name.size()));
            if (index == 0)
                m_workbook.RenameWorksheet(0, name);
            else
                m_workbook.InsertWorksheet(name, index);
            ISpreadSheet* sheet = m_workbook.Sheet(index);
            SheetOpaqueFilterData* record = new SheetOpaqueFilterData;
            record->relationshipId = info.relationshipId;
            record->state = info.state;
            sheet->SetVisibilityState(info.state);
            sheet->SetOpaqueFilterData(record);
            if (chart)
                sheet->SetSheetType(ISpreadSheet::EChartSheet);
            loaded.push_back({part, chart});
            ++index;
        }
        // The sheets as the file holds them: what is read of them (a chart's
        // links) names them by these positions.
        m_workbook.SetWorksheetLoadOrder();

        // A workbook that names no sheet of a kind the filter reads (a
        // package of names it does not know) is refused, never shown empty.
        if (loaded.empty())
        {
            bool anySheet = false;
            for (const SheetInfo& info : sheets)
            {
                const MsoxRelationship* r = FindById(relationships, info.relationshipId);
                anySheet = anySheet || (r && r->getType() && IsTransitionalSheetType(*r->getType()));
            }
            if (!anySheet)
                throw CsException(-6);
        }
        const double share = loaded.empty() ? 0 : 0.75 / static_cast<double>(loaded.size());
        // The outside links before any formula: formulas name them by number.
        if (bookRecord && bookRecord->book[kBookExternalReferences])
            linksUnread = XlsxExternalLinks::Read(*this, workbookPart, relationships,
                                                  *bookRecord->book[kBookExternalReferences], m_workbook);
        // Formula text in the file is in the en_US form whatever the locale.
        FileFormulaSyntax syntax;
        // The defined names before the cells: formulas refer to them. Their
        // formulas may add strings to the table, after the shared strings
        // (an empty list, as many writers leave, waits for nothing).
        if (bookRecord && bookRecord->book[kBookDefinedNames])
        {
            if (!bookRecord->book[kBookDefinedNames]->Children().empty())
                steps.settle();
            namesLeftOut = LoadDefinedNames(*bookRecord->book[kBookDefinedNames], engineSheets, m_workbook);
        }
        const std::vector<SheetPart>& parts = loaded;
        // While the shared strings are still read, a single worksheet is
        // read on a thread of its own beside them too.
        if (!LoadSheetsSideBySide(file, parts, m_workbook, indices, notes, progress, share, strings != nullptr,
                                  [&steps] { steps.settle(); }))
        {
            steps.settle();
            for (size_t k = 0; k < parts.size(); ++k)
            {
                const double begin = 0.25 + share * static_cast<double>(k);
                LoadSheet(*this, parts[k], k, m_workbook, indices, notes,
                          [&progress, begin, share](double fraction) {
                              progress.report(begin + share * 4 / 5 * fraction);
                          },
                          nullptr, 0, nullptr);
                progress.report(begin + share * 4 / 5);
                progress.report(begin + share);
            }
        }
    }
    catch (...)
    {
        // A failure of the shared strings comes first.
        steps.settle();
        throw;
    }
    if (m_warnings)
    {
        if (notes.missingParts)
            m_warnings->push_back(Text((std::to_string(notes.missingParts) +
                                        " worksheets missing from the package, left empty").c_str()));
        if (notes.cellsBeyond)
            m_warnings->push_back(Text((std::to_string(notes.cellsBeyond) +
                                        " cells beyond row 65536 or column IV kept but not loaded").c_str()));
        if (notes.formulasKept)
            m_warnings->push_back(Text((std::to_string(notes.formulasKept) + " formulas kept as text").c_str()));
        if (notes.badReferences)
            m_warnings->push_back(
                Text((std::to_string(notes.badReferences) + " cell or row references that do not parse").c_str()));
        if (notes.badStyles)
            m_warnings->push_back(
                Text((std::to_string(notes.badStyles) + " cell styles out of range read as the default").c_str()));
        if (notes.badStrings)
            m_warnings->push_back(
                Text((std::to_string(notes.badStrings) + " shared-string indices out of range").c_str()));
        if (namesLeftOut)
            m_warnings->push_back(Text((std::to_string(namesLeftOut) +
                                        " defined names kept in the file but not loaded").c_str()));
        if (linksUnread)
            m_warnings->push_back(Text((std::to_string(linksUnread) +
                                        " external links that could not be read (formulas naming them kept as text)")
                                           .c_str()));
    }
}

void XlsXArchive::Write(FILE* destination, FILE* existing, XlsxKind kind)
{
    Progress progress(m_progress);
    ORX::TB_Engine::CWorkbook& workbook = m_workbook;
    uint64_t cells = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s)
        cells += static_cast<uint64_t>(workbook.Sheet(s)->GetCellCount());
    const uint64_t sheetUnits = cells > 19999 ? cells / 10000 : 1;
    const double unit = 1.0 / static_cast<double>(sheetUnits + 2);
    const double firstStep = unit / (existing ? 7 : 6);
    double done = 0;
    auto step = [&](double amount) {
        done += amount;
        progress.report(done);
    };

    // The working copy, and what it holds.
    FILE* copy = nullptr;
    struct CloseCopy
    {
        FILE*& f;
        ~CloseCopy()
        {
            if (f)
                std::fclose(f);
        }
    } closeCopy{copy};
    if (existing)
    {
        // The members kept are copied from the existing package itself when
        // the new one is written: it needs no working copy.
        m_transitional = TransitionalPackage::Of(existing);
        if (m_transitional)
            existing = m_transitional->file();
        InitReading(existing);
    }
    else
    {
        size_t size = 0;
        const unsigned char* bytes = TemplatePackage(size);
        const std::string path = CopyBufferToTemp(bytes, size);
        copy = std::fopen(path.c_str(), "rb");
        if (!copy)
            throw CsException(1006);
        InitReading(copy);
    }
    step(firstStep);
    const zvstring workbookPart = LocateWorkbookPart(*this);
    const zvstring workbookRels = RelationshipsPartOf(workbookPart);
    MsoxRelationshipList relationships;
    ReadRelsFile(workbookRels, relationships);
    step(firstStep);
    step(firstStep); // the content types were read with the package
    std::list<SheetInfo> oldSheets;
    if (existing)
    {
        readWorkbookPart(workbookPart, oldSheets, false);
        step(firstStep);
        // What the save replaces: the calculation chain, and the
        // relationships of every worksheet (written again from the sheets).
        for (const MsoxRelationshipPtr& r : relationships)
            if (IsInternalOfType(r.get(), kCalcChainRel))
            {
                deletePart(ResolveTarget(workbookPart, *r->getTarget()));
                const zvstring id = *r->getId();
                relationships.deleteById(id);
                break;
            }
        DeleteOverrideByPartName(zvstring(kCalcChainType));
        std::vector<zvstring> worksheetParts;
        for (const auto& entry : m_contentTypes.overrides)
            if (entry.second == zvstring(kWorksheetType))
                worksheetParts.push_back(entry.first);
        for (const zvstring& name : worksheetParts)
        {
            deletePart(RelationshipsPartOf(ResolveTarget(zvstring(), name)));
            DeleteOverrideByContentType(name);
        }
        step(firstStep);
    }
    else
    {
        // A new workbook, or one read from an .xls: its descriptive
        // properties in the blank package's parts, created and modified by
        // this save.
        ORX::WriteBlankPackageProperties(*this, workbook.FileProperties(), ORX::FileTimeNow());
        step(firstStep); // the blank package's reader is closed at the end
    }
    // The shared strings, from the engine's table (cells refer to its
    // indices).
    {
        zvstring stringsPart;
        for (const MsoxRelationshipPtr& r : relationships)
            if (IsInternalOfType(r.get(), kSharedStringsRel))
            {
                stringsPart = ResolveTarget(workbookPart, *r->getTarget());
                break;
            }
        if (stringsPart.empty() && workbook.StringTable().Count() > 0)
        {
            const bool inXl = workbookPart.rfind('/') == 2 && workbookPart.compare(0, 3, zvstring(L"xl/")) == 0;
            stringsPart = zvstring(L"xl/sharedStrings.xml");
            relationships.AddRelationship(zvstring(kSharedStringsRel),
                                          inXl ? zvstring(L"sharedStrings.xml") : zvstring(L"/xl/sharedStrings.xml"));
        }
        if (!stringsPart.empty())
        {
            WriteXmlFile<XlsX::SML::sst_Writer>(
                m_workingFolder + stringsPart,
                NewSharedStringsRootGenerator(workbook, dynamic_cast<const BookOpaqueFilterData*>(workbook.GetOpaqueFilterData(0))));
            InsertOverride(zvstring(L"/") + stringsPart, zvstring(kSharedStringsType));
        }
    }
    step(firstStep);
    // The styles part, from the engine's tables, where the package has it.
    {
        zvstring stylesPart = m_contentTypes.GetPartnameFromOverrides(zvstring(kStylesType));
        if (stylesPart.empty())
        {
            const size_t slash = workbookPart.rfind('/');
            stylesPart = zvstring(L"/") + (slash == zvstring::npos ? zvstring() : workbookPart.substr(0, slash + 1)) +
                         zvstring(L"styles.xml");
            relationships.AddRelationship(zvstring(kStylesRel), zvstring(L"styles.xml"));
            InsertOverride(stylesPart, zvstring(kStylesType));
        }
        StylesWriteReport report;
        WriteXmlFile<XlsX::SML::styleSheet_Writer>(m_workingFolder + ResolveTarget(zvstring(), stylesPart),
                                                   NewStylesRootGenerator(workbook, report));
        if (report.underlines && m_warnings)
            m_warnings->push_back(
                Text((std::to_string(report.underlines) + " underline styles written as single").c_str()));
        if (report.borderStyles && m_warnings)
            m_warnings->push_back(
                Text((std::to_string(report.borderStyles) + " border styles written as thin").c_str()));
    }
    // What the other kind's reader could not put in the engine's form, of
    // the sheets written from it.
    {
        int rules = 0, filters = 0;
        for (int i = 0; i < workbook.SheetCount(); ++i)
            if (!dynamic_cast<const SheetOpaqueFilterData*>(workbook.Sheet(i)->GetOpaqueFilterData(0)))
            {
                rules += workbook.Sheet(i)->Features().formatRulesLeftOut;
                filters += workbook.Sheet(i)->Features().filterColumnsLeftOut;
            }
        if (rules > 0 && m_warnings)
            m_warnings->push_back(Text((std::to_string(rules) + " conditional format rules left out").c_str()));
        if (filters > 0 && m_warnings)
            m_warnings->push_back(Text((std::to_string(filters) + " filtered columns left out").c_str()));
    }
    step(firstStep);
    // Formula text in the file is in the en_US form whatever the locale.
    FileFormulaSyntax syntax;

    // The sheet list, rebuilt: each engine sheet keeps the entry it was
    // loaded from (by relationship id; chart sheets in order), new sheets get
    // new parts, entries of sheets no longer there go with their parts, and
    // entries the engine never held (dialog and macro sheets) keep their
    // places.
    struct Old
    {
        SheetInfo info;
        const MsoxRelationship* relationship;
        bool worksheet, chart, used;
    };
    std::vector<Old> old;
    for (const SheetInfo& info : oldSheets)
    {
        const MsoxRelationship* r = FindById(relationships, info.relationshipId);
        old.push_back({info, r, IsInternalOfType(r, kWorksheetRel), IsInternalOfType(r, kChartsheetRel), false});
    }
    const bool xlFolder = workbookPart.rfind('/') == 2 && workbookPart.compare(0, 3, zvstring(L"xl/")) == 0;
    std::set<zvstring> taken;
    for (const Old& o : old)
        if (o.worksheet || o.chart)
            taken.insert(ResolveTarget(workbookPart, *o.relationship->getTarget()));
    int nextNumber = 1;
    std::vector<SheetInfo> written;
    std::vector<std::pair<size_t, SheetInfo>> others; // kept entries and their places
    const double perSheet =
        unit * static_cast<double>(sheetUnits) / (workbook.SheetCount() > 0 ? workbook.SheetCount() : 1);
    // The parts are named first, then written on worker threads, and then
    // everything that follows a part's writing is done in sheet order, so
    // that the package and the first failure reported are those of writing
    // one after another.
    std::vector<PlacedSheet> placed;
    std::vector<WorksheetJob> jobs;
    std::set<zvstring> claimed; // the parts of the sheets placed so far
    std::exception_ptr placing; // a failure naming a part: thrown after the sheets before it
    try
    {
        for (int j = 0; j < workbook.SheetCount(); ++j)
        {
            const ISpreadSheet* sheet = workbook.Sheet(j);
            const SheetOpaqueFilterData* record =
                dynamic_cast<const SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0));
            PlacedSheet p;
            p.record = record;
            SheetInfo& entry = p.entry;
            entry.name.assign(sheet->Name().m_pBuffer ? sheet->Name().m_pBuffer : nullptr,
                              sheet->Name().m_pBuffer ? sheet->Name().m_ulCount : 0);
            entry.state = record ? record->state : sheet->VisibilityState();
            entry.engineIndex = j;
            if (sheet->GetSheetType() == ISpreadSheet::EChartSheet)
            {
                for (Old& o : old)
                    if (o.chart && !o.used)
                    {
                        o.used = true;
                        entry.relationshipId = o.info.relationshipId;
                        p.listed = true;
                        break;
                    }
                placed.push_back(std::move(p));
                continue;
            }
            Old* match = nullptr;
            if (record && !record->relationshipId.empty())
                for (Old& o : old)
                    if (o.worksheet && !o.used && o.info.relationshipId == record->relationshipId)
                    {
                        match = &o;
                        break;
                    }
            zvstring& part = p.part;
            if (match)
            {
                match->used = true;
                part = ResolveTarget(workbookPart, *match->relationship->getTarget());
                if (claimed.count(part))
                {
                    // A received package may point two sheets at one part;
                    // written to it twice, the later sheet's cells would
                    // replace the earlier one's and the package would hold
                    // the member twice. The later sheet gets a part of its
                    // own, and its old relationship goes.
                    relationships.deleteById(match->info.relationshipId);
                    match = nullptr;
                }
                else
                    entry.relationshipId = match->info.relationshipId;
            }
            if (!match)
            {
                // The first free worksheet name whose relationships part is
                // free too (an orphan one would become the new sheet's).
                zvstring file;
                for (;; ++nextNumber)
                {
                    file = Text(("sheet" + std::to_string(nextNumber) + ".xml").c_str());
                    part = zvstring(L"xl/worksheets/") + file;
                    if (!taken.count(part) && !memberExists(part) && !memberExists(RelationshipsPartOf(part)))
                        break;
                }
                taken.insert(part);
                const zvstring target = xlFolder ? zvstring(L"worksheets/") + file : zvstring(L"/") + part;
                entry.relationshipId = *relationships.AddRelationship(zvstring(kWorksheetRel), target);
            }
            claimed.insert(part);
            p.listed = true;
            p.job = jobs.size();
            WorksheetJob job;
            job.fullPath = m_workingFolder + part;
            job.sheet = sheet;
            job.record = record;
            jobs.push_back(std::move(job));
            placed.push_back(std::move(p));
        }
    }
    catch (...)
    {
        placing = std::current_exception();
    }
    WorksheetWriters writers(*this, jobs, !PartsApart(placed, {workbookPart, workbookRels}));
    // With the parts written on threads, each goes into the package as a
    // member still in the making: the rewrite stores the members before it
    // while it is written, and waits for it only when it comes to it.
    const bool deferred = writers.Threaded();
    // The sheets that a failure met here follows when the sheets are written
    // one after another: a failed part among them is the failure reported.
    size_t through = 0;
    int notesNumber = 1; // of the next notes' parts made for a sheet read from an .xls file
    int tableNumber = 1; // of the next table part made for one, and its table's id
    int drawingNumber = 1, imageNumber = 1; // of the next drawing and picture parts made for one
    // The pivot tables written for them: the next part numbers, the caches
    // for the workbook's list (their ids and parts), those not written.
    int pivotTableNumber = 1, pivotCacheNumber = 1, pivotsNotWritten = 0;
    std::vector<std::pair<int, zvstring>> pivotCaches;
    int chartNumber = 1;                    // of the next chart part made for one
    const XlsxSheetFeatures::EditedSheets edited = editedSheets();
    // A sheet's name now, by its position in the file read (empty for one
    // no longer there): the charts read from it name their sheets so.
    const XlsxChartPart::SheetName sheetNameNow = [&workbook](int position) {
        for (int q = 0; q < workbook.SheetCount(); ++q)
            if (const ORX::TB_Engine::ISpreadSheet* sheet = workbook.Sheet(q))
                if (workbook.GetInitialOrder(sheet) == position)
                    return sheet->Name();
        return CsString();
    };
    // The picture parts written, by the bytes they hold (shapes sharing a
    // picture share its part).
    std::map<const std::vector<unsigned char>*, zvstring> images;
    // The part of a picture of the kind given ("png", "jpeg", ...), written
    // on its first use, with its content type by its extension.
    const auto mediaPart = [&](const std::string& kind,
                               const std::shared_ptr<const std::vector<unsigned char>>& bytes) -> const zvstring& {
        zvstring& imagePart = images[bytes.get()];
        if (!imagePart.empty())
            return imagePart;
        static const std::pair<const char*, const char*> types[] = {
            {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"},
            {"bmp", "image/bmp"}, {"tiff", "image/tiff"}, {"pict", "image/pict"}};
        const char* type = "application/octet-stream";
        for (const auto& t : types)
            if (kind == t.first)
                type = t.second;
        for (;; ++imageNumber)
        {
            imagePart = Text(("xl/media/image" + std::to_string(imageNumber) + "." +
                              (kind.empty() ? std::string("bin") : kind))
                                 .c_str());
            if (!memberExists(imagePart))
                break;
        }
        ++imageNumber;
        WriteFile(m_workingFolder + imagePart, bytes ? bytes->data() : nullptr,
                  bytes ? static_cast<int>(bytes->size()) : 0);
        const zvstring extension = imagePart.substr(imagePart.rfind('.') + 1);
        const auto known = m_contentTypes.defaults.find(extension);
        if (known == m_contentTypes.defaults.end())
            m_contentTypes.defaults[extension] = Text(type);
        else if (known->second != Text(type))
            InsertOverride(zvstring(L"/") + imagePart, Text(type));
        return imagePart;
    };
    // The tables and table columns the edits of any sheet took: the kept
    // tables' formulas break their references to them.
    const std::vector<XlsxNotes::TableLoss> losses = XlsxSheetFeatures::TableLosses(m_workbook);
    // The sheets renamed or removed since the load: the tables' formulas
    // name them as they are.
    const XlsxSheetFeatures::Renames renames = XlsxSheetFeatures::SheetRenames(m_workbook);
    try
    {
        for (PlacedSheet& p : placed)
        {
            ++through;
            if (!p.part.empty())
            {
                if (deferred)
                {
                    minizip::PreparedMember member;
                    const size_t job = p.job;
                    member.pending = [&writers, job]() -> const minizip::PreparedMember& {
                        return writers.Member(job);
                    };
                    UpdateTempFile(m_workingFolder + p.part, std::move(member));
                }
                else
                {
                    writers.Wait(p.job); // throws the job's failure
                    UpdateTempFile(m_workingFolder + p.part, std::move(jobs[p.job].member));
                }
                const SheetOpaqueFilterData* record = p.record;
                if (record && record->relationships && !record->relationships->empty())
                {
                    // The sheet's own relationships; from the blank package only
                    // those whose parts are there.
                    MsoxRelationshipList kept(*record->relationships);
                    if (!existing)
                    {
                        MsoxRelationshipList present;
                        for (const MsoxRelationshipPtr& r : kept)
                        {
                            if (r->getTargetMode() == MsoxRelationship::Internal && r->getTarget())
                            {
                                zvstring target;
                                try
                                {
                                    target = ResolveTarget(p.part, *r->getTarget());
                                }
                                catch (const CsException&)
                                {
                                    continue;
                                }
                                if (!memberExists(target))
                                    continue;
                            }
                            present.AddRelationship(r);
                        }
                        kept = present;
                    }
                    // Rows or columns inserted or deleted since the load
                    // move the tables and the notes; the tables' formulas
                    // lose their references to the tables and columns any
                    // sheet's edits took.
                    const std::vector<ORX::TB_Engine::SheetLineEdit>& edits = jobs[p.job].sheet->Features().edits;
                    if (!losses.empty() || ORX::TB_Engine::AnySheetEdited(*jobs[p.job].sheet) || !renames.empty())
                        moveTableParts(p.part, kept, record->tables, *jobs[p.job].sheet, losses);
                    WriteRelsFile(m_workingFolder + RelationshipsPartOf(p.part), kept);
                    if (!edits.empty() || ORX::TB_Engine::AnySheetEdited(*jobs[p.job].sheet) || !renames.empty())
                        moveNotesParts(p.part, kept, *jobs[p.job].sheet);
                }
                else if (!record)
                {
                    // A sheet read from an .xls file: the targets of its
                    // hyperlinks.
                    MsoxRelationshipList links;
                    const ORX::TB_Engine::SheetFeatures& features = jobs[p.job].sheet->Features();
                    XlsxSheetFeatures::WriteRelationships(features, links);
                    // Its notes: a comments part and the drawing that shows
                    // them, under the first number free for both.
                    if (!features.notes.empty())
                    {
                        const std::string comments = XlsxSheetFeatures::CommentsPart(features);
                        zvstring commentsPart, drawingPart;
                        for (;; ++notesNumber)
                        {
                            const std::string n = std::to_string(notesNumber);
                            commentsPart = Text(("xl/comments" + n + ".xml").c_str());
                            drawingPart = Text(("xl/drawings/vmlDrawing" + n + ".vml").c_str());
                            if (!memberExists(commentsPart) && !memberExists(drawingPart))
                                break;
                        }
                        const std::string drawing = XlsxSheetFeatures::NotesDrawingPart(features, notesNumber);
                        WriteFile(m_workingFolder + commentsPart, comments.data(), static_cast<int>(comments.size()));
                        WriteFile(m_workingFolder + drawingPart, drawing.data(), static_cast<int>(drawing.size()));
                        InsertOverride(zvstring(L"/") + commentsPart, zvstring(kCommentsType));
                        InsertOverride(zvstring(L"/") + drawingPart, zvstring(kNotesDrawingType));
                        const bool inWorksheets = p.part.compare(0, 14, zvstring(L"xl/worksheets/")) == 0 &&
                                                  p.part.find('/', 14) == zvstring::npos;
                        XlsxSheetFeatures::WriteNotesRelationships(
                            features, inWorksheets ? zvstring(L"..") + commentsPart.substr(2) : zvstring(L"/") + commentsPart,
                            inWorksheets ? zvstring(L"..") + drawingPart.substr(2) : zvstring(L"/") + drawingPart, links);
                        ++notesNumber;
                    }
                    // Its tables: a part each, under numbers no part has,
                    // which are their ids too.
                    std::vector<zvstring> tableTargets;
                    for (const ORX::TB_Engine::SheetFeatures::Table& table : features.tables)
                    {
                        zvstring tablePart;
                        for (;; ++tableNumber)
                        {
                            tablePart = Text(("xl/tables/table" + std::to_string(tableNumber) + ".xml").c_str());
                            if (!memberExists(tablePart))
                                break;
                        }
                        const std::string text = XlsxSheetFeatures::TablePart(table, tableNumber);
                        WriteFile(m_workingFolder + tablePart, text.data(), static_cast<int>(text.size()));
                        InsertOverride(zvstring(L"/") + tablePart, zvstring(kTableType));
                        const bool inWorksheets = p.part.compare(0, 14, zvstring(L"xl/worksheets/")) == 0 &&
                                                  p.part.find('/', 14) == zvstring::npos;
                        tableTargets.push_back(inWorksheets ? zvstring(L"..") + tablePart.substr(2)
                                                            : zvstring(L"/") + tablePart);
                        ++tableNumber;
                    }
                    XlsxSheetFeatures::WriteTableRelationships(features, tableTargets, links);
                    // Its pictures: a drawing part, and a part for each
                    // picture (its content type by its extension).
                    if (XlsxSheetFeatures::HasDrawing(features))
                    {
                        zvstring drawingPart;
                        for (;; ++drawingNumber)
                        {
                            drawingPart = Text(("xl/drawings/drawing" + std::to_string(drawingNumber) + ".xml").c_str());
                            if (!memberExists(drawingPart))
                                break;
                        }
                        ++drawingNumber;
                        MsoxRelationshipList pictures;
                        int32_t pictureId = 0;
                        for (const ORX::TB_Engine::SheetFeatures::Picture& picture : features.pictures)
                        {
                            const zvstring& imagePart = mediaPart(picture.kind, picture.bytes);
                            pictures.AddRelationship(MsoxRelationshipPtr(
                                new MsoxRelationship(++pictureId, new zvstring(kImageRel),
                                                     new zvstring(zvstring(L"..") + imagePart.substr(2)),
                                                     MsoxRelationship::Internal)));
                        }
                        // Its charts: a part each, under numbers no part
                        // has, naming the sheets as they are now.
                        for (const ORX::TB_Engine::SheetFeatures::Chart& chart : features.charts)
                        {
                            zvstring chartPart;
                            for (;; ++chartNumber)
                            {
                                chartPart = Text(("xl/charts/chart" + std::to_string(chartNumber) + ".xml").c_str());
                                if (!memberExists(chartPart))
                                    break;
                            }
                            ++chartNumber;
                            // The links name the cells as they were read:
                            // they move as the rows and columns did since.
                            std::string text = XlsxChartPart::Part(chart, sheetNameNow);
                            if (!edited.empty())
                                XlsxSheetFeatures::MoveChartFormulas(text, edited, XlsxSheetFeatures::Renames());
                            WriteFile(m_workingFolder + chartPart, text.data(), static_cast<int>(text.size()));
                            InsertOverride(zvstring(L"/") + chartPart, zvstring(kChartType));
                            pictures.AddRelationship(MsoxRelationshipPtr(
                                new MsoxRelationship(++pictureId, new zvstring(kChartRel),
                                                     new zvstring(zvstring(L"..") + chartPart.substr(2)),
                                                     MsoxRelationship::Internal)));
                        }
                        const std::string drawing = XlsxSheetFeatures::PicturesDrawingPart(*jobs[p.job].sheet);
                        WriteFile(m_workingFolder + drawingPart, drawing.data(), static_cast<int>(drawing.size()));
                        WriteRelsFile(m_workingFolder + RelationshipsPartOf(drawingPart), pictures);
                        InsertOverride(zvstring(L"/") + drawingPart, zvstring(kDrawingType));
                        const bool inWorksheets = p.part.compare(0, 14, zvstring(L"xl/worksheets/")) == 0 &&
                                                  p.part.find('/', 14) == zvstring::npos;
                        XlsxSheetFeatures::WriteDrawingRelationship(
                            features, inWorksheets ? zvstring(L"..") + drawingPart.substr(2) : zvstring(L"/") + drawingPart,
                            links);
                    }
                    // Its background picture, as a PNG where the bitmap
                    // decodes (else as the bitmap it is).
                    if (features.background)
                    {
                        std::shared_ptr<const std::vector<unsigned char>> file = features.background;
                        std::string kind = "bmp";
                        if (pg::ImageRef image = pg::Image::fromBmp(file->data(), file->size()))
                        {
                            std::vector<uint8_t> png = image->toPng();
                            if (!png.empty())
                                file = std::make_shared<const std::vector<unsigned char>>(std::move(png)), kind = "png";
                        }
                        const zvstring& imagePart = mediaPart(kind, file);
                        const bool inWorksheets = p.part.compare(0, 14, zvstring(L"xl/worksheets/")) == 0 &&
                                                  p.part.find('/', 14) == zvstring::npos;
                        XlsxSheetFeatures::WriteBackgroundRelationship(
                            features, inWorksheets ? zvstring(L"..") + imagePart.substr(2) : zvstring(L"/") + imagePart,
                            links);
                    }
                    // Its pivot tables: a table part each, with a cache
                    // definition and records of its own.
                    for (size_t k = 0; k < features.pivotTables.size(); ++k)
                    {
                        XlsxPivots::Parts pivot;
                        const int cacheId = static_cast<int>(pivotCaches.size()) + 1;
                        if (!XlsxPivots::Write(m_workbook, *jobs[p.job].sheet, k, cacheId, pivot))
                        {
                            ++pivotsNotWritten;
                            continue;
                        }
                        zvstring tablePart, cachePart, recordsPart;
                        for (;; ++pivotTableNumber)
                        {
                            tablePart = Text(("xl/pivotTables/pivotTable" + std::to_string(pivotTableNumber) + ".xml").c_str());
                            if (!memberExists(tablePart))
                                break;
                        }
                        ++pivotTableNumber;
                        for (;; ++pivotCacheNumber)
                        {
                            const std::string n = std::to_string(pivotCacheNumber);
                            cachePart = Text(("xl/pivotCache/pivotCacheDefinition" + n + ".xml").c_str());
                            recordsPart = Text(("xl/pivotCache/pivotCacheRecords" + n + ".xml").c_str());
                            if (!memberExists(cachePart) && !memberExists(recordsPart))
                                break;
                        }
                        ++pivotCacheNumber;
                        WriteFile(m_workingFolder + tablePart, pivot.table.data(), static_cast<int>(pivot.table.size()));
                        WriteFile(m_workingFolder + cachePart, pivot.definition.data(),
                                  static_cast<int>(pivot.definition.size()));
                        InsertOverride(zvstring(L"/") + tablePart, zvstring(kPivotTableType));
                        InsertOverride(zvstring(L"/") + cachePart, zvstring(kPivotCacheType));
                        MsoxRelationshipList tableLinks, cacheLinks;
                        addRelationship(tableLinks, kPivotCacheRel, zvstring(L"..") + cachePart.substr(2));
                        WriteRelsFile(m_workingFolder + RelationshipsPartOf(tablePart), tableLinks);
                        if (!pivot.records.empty())
                        {
                            WriteFile(m_workingFolder + recordsPart, pivot.records.data(),
                                      static_cast<int>(pivot.records.size()));
                            InsertOverride(zvstring(L"/") + recordsPart, zvstring(kPivotRecordsType));
                            addRelationship(cacheLinks, kPivotRecordsRel, recordsPart.substr(14));
                            WriteRelsFile(m_workingFolder + RelationshipsPartOf(cachePart), cacheLinks);
                        }
                        const bool inWorksheets = p.part.compare(0, 14, zvstring(L"xl/worksheets/")) == 0 &&
                                                  p.part.find('/', 14) == zvstring::npos;
                        addRelationship(links, kPivotTableRel,
                                        inWorksheets ? zvstring(L"..") + tablePart.substr(2) : zvstring(L"/") + tablePart);
                        pivotCaches.push_back({cacheId, cachePart});
                    }
                    if (!links.empty())
                        WriteRelsFile(m_workingFolder + RelationshipsPartOf(p.part), links);
                }
                InsertOverride(zvstring(L"/") + p.part, zvstring(kWorksheetType));
            }
            if (p.listed)
                written.push_back(p.entry);
            step(perSheet);
        }
        through = placed.size();
        if (placing)
            std::rethrow_exception(placing);
        // What the sheets written from the engine's form had in their
        // drawings and this save cannot write: charts (a chart sheet without
        // an entry is one too), and the other drawing objects.
        if (m_warnings)
        {
            int charts = 0, objects = 0, pivots = pivotsNotWritten;
            for (const PlacedSheet& q : placed)
            {
                const ISpreadSheet* sheet = workbook.Sheet(q.entry.engineIndex);
                if (!sheet)
                    continue;
                if (sheet->GetSheetType() == ISpreadSheet::EChartSheet)
                    charts += q.listed ? 0 : 1;
                else if (!q.record)
                {
                    charts += sheet->Features().chartsLeftOut;
                    objects += sheet->Features().drawingObjectsLeftOut +
                               XlsxSheetFeatures::ShapesNotWritten(sheet->Features());
                    pivots += sheet->Features().pivotTablesLeftOut;
                }
            }
            if (pivots > 0)
                m_warnings->push_back(
                    Text((std::to_string(pivots) + " pivot tables left out of the .xlsx (their cells kept as values)")
                             .c_str()));
            if (charts > 0)
                m_warnings->push_back(Text((std::to_string(charts) + " charts left out of the .xlsx").c_str()));
            if (objects > 0)
                m_warnings->push_back(Text((std::to_string(objects) +
                                            " drawing objects (text boxes, shapes, controls) left out of the .xlsx")
                                               .c_str()));
        }
        // Worksheets and chart sheets no longer in the workbook go.
        for (size_t i = 0; i < old.size(); ++i)
        {
            Old& o = old[i];
            if (o.used)
                continue;
            if (o.worksheet || o.chart)
            {
                const zvstring part = ResolveTarget(workbookPart, *o.relationship->getTarget());
                // Its tables go with it: left behind, they would still
                // claim their names in the workbook.
                deleteTableParts(part);
                deletePart(part);
                deletePart(RelationshipsPartOf(part));
                DeleteOverrideByContentType(zvstring(L"/") + part);
                relationships.deleteById(o.info.relationshipId);
            }
            else if (o.relationship)
                others.push_back({i, o.info});
            // An entry whose relationship is missing names no part: it goes (its
            // id could be given to a new sheet).
        }
        std::list<SheetInfo> sheets(written.begin(), written.end());
        for (const auto& other : others)
        {
            auto at = sheets.begin();
            for (size_t n = 0; n < other.first && at != sheets.end(); ++n)
                ++at;
            sheets.insert(at, other.second);
        }
        uint32_t id = 1;
        for (SheetInfo& info : sheets)
            info.sheetId = id++;
        done = unit * static_cast<double>(sheetUnits + 1);
        progress.report(done);

        const double quarter = unit / 4;
        if (!IsMacroEnabled(kind))
        {
            for (const MsoxRelationshipPtr& r : relationships)
                if (IsInternalOfType(r.get(), kVbaProjectRel))
                {
                    deletePart(ResolveTarget(workbookPart, *r->getTarget()));
                    const zvstring id = *r->getId();
                    relationships.deleteById(id);
                    break;
                }
            while (DeleteOverrideByPartName(zvstring(kVbaProjectType)))
            {
            }
        }
        moveChartParts();
        const BookOpaqueFilterData* record = dynamic_cast<const BookOpaqueFilterData*>(workbook.GetOpaqueFilterData(0));
        // The outside links (another workbook, a DDE source) the formulas
        // name by number: a package saved over keeps the parts it has, any
        // other save writes them from the link table, in number order.
        std::unique_ptr<XmlNode> references;
        if (!(existing && record && record->book[kBookExternalReferences]))
        {
            const std::vector<XlsxExternalLinks::Part> links = XlsxExternalLinks::Parts(workbook);
            int number = 1;
            for (const XlsxExternalLinks::Part& link : links)
            {
                zvstring part;
                for (;; ++number)
                {
                    part = Text(("xl/externalLinks/externalLink" + std::to_string(number) + ".xml").c_str());
                    if (!memberExists(part))
                        break;
                }
                WriteFile(m_workingFolder + part, link.xml.data(), static_cast<int>(link.xml.size()));
                if (!link.relationships.empty())
                    WriteFile(m_workingFolder + RelationshipsPartOf(part), link.relationships.data(),
                              static_cast<int>(link.relationships.size()));
                InsertOverride(zvstring(L"/") + part, zvstring(kExternalLinkType));
                const zvstring* id = relationships.AddRelationship(
                    zvstring(kExternalLinkRel), xlFolder ? part.substr(3) : zvstring(L"/") + part);
                if (!references)
                    references.reset(new XmlNode);
                XmlNode reference;
                reference.Attributes().emplace_back(PlainName(kRelationshipIdName), id ? *id : zvstring());
                references->Children().emplace_back(PlainName(kExternalReferenceName), std::move(reference));
                ++number;
            }
        }
        // The caches of the pivot tables written from the engine's form.
        std::unique_ptr<XmlNode> caches;
        for (const auto& cache : pivotCaches)
        {
            const zvstring* id = relationships.AddRelationship(
                zvstring(kPivotCacheRel), xlFolder ? cache.second.substr(3) : zvstring(L"/") + cache.second);
            if (!caches)
                caches.reset(new XmlNode);
            XmlNode entry;
            entry.Attributes().emplace_back(PlainName(kCacheIdName), Text(std::to_string(cache.first).c_str()));
            entry.Attributes().emplace_back(PlainName(kRelationshipIdName), id ? *id : zvstring());
            caches->Children().emplace_back(PlainName(kPivotCacheName), std::move(entry));
        }
        WriteRelsFile(m_workingFolder + workbookRels, relationships);
        step(quarter);
        WriteXmlFile<XlsX::SML::workbook_Writer>(
            m_workingFolder + workbookPart,
            NewWorkbookRootGenerator(workbook, sheets, record, existing != nullptr, references.get(), caches.get()));
        step(quarter);
        InsertOverride(zvstring(L"/") + workbookPart, Text(WorkbookContentType(kind)));
        WriteContentTypesFile();

        delete m_reader;
        m_reader = nullptr;
        if (copy)
        {
            std::fclose(copy);
            copy = nullptr;
        }
        if (existing)
        {
            UpdateIntoDest(existing, destination);
            step(quarter);
        }
        else
        {
            UpdateTempZip();
            step(quarter);
            MoveTempZipToDest(destination);
        }
    }
    catch (...)
    {
        if (!deferred)
            throw;
        // The package's update no longer waits for the parts.
        ForgetPendingMembers();
        for (size_t k = 0; k < through; ++k)
            if (!placed[k].part.empty())
                writers.Wait(placed[k].job); // throws the job's failure
        throw;
    }
    progress.report(1.0);
}

} } // namespace ORX::XlsXFilter
