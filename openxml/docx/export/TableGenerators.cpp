#include "openxml/docx/export/TableGenerators.h"

#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Literals.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/export/ParagraphGenerators.h"
#include "openxml/docx/export/TablePropertyGenerators.h"
#include "openxml/docx/import/TablePropertyBuilders.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;
using namespace ZavO::WML;

typedef OfficeOpenXML::RecordedChoice<EG_BlockLevelElts_Choice, EG_BlockLevelElts_Visitor> KeptBlockChoice;
typedef OfficeOpenXML::RecordedChoice<EG_ContentRowContent_Choice, EG_ContentRowContent_Visitor> KeptRowChoice;
typedef OfficeOpenXML::RecordedChoice<EG_ContentCellContent_Choice, EG_ContentCellContent_Visitor> KeptCellChoice;
typedef SC_TableProperties::KeptXml Kept;

struct ParagraphInfo
{
    uint32_t anchor;
    uint32_t end;
    uint32_t properties;
    uint32_t level;
    // The formatting before a tracked change of the paragraph's, when it
    // keeps one: its untracked set's index.
    bool changed;
    uint32_t former;
};

struct KeptInfo
{
    uint32_t offset;
    const NamedNode* node;
    uint32_t level;
    bool trailing;
    // The length of the text the block stands in for (a content control
    // written as it was read in place of its unchanged content); 0: none.
    uint32_t covers = 0;
    // A content control whose content was edited: written around the
    // blocks that end by `wraps` (the end of its run), its own properties
    // as read. Null: none.
    const KeptElement* control = nullptr;
    uint32_t wraps = 0;
    // The edited control whose content this block was read in (null: none):
    // written inside it.
    const KeptElement* owner = nullptr;
};

struct BlockWalkData
{
    std::vector<ParagraphInfo> paragraphs;
    std::vector<KeptInfo> kept;
    // The story's rows and cells in list order (by anchor, of two at one
    // anchor the longer first), looked up by anchor: the lists themselves
    // hold runs inside one another and are searched from their start.
    std::vector<Smart_ptr<SC_TableRow>> rows;
    std::vector<Smart_ptr<SC_TableCell>> cells;
    uint32_t plain = 0;
    // The sections by the end of the paragraph that ends them (the body's
    // walk only).
    std::map<uint32_t, const NamedNode*>* sectionEnds = nullptr;
};

namespace {

// The first of the runs that starts at or after offset.
template <class T>
typename std::vector<Smart_ptr<T>>::const_iterator FirstFrom(const std::vector<Smart_ptr<T>>& runs, uint32_t offset)
{
    return std::lower_bound(runs.begin(), runs.end(), offset,
                            [](const Smart_ptr<T>& r, uint32_t o) { return r->Anchor() < o; });
}

} // namespace

struct BlockWalk::Block
{
    enum Kind { kParagraph, kKept, kTable, kControl } kind;
    size_t paragraph;
    const NamedNode* kept;
    std::vector<Smart_ptr<SC_TableRow>> rows;
    uint32_t level;
    // The section a paragraph of the body ends.
    const NamedNode* section = nullptr;
    // An edited control's blocks.
    std::vector<Block> inner = {};
};

