// The slide renderer's fields: slide numbers, dates and times, footers and
// headers replace their one-character markers before a text is laid out.
#include <cstdio>
#include <memory>

#include "engines/presentation/model/PZ_SlideBase.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "foundation/base/WinTime.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {

// Puts the strings of a slide's fields in place of their one-character markers.
// resolveMetaCharacters walks the records after a text, gets each marker's string from fieldString
// and rebuilds the text, keeping the flow layout's run lengths in step with it. The date and
// footer switches and strings come from headersFooters, which reads the member container if one is
// set and the cache's otherwise; clock dates are formatted by resolveTodayString. fieldText gives
// the same strings outside that walk, for a slide and number its caller names.
const char* const TWeekDay[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const TMonth[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

namespace {

using namespace PptRecordType;

// Returns a copy, so the caller keeps no pointer into the converter's result. When the conversion
// gives null, the tm stays all zero.
std::tm readClock()
{
    int32_t now = 0;
    ChGetTime(&now);
    const std::tm* local = ChLocaltime(&now);
    std::tm result = {};
    if (local)
        result = *local;
    return result;
}

} // namespace

bool PptRenderer::isMetaCharacter(uint16_t type)
{
    switch (type)
    {
    case 0x0FD8:
    case 0x0FF7:
    case 0x0FF8:
    case 0x0FF9:
    case 0x0FFA:
    case 0x1015:
        return true;
    default:
        return false;
    }
}

// The two sources are never mixed: once the slide has a container, an atom or string it lacks
// stays null in the result and is not looked up in the cache.
PptRenderer::HeadersFooters PptRenderer::headersFooters() const
{
    HeadersFooters result;
    // Owns the iterator creator only when it is made here for the slide's container; the cache's
    // one is borrowed through source.
    std::unique_ptr<EshChildrenIteratorCreator> own;
    const EshChildrenIteratorCreator* source = nullptr;
    if (m_slideHeadersFootersContainer)
    {
        own.reset(new PptShapeEshObjectIterator(m_slideHeadersFootersContainer));
        source = own.get();
    }
    else if (m_cache.getHeadersFootersContainer() && !m_cache.getHeadersFootersContainer()->isAtEnd())
        source = m_cache.getHeadersFootersContainer();
    if (!source)
        return result;
    std::unique_ptr<EshIterator<PptHeadersFootersAtom>> atom(
        source->getTypedChildrenIterator<PptHeadersFootersAtom>(0, kHeadersFootersAtom, 0));
    if (!atom->isAtEnd())
        result.atom = atom->getObject();
    std::unique_ptr<EshIterator<PptCString>> text(source->getTypedChildrenIterator<PptCString>(0, kCString, 0));
    for (; !text->isAtEnd(); text->advance())
    {
        const PptCString* string = text->getObject();
        if (!string)
            continue;
        // Instance 0 is the user's date and instance 2 the footer. The first string of each kind
        // wins, and other instances are passed over.
        if (string->getInstance() == 0 && !result.userDate)
            result.userDate = string;
        else if (string->getInstance() == 2 && !result.footer)
            result.footer = string;
    }
    return result;
}

void PptRenderer::resolveDateString(const HeadersFooters& source, CsString& out) const
{
    out.clear();
    const PptHeadersFootersAtom* atom = source.atom;
    if (!atom || !atom->m_hasDate)
        return;
    // A user date takes precedence over today's. If the flag is set but no string was found, the
    // result stays empty and does not fall back to the clock.
    if (atom->m_hasUserDate)
    {
        if (source.userDate)
            out = source.userDate->m_text;
    }
    else if (atom->m_hasTodayDate)
        resolveTodayString(atom->m_formatId, out);
}

void PptRenderer::resolveFooterString(const HeadersFooters& source, CsString& out) const
{
    out.clear();
    if (source.atom && source.atom->m_hasFooter && source.footer)
        out = source.footer->m_text;
}

void PptRenderer::resolveTodayString(uint32_t format, CsString& out) const
{
    out.clear();
    // A clock set in m_clock replaces the system's, which makes the date strings repeatable.
    const std::tm now = m_clock ? m_clock() : readClock();
    const int year = now.tm_year + 1900;
    // Two digits for the short formats: 1999 gives 99, 2026 gives 26.
    const int year2 = year < 2000 ? year - 1900 : year - 2000;
    // Month and weekday index the name tables below, so a value outside them falls back to entry
    // 0.
    const int month = now.tm_mon >= 0 && now.tm_mon < 12 ? now.tm_mon : 0;
    const int weekday = now.tm_wday >= 0 && now.tm_wday < 7 ? now.tm_wday : 0;
    const char* monthName = TMonth[month];
    const char* dayName = TWeekDay[weekday];
    // The 12-hour clock shows 12 for noon and midnight.
    const int hour12 = now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12;
    const char* designator = now.tm_hour < 12 ? "AM" : "PM";
    char b[128];
    // Stays negative for a format the switch does not know; b is then never written and must not
    // be appended.
    int n = -1;
    switch (format)
    {
    case 0:
        // No blank after the year: the text that follows the field has its
        // own (LibreOffice shows "Dated 12/18/2026 here", not two blanks).
        n = std::snprintf(b, sizeof b, "%02d/%02d/%04d", month + 1, now.tm_mday, year);
        break;
    case 1:
        n = std::snprintf(b, sizeof b, "%s, %s %02d, %04d", dayName, monthName, now.tm_mday, year);
        break;
    case 2:
        n = std::snprintf(b, sizeof b, "%02d %s %04d", now.tm_mday, monthName, year);
        break;
    case 3:
        n = std::snprintf(b, sizeof b, "%s %02d, %04d", monthName, now.tm_mday, year);
        break;
    case 4:
        // The precision cuts the month's name to three letters, as in 18-Dec-26.
        n = std::snprintf(b, sizeof b, "%02d-%.3s-%02d", now.tm_mday, monthName, year2);
        break;
    case 5:
        n = std::snprintf(b, sizeof b, "%s %02d", monthName, year2);
        break;
    case 6:
        n = std::snprintf(b, sizeof b, "%.3s %02d", monthName, year2);
        break;
    case 7:
        n = std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d %s", month + 1, now.tm_mday, year, hour12,
                          now.tm_min, designator);
        break;
    case 8:
        n = std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d %s", month + 1, now.tm_mday, year, hour12,
                          now.tm_min, now.tm_sec, designator);
        break;
    case 9:
        n = std::snprintf(b, sizeof b, "%02d:%02d", now.tm_hour, now.tm_min);
        break;
    case 10:
        n = std::snprintf(b, sizeof b, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
        break;
    case 11:
        n = std::snprintf(b, sizeof b, "%02d:%02d %s", hour12, now.tm_min, designator);
        break;
    case 12:
        n = std::snprintf(b, sizeof b, "%02d:%02d:%02d %s", hour12, now.tm_min, now.tm_sec, designator);
        break;
    default:
        break;
    }
    if (n > 0)
        out.append(b);
}

void PptRenderer::fieldText(const PZ_SlideBase& slide, const EshObject& record, int slideNumber, CsString& out)
{
    ensureInitialized();
    PZ_Object* const drawn = m_slideHeadersFootersContainer;
    // headersFooters reads the member, so the given slide's container stands in for the drawn one
    // during that call only. A null container here selects the cache's.
    m_slideHeadersFootersContainer = slide.GetHeadersFooters();
    const HeadersFooters source = headersFooters();
    // Put back before the string is made: fieldString works from source alone and does not read
    // the member.
    m_slideHeadersFootersContainer = drawn;
    fieldString(source, record, slideNumber, out);
}

void PptRenderer::fieldString(const HeadersFooters& source, const EshObject& record, int slideNumber,
                              CsString& out) const
{
    out.clear();
    switch (record.getType())
    {
    case 0x0FD8:
    {
        char b[16];
        std::snprintf(b, sizeof b, "%d", slideNumber);
        out.append(b);
        break;
    }
    case 0x0FF7:
        if (const PptDateTimeMCAtom* date = dynamic_cast<const PptDateTimeMCAtom*>(&record))
            resolveTodayString(date->m_formatIndex, out);
        break;
    case 0x0FF8:
        resolveDateString(source, out);
        break;
    case 0x0FFA:
        resolveFooterString(source, out);
        break;
    // 0x0FF9 and 0x1015 count as meta characters but get no string here, so their markers are
    // taken out of the text and nothing replaces them.
    default:
        break;
    }
}

// renderText calls this after appending its runs, whose lengths are adjusted here, and after its
// link and capital ranges are applied, since those count positions in the text before replacement.
void PptRenderer::resolveMetaCharacters(const ChVector<EshObject*>& records, CsString& text, uint32_t textIndex)
{
    const HeadersFooters source = headersFooters();
    CsString result;
    uint32_t from = 0;
    bool replaced = false;
    for (uint32_t i = textIndex; i < records.m_count; ++i)
    {
        const EshObject* record = records[i];
        if (!record)
            continue;
        const uint16_t type = record->getType();
        // The next text header starts another text's records, whose positions do not refer to this
        // text.
        if (i != textIndex && type == kTextHeader)
            break;
        int64_t position = 0;
        if (!isMetaCharacter(type) || !PptMetaCharacterPosition(*record, position))
            continue;
        // Fields out of order or past the text are skipped: the text stays
        // whole and no position reads outside it.
        if (position < int64_t(from) || position >= int64_t(text.m_ulCount))
            continue;
        CsString field;
        fieldString(source, *record, m_slideNumber, field);
        const uint32_t at = static_cast<uint32_t>(position);
        for (uint32_t k = from; k < at; ++k)
            result.append(text.m_pBuffer[k]);
        // Run lengths are adjusted at the position in the new text, because earlier fields have
        // already shifted the runs. With markers at 1 and 3 of a four-character text and a first
        // field "12", the second field is placed at 4.
        const uint32_t placed = result.m_ulCount;
        for (uint32_t k = 0; k < field.m_ulCount; ++k)
            result.append(field.m_pBuffer[k]);
        // The marker already counts as one character in its run: "12" adds one, an empty field
        // takes one away, and a single character changes nothing.
        if (field.m_ulCount != 1)
            m_flow.adjustRunLengths(placed, static_cast<int32_t>(field.m_ulCount) - 1);
        // Steps over the marker. A second field at the same position is then below from and is
        // skipped.
        from = at + 1;
        replaced = true;
    }
    if (!replaced)
        return;
    for (uint32_t k = from; k < text.m_ulCount; ++k)
        result.append(text.m_pBuffer[k]);
    text = result;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
