/*
 * Collects rectangles with their alignments and two lists of runs, then hands them to a device
 * driver as one text flow. Runs, rectangles and settings have to be in place before the first
 * flowText of a flow, since only that call passes them on; later calls pass text alone until
 * endFlow. The m_flowing flag carries this state between the calls. Run counts are fitted to the
 * first text's length before the driver sees them, and the flow is ended before the runs it reads
 * are deleted.
 */
#include "engines/presentation/renderer/TlFlowLayout.h"

#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "foundation/base/CsString.h"

TlFlowLayout::TlFlowLayout()
    : m_rects(10), m_alignments(10), m_driver(nullptr), m_charRuns(10), m_paraRuns(10), m_defaultCharRun(nullptr),
      m_defaultParaRun(nullptr), m_flowing(false), m_shrink(false)
{
}

TlFlowLayout::~TlFlowLayout()
{
    // The destructor runs the base's own reset: a subclass is gone by now.
    TlFlowLayout::reset();
}

// Keeps m_driver, so the layout can be filled and flowed again without setting the driver anew.
void TlFlowLayout::reset()
{
    m_rects.resize(0);
    m_alignments.resize(0);
    TlFlowLayout::resetRuns();
    delete m_defaultCharRun;
    m_defaultCharRun = nullptr;
    delete m_defaultParaRun;
    m_defaultParaRun = nullptr;
    m_shrink = false;
    m_fitBase = 1;
    m_referenceScale = 0;
    m_wrap = true;
    m_faceHeightLines = false;
}

void TlFlowLayout::appendRectangle(const CsRect<int32_t>& rect, MfGdiParagraphRun::enVerticalAlignment alignment)
{
    // The two lists run in parallel: the alignment at an index belongs to the rectangle at the
    // same index, so they have to grow and shrink together.
    m_rects.push_back(rect);
    m_alignments.push_back(alignment);
}

void TlFlowLayout::flowText(MfGdiDeviceContext& dc, const CsString& text)
{
    if (!m_driver)
        return;
    if (!m_flowing)
    {
        if (m_charRuns.m_count == 0 && m_defaultCharRun)
        {
            // The default run moves into the list, which then owns it. Clearing the member keeps
            // reset from deleting the run twice, but it also uses the default up: after resetRuns,
            // takeDefaults has to supply a new one.
            m_defaultCharRun->m_count = text.m_ulCount;
            m_charRuns.push_back(m_defaultCharRun);
            m_defaultCharRun = nullptr;
        }
        if (m_paraRuns.m_count == 0 && m_defaultParaRun)
        {
            m_defaultParaRun->m_count = text.m_ulCount;
            m_paraRuns.push_back(m_defaultParaRun);
            m_defaultParaRun = nullptr;
        }
        // Run counts come from a file: the driver never sees runs covering
        // more (or fewer) characters than the text.
        fitRunsTo(text.m_ulCount);
        m_driver->StartFlow(dc, m_rects, m_alignments, m_charRuns, m_paraRuns);
        if (m_shrink)
        {
            m_driver->ShrinkFlowOnOverflow();
            if (m_fitBase > 0 && m_fitBase < 1)
                m_driver->FitFlowFrom(m_fitBase);
        }
        if (!m_wrap)
            m_driver->UnwrappedFlow();
        if (m_faceHeightLines)
            m_driver->FaceHeightFlowLines();
        if (m_referenceScale > 0)
            m_driver->MeasureFlowAt(m_referenceScale);
        // Set last, so a StartFlow that throws leaves the layout not flowing and endFlow does not
        // end a flow that never began.
        m_flowing = true;
    }
    m_driver->Flow(text);
}

void TlFlowLayout::endFlow(uint32_t& height, bool fit)
{
    height = 0;
    // The flow ends before the device draws it: a drawing that throws is
    // not ended a second time by the reset that cleans up after it.
    const bool flowing = m_flowing;
    m_flowing = false;
    if (flowing && m_driver && m_driver->EmittedGraphics())
        m_driver->EndFlow(height, fit);
}

void TlFlowLayout::appendRun(MfGdiCharacterRun* run)
{
    if (run)
        m_charRuns.push_back(run);
}

