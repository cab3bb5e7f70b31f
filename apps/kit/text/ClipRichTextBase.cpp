/*
 * Archives rich text and its format records through a coder, reads them back with strict checks,
 * and strips control and format characters from the text. The attribute lists in the header are
 * expanded with one macro per kind for encoding, decoding and the text dump, which keeps the three
 * in step. Decoding goes through Reader and formatsOf, which answer a missing required key or a
 * wrong type with CsException 1. Validate rebuilds the text in one pass and, for each UTF-16 unit
 * it drops, adjusts the paragraph and character formats through removeRange and the fields and
 * links through shrink.
 */
#include "apps/kit/text/ClipRichTextBase.h"

#include "foundation/base/CsException.h"
#include "platform/runtime/PfValue.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// Callers rely on this not returning: they go on to use the value they have just checked. The key
// and the reason do not reach the exception.
[[noreturn]] void wrong(const std::string& key, const char* what)
{
    (void)key;
    (void)what;
    throw CsException(1);
}

// Reading a record: every key present with the kind it is written with.
struct Reader
{
    pf::Coder& coder;
    // The kind must match exactly, with no conversion: an integer under a bool's key throws. That
    // is why bools archived as integers are read by integerFlag instead of boolean.
    pf::Value value(const std::string& key, pf::Value::Kind kind)
    {
        if (!coder.containsValueForKey(key))
            wrong(key, "missing");
        pf::Value v = coder.decodeValue(key);
        if (v.kind() != kind)
            wrong(key, "of another type");
        return v;
    }
    bool boolean(const std::string& key) { return value(key, pf::Value::Kind::Bool).toBool(); }
    uint32_t unsignedInt(const std::string& key)
    {
        const int64_t v = value(key, pf::Value::Kind::Integer).toInt();
        // Checked in 64 bits before narrowing: 4294967295 passes, while 4294967296 would become 0
        // and -1 would become 4294967295, so both throw.
        if (v < 0 || v > int64_t(UINT32_MAX))
            wrong(key, "out of range");
        return uint32_t(v);
    }
    int32_t signedInt(const std::string& key)
    {
        const int64_t v = value(key, pf::Value::Kind::Integer).toInt();
        if (v < INT32_MIN || v > INT32_MAX)
            wrong(key, "out of range");
        return int32_t(v);
    }
    std::optional<std::u16string> string(const std::string& key)
    {
        // Absence is a valid state for a string, so it gives nullopt; a key that is present with
        // another kind still throws.
        if (!coder.containsValueForKey(key))
            return std::nullopt;
        return value(key, pf::Value::Kind::String).string();
    }
    // Any nonzero integer reads as true, though ZV_ENCODE_N writes only 1 or 0.
    bool integerFlag(const std::string& key) { return value(key, pf::Value::Kind::Integer).toInt() != 0; }
    // Bytes that may be absent; present, they are bytes.
    std::optional<std::vector<uint8_t>> data(const std::string& key)
    {
        if (!coder.containsValueForKey(key))
            return std::nullopt;
        return value(key, pf::Value::Kind::Data).bytes();
    }
};

// Escapes one UTF-16 unit at a time, so a character beyond U+FFFF comes out as two escapes:
// U+1F600 gives D83D and then DE00. Quotes and backslashes are escaped as well, which keeps the
// quoted result of shown unambiguous.
std::string ascii(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
    {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            out += char(c);
        else
        {
            // A unit has at most four hex digits, so the escape takes six characters and the
            // terminator, seven of the eight bytes.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
            out += buf;
        }
    }
    return out;
}

std::string hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The quotes tell a present string that reads absent from a missing one.
std::string shown(const std::optional<std::u16string>& s)
{
    return s ? "\"" + ascii(*s) + "\"" : "absent";
}

} // namespace