namespace {

uint32_t LevelOf(SC_Story& story, uint32_t index)
{
    try
    {
        const SC_ParagraphProperties* p = story.ParagraphPropertyTable().Retrieve(index);
        return p && p->IsInTable() ? p->GetTableNestingLevel() : 0;
    }
    catch (const CsException&)
    {
        return 0;
    }
}

const SC_TableProperties* RowProperties(SC_Story& story, const SC_TableRow& row)
{
    try
    {
        return story.TablePropertiesTable().Retrieve(row.TablePropertiesIndex());
    }
    catch (const CsException&)
    {
        return nullptr;
    }
}

// The leftmost cell edge of the rows: the one origin every row of a table
// is measured from (rows of a .doc table may each start elsewhere). None
// when no row has a cell.
std::optional<int16_t> TableOrigin(SC_Story& story, const std::vector<Smart_ptr<SC_TableRow>>& rows)
{
    std::optional<int16_t> origin;
    for (const auto& r : rows)
    {
        const SC_TableProperties* t = RowProperties(story, *r);
        if (!t || t->getNumCellsInRow() == 0)
            continue;
        const int16_t g = t->getLeftPositionOfCell(0);
        if (!origin || g < *origin)
            origin = g;
    }
    return origin;
}

// The properties written for a row: a copy of its own; for a new package
// (no source package: another format, a new document) resolved against the
// table style, with the indent set so that the row's left position is the
// table's origin (the boundaries of every row are then written from the
// leftmost one, at 0).
Smart_ptr<SC_TableProperties> ChosenProperties(const ExportContext& context, const SC_TableRow& row,
                                               std::optional<int16_t> origin)
{
    const SC_TableProperties* t = RowProperties(*context.story, row);
    if (!t)
        return Smart_ptr<SC_TableProperties>(new SC_TableProperties);
    if (!context.newDocument)
        return Smart_ptr<SC_TableProperties>(t->Clone());
    const SC_StyleTable* styles = context.document->GetStyleTable();
    Smart_ptr<SC_TableProperties> chosen = styles ? styles->Resolve(*t) : Smart_ptr<SC_TableProperties>();
    if (!chosen)
        chosen = Smart_ptr<SC_TableProperties>(t->Clone());
    if (chosen->getNumCellsInRow() > 0)
    {
        const int16_t g = origin ? *origin : chosen->getLeftPositionOfCell(0);
        if (GetTableLeftPosition(*chosen) != g)
            SetIndent(*chosen, static_cast<int16_t>(g > 0 ? g - 2 : g < 0 ? g + 2 : 0));
    }
    return chosen;
}

// The grid columns a row leaves empty before its first cell and after its
// last one, against a grid built from the rows' boundaries: a row that
// starts or ends inside the grid.
void SetGridBeforeAndAfter(SC_TableProperties& row)
{
    const SC_TableProperties::Grid* grid = row.getGrid().get();
    const uint16_t n = row.getNumCellsInRow();
    if (!grid || grid->widths.empty() || n == 0)
        return;
    const int64_t left = GetTableLeftPosition(row);
    const int64_t first = row.getLeftPositionOfCell(0) - left;
    const int64_t last = row.getRightPositionOfCell(static_cast<uint8_t>(n - 1)) - left;
    const std::vector<uint32_t>& g = grid->widths;
    uint32_t before = 0;
    int64_t sum = 0;
    while (before < g.size() && sum + g[before] <= first)
        sum += g[before++];
    uint32_t through = 0;
    sum = 0;
    while (through < g.size() && sum < last)
        sum += g[through++];
    row.setGridBefore(before);
    row.setGridAfter(static_cast<uint32_t>(g.size() - through));
}

std::shared_ptr<BlockWalkData> Gather(SC_Story& story, const StoryContent* content)
{
    std::shared_ptr<BlockWalkData> data(new BlockWalkData);
    SC_ParagraphList& list = story.ParagraphList();
    data->paragraphs.reserve(list.size());
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
        data->paragraphs.push_back(ParagraphInfo{p.Anchor(), p.EndPos(), p.PropertiesIndex(),
                                                 LevelOf(story, p.PropertiesIndex()), p.IsTrackedPropertiesUsed(),
                                                 p.OriginalPropertiesIndex()});
    }
    for (SC_BaseRunList::iterator it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
        data->rows.push_back(Smart_ptr<SC_TableRow>(static_cast<SC_TableRow*>(it->get())));
    for (SC_BaseRunList::iterator it = story.TableCellList().begin(); it != story.TableCellList().end(); ++it)
        data->cells.push_back(Smart_ptr<SC_TableCell>(static_cast<SC_TableCell*>(it->get())));
    // A content control whose content was read is written as it was read
    // while that content is unchanged; what was kept inside it then goes
    // with it.
    std::set<const KeptElement*> alive, standing;
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const KeptElement* e = run.DataTypeId() == eOpaqueDocxKept ? KeptElementOf(run) : nullptr;
        if (!e)
            continue;
        alive.insert(e);
        if (e->covered && CoverHolds(story, *e, run.Anchor()))
            standing.insert(e);
    }
    const auto inStanding = [&](const KeptElement* e) {
        // The controls it was kept in, innermost first, as long as their
        // runs stand (an edit may have removed one).
        int steps = 0;
        for (const KeptElement* c = e->coveredBy; c && alive.count(c) && steps < 64; c = c->coveredBy, ++steps)
            if (standing.count(c))
                return true;
        return false;
    };
    // The innermost control it was kept in whose run still stands (then
    // edited: the unchanged ones write what they hold themselves).
    const auto ownerOf = [&](const KeptElement* e) -> const KeptElement* {
        int steps = 0;
        for (const KeptElement* c = e->coveredBy; c && steps < 64; c = c->coveredBy, ++steps)
            if (alive.count(c))
                return c;
        return nullptr;
    };
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() != eOpaqueDocxKept)
            continue;
        const KeptElement* e = KeptElementOf(run);
        if (!e || e->inParagraph || (!standing.empty() && inStanding(e)))
            continue;
        KeptInfo info{run.Anchor(), &e->element, e->level, e->trailing};
        if (standing.count(e))
            info.covers = e->covered;
        else if (e->covered)
        {
            // Edited: its properties go around the content as it now is.
            info.control = e;
            info.wraps = run.EndPos();
        }
        info.owner = ownerOf(e);
        data->kept.push_back(info);
    }
    // Markers read between the body's blocks: at one offset ends before the
    // kept blocks, starts after them.
    if (content && !content->blocks.empty())
    {
        std::vector<KeptInfo> merged;
        merged.reserve(data->kept.size() + content->blocks.size());
        size_t k = 0;
        for (const BlockMarker& m : content->blocks)
        {
            while (k < data->kept.size() &&
                   (data->kept[k].offset < m.offset || (data->kept[k].offset == m.offset && m.rank > 0)))
                merged.push_back(data->kept[k++]);
            merged.push_back(KeptInfo{m.offset, m.node, 0, false});
        }
        while (k < data->kept.size())
            merged.push_back(data->kept[k++]);
        data->kept.swap(merged);
    }
    return data;
}

// The blocks of paragraphs [from, to) at the level; kept blocks of the level
// that keep(k) accepts and that were read in the edited control owner (null:
// in none), each before the first paragraph it stands in front of, the rest
// at the end.
void Walk(const ExportContext& context, BlockWalkData& data, size_t from, size_t to, uint32_t level,
          const std::function<bool(const KeptInfo&)>& keep, std::vector<BlockWalk::Block>& out,
          const KeptElement* owner = nullptr);

