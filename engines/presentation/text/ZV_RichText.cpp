#include "engines/presentation/text/ZV_RichText.h"

#include <algorithm>

#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"

namespace ORX {
namespace PZEngine {
namespace {

const uint16_t CR = 13;
const uint16_t LF = 10;

bool isBreak(uint16_t ch)
{
    return ch == CR || ch == LF;
}

// The index of the run covering pos and its start; the last index when none
// does (hit then false, start the total length).
template <class Ptr>
uint32_t coveringRun(const std::vector<Ptr>& runs, uint32_t pos, uint32_t* start = nullptr, bool* hit = nullptr)
{
    uint32_t s = 0;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const uint32_t length = runs[i]->m_length;
        if (length > 0 && pos >= s && pos - s < length)
        {
            if (start)
                *start = s;
            if (hit)
                *hit = true;
            return static_cast<uint32_t>(i);
        }
        s += length;
    }
    if (start)
        *start = s;
    if (hit)
        *hit = false;
    return static_cast<uint32_t>(runs.size() - 1);
}

template <class Ptr>
uint32_t startOf(const std::vector<Ptr>& runs, uint32_t index)
{
    uint32_t s = 0;
    for (uint32_t i = 0; i < index && i < runs.size(); ++i)
        s += runs[i]->m_length;
    return s;
}

// A new run with the model's length, properties and everything else, or a
// default one without a model.
template <class Run>
boost::shared_ptr<Run> copyOf(const Run* model)
{
    boost::shared_ptr<Run> run(new Run);
    if (model)
        *run = *model;
    return run;
}

template <class Run>
void split(std::vector<boost::shared_ptr<Run>>& runs, uint32_t index, uint32_t offset)
{
    if (index >= runs.size() || offset > runs[index]->m_length)
        return;
    boost::shared_ptr<Run> rest = copyOf<Run>(runs[index].get());
    rest->m_length = runs[index]->m_length - offset;
    runs[index]->m_length = offset;
    runs.insert(runs.begin() + index + 1, rest);
}

template <class Run>
bool changeSize(Run& run, uint32_t delta, uint32_t textLength)
{
    const uint32_t length = run.m_length + delta;
    if (length == 0 || length > textLength)
        return false;
    run.m_length = length;
    return true;
}

// Cuts the range [start, end) out of a run list: the runs holding its ends
// are split there and the runs inside it removed. With merge set, a run
// that the range ends exactly at the end of takes in the next one (a
// paragraph whose break went joins the paragraph after it).
template <class Run>
void cut(std::vector<boost::shared_ptr<Run>>& runs, uint32_t start, uint32_t end, bool merge)
{
    const uint32_t n = end - start;
    uint32_t sd = 0, se = 0;
    bool hitD = false, hitE = false;
    const uint32_t d = coveringRun(runs, start, &sd, &hitD);
    const uint32_t e = coveringRun(runs, end - 1, &se, &hitE);
    if (!hitD || !hitE)
        return;
    bool joinNext = false;
    if (d == e && n < runs[d]->m_length)
    {
        joinNext = merge && end == sd + runs[d]->m_length;
        runs[d]->m_length -= n;
    }
    else
    {
        if (end - se < runs[e]->m_length)
            split(runs, e, end - se);
        const bool headKept = sd < start;
        if (headKept)
            split(runs, d, start - sd);
        // Drop what lies inside the range now that its ends are run ends.
        uint32_t s = 0;
        for (size_t i = 0; i < runs.size() && s <= end;)
        {
            const uint32_t length = runs[i]->m_length;
            const bool inside = length > 0 ? (s >= start && s + length <= end) : (s > start && s < end);
            s += length;
            if (inside)
                runs.erase(runs.begin() + i);
            else
                ++i;
        }
        joinNext = merge && headKept;
    }
    if (joinNext && d + 1 < runs.size())
    {
        runs[d]->m_length += runs[d + 1]->m_length;
        runs.erase(runs.begin() + d + 1);
    }
}

} // namespace

ZV_RichText::ZV_RichText() : m_modified(false) {}

ZV_RichText::~ZV_RichText()
{
    m_defCharRun.reset();
    m_defParaRun.reset();
    m_text.clear();
    m_charRuns.clear();
    m_paraRuns.clear();
}

CsColour ZV_RichText::GetSchemableColor(uint32_t) const
{
    return CsColour(0u);
}

CsString ZV_RichText::GetFontName(uint32_t) const
{
    return CsString();
}

uint16_t ZV_RichText::GetSymbol(uint32_t pos) const
{
    return pos < m_text.size() ? m_text[pos] : 0;
}

void ZV_RichText::GetString(uint32_t start, uint32_t end, CsString& out) const
{
    out.clear();
    end = std::min(end, GetLength());
    if (start < end)
        out.append(m_text.data() + start, end - start);
}

uint32_t ZV_RichText::GetParaRunInd(uint32_t pos) const
{
    return coveringRun(m_paraRuns, pos);
}

uint32_t ZV_RichText::GetCharRunInd(uint32_t pos) const
{
    return coveringRun(m_charRuns, pos);
}

uint32_t ZV_RichText::GetStartParaRunPos(uint32_t pos) const
{
    if (pos == 0 || pos >= GetLength())
        return pos;
    uint32_t start = 0;
    bool hit = false;
    coveringRun(m_paraRuns, pos, &start, &hit);
    return hit ? start : None;
}

uint32_t ZV_RichText::GetStartCharRunPos(uint32_t pos) const
{
    if (pos == 0 || pos >= GetLength())
        return pos;
    uint32_t start = 0;
    bool hit = false;
    coveringRun(m_charRuns, pos, &start, &hit);
    return hit ? start : None;
}

uint32_t ZV_RichText::GetStartCharRunPosByInd(uint32_t index) const
{
    return index < m_charRuns.size() ? startOf(m_charRuns, index) : None;
}

PptParaRun* ZV_RichText::GetParaRun(uint32_t pos) const
{
    return m_paraRuns.empty() ? nullptr : m_paraRuns[GetParaRunInd(pos)].get();
}

PptCharRun* ZV_RichText::GetCharRun(uint32_t pos) const
{
    return m_charRuns.empty() ? nullptr : m_charRuns[GetCharRunInd(pos)].get();
}

uint32_t ZV_RichText::GetParaRunLen(uint32_t pos) const
{
    const PptParaRun* run = GetParaRun(pos);
    return run ? run->m_length : 0;
}

uint32_t ZV_RichText::GetCharRunLen(uint32_t pos) const
{
    const PptCharRun* run = GetCharRun(pos);
    return run ? run->m_length : 0;
}

PptParaRun* ZV_RichText::GetParaRunByInd(uint32_t index) const
{
    return index < m_paraRuns.size() ? m_paraRuns[index].get() : nullptr;
}

PptCharRun* ZV_RichText::GetCharRunByInd(uint32_t index) const
{
    return index < m_charRuns.size() ? m_charRuns[index].get() : nullptr;
}

uint32_t ZV_RichText::FindPosForInsertChar(uint32_t pos) const
{
    if (m_charRuns.empty())
        return 0;
    uint32_t q = pos == 0 ? 0 : pos - 1;
    if (q + 1 < m_text.size() && isBreak(m_text[q]))
        ++q;
    return q;
}

void ZV_RichText::AddParaRun(uint32_t index, const ParaRunPtr& run)
{
    if (index <= m_paraRuns.size())
        m_paraRuns.insert(m_paraRuns.begin() + index, run);
}

void ZV_RichText::AddCharRun(uint32_t index, const CharRunPtr& run)
{
    if (index <= m_charRuns.size())
        m_charRuns.insert(m_charRuns.begin() + index, run);
}

void ZV_RichText::RemoveParaRun(uint32_t index)
{
    if (index < m_paraRuns.size())
        m_paraRuns.erase(m_paraRuns.begin() + index);
}

void ZV_RichText::ReplaceParaRun(uint32_t index, const ParaRunPtr& run)
{
    RemoveParaRun(index);
    AddParaRun(index, run);
}

void ZV_RichText::SplitParaRun(uint32_t index, uint32_t offset)
{
    split(m_paraRuns, index, offset);
}

void ZV_RichText::SplitCharRun(uint32_t index, uint32_t offset)
{
    split(m_charRuns, index, offset);
}

bool ZV_RichText::ChangeParaRunSize(uint32_t index, uint32_t delta)
{
    return index < m_paraRuns.size() && changeSize(*m_paraRuns[index], delta, GetLength());
}

bool ZV_RichText::ChangeCharRunSize(uint32_t index, uint32_t delta)
{
    return index < m_charRuns.size() && changeSize(*m_charRuns[index], delta, GetLength());
}

bool ZV_RichText::ChangeParaRunSize(PptParaRun& run, uint32_t delta)
{
    return changeSize(run, delta, GetLength());
}

bool ZV_RichText::ChangeCharRunSize(PptCharRun& run, uint32_t delta)
{
    return changeSize(run, delta, GetLength());
}

void ZV_RichText::InsertChar(uint32_t pos, uint16_t ch, const PptCharRun* run)
{
    const uint32_t length = GetLength();
    if (pos > length)
        return;

    // The first character typed into an empty text replaces its placeholder runs.
    if (pos == 0 && length == 0 && m_paraRuns.size() == 1)
    {
        if (m_paraRuns[0]->m_length == 1)
            m_paraRuns[0]->m_length = 0;
        if (!m_charRuns.empty() && m_charRuns[0]->m_length == 1)
        {
            if (run)
                m_charRuns.erase(m_charRuns.begin());
            else
                m_charRuns[0]->m_length = 0;
        }
    }

    if (m_paraRuns.empty() && m_charRuns.empty() && length != 0)
    {
        m_paraRuns.push_back(copyOf<PptParaRun>(nullptr));
        m_charRuns.push_back(copyOf<PptCharRun>(nullptr));
        m_paraRuns[0]->m_length = m_charRuns[0]->m_length = length + 1;
        m_text.insert(m_text.begin() + pos, ch);
        TextInserted(pos, 1);
        m_modified = true;
        return;
    }

    m_text.insert(m_text.begin() + pos, ch);
    TextInserted(pos, 1);
    const bool atEnd = pos == length;
    uint32_t paraIndex = None;
    uint32_t charIndex = None;
    if (!m_paraRuns.empty())
    {
        // Both lookups see the runs as they were before this character.
        // A character typed at the very start joins the first runs: looked
        // up behind it, a break typed there would land in the runs of the
        // character after the first and split them at their start.
        const uint32_t q = pos == 0 ? 0 : FindPosForInsertChar(pos);
        paraIndex = coveringRun(m_paraRuns, q);
        charIndex = m_charRuns.empty() ? None : coveringRun(m_charRuns, q);
        m_paraRuns[paraIndex]->m_length += 1;
        if (!run)
        {
            if (charIndex != None)
                m_charRuns[charIndex]->m_length += 1;
        }
        else
        {
            CharRunPtr own = copyOf(run);
            own->m_length = 1;
            uint32_t start = 0;
            uint32_t at = 0;
            if (atEnd)
            {
                at = static_cast<uint32_t>(m_charRuns.size());
            }
            else if (!m_charRuns.empty())
            {
                bool hit = false;
                const uint32_t i = coveringRun(m_charRuns, pos, &start, &hit);
                if (hit)
                {
                    at = i;
                    if (start < pos)
                    {
                        split(m_charRuns, i, pos - start);
                        at = i + 1;
                    }
                }
            }
            m_charRuns.insert(m_charRuns.begin() + at, own);
            charIndex = at;
        }
    }
    else
    {
        // An empty text gets its first runs; a text that lost its paragraph
        // runs gets runs covering all of it again.
        ParaRunPtr para = copyOf<PptParaRun>(m_defParaRun.get());
        CharRunPtr chars = copyOf<PptCharRun>(run ? run : m_defCharRun.get());
        para->m_length = chars->m_length = GetLength();
        m_paraRuns.assign(1, para);
        m_charRuns.assign(1, chars);
        paraIndex = charIndex = 0;
    }

    if (ch == CR && !m_paraRuns.empty() && !m_charRuns.empty())
    {
        // A break ends its paragraph right after it; the new paragraph and
        // the characters behind it keep the formatting they had.
        const uint32_t paraStart = startOf(m_paraRuns, paraIndex);
        split(m_paraRuns, paraIndex, pos + 1 - paraStart);
        if (charIndex < m_charRuns.size())
        {
            const uint32_t charStart = startOf(m_charRuns, charIndex);
            const uint32_t charLength = m_charRuns[charIndex]->m_length;
            if (pos > charStart && pos + 1 < charStart + charLength)
                split(m_charRuns, charIndex, pos + 1 - charStart);
        }
    }
    m_modified = true;
}

void ZV_RichText::InsertString(uint32_t pos, const CsString& s, const PptCharRun* run)
{
    if (pos > GetLength() || s.m_ulCount == 0)
        return;
    InsertChar(pos, s.m_pBuffer[0], run);
    for (uint32_t i = 1; i < s.m_ulCount; ++i)
        InsertChar(pos + i, s.m_pBuffer[i], nullptr);
    m_modified = true;
}

void ZV_RichText::InsertString(uint32_t pos, const ZV_RichText& source)
{
    if (source.m_text.empty() || &source == this)
        return;
    auto emptied = [](const ZV_RichText& t) { return t.m_text.empty() && t.m_paraRuns.empty() && t.m_charRuns.empty(); };
    auto filled = [](const ZV_RichText& t) {
        return !t.m_text.empty() && !t.m_paraRuns.empty() && !t.m_charRuns.empty();
    };
    if (!(emptied(*this) || filled(*this)) || !filled(source))
        return;

    if (emptied(*this))
    {
        // Copies, so that editing the pasted text leaves the source intact.
        m_text = source.m_text;
        for (const ParaRunPtr& r : source.m_paraRuns)
            m_paraRuns.push_back(copyOf(r.get()));
        for (const CharRunPtr& r : source.m_charRuns)
            m_charRuns.push_back(copyOf(r.get()));
        m_modified = true;
        return;
    }

    const uint32_t length = GetLength();
    pos = std::min(pos, length);
    // An empty last paragraph of the source covers nothing and is not
    // copied: inside the target it would be an empty paragraph run.
    std::vector<ParaRunPtr> src;
    for (const ParaRunPtr& r : source.m_paraRuns)
    {
        if (r->m_length > 0)
            src.push_back(r);
    }
    if (src.empty())
        return;
    const size_t n = src.size();
    const bool finalBreak = isBreak(source.m_text.back());

    // Character runs: cut at pos, copies of the source's runs go in between.
    {
        uint32_t at = static_cast<uint32_t>(m_charRuns.size());
        uint32_t start = 0;
        bool hit = false;
        const uint32_t i = coveringRun(m_charRuns, pos, &start, &hit);
        if (hit)
        {
            at = i;
            if (start < pos)
            {
                split(m_charRuns, i, pos - start);
                at = i + 1;
            }
        }
        for (const CharRunPtr& r : source.m_charRuns)
            m_charRuns.insert(m_charRuns.begin() + at++, copyOf(r.get()));
    }

    // The paragraph at pos, whether pos starts it, and whether a tail of it
    // lies behind pos.
    uint32_t pi = 0;
    uint32_t ps = 0;
    bool atStart = false;
    bool hit = false;
    if (pos < length)
        pi = coveringRun(m_paraRuns, pos, &ps, &hit);
    if (hit)
    {
        atStart = ps == pos;
    }
    else if (isBreak(m_text.back()))
    {
        // Behind the last break: the empty last paragraph, or a new one.
        atStart = true;
        pi = m_paraRuns.back()->m_length == 0 ? static_cast<uint32_t>(m_paraRuns.size() - 1)
                                              : static_cast<uint32_t>(m_paraRuns.size());
    }
    else
    {
        pi = static_cast<uint32_t>(m_paraRuns.size() - 1);
        ps = length - m_paraRuns[pi]->m_length;
    }
    const bool paraExists = pi < m_paraRuns.size();
    auto copyAt = [&](uint32_t at, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            m_paraRuns.insert(m_paraRuns.begin() + at++, copyOf(src[k].get()));
        return at;
    };

    if (atStart)
    {
        if (finalBreak)
        {
            copyAt(pi, 0, n);
        }
        else
        {
            const uint32_t after = copyAt(pi, 0, n - 1);
            if (paraExists)
                m_paraRuns[after]->m_length += src[n - 1]->m_length;
            else
                copyAt(after, n - 1, n);
        }
    }
    else if (n == 1 && !finalBreak)
    {
        m_paraRuns[pi]->m_length += src[0]->m_length;
    }
    else
    {
        // pos inside a paragraph: the text before pos joins the first source
        // paragraph and takes its properties; the text behind pos stays the
        // old paragraph. At the end of a text without a final break that
        // tail is empty: it stays as the empty last paragraph when the pasted
        // text ends with a break, as after a break typed there.
        const uint32_t headLength = pos - ps;
        split(m_paraRuns, pi, headLength);
        ParaRunPtr head = copyOf(src[0].get());
        head->m_length = headLength + src[0]->m_length;
        m_paraRuns[pi] = head;
        if (finalBreak)
        {
            copyAt(pi + 1, 1, n);
        }
        else if (n >= 2)
        {
            const uint32_t after = copyAt(pi + 1, 1, n - 1);
            m_paraRuns[after]->m_length += src[n - 1]->m_length;
        }
    }

    m_text.insert(m_text.begin() + pos, source.m_text.begin(), source.m_text.end());
    TextInserted(pos, static_cast<uint32_t>(source.m_text.size()));
    m_modified = true;
}

void ZV_RichText::Remove(uint32_t start, uint32_t end)
{
    const uint32_t length = GetLength();
    if (start >= length || end > length || end <= start)
        return;
    if (end - start >= length)
    {
        // The whole text: the first run of each list stays as placeholder.
        if (!m_paraRuns.empty())
        {
            m_paraRuns.resize(1);
            m_paraRuns[0]->m_length = 1;
        }
        if (!m_charRuns.empty())
        {
            m_charRuns.resize(1);
            m_charRuns[0]->m_length = 1;
        }
    }
    else
    {
        // Removing the last paragraph behind a break leaves that paragraph
        // empty, as after a break typed at the end, so that what is typed
        // next does not join the paragraph the break ends.
        ParaRunPtr emptyLast;
        if (end == length && start > 0 && m_text[start - 1] == CR && !m_paraRuns.empty())
        {
            emptyLast = copyOf(m_paraRuns[coveringRun(m_paraRuns, start)].get());
            emptyLast->m_length = 0;
        }
        if (!m_paraRuns.empty())
            cut(m_paraRuns, start, end, true);
        if (emptyLast && (m_paraRuns.empty() || m_paraRuns.back()->m_length != 0))
            m_paraRuns.push_back(emptyLast);
        if (!m_charRuns.empty())
            cut(m_charRuns, start, end, false);
    }
    m_text.erase(m_text.begin() + start, m_text.begin() + end);
    TextRemoved(start, end);
    m_modified = true;
}

void ZV_RichText::TextInserted(uint32_t, uint32_t) {}

void ZV_RichText::TextRemoved(uint32_t, uint32_t) {}

void ZV_RichText::ReplaceSymbol(uint32_t pos, uint16_t ch)
{
    if (pos < m_text.size())
        m_text[pos] = ch;
}

void ZV_RichText::SetDefParaProps(const PptParaRun& run)
{
    m_defParaRun = copyOf(&run);
}

void ZV_RichText::SetDefCharProps(const PptCharRun& run)
{
    m_defCharRun = copyOf(&run);
}

bool ZV_RichText::editable(uint32_t start, uint32_t end) const
{
    const uint32_t length = GetLength();
    if (length == 0 || m_paraRuns.empty())
        return true;
    return start < length && end <= length && start < end;
}

void ZV_RichText::ensureParaRuns()
{
    if (m_paraRuns.empty())
    {
        m_paraRuns.push_back(copyOf<PptParaRun>(nullptr));
        m_paraRuns[0]->m_length = GetLength();
    }
}

void ZV_RichText::ensureCharRuns()
{
    if (m_charRuns.empty())
    {
        m_charRuns.push_back(copyOf<PptCharRun>(nullptr));
        m_charRuns[0]->m_length = GetLength();
    }
}

void ZV_RichText::MergeParaProps(uint32_t start, uint32_t end, const PptParaRun& run)
{
    if (!editable(start, end))
        return;
    ensureParaRuns();
    const uint32_t first = GetParaRunInd(start);
    const uint32_t last = end > start ? GetParaRunInd(end - 1) : first;
    for (uint32_t i = first; i <= last && i < m_paraRuns.size(); ++i)
        m_paraRuns[i]->m_properties.apply(run.m_properties);
    m_modified = true;
}

void ZV_RichText::MergeCharProps(uint32_t start, uint32_t end, const PptCharRun& run)
{
    if (!editable(start, end))
        return;
    ensureParaRuns();
    ensureCharRuns();
    const uint32_t length = GetLength();
    auto overlay = [&run](PptCharRun& r) {
        PptCharProperty& p = r.m_properties;
        p.apply(run.m_properties);
        // Bold and italic that end up off fall back to the inherited style.
        for (uint16_t bit : {uint16_t(PptCharProperty::Bold), uint16_t(PptCharProperty::Italic)})
        {
            if (!(p.m_style & bit))
                p.m_styleMask = static_cast<uint16_t>(p.m_styleMask & ~bit);
        }
    };
    if (length == 0)
    {
        // The placeholder run of an empty text takes the overlay.
        for (const CharRunPtr& r : m_charRuns)
            overlay(*r);
        m_modified = true;
        return;
    }
    if (start >= length)
    {
        m_modified = true;
        return;
    }
    end = std::min(end, length);
    uint32_t s = 0;
    bool hit = false;
    const uint32_t e = coveringRun(m_charRuns, end - 1, &s, &hit);
    if (hit && end - s < m_charRuns[e]->m_length)
        split(m_charRuns, e, end - s);
    const uint32_t d = coveringRun(m_charRuns, start, &s, &hit);
    if (hit && s < start)
        split(m_charRuns, d, start - s);
    s = 0;
    for (const CharRunPtr& r : m_charRuns)
    {
        if (r->m_length > 0 && s >= start && s + r->m_length <= end)
            overlay(*r);
        s += r->m_length;
    }
    m_modified = true;
}

void ZV_RichText::MergeParaProperty(PptParaProperty& out, uint32_t pos)
{
    if (m_defParaRun)
        out = m_defParaRun->m_properties;
    else
        out.reset();
    if (const PptParaRun* run = GetParaRun(pos))
        out.apply(run->m_properties);
    ensureParaRuns();
}

void ZV_RichText::MergeCharProperty(PptCharRun& out, uint32_t pos)
{
    if (pos > GetLength())
        return;
    ensureCharRuns();
    out = m_defCharRun ? *m_defCharRun : PptCharRun();
    if (const PptCharRun* run = GetCharRun(pos))
        out.m_properties.apply(run->m_properties);
}

void ZV_RichText::MergeCharPropertyByInd(PptCharRun& out, uint32_t index)
{
    ensureCharRuns();
    out = m_defCharRun ? *m_defCharRun : PptCharRun();
    if (const PptCharRun* run = GetCharRunByInd(index))
        out.m_properties.apply(run->m_properties);
}

} // namespace PZEngine
} // namespace ORX