// The archive key is the attribute's name itself. Renaming an attribute in the header's lists
// therefore changes the format: older records then throw for a missing key or, for a string, read
// as absent.
#define ZV_ENCODE_B(name) coder.encodeBool(#name, m_##name);
#define ZV_ENCODE_U(name) coder.encodeInt64(#name, int64_t(m_##name));
#define ZV_ENCODE_I(name) coder.encodeInt32(#name, m_##name);
#define ZV_ENCODE_S(name)                                                                                           \
    if (m_##name)                                                                                                   \
        coder.encodeString(#name, *m_##name);
#define ZV_ENCODE_N(name) coder.encodeInt64(#name, m_##name ? 1 : 0);
#define ZV_DECODE_B(name) m_##name = r.boolean(#name);
#define ZV_DECODE_U(name) m_##name = r.unsignedInt(#name);
#define ZV_DECODE_I(name) m_##name = r.signedInt(#name);
#define ZV_DECODE_S(name) m_##name = r.string(#name);
#define ZV_DECODE_N(name) m_##name = r.integerFlag(#name);
#define ZV_KEY_B(name) out.emplace_back(#name, m_##name ? "true" : "false");
#define ZV_KEY_U(name) out.emplace_back(#name, std::to_string(m_##name));
#define ZV_KEY_I(name) out.emplace_back(#name, std::to_string(m_##name));
#define ZV_KEY_S(name) out.emplace_back(#name, shown(m_##name));

void ClipCharFormat::encodeWithCoder(pf::Coder& coder) const
{
    ZV_CLIP_CHAR_FIELDS(ZV_ENCODE_B, ZV_ENCODE_U, ZV_ENCODE_I, ZV_ENCODE_S)
    coder.encodeInt64("startPos", m_startPos);
    coder.encodeInt64("numChars", m_numChars);
}

void ClipCharFormat::initWithCoder(pf::Coder& coder)
{
    Reader r{coder};
    ZV_CLIP_CHAR_FIELDS(ZV_DECODE_B, ZV_DECODE_U, ZV_DECODE_I, ZV_DECODE_S)
    m_startPos = r.unsignedInt("startPos");
    m_numChars = r.unsignedInt("numChars");
    // Reached only when no read above has thrown, so a failed decode does not mark the record
    // valid.
    m_hasValidProps = true;
}

std::vector<std::pair<std::string, std::string>> ClipCharFormat::keys() const
{
    std::vector<std::pair<std::string, std::string>> out;
    ZV_CLIP_CHAR_FIELDS(ZV_KEY_B, ZV_KEY_U, ZV_KEY_I, ZV_KEY_S)
    out.emplace_back("startPos", std::to_string(m_startPos));
    out.emplace_back("numChars", std::to_string(m_numChars));
    return out;
}

void ClipParaFormat::encodeWithCoder(pf::Coder& coder) const
{
    ZV_CLIP_PARA_FIELDS(ZV_ENCODE_B, ZV_ENCODE_U, ZV_ENCODE_I, ZV_ENCODE_S, ZV_ENCODE_N)
    coder.encodeInt64("startPos", m_startPos);
    coder.encodeInt64("numChars", m_numChars);
    if (m_paragraphSettings)
        coder.encodeData("paragraphSettings", *m_paragraphSettings);
    if (m_effectiveSettings)
        coder.encodeData("effectiveSettings", *m_effectiveSettings);
    // The identifier travels only with a name. One set without a name is not archived and reads
    // back as 0.
    if (m_styleName)
    {
        coder.encodeString("styleName", *m_styleName);
        coder.encodeInt64("styleIdentifier", m_styleIdentifier);
    }
}

void ClipParaFormat::initWithCoder(pf::Coder& coder)
{
    Reader r{coder};
    ZV_CLIP_PARA_FIELDS(ZV_DECODE_B, ZV_DECODE_U, ZV_DECODE_I, ZV_DECODE_S, ZV_DECODE_N)
    m_startPos = r.unsignedInt("startPos");
    m_numChars = r.unsignedInt("numChars");
    m_paragraphSettings = r.data("paragraphSettings");
    m_effectiveSettings = r.data("effectiveSettings");
    m_styleName = r.string("styleName");
    // Beside a name the identifier is required. Without one it is reset to 0, so a reused object
    // keeps no old number.
    m_styleIdentifier = m_styleName ? r.unsignedInt("styleIdentifier") : 0;
}

std::vector<std::pair<std::string, std::string>> ClipParaFormat::keys() const
{
    std::vector<std::pair<std::string, std::string>> out;
    // The N row uses the bool printer: only its archived form is an integer, the member is a bool.
    ZV_CLIP_PARA_FIELDS(ZV_KEY_B, ZV_KEY_U, ZV_KEY_I, ZV_KEY_S, ZV_KEY_B)
    out.emplace_back("startPos", std::to_string(m_startPos));
    out.emplace_back("numChars", std::to_string(m_numChars));
    if (m_paragraphSettings)
        out.emplace_back("paragraphSettings", hex(*m_paragraphSettings));
    if (m_effectiveSettings)
        out.emplace_back("effectiveSettings", hex(*m_effectiveSettings));
    if (m_styleName)
    {
        out.emplace_back("styleName", shown(m_styleName));
        out.emplace_back("styleIdentifier", std::to_string(m_styleIdentifier));
    }
    return out;
}

void ClipRichTextBase::registerClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pf::Coding::registerClass("ClipRichTextBase", [] { return pf::make<ClipRichTextBase>(); });
        pf::Coding::registerClass("ClipCharFormat", [] { return pf::make<ClipCharFormat>(); });
        pf::Coding::registerClass("ClipParaFormat", [] { return pf::make<ClipParaFormat>(); });
        pf::Coding::registerClass("ClipFieldFormat", [] { return pf::make<ClipFieldFormat>(); });
        pf::Coding::registerClass("ClipLinkFormat", [] { return pf::make<ClipLinkFormat>(); });
    });
}

