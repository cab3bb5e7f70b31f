#include "engines/wordprocessing/model/SC_RunLists.h"

#include <algorithm>

#include "engines/wordprocessing/model/SC_PictureProperties.h"

namespace ORX {
namespace SCEngine {

SC_BaseRunList::SC_BaseRunList() : SC_BaseRunList(false)
{
}

namespace {
// Runs a new shift takes; a shift grown past kShiftMost by insertions is
// grouped anew at the next move. Lists up to kShiftFrom runs move run by run.
const uint32_t kShiftRuns = 64;
const uint32_t kShiftMost = 4 * kShiftRuns;
const uint32_t kShiftFrom = 2 * kShiftRuns;
} // namespace

SC_BaseRunList::SC_BaseRunList(bool disjoint)
    : m_lastAccessed(m_runs.end()), m_lastOffset(0), m_disjoint(disjoint), m_shiftable(true), m_regroup(false),
      m_indexed(true)
{
}

SC_BaseRunList::~SC_BaseRunList()
{
    // Runs held elsewhere (by undo commands) outlive the list's shifts.
    dropShifts();
}

void SC_BaseRunList::dropShifts()
{
    if (m_shifts.empty())
        return;
    for (const RunPtr& run : m_runs)
        leaveShift(*run);
    m_shifts.clear();
    m_regroup = false;
}

void SC_BaseRunList::leaveShift(SC_BaseRun& run)
{
    // Only a shift of this list: a run another list holds too keeps that
    // list's.
    SC_RunShift* const shift = run.m_shift;
    if (!shift || shift->order >= m_shifts.size() || m_shifts[shift->order].get() != shift)
        return;
    run.m_anchor += run.m_shift->delta;
    --run.m_shift->runs;
    run.m_shift = nullptr;
}

void SC_BaseRunList::joinShift(iterator at)
{
    if (m_shifts.empty())
        return;
    SC_BaseRun& run = **at;
    // A run another list has grouped cannot join: this list gives up its
    // shifts rather than share the run's.
    if (run.m_shift)
    {
        dropShifts();
        return;
    }
    iterator neighbour = at;
    ++neighbour;
    if (neighbour == m_runs.end())
    {
        if (at == m_runs.begin())
        {
            dropShifts();
            return;
        }
        neighbour = at;
        --neighbour;
    }
    SC_RunShift* shift = (*neighbour)->m_shift;
    if (!shift)
    {
        dropShifts();
        return;
    }
    run.m_anchor -= shift->delta;
    run.m_shift = shift;
    if (++shift->runs > kShiftMost)
        m_regroup = true;
}

bool SC_BaseRunList::ensureShifts()
{
    if (!m_shiftable || m_runs.size() <= kShiftFrom)
    {
        dropShifts();
        return false;
    }
    if (!m_shifts.empty() && !m_regroup)
        return true;
    dropShifts();
    for (const RunPtr& run : m_runs)
        if (run->m_shift)
        {
            // Grouped by another list: moved one by one here.
            m_shiftable = false;
            return false;
        }
    SC_RunShift* shift = nullptr;
    for (const RunPtr& run : m_runs)
    {
        if (!shift || shift->runs == kShiftRuns)
        {
            m_shifts.emplace_back(new SC_RunShift{0, 0, static_cast<uint32_t>(m_shifts.size())});
            shift = m_shifts.back().get();
        }
        run->m_shift = shift;
        ++shift->runs;
    }
    return true;
}

void SC_BaseRunList::resetLastAccessed()
{
    m_lastAccessed = m_runs.begin();
    m_lastOffset = m_lastAccessed == m_runs.end() ? 0 : (*m_lastAccessed)->Anchor();
}

void SC_BaseRunList::resetLastAccessedIfNeeded(uint32_t offset)
{
    if (m_lastOffset > offset)
        resetLastAccessed();
}

void SC_BaseRunList::push_back(const RunPtr& run)
{
    insert(m_runs.end(), run);
}

size_t SC_BaseRunList::slotOf(iterator position) const
{
    // The first slot whose anchor is not below the run's, then the runs of
    // that anchor. Positions are compared, not anchors: a list whose anchors
    // are out of order in the middle of an edit is not found, never wrongly.
    const uint32_t anchor = (*position)->Anchor();
    size_t low = 0, high = m_index.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if ((*m_index[middle])->Anchor() < anchor)
            low = middle + 1;
        else
            high = middle;
    }
    for (; low < m_index.size() && (*m_index[low])->Anchor() == anchor; ++low)
        if (m_index[low] == position)
            return low;
    return m_index.size();
}

SC_BaseRunList::iterator SC_BaseRunList::insert(iterator position, const RunPtr& run)
{
    const bool atEnd = position == m_runs.end();
    // Where the run goes in the array, found before the list changes; a
    // position not found there rebuilds the array at its next use.
    size_t slot = m_index.size();
    if (m_disjoint && m_indexed && !atEnd)
        slot = slotOf(position);
    iterator at = m_runs.insert(position, run);
    joinShift(at);
    // Appending (as a load does, run after run) keeps the array, and so does
    // an insertion before a run the array holds.
    if (m_disjoint && m_indexed && (atEnd || slot < m_index.size()))
        m_index.insert(m_index.begin() + static_cast<std::ptrdiff_t>(atEnd ? m_index.size() : slot), at);
    else
        structureChanged();
    resetLastAccessed();
    return at;
}

SC_BaseRunList::iterator SC_BaseRunList::erase(iterator position)
{
    const bool remembered = position == m_lastAccessed;
    if (m_indexed && !m_index.empty() && m_index.back() == position)
        m_index.pop_back();
    else if (m_disjoint && m_indexed && position != m_runs.end())
    {
        const size_t slot = slotOf(position);
        if (slot < m_index.size())
            m_index.erase(m_index.begin() + static_cast<std::ptrdiff_t>(slot));
        else
            structureChanged();
    }
    else
        structureChanged();
    leaveShift(**position);
    iterator after = m_runs.erase(position);
    if (remembered)
        resetLastAccessed();
    return after;
}

void SC_BaseRunList::clear()
{
    dropShifts();
    m_runs.clear();
    m_index.clear();
    m_indexed = true;
    resetLastAccessed();
}

SC_BaseRunList::iterator SC_BaseRunList::InsertRun(const RunPtr& run)
{
    iterator it = m_runs.begin();
    for (; it != m_runs.end(); ++it)
    {
        const SC_BaseRun& r = **it;
        if (run->Anchor() < r.Anchor() || (run->Anchor() == r.Anchor() && run->NumChars() > r.NumChars()))
            break;
    }
    return insert(it, run);
}

void SC_BaseRunList::ensureIndex()
{
    if (m_indexed)
        return;
    m_index.clear();
    m_index.reserve(m_runs.size());
    for (iterator it = m_runs.begin(); it != m_runs.end(); ++it)
        m_index.push_back(it);
    m_indexed = true;
}

std::vector<SC_BaseRunList::iterator>::const_iterator SC_BaseRunList::firstAnchorAfter(uint32_t offset)
{
    ensureIndex();
    return std::upper_bound(m_index.cbegin(), m_index.cend(), offset,
                            [](uint32_t o, const iterator& run) { return o < (*run)->Anchor(); });
}

SC_BaseRunList::Search SC_BaseRunList::searchAnchors(uint32_t offset, iterator& found)
{
    std::vector<iterator>::const_iterator it = firstAnchorAfter(offset);
    // Empty runs at the anchor of the run holding offset sort after it: step
    // back over them. A run that is not empty and does not hold offset ends
    // before it, and so does every run before that one.
    while (it != m_index.cbegin())
    {
        --it;
        const SC_BaseRun& run = ***it;
        if (run.Contains(offset))
        {
            if (it != m_index.cbegin() && (**(it - 1))->Contains(offset))
                return kUnsure;
            found = *it;
            return kFound;
        }
        if (run.NumChars() != 0)
            break;
    }
    return kNone;
}

SC_BaseRunList::iterator SC_BaseRunList::GetRunIterAtTextOffset(uint32_t offset)
{
    resetLastAccessedIfNeeded(offset);
    if (m_disjoint && !(m_lastAccessed != m_runs.end() && (*m_lastAccessed)->Contains(offset)))
    {
        iterator found = m_runs.end();
        const Search search = searchAnchors(offset, found);
        if (search == kNone)
            return m_runs.end();
        if (search == kFound)
        {
            m_lastAccessed = found;
            m_lastOffset = offset;
            return found;
        }
    }
    for (iterator it = m_lastAccessed; it != m_runs.end(); ++it)
        if ((*it)->Contains(offset))
        {
            m_lastAccessed = it;
            m_lastOffset = offset;
            return it;
        }
    return m_runs.end();
}

SC_BaseRunList::iterator SC_BaseRunList::GetRunIterNearTextOffset(uint32_t offset)
{
    if (m_disjoint)
    {
        // Of runs that never overlap, only the one holding offset ends after
        // it without beginning after it.
        iterator found = m_runs.end();
        const Search search = searchAnchors(offset, found);
        if (search == kFound)
            return found;
        if (search == kNone)
        {
            std::vector<iterator>::const_iterator after = firstAnchorAfter(offset);
            return after == m_index.cend() ? m_runs.end() : *after;
        }
    }
    iterator it = m_runs.begin();
    while (it != m_runs.end() && (*it)->EndPos() <= offset)
        ++it;
    return it;
}

SC_BaseRunList::iterator SC_BaseRunList::GetRunIterAfterTextOffset(uint32_t offset)
{
    if (m_disjoint)
    {
        std::vector<iterator>::const_iterator after = firstAnchorAfter(offset);
        return after == m_index.cend() ? m_runs.end() : *after;
    }
    iterator it = m_runs.begin();
    while (it != m_runs.end() && (*it)->Anchor() <= offset)
        ++it;
    return it;
}

SC_BaseRunList::iterator SC_BaseRunList::GetRunIterBeforeTextOffset(uint32_t offset)
{
    iterator found = m_runs.end();
    for (iterator it = m_runs.begin(); it != m_runs.end(); ++it)
    {
        const SC_BaseRun& r = **it;
        if (r.Anchor() < offset && offset < r.EndPos())
            break;
        if (r.EndPos() <= offset)
            found = it;
    }
    return found;
}

SC_BaseRunList::iterator SC_BaseRunList::GetRunIterForRun(const SC_BaseRun* run)
{
    if (m_disjoint && run)
    {
        // Among the runs at its anchor; a run not found there is looked for
        // run by run.
        ensureIndex();
        const uint32_t anchor = run->Anchor();
        for (std::vector<iterator>::const_iterator at = std::lower_bound(
                 m_index.cbegin(), m_index.cend(), anchor,
                 [](const iterator& r, uint32_t a) { return (*r)->Anchor() < a; });
             at != m_index.cend() && (**at)->Anchor() == anchor; ++at)
            if ((*at)->get() == run)
                return *at;
    }
    iterator it = m_runs.begin();
    while (it != m_runs.end() && it->get() != run)
        ++it;
    return it;
}

SC_BaseRunList::iterator SC_BaseRunList::GetRunIterForIndex(uint32_t index)
{
    if (index >= m_runs.size())
        return m_runs.end();
    // The array of a list of disjoint runs holds every run in list order.
    if (m_disjoint && m_indexed && m_index.size() == m_runs.size())
        return m_index[index];
    iterator it = m_runs.begin();
    for (; index > 0; --index)
        ++it;
    return it;
}

uint32_t SC_BaseRunList::GetRunIndex(const SC_BaseRun* run) const
{
    if (m_disjoint && run && m_indexed && m_index.size() == m_runs.size())
    {
        // Among the runs at its anchor in the array, whose slots are the
        // runs' places in the list; a run not found there is looked for run
        // by run.
        const uint32_t anchor = run->Anchor();
        for (std::vector<iterator>::const_iterator at = std::lower_bound(
                 m_index.cbegin(), m_index.cend(), anchor,
                 [](const iterator& r, uint32_t a) { return (*r)->Anchor() < a; });
             at != m_index.cend() && (**at)->Anchor() == anchor; ++at)
            if ((*at)->get() == run)
                return static_cast<uint32_t>(at - m_index.cbegin());
    }
    uint32_t index = 0;
    for (const_iterator it = m_runs.begin(); it != m_runs.end(); ++it, ++index)
        if (it->get() == run)
            return index;
    return index;
}

uint32_t SC_BaseRunList::GetDistance(const_iterator from, const_iterator to) const
{
    uint32_t steps = 0;
    for (; from != to && from != m_runs.end(); ++from)
        ++steps;
    return steps;
}

void SC_BaseRunList::OffsetRuns(iterator from, iterator to, int32_t delta)
{
    iterator it = from;
    if (to == m_runs.end() && from != m_runs.end() && ensureShifts())
    {
        // The rest of the first run's group one by one, then every later
        // group at once.
        SC_RunShift* const first = (*from)->m_shift;
        for (; it != m_runs.end() && (*it)->m_shift == first; ++it)
            (*it)->m_anchor += static_cast<uint32_t>(delta);
        for (size_t k = first->order + 1; k < m_shifts.size(); ++k)
            m_shifts[k]->delta += static_cast<uint32_t>(delta);
        it = m_runs.end();
    }
    for (; it != to && it != m_runs.end(); ++it)
        (*it)->SetTextOffsets2((*it)->Anchor() + static_cast<uint32_t>(delta), (*it)->NumChars());
    resetLastAccessed();
}

void SC_BaseRunList::Validate()
{
    // Each run is found again at its own anchor; the look-ups leave the
    // remembered pair as it was.
    const iterator position = m_lastAccessed;
    const uint32_t offset = m_lastOffset;
    for (iterator it = m_runs.begin(); it != m_runs.end(); ++it)
        if ((*it)->NumChars() != 0)
            GetRunIterAtTextOffset((*it)->Anchor());
    m_lastAccessed = position;
    m_lastOffset = offset;
}

void SC_ParagraphList::GetParagraphsFromTextOffset(uint32_t start, uint32_t end, std::pair<iterator, iterator>& out)
{
    out.first = GetRunIterAtTextOffset(start);
    out.second = out.first;
    if (out.second == this->end())
        return;
    ++out.second;
    while (out.second != this->end() && (*out.second)->Anchor() < end)
        ++out.second;
}

ORX::Smart_ptr<SC_Section> SC_SectionList::GetSectionForSectionNum(uint32_t number)
{
    if (number == 0)
        return ORX::Smart_ptr<SC_Section>();
    return RunAt(GetRunIterForIndex(number - 1));
}

namespace {
// Every run from the one containing offset up to the first whose anchor is
// after it, keeping those that contain offset.
template <class T>
void collectContaining(SC_TypedRunList<T>& list, uint32_t offset, std::vector<ORX::Smart_ptr<T>>& out)
{
    for (SC_BaseRunList::iterator it = list.GetRunIterAtTextOffset(offset);
         it != list.end() && (*it)->Anchor() <= offset; ++it)
        if ((*it)->Contains(offset))
            out.push_back(list.RunAt(it));
}
} // namespace

void SC_TableRowList::GetAllRowsFromTextOffset(uint32_t offset, std::vector<ORX::Smart_ptr<SC_TableRow>>& out)
{
    collectContaining(*this, offset, out);
}

void SC_TableCellList::GetAllCellsFromTextOffset(uint32_t offset, std::vector<ORX::Smart_ptr<SC_TableCell>>& out)
{
    collectContaining(*this, offset, out);
}

void SC_PictureList::AddPicture(const ORX::Smart_ptr<SC_PictureProperties>& run)
{
    InsertRun(run);
}

ORX::Smart_ptr<SC_PictureProperties> SC_PictureList::GetPictureFromTextOffset(uint32_t offset)
{
    iterator it = GetRunIterAtTextOffset(offset);
    if (it == end())
        return ORX::Smart_ptr<SC_PictureProperties>();
    return ORX::Smart_ptr<SC_PictureProperties>(static_cast<SC_PictureProperties*>(it->get()));
}

void SC_BookmarkRunList::RemoveBookmark(const SC_BookmarkRun* run)
{
    iterator it = GetRunIterForRun(run);
    if (it != end())
        erase(it);
}

} // namespace SCEngine
} // namespace ORX