void Stretch(const ExportContext& context, BlockWalkData& data, size_t from, size_t to, uint32_t level,
             std::vector<BlockWalk::Block>& out)
{
    SC_Story& story = *context.story;
    const uint32_t start = data.paragraphs[from].anchor, end = data.paragraphs[to - 1].end;
    // The rows of the next level inside the stretch, in text order.
    std::vector<Smart_ptr<SC_TableRow>> rows;
    for (auto it = FirstFrom(data.rows, start); it != data.rows.end() && (*it)->Anchor() < end; ++it)
    {
        const SC_TableRow& row = **it;
        if (row.EndPos() > end || LevelOf(story, row.PropertiesIndex()) != level + 1)
            continue;
        rows.push_back(*it);
    }
    size_t p = from;
    bool plain = false;
    const auto plainUpTo = [&](uint32_t offset) {
        while (p < to && data.paragraphs[p].anchor < offset)
        {
            out.push_back(BlockWalk::Block{BlockWalk::Block::kParagraph, p++, nullptr, {}, level});
            plain = true;
        }
    };
    const auto tableOf = [&](const SC_TableRow& row) {
        const SC_TableProperties* t = RowProperties(story, row);
        return t ? t->GetKeptXml().table : 0u;
    };
    size_t r = 0;
    while (r < rows.size())
    {
        plainUpTo(rows[r]->Anchor());
        BlockWalk::Block table{BlockWalk::Block::kTable, 0, nullptr, {}, level + 1};
        table.rows.push_back(rows[r]);
        uint32_t id = tableOf(*rows[r]);
        uint32_t at = rows[r]->EndPos();
        for (++r; r < rows.size() && rows[r]->Anchor() == at; ++r)
        {
            const uint32_t next = tableOf(*rows[r]);
            if (next != id && next && id)
                break;
            table.rows.push_back(rows[r]);
            at = rows[r]->EndPos();
        }
        out.push_back(std::move(table));
        while (p < to && data.paragraphs[p].anchor < at)
            ++p;
    }
    plainUpTo(end);
    if (plain)
        ++data.plain;
}

void Walk(const ExportContext& context, BlockWalkData& data, size_t from, size_t to, uint32_t level,
          const std::function<bool(const KeptInfo&)>& keep, std::vector<BlockWalk::Block>& out,
          const KeptElement* owner)
{
    std::vector<const KeptInfo*> kept;
    for (const KeptInfo& k : data.kept)
        if (k.level == level && k.owner == owner && keep(k))
            kept.push_back(&k);
    size_t k = 0;
    size_t i = from;
    // The end of the text a kept block written before stands in for: its
    // paragraphs and tables are not written (nor the sections they end,
    // which the block holds).
    uint32_t covered = 0;
    const auto emit = [&](const KeptInfo& info) {
        if (info.control)
        {
            // An edited control: the paragraphs from here that end inside
            // its run, a table never cut, walked as its content (what was
            // kept inside it with them); one left with none is left out,
            // what was kept inside it written here.
            size_t j = i;
            while (j < to && data.paragraphs[j].end <= info.wraps)
                ++j;
            while (j > i && j < to && data.paragraphs[j].level > level && data.paragraphs[j - 1].level > level)
                ++j;
            if (j == i)
            {
                Walk(context, data, i, i, level, keep, out, info.control);
                return;
            }
            BlockWalk::Block control{BlockWalk::Block::kControl, 0, info.node, {}, level};
            Walk(context, data, i, j, level, keep, control.inner, info.control);
            out.push_back(std::move(control));
            i = j;
            return;
        }
        out.push_back(BlockWalk::Block{BlockWalk::Block::kKept, 0, info.node, {}, level});
        if (info.covers && info.offset + info.covers > covered)
            covered = info.offset + info.covers;
    };
    while (i < to)
    {
        // An edited control emitted here takes paragraphs from i on: the
        // walk goes on after them.
        const size_t at = i;
        const ParagraphInfo& p = data.paragraphs[i];
        if (p.anchor < covered)
        {
            if (data.sectionEnds)
                data.sectionEnds->erase(p.end);
            ++i;
            continue;
        }
        if (p.level > level)
        {
            while (k < kept.size() && kept[k]->offset <= p.anchor && i == at)
                emit(*kept[k++]);
            if (i != at || p.anchor < covered)
                continue;
            size_t j = i;
            while (j < to && data.paragraphs[j].level > level)
                ++j;
            Stretch(context, data, i, j, level, out);
            i = j;
            continue;
        }
        while (k < kept.size() && kept[k]->offset < p.end && i == at)
            emit(*kept[k++]);
        if (i != at || p.anchor < covered)
            continue;
        out.push_back(BlockWalk::Block{BlockWalk::Block::kParagraph, i, nullptr, {}, level});
        if (data.sectionEnds && level == 0)
        {
            const auto ends = data.sectionEnds->find(p.end);
            if (ends != data.sectionEnds->end())
            {
                out.back().section = ends->second;
                data.sectionEnds->erase(ends);
            }
        }
        ++i;
    }
    while (k < kept.size())
        emit(*kept[k++]);
}

class GridGenerator : public iCT_TblGrid_Generator
{
public:
    GridGenerator(const Smart_ptr<SC_TableProperties::Grid>& grid, const SC_KeptXml& kept) : m_grid(grid)
    {
        // The grid as read while its widths are the ones stored.
        if (kept.Empty())
            return;
        static const unsigned int gridCol = LocalNameCode("gridCol"), w = LocalNameCode("w");
        std::vector<uint32_t> read;
        for (const NamedNode& c : kept.Children())
        {
            int64_t width = 0;
            const ORX::zvstring* text = IsWml(c.first) && c.first.GetLocalName() == gridCol ? WmlAttribute(c.second, w) : nullptr;
            if (text && DecimalValue(*text, width) && width >= 0)
                read.push_back(static_cast<uint32_t>(width > 0xFFFFFFFFll ? 0xFFFFFFFFll : width));
        }
        if (m_grid && read == m_grid->widths)
        {
            m_node.Attributes() = kept.Attributes();
            m_node.Children() = kept.Children();
            m_useKept = true;
        }
    }
    const XmlNode* GetOpaqueOverride() override { return m_useKept ? &m_node : nullptr; }
    bool ForceStart() override { return true; }
    iCT_TblGridCol_Generator* Get_gridCol_Generator() override
    {
        if (!m_grid || m_at >= m_grid->widths.size())
            return nullptr;
        return new Column(m_grid->widths[m_at++]);
    }

private:
    class Column : public iCT_TblGridCol_Generator
    {
    public:
        explicit Column(uint32_t w) : m_w(w) {}
        ORX::ObjectOrNothing<unsigned int> Get_w_Attribute() override { return m_w; }