void ClipFieldFormat::encodeWithCoder(pf::Coder& coder) const
{
    coder.encodeInt64("recordType", m_recordType);
    coder.encodeInt64("formatIndex", m_formatIndex);
    if (m_formatText)
        coder.encodeString("formatText", *m_formatText);
    coder.encodeInt64("startPos", m_startPos);
    coder.encodeInt64("numChars", m_numChars);
}

void ClipFieldFormat::initWithCoder(pf::Coder& coder)
{
    Reader r{coder};
    m_recordType = r.unsignedInt("recordType");
    m_formatIndex = r.unsignedInt("formatIndex");
    m_formatText = r.string("formatText");
    m_startPos = r.unsignedInt("startPos");
    m_numChars = r.unsignedInt("numChars");
}

std::vector<std::pair<std::string, std::string>> ClipFieldFormat::keys() const
{
    return {{"recordType", std::to_string(m_recordType)},
            {"formatIndex", std::to_string(m_formatIndex)},
            {"formatText", shown(m_formatText)},
            {"startPos", std::to_string(m_startPos)},
            {"numChars", std::to_string(m_numChars)}};
}

void ClipLinkFormat::encodeWithCoder(pf::Coder& coder) const
{
    // Written for a slide link too, even when empty, because decoding requires this key.
    coder.encodeString("address", m_address);
    // Only a link to a slide has the key: boards of address links stay as
    // they were.
    if (m_slide != 0)
        coder.encodeInt64("slide", m_slide);
    coder.encodeInt64("startPos", m_startPos);
    coder.encodeInt64("numChars", m_numChars);
}

void ClipLinkFormat::initWithCoder(pf::Coder& coder)
{
    Reader r{coder};
    m_address = r.value("address", pf::Value::Kind::String).string();
    m_slide = coder.containsValueForKey("slide") ? r.unsignedInt("slide") : 0;
    m_startPos = r.unsignedInt("startPos");
    m_numChars = r.unsignedInt("numChars");
}

std::vector<std::pair<std::string, std::string>> ClipLinkFormat::keys() const
{
    std::vector<std::pair<std::string, std::string>> out{{"address", shown(std::optional<std::u16string>(m_address))}};
    if (m_slide != 0)
        out.emplace_back("slide", std::to_string(m_slide));
    out.emplace_back("startPos", std::to_string(m_startPos));
    out.emplace_back("numChars", std::to_string(m_numChars));
    return out;
}

void ClipRichTextBase::Insert(size_t position, const std::u16string& s)
{
    // Clamped because the string's insert throws std::out_of_range for a position past the end.
    m_text.insert(std::min(position, m_text.size()), s);
}