void TlFlowLayout::appendRun(MfGdiParagraphRun* run)
{
    if (run)
        m_paraRuns.push_back(run);
}

void TlFlowLayout::takeDefaults(MfGdiCharacterRun* run)
{
    // A default still held is deleted first, so the new run must be a different object; null just
    // drops the old one.
    delete m_defaultCharRun;
    m_defaultCharRun = run;
}

void TlFlowLayout::takeDefaults(MfGdiParagraphRun* run)
{
    delete m_defaultParaRun;
    m_defaultParaRun = run;
}

void TlFlowLayout::resetRuns()
{
    uint32_t height = 0;
    // The flow ends while the runs still exist, because the driver may read them until EndFlow.
    // The height is not wanted here.
    endFlow(height, true);
    for (uint32_t i = 0; i < m_charRuns.m_count; ++i)
        delete m_charRuns[i];
    m_charRuns.resize(0);
    for (uint32_t i = 0; i < m_paraRuns.m_count; ++i)
        delete m_paraRuns[i];
    m_paraRuns.resize(0);
}

void TlFlowLayout::runIndex(uint32_t position, uint32_t& paraIndex, uint32_t& paraOffset, uint32_t& charIndex,
                            uint32_t& charOffset)
{
    paraRunIndex(position, paraIndex, paraOffset);
    charRunIndex(position, charIndex, charOffset);
}

void TlFlowLayout::charRunIndex(uint32_t position, uint32_t& index, uint32_t& offset)
{
    index = 0;
    offset = 0;
    // A 64-bit sum cannot wrap when 32-bit run counts add up past their own range.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < m_charRuns.m_count; ++i)
    {
        const uint32_t count = m_charRuns[i]->m_count;
        // With counts 3 and 5, position 4 fails 4 < 3, then passes 4 < 8 and gives index 1, offset
        // 1. Empty runs are passed over.
        if (position < sum + count)
        {
            index = i;
            offset = static_cast<uint32_t>(position - sum);
            return;
        }
        sum += count;
    }
}

void TlFlowLayout::paraRunIndex(uint32_t position, uint32_t& index, uint32_t& offset)
{
    index = 0;
    offset = 0;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < m_paraRuns.m_count; ++i)
    {
        const uint32_t count = m_paraRuns[i]->GetCharacterCount();
        if (position < sum + count)
        {
            index = i;
            offset = static_cast<uint32_t>(position - sum);
            return;
        }
        sum += count;
    }
}

void TlFlowLayout::fitRunsTo(uint32_t length)
{
    uint64_t sum = 0;
    uint32_t i = 0;
    while (i < m_charRuns.m_count)
    {
        MfGdiCharacterRun* run = m_charRuns[i];
        // The first run stays even for an empty text, with count 0, so a list that had runs is not
        // left empty.
        if (sum >= length && i > 0)
        {
            removeCharRun(i);
            continue;
        }
        // For length 10, counts 4, 4, 4 become 4, 4, 2; counts 3, 4 become 3, 7; and 6, 6, 3
        // become 6, 4 with the third removed.
        if (sum + run->m_count > length || i + 1 == m_charRuns.m_count)
            run->m_count = static_cast<uint32_t>(length - sum);
        sum += run->m_count;
        ++i;
    }
    sum = 0;
    i = 0;
    while (i < m_paraRuns.m_count)
    {
        MfGdiParagraphRun* run = m_paraRuns[i];
        if (sum >= length && i > 0)
        {
            removeParaRun(i);
            continue;
        }
        if (sum + run->m_count > length || i + 1 == m_paraRuns.m_count)
            run->m_count = static_cast<uint32_t>(length - sum);
        sum += run->m_count;
        ++i;
    }
}

void TlFlowLayout::removeCharRun(uint32_t index)
{
    delete m_charRuns.at(index);
    // Later runs move down into this index, which is why fitRunsTo does not advance after a
    // removal.
    m_charRuns.erase(index);
}

void TlFlowLayout::removeParaRun(uint32_t index)
{
    delete m_paraRuns.at(index);
    m_paraRuns.erase(index);
}