    private:
        uint32_t m_w;
    };
    Smart_ptr<SC_TableProperties::Grid> m_grid;
    size_t m_at = 0;
    XmlNode m_node;
    bool m_useKept = false;
};

// A properties element written as built.
template <class I>
class ElementGenerator : public I
{
public:
    explicit ElementGenerator(XmlNode&& node, bool force) : m_node(std::move(node)), m_force(force) {}
    const XmlNode* GetOpaqueOverride() override { return &m_node; }
    bool ForceStart() override { return m_force || !m_node.Children().empty() || !m_node.Attributes().empty(); }

private:
    XmlNode m_node;
    bool m_force;
};

// Writes what a kept wrapper wraps (its rows, or its next cell) as content
// of the writer given.
typedef std::function<void(OfficeOpenXML::ExtendedSyOutputHandler&, OfficeOpenXML::WritingState&,
                           const ORX::zvstring&, bool)>
    ContentWrite;

// A content control's content, kept empty, filled by the callback.
class ContentWriter : public OfficeOpenXML::WritingState
{
public:
    ContentWriter(const OfficeOpenXML::XmlName& name, const ContentWrite& write)
        : WritingState(name.GetPrefix() != 0, name.GetPrefix(), name.GetNamespace()), m_write(write) {}
    bool ForceStart() override { return true; }
    void DoWrite(OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare) override
    {
        m_write(handler, *this, name, declare);
    }

private:
    const ContentWrite& m_write;
};

// What a recorded wrapper is written around.
enum class Wraps { kRows, kCells, kBlocks };

// Writes a recorded wrapper (a content control, a custom-XML element)
// around rows or cells read through it: its attributes and recorded
// children, the callback at each slot (around rows, also for a content
// control's emptied content) and wrappers holding slots in turn. Around
// blocks (a content control whose content was edited) the callback writes
// the content in place of the one recorded, and the properties no longer
// say the content is the placeholder.
class WrapperWriter : public OfficeOpenXML::WritingState
{
public:
    WrapperWriter(const NamedNode& wrapper, const ContentWrite& write, Wraps wraps)
        : WritingState(wrapper.first.GetPrefix() != 0, wrapper.first.GetPrefix(), wrapper.first.GetNamespace()),
          m_wrapper(wrapper), m_write(write), m_rows(wraps == Wraps::kRows), m_blocks(wraps == Wraps::kBlocks) {}
    bool ForceStart() override { return true; }
    void DoWrite(OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare) override
    {
        static const unsigned int content = LocalNameCode("sdtContent"), properties = LocalNameCode("sdtPr"),
                                  placeholder = LocalNameCode("showingPlcHdr");
        for (const auto& a : m_wrapper.second.Attributes())
        {
            const ORX::zvstring local(OfficeOpenXML::Literals::CrcToString(a.first.GetLocalName()));
            if (a.first.GetPrefix() == 0)
            {
                handler.Generator().SetAttributeL(local, a.second);
                continue;
            }
            const ORX::zvstring prefix(OfficeOpenXML::Literals::CrcToString(a.first.GetPrefix()));
            DeclarePrefix(handler, prefix, ORX::zvstring(OfficeOpenXML::Literals::CrcToString(a.first.GetNamespace())));
            handler.Generator().SetAttributeL(prefix, local, a.second);
        }
        for (const NamedNode& c : m_wrapper.second.Children())
        {
            if (m_blocks && IsWml(c.first) && c.first.GetLocalName() == properties)
            {
                NamedNode shown(c.first, XmlNode());
                shown.second.Attributes() = c.second.Attributes();
                for (const NamedNode& p : c.second.Children())
                    if (!IsWml(p.first) || p.first.GetLocalName() != placeholder)
                        shown.second.Children().push_back(p);
                WriteRecordedChild(handler, name, declare, shown);
            }
            else if (m_blocks && IsWml(c.first) && c.first.GetLocalName() == content)
            {
                ContentWriter writer(c.first, m_write);
                writer.SetParent(this, &name, declare);
                writer.Write(handler, ORX::zvstring(OfficeOpenXML::Literals::CrcToString(content)), true);
            }
            else if (IsSlot(c.first))
                m_write(handler, *this, name, declare);
            else if (m_rows && c.first.GetLocalName() == content && c.second.Children().empty())
            {
                ContentWriter writer(c.first, m_write);
                writer.SetParent(this, &name, declare);
                writer.Write(handler, ORX::zvstring(OfficeOpenXML::Literals::CrcToString(content)), true);
            }
            else if (!m_rows && !m_blocks && CountSlots(c.second))
            {
                WrapperWriter inner(c, m_write, Wraps::kCells);
                inner.SetParent(this, &name, declare);
                inner.Write(handler, ORX::zvstring(OfficeOpenXML::Literals::CrcToString(c.first.GetLocalName())), true);
            }
            else
                WriteRecordedChild(handler, name, declare, c);
        }
    }

private:
    const NamedNode& m_wrapper;
    const ContentWrite& m_write;
    bool m_rows;
    bool m_blocks;
};