pf::Ref<ClipParaFormat> ClipRichTextBase::ParaFormat(size_t index) const
{
    return index < m_paraFormats.size() ? m_paraFormats[index] : nullptr;
}

pf::Ref<ClipCharFormat> ClipRichTextBase::CharFormatByInd(size_t index) const
{
    return index < m_charFormats.size() ? m_charFormats[index] : nullptr;
}

pf::Ref<ClipCharFormat> ClipRichTextBase::CharFormat(uint32_t position) const
{
    // Only an exact start matches: a run from 5 for 3 characters is found at 5, but 6 gives null.
    for (const pf::Ref<ClipCharFormat>& f : m_charFormats)
        if (f->StartPos() == position)
            return f;
    return nullptr;
}

void ClipRichTextBase::removeParaByInd(size_t index)
{
    // An index past the end is ignored. Erasing moves the later indexes down by one, so remove
    // several from the highest index down.
    if (index < m_paraFormats.size())
        m_paraFormats.erase(m_paraFormats.begin() + std::ptrdiff_t(index));
}

void ClipRichTextBase::removeCharByInd(size_t index)
{
    if (index < m_charFormats.size())
        m_charFormats.erase(m_charFormats.begin() + std::ptrdiff_t(index));
}

template <class F> void ClipRichTextBase::removeRange(ClipFormatBase::Range r, std::vector<pf::Ref<F>>& formats)
{
    // The vector's size stands for "no holder yet". Records after the holder move by their place
    // in the vector, not by their start, so the vector must be in text order; if no record holds
    // the location, nothing changes. Example: for runs (0,3), (3,1), (4,2) and location 3, the
    // second drops to 0 characters, the third starts at 3, and erasing the second leaves (0,3),
    // (3,2).
    size_t holder = formats.size();
    for (size_t i = 0; i < formats.size(); ++i)
    {
        F& f = *formats[i];
        if (holder == formats.size())
        {
            // The start is compared first so that the unsigned subtraction cannot wrap below zero.
            if (r.location >= f.StartPos() && r.location - f.StartPos() < f.NumChars())
            {
                holder = i;
                f.setNumChars(f.NumChars() - 1);
            }
        }
        else if (f.StartPos() > 0)
            f.setStartPos(f.StartPos() - 1);
    }
    // Erased only after the loop, since erasing inside it would shift the indexes and change the
    // size that marks "no holder yet".
    if (holder < formats.size() && formats[holder]->NumChars() == 0)
        formats.erase(formats.begin() + std::ptrdiff_t(holder));
}

// The template's body is in this source file, so other sources can link only against the record
// types instantiated here.
template void ClipRichTextBase::removeRange(ClipFormatBase::Range, std::vector<pf::Ref<ClipParaFormat>>&);
template void ClipRichTextBase::removeRange(ClipFormatBase::Range, std::vector<pf::Ref<ClipCharFormat>>&);

namespace {

// Fields and links cover parts of the text only: each after a removed
// character moves, one holding it shrinks.
template <class F> void shrink(uint32_t location, const std::vector<pf::Ref<F>>& formats)
{
    // Each record is judged by its own start, so gaps and order do not matter, and one shrunk to 0
    // characters stays in the vector. For a link from 5 for 3 characters, a removal at 2 moves its
    // start to 4, one at 5 or 7 cuts it to 2 characters, and one at 8 leaves it alone.
    for (const pf::Ref<F>& f : formats)
        if (f->StartPos() > location)
            f->setStartPos(f->StartPos() - 1);
        else if (location - f->StartPos() < f->NumChars())
            f->setNumChars(f->NumChars() - 1);
}

} // namespace

void ClipRichTextBase::Validate(std::vector<uint32_t>* map)
{
    if (map)
        map->assign(m_text.size() + 1, 0);
    // One pass: each removed character moves the later formats one place
    // left, as removing them one at a time from the front would.
    std::u16string kept;
    kept.reserve(m_text.size());
    for (size_t i = 0; i < m_text.size(); ++i)
    {
        UChar32 c = m_text[i];
        size_t units = 1;
        // A surrogate pair is classified as one code point, since its halves alone would count as
        // surrogates and a format character beyond U+FFFF would stay. DB40 DC01 gives 0x10000 +
        // 0xD0000 + 1 = U+E0001, which is removed. An unpaired half is neither control nor format
        // and is kept.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 && m_text[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (m_text[i + 1] - 0xDC00);
            units = 2;
        }
        // Recorded before the character is appended, so a removed one maps to the place where the
        // next kept one lands, and both halves of a pair map to its start. For a, CR, b the map
        // becomes 0, 1, 1 and finally 2, the new length.
        if (map)
            for (size_t u = 0; u < units; ++u)
                (*map)[i + u] = uint32_t(kept.size());
        // A tab is text the editors keep (a copied tab pastes as a tab);
        // the other control and format characters go.
        const int8_t type = u_charType(c);
        if (c != u'\t' && (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR))
        {
            for (size_t u = 0; u < units; ++u)
            {
                // The location counts in the new text, not the old, because the formats already
                // reflect the earlier removals. A removed pair is therefore taken out twice at the
                // same location.
                const ClipFormatBase::Range at{uint32_t(kept.size()), 1};
                removeRange(at, m_paraFormats);
                removeRange(at, m_charFormats);
                // Fields cover parts of the text only: each after the
                // character moves, one holding it shrinks.
                shrink(at.location, m_fieldFormats);
                shrink(at.location, m_linkFormats);
            }
        }
        else
            kept.append(m_text, i, units);
        // Skips the low half of a pair; the loop itself adds the other 1.
        i += units - 1;
    }
    // Taken before the move below, after which the size of kept is unspecified.
    if (map)
        map->back() = uint32_t(kept.size());
    m_text = std::move(kept);
}

void ClipRichTextBase::encodeWithCoder(pf::Coder& coder) const
{
    coder.encodeString("richtext", m_text);
    // These two arrays are written even when empty, because decoding throws without their keys.
    coder.encodeObjects("charFormatArray", pf::Coder::Objects(m_charFormats.begin(), m_charFormats.end()));
    coder.encodeObjects("paraFormatArray", pf::Coder::Objects(m_paraFormats.begin(), m_paraFormats.end()));
    // Only a text with fields has the entry: a board without them reads as
    // it always did.
    if (!m_fieldFormats.empty())
        coder.encodeObjects("fieldFormatArray", pf::Coder::Objects(m_fieldFormats.begin(), m_fieldFormats.end()));
    if (!m_linkFormats.empty())
        coder.encodeObjects("linkFormatArray", pf::Coder::Objects(m_linkFormats.begin(), m_linkFormats.end()));
}

namespace {

template <class F> std::vector<pf::Ref<F>> formatsOf(pf::Coder& coder, const std::string& key)
{
    if (!coder.containsValueForKey(key))
        wrong(key, "missing");
    std::vector<pf::Ref<F>> out;
    for (const pf::Ref<pf::Coding>& o : coder.decodeObjects(key))
    {
        // The cast also fails for a null entry, so the vectors filled here hold no null, which
        // removeRange and shrink would dereference.
        pf::Ref<F> f = std::dynamic_pointer_cast<F>(o);
        if (!f)
            wrong(key, "holds another class");
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace

void ClipRichTextBase::initWithCoder(pf::Coder& coder)
{
    Reader r{coder};
    m_text = r.value("richtext", pf::Value::Kind::String).string();
    m_charFormats = formatsOf<ClipCharFormat>(coder, "charFormatArray");
    m_paraFormats = formatsOf<ClipParaFormat>(coder, "paraFormatArray");
    // Cleared first because the key is optional: an object decoded a second time would otherwise
    // keep its old fields. The links below follow the same rule.
    m_fieldFormats.clear();
    if (coder.containsValueForKey("fieldFormatArray"))
        m_fieldFormats = formatsOf<ClipFieldFormat>(coder, "fieldFormatArray");
    m_linkFormats.clear();
    if (coder.containsValueForKey("linkFormatArray"))
        m_linkFormats = formatsOf<ClipLinkFormat>(coder, "linkFormatArray");
}