// A wrapper kept around rows, cells or blocks written as the member of
// their choice, what it holds by the callback.
template <class Choice, class Visitor, Wraps W>
class WrappedChoice : public Choice
{
public:
    WrappedChoice(const NamedNode& wrapper, ContentWrite&& write) : m_wrapper(wrapper), m_write(std::move(write)) {}
    void accept(Visitor& v) override
    {
        WrapperWriter writer(m_wrapper, m_write, W);
        this->WriteChild(v.Handler(), writer,
                         ORX::zvstring(OfficeOpenXML::Literals::CrcToString(m_wrapper.first.GetLocalName())), true);
    }

private:
    const NamedNode& m_wrapper;
    ContentWrite m_write;
};
typedef WrappedChoice<EG_ContentRowContent_Choice, EG_ContentRowContent_Visitor, Wraps::kRows> WrappedRowsChoice;
typedef WrappedChoice<EG_ContentCellContent_Choice, EG_ContentCellContent_Visitor, Wraps::kCells> WrappedCellsChoice;
typedef WrappedChoice<EG_BlockLevelElts_Choice, EG_BlockLevelElts_Visitor, Wraps::kBlocks> WrappedBlocksChoice;
typedef WrappedChoice<EG_PContent_Choice, EG_PContent_Visitor, Wraps::kBlocks> WrappedRunsChoice;

// The choices of a cell's walk.
class CellGenerator : public iCT_Tc_Generator
{
public:
    CellGenerator(const ExportContext& context, std::shared_ptr<BlockWalkData> data, const SC_TableCell& cell,
                  uint8_t index, const Smart_ptr<SC_TableProperties>& row, uint32_t level,
                  const Smart_ptr<SC_TableProperties>& above,
                  const std::vector<Smart_ptr<SC_TableCellDescriptor>>& aboveCells)
        : m_descriptor(cell.GetTableCellDesc()), m_index(index), m_row(row), m_above(above), m_aboveCells(aboveCells),
          m_tableLines(context.styleIds != nullptr)
    {
        const uint32_t start = cell.Anchor(), end = cell.EndPos();
        const std::vector<ParagraphInfo>& ps = data->paragraphs;
        const auto first = std::lower_bound(ps.begin(), ps.end(), start,
                                            [](const ParagraphInfo& p, uint32_t o) { return p.anchor < o; });
        const auto last = std::lower_bound(first, ps.end(), end,
                                           [](const ParagraphInfo& p, uint32_t o) { return p.anchor < o; });
        std::vector<BlockWalk::Block> blocks;
        Walk(context, *data, static_cast<size_t>(first - ps.begin()), static_cast<size_t>(last - ps.begin()), level,
             [start, end](const KeptInfo& k) {
                 return k.trailing ? k.offset == end : k.offset >= start && k.offset < end;
             },
             blocks);
        m_walk.reset(new BlockWalk(context, data, std::move(blocks)));
    }
    iCT_TcPr_Generator* Get_tcPr_Generator() override
    {
        if (!m_descriptor)
            return nullptr;
        return new ElementGenerator<iCT_TcPr_Generator>(
            CellPropertiesElement(*m_descriptor, m_index, *m_row, m_above.get(), m_aboveCells, m_tableLines),
            !m_descriptor->GetKeptXml().Empty());
    }
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return m_walk->Next(); }

private:
    Smart_ptr<SC_TableCellDescriptor> m_descriptor;
    uint8_t m_index;
    Smart_ptr<SC_TableProperties> m_row;
    Smart_ptr<SC_TableProperties> m_above;
    const std::vector<Smart_ptr<SC_TableCellDescriptor>>& m_aboveCells;
    // A document of another format (a .doc): its cells' sides without a
    // line show the table's borders.
    bool m_tableLines;
    std::unique_ptr<BlockWalk> m_walk;
};

class RowGenerator : public iCT_Row_Generator
{
public:
    // A grid rebuilt from the rows' boundaries gives the row the columns it
    // leaves empty at its ends.
    RowGenerator(const ExportContext& context, std::shared_ptr<BlockWalkData> data, const SC_TableRow& row,
                 const Smart_ptr<SC_TableProperties::Grid>& grid, bool rebuiltGrid, std::optional<int16_t> origin,
                 uint32_t level, const Smart_ptr<SC_TableProperties>& above,
                 const std::vector<Smart_ptr<SC_TableCellDescriptor>>& aboveCells)
        : m_context(context), m_data(std::move(data)), m_level(level),
          m_properties(ChosenProperties(context, row, origin)), m_above(above), m_aboveCells(aboveCells)
    {
        m_properties->setGrid(grid);
        if (rebuiltGrid)
            SetGridBeforeAndAfter(*m_properties);
        // The row's own cells: those not inside another of its cells.
        uint32_t after = row.Anchor();
        bool any = false;
        for (auto it = FirstFrom(m_data->cells, row.Anchor()); it != m_data->cells.end(); ++it)
        {
            const SC_TableCell& c = **it;
            if (c.Anchor() >= row.EndPos())
                break;
            if (c.EndPos() > row.EndPos() || (any && c.Anchor() < after))
                continue;
            m_cells.push_back(*it);
            after = c.EndPos();
            any = true;
        }
    }
    iCT_TrPr_Generator* Get_trPr_Generator() override
    {
        return new ElementGenerator<iCT_TrPr_Generator>(RowPropertiesElement(*m_properties),
                                                        !m_properties->GetKeptXml().rowPr.Empty());
    }
    EG_ContentCellContent_Choice* Get_EG_ContentCellContent_Choice_Generator() override
    {
        // Kept children before cell k, then the cell; after the last cell
        // the rest.
        const Kept& kept = m_properties->GetKeptXml();
        while (m_kept < kept.places.size())
        {
            const int32_t place = kept.places[m_kept];
            if (place < 0)
            {
                ++m_kept;
                continue;
            }
            if (static_cast<size_t>(place) <= m_at || m_at >= m_cells.size())
            {
                const NamedNode& node = kept.around.Children()[m_kept++];
                const size_t slots = CountSlots(node.second);
                if (!slots)
                    return new KeptCellChoice(node);
                // A wrapper around cells read through it: written around
                // them while they are still there, else left out (the
                // cells stay).
                if (static_cast<size_t>(place) != m_at || m_at + slots > m_cells.size())
                    continue;
                const size_t first = m_at;
                m_at += slots;
                std::shared_ptr<size_t> next(new size_t(first));
                return new WrappedCellsChoice(node, [this, next, first, slots](OfficeOpenXML::ExtendedSyOutputHandler& handler,
                                                                                OfficeOpenXML::WritingState& content,
                                                                                const ORX::zvstring& name, bool declare) {
                    if (*next >= first + slots)
                        return;
                    const size_t index = (*next)++;
                    EG_ContentCellContent_Choice_tc cell(new CellGenerator(m_context, m_data, *m_cells[index],
                                                                           static_cast<uint8_t>(index), m_properties,
                                                                           m_level, m_above, m_aboveCells));
                    cell.SetParent(&content, &name, declare);
                    cell.Write(handler, ORX::zvstring(L"tc"), false);
                });
            }
            break;
        }
        if (m_at >= m_cells.size())
            return nullptr;
        const size_t index = m_at++;
        return new EG_ContentCellContent_Choice_tc(new CellGenerator(m_context, m_data, *m_cells[index],
                                                                     static_cast<uint8_t>(index), m_properties,
                                                                     m_level, m_above, m_aboveCells));
    }

    const Smart_ptr<SC_TableProperties>& Properties() const { return m_properties; }
    std::vector<Smart_ptr<SC_TableCellDescriptor>> Descriptors() const
    {
        std::vector<Smart_ptr<SC_TableCellDescriptor>> out;
        for (const auto& c : m_cells)
            out.push_back(c->GetTableCellDesc());
        return out;
    }

private:
    const ExportContext& m_context;
    std::shared_ptr<BlockWalkData> m_data;
    uint32_t m_level;
    Smart_ptr<SC_TableProperties> m_properties;
    std::vector<Smart_ptr<SC_TableCell>> m_cells;
    size_t m_at = 0;
    size_t m_kept = 0;
    Smart_ptr<SC_TableProperties> m_above;
    const std::vector<Smart_ptr<SC_TableCellDescriptor>>& m_aboveCells;
};

// The row's boundaries relative to its table's left position, as unsigned
// 32-bit values (a boundary left of it sorts last).
void CollectCellPositions(const SC_TableProperties& t, std::vector<uint32_t>& out)
{
    const int16_t left = GetTableLeftPosition(t);
    const uint16_t n = t.getNumCellsInRow();
    if (n == 0)
        return;
    for (uint16_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint32_t>(static_cast<int16_t>(t.getLeftPositionOfCell(static_cast<uint8_t>(i)) - left)));
    out.push_back(static_cast<uint32_t>(static_cast<int16_t>(t.getRightPositionOfCell(static_cast<uint8_t>(n - 1)) - left)));
}

class TableGenerator : public iCT_Tbl_Generator
{
public:
    TableGenerator(const ExportContext& context, std::shared_ptr<BlockWalkData> data,
                   std::vector<Smart_ptr<SC_TableRow>>&& rows, uint32_t level)
        : m_context(context), m_data(std::move(data)), m_rows(std::move(rows)), m_level(level),
          m_origin(context.newDocument ? TableOrigin(*context.story, m_rows) : std::optional<int16_t>()),
          m_properties(ChosenProperties(context, *m_rows.front(), m_origin))
    {
        m_grid = m_properties->getGrid();
        if (!m_grid || m_grid->widths.empty())
        {
            // Rebuilt from the rows' boundaries: their sorted union.
            m_rebuiltGrid = true;
            std::vector<uint32_t> all;
            for (const auto& r : m_rows)
                CollectCellPositions(*ChosenProperties(context, *r, m_origin), all);
            std::sort(all.begin(), all.end());
            all.erase(std::unique(all.begin(), all.end()), all.end());
            m_grid = Smart_ptr<SC_TableProperties::Grid>(new SC_TableProperties::Grid());
            for (size_t i = 1; i < all.size(); ++i)
                m_grid->widths.push_back(all[i] - all[i - 1]);
            m_properties->setGrid(m_grid);
        }
    }
    iCT_TblPr_Generator* Get_tblPr_Generator() override
    {
        // A w:tblPr always, but for a table read without one that still
        // has nothing to write (the writer starts the element it is given).
        const Kept& kept = m_properties->GetKeptXml();
        XmlNode element = TablePropertiesElement(m_context, *m_properties, m_level > 1);
        if (kept.table != 0 && kept.tablePr.Empty() && element.Children().empty() && element.Attributes().empty())
            return nullptr;
        return new ElementGenerator<iCT_TblPr_Generator>(std::move(element), true);
    }
    iCT_TblGrid_Generator* Get_tblGrid_Generator() override
    {
        return new GridGenerator(m_grid, m_properties->GetKeptXml().grid);
    }
    EG_ContentRowContent_Choice* Get_EG_ContentRowContent_Choice_Generator() override
    {
        while (m_at < m_rows.size() || m_afterLast)
        {
            const SC_TableProperties* t =
                RowProperties(*m_context.story, *m_rows[m_afterLast ? m_rows.size() - 1 : m_at]);
            const int32_t wanted = m_afterLast ? Kept::kAfterRow : Kept::kBeforeRow;
            if (t)
            {
                const Kept& kept = t->GetKeptXml();
                while (m_kept < kept.places.size())
                {
                    const size_t i = m_kept++;
                    if (kept.places[i] == wanted)
                        return new KeptRowChoice(kept.around.Children()[i]);
                }
            }
            m_kept = 0;
            if (m_afterLast)
                return nullptr;
            const size_t index = m_at;
            size_t count = 0, entry = 0;
            const NamedNode* wrapper = t ? Wrapper(*t, index, m_rows.size(), static_cast<size_t>(-1), count, entry) : nullptr;
            if (wrapper)
            {
                m_at += count;
                m_afterLast = m_at == m_rows.size();
                return new WrappedRowsChoice(*wrapper, [this, index, count, entry](OfficeOpenXML::ExtendedSyOutputHandler& handler,
                                                                                   OfficeOpenXML::WritingState& content,
                                                                                   const ORX::zvstring& name, bool declare) {
                    WriteRows(handler, content, name, declare, index, index + count, entry);
                });
            }
            ++m_at;
            m_afterLast = m_at == m_rows.size();
            return new EG_ContentRowContent_Choice_tr(NewRow(index));
        }
        return nullptr;
    }

private:
    // The generator of row r; it is the row above for the next.
    RowGenerator* NewRow(size_t r)
    {
        RowGenerator* row = new RowGenerator(m_context, m_data, *m_rows[r], m_grid, m_rebuiltGrid, m_origin, m_level,
                                             m_above, m_aboveCells[r % 2]);
        m_above = row->Properties();
        m_aboveCells[(r + 1) % 2] = row->Descriptors();
        return row;
    }

    // Rows [from, to) as the content of a wrapper: those a wrapper inside it
    // still wraps written in that wrapper (at `from` only wrappers kept
    // before entry `open`, the one being written and those around it coming
    // after the ones inside), the children kept before each row after the
    // first.
    void WriteRows(OfficeOpenXML::ExtendedSyOutputHandler& handler, OfficeOpenXML::WritingState& content,
                   const ORX::zvstring& name, bool declare, size_t from, size_t to, size_t open)
    {
        for (size_t r = from; r < to;)
        {
            const SC_TableProperties* p = RowProperties(*m_context.story, *m_rows[r]);
            if (p && r > from)
                for (size_t i = 0; i < p->GetKeptXml().places.size(); ++i)
                    if (p->GetKeptXml().places[i] == Kept::kBeforeRow)
                        content.WriteRecordedChild(handler, name, declare, p->GetKeptXml().around.Children()[i]);
            size_t count = 0, entry = 0;
            const NamedNode* inner =
                p ? Wrapper(*p, r, to, r == from ? open : static_cast<size_t>(-1), count, entry) : nullptr;
            if (inner)
            {
                const size_t first = r;
                const ContentWrite write = [this, first, count, entry](OfficeOpenXML::ExtendedSyOutputHandler& h,
                                                                       OfficeOpenXML::WritingState& c,
                                                                       const ORX::zvstring& n, bool d) {
                    WriteRows(h, c, n, d, first, first + count, entry);
                };
                WrapperWriter writer(*inner, write, Wraps::kRows);
                writer.SetParent(&content, &name, declare);
                writer.Write(handler, ORX::zvstring(OfficeOpenXML::Literals::CrcToString(inner->first.GetLocalName())),
                             true);
                r += count;
                continue;
            }
            EG_ContentRowContent_Choice_tr row(NewRow(r));
            row.SetParent(&content, &name, declare);
            row.Write(handler, ORX::zvstring(L"tr"), false);
            ++r;
        }
    }

    // The wrapper kept with the row at index around the rows that follow it
    // (count out, its entry in entry), when the rows it wrapped are still
    // the ones that follow, up to row `to`, among the entries before
    // `before`: the widest, of two as wide the later (the outer one); else
    // none, and the rows are written without it.
    const NamedNode* Wrapper(const SC_TableProperties& first, size_t index, size_t to, size_t before, size_t& count,
                             size_t& entry)
    {
        const Kept& kept = first.GetKeptXml();
        const NamedNode* found = nullptr;
        for (size_t i = 0; i < kept.places.size() && i < before; ++i)
        {
            if (kept.places[i] > Kept::kWrapsRows)
                continue;
            const size_t n = static_cast<size_t>(Kept::kWrapsRows - kept.places[i]);
            if (n == 0 || index + n > to || n < count)
                continue;
            bool holds = true;
            for (size_t r = index + 1; r < index + n && holds; ++r)
            {
                const SC_TableProperties* p = RowProperties(*m_context.story, *m_rows[r]);
                holds = p && std::find(p->GetKeptXml().places.begin(), p->GetKeptXml().places.end(),
                                       static_cast<int32_t>(Kept::kWrapped)) != p->GetKeptXml().places.end();
            }
            if (holds)
            {
                found = &kept.around.Children()[i];
                count = n;
                entry = i;
            }
        }
        return found;
    }

    const ExportContext& m_context;
    std::shared_ptr<BlockWalkData> m_data;
    std::vector<Smart_ptr<SC_TableRow>> m_rows;
    uint32_t m_level;
    std::optional<int16_t> m_origin;
    Smart_ptr<SC_TableProperties> m_properties;
    Smart_ptr<SC_TableProperties::Grid> m_grid;
    bool m_rebuiltGrid = false;
    size_t m_at = 0;
    size_t m_kept = 0;
    bool m_afterLast = false;
    // The row written last, and its cells' descriptors (by the parity of the
    // next row's index: a row's generator reads them while written).
    Smart_ptr<SC_TableProperties> m_above;
    std::vector<Smart_ptr<SC_TableCellDescriptor>> m_aboveCells[2];
};

} // namespace

BlockWalk::BlockWalk(const ExportContext& context, std::shared_ptr<BlockWalkData> data, std::vector<Block>&& blocks)
    : m_context(context), m_data(std::move(data)), m_blocks(std::move(blocks))
{
}

BlockWalk::~BlockWalk() {}

std::unique_ptr<BlockWalk> BlockWalk::Body(const ExportContext& context, uint32_t count,
                                           std::map<uint32_t, const NamedNode*>& sectionEnds)
{
    std::shared_ptr<BlockWalkData> data = Gather(*context.story, context.content);
    std::vector<Block> blocks;
    const size_t to = std::min<size_t>(count, data->paragraphs.size());
    data->sectionEnds = &sectionEnds;
    Walk(context, *data, 0, to, 0, [](const KeptInfo&) { return true; }, blocks);
    data->sectionEnds = nullptr;
    return std::unique_ptr<BlockWalk>(new BlockWalk(context, data, std::move(blocks)));
}

std::unique_ptr<BlockWalk> BlockWalk::Range(const ExportContext& context, uint32_t start, uint32_t end)
{
    std::shared_ptr<BlockWalkData> data = Gather(*context.story, context.content);
    const auto from = std::lower_bound(data->paragraphs.begin(), data->paragraphs.end(), start,
                                       [](const ParagraphInfo& p, uint32_t o) { return p.anchor < o; });
    const auto to = std::lower_bound(from, data->paragraphs.end(), end,
                                     [](const ParagraphInfo& p, uint32_t o) { return p.anchor < o; });
    std::vector<Block> blocks;
    Walk(context, *data, static_cast<size_t>(from - data->paragraphs.begin()),
         static_cast<size_t>(to - data->paragraphs.begin()), 0,
         [start, end](const KeptInfo& k) { return k.offset >= start && k.offset < end; }, blocks);
    return std::unique_ptr<BlockWalk>(new BlockWalk(context, data, std::move(blocks)));
}

uint32_t BlockWalk::PlainTables() const { return m_data->plain; }

EG_PContent_Choice* NewEditedRunsControlChoice(const NamedNode& control, std::function<EG_PContent_Choice*()> next)
{
    return new WrappedRunsChoice(control, [next](OfficeOpenXML::ExtendedSyOutputHandler& handler,
                                                 OfficeOpenXML::WritingState& content, const ORX::zvstring& name,
                                                 bool declare) {
        while (EG_PContent_Choice* choice = next())
        {
            std::unique_ptr<EG_PContent_Choice> owned(choice);
            owned->SetParent(&content, &name, declare);
            EG_PContent_Visitor::Accept(*owned, handler);
        }
    });
}

EG_BlockLevelElts_Choice* BlockWalk::Next()
{
    if (m_at >= m_blocks.size())
        return nullptr;
    Block& b = m_blocks[m_at++];
    if (b.kind == Block::kKept)
        return new KeptBlockChoice(*b.kept);
    if (b.kind == Block::kControl)
    {
        // The control's blocks written as its content, in its own walk.
        std::shared_ptr<BlockWalk> inner(new BlockWalk(m_context, m_data, std::move(b.inner)));
        return new WrappedBlocksChoice(*b.kept, [inner](OfficeOpenXML::ExtendedSyOutputHandler& handler,
                                                         OfficeOpenXML::WritingState& content,
                                                         const ORX::zvstring& name, bool declare) {
            while (EG_BlockLevelElts_Choice* next = inner->Next())
            {
                std::unique_ptr<EG_BlockLevelElts_Choice> block(next);
                block->SetParent(&content, &name, declare);
                EG_BlockLevelElts_Visitor::Accept(*block, handler);
            }
        });
    }
    if (b.kind == Block::kTable)
        return new EG_BlockLevelElts_Choice_tbl(new TableGenerator(m_context, m_data, std::move(b.rows), b.level));
    const ParagraphInfo& p = m_data->paragraphs[b.paragraph];
    if (m_context.progress)
        m_context.progress->increment(1);
    const SC_ParagraphProperties* properties = nullptr;
    const SC_ParagraphProperties* former = nullptr;
    try
    {
        properties = m_context.story->ParagraphPropertyTable().Retrieve(p.properties);
        if (p.changed)
            former = m_context.story->ParagraphPropertyTable().Retrieve(p.former);
    }
    catch (const CsException&)
    {
        // A set the table lacks: none (the properties found stay).
        former = nullptr;
    }
    // A page break that ends a paragraph in place of its mark goes to the
    // start of the next paragraph when one follows in the body.
    const auto breakMoves = [this](size_t from) {
        if (from + 1 >= m_blocks.size())
            return false;
        const Block& a = m_blocks[from];
        const Block& next = m_blocks[from + 1];
        if (a.kind != Block::kParagraph || next.kind != Block::kParagraph || a.level || next.level || a.section)
            return false;
        const ParagraphInfo& first = m_data->paragraphs[a.paragraph];
        return m_data->paragraphs[next.paragraph].anchor == first.end &&
               EndsInBreakForMark(m_context, first.anchor, first.end - first.anchor);
    };
    const size_t index = m_at - 1;
    const unsigned moved = (index > 0 && breakMoves(index - 1) ? kBreakFromBefore : 0u) |
                           (breakMoves(index) ? kBreakToNext : 0u);
    return new EG_BlockLevelElts_Choice_p(NewParagraphGenerator(m_context, p.anchor, p.end - p.anchor, properties,
                                                                b.section ? &b.section->second : nullptr, moved,
                                                                former));
}

} } // namespace ORX::ZavOFilter
