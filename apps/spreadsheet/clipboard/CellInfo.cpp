/*
 * Writes a spreadsheet cell's text, formula bytes and formatting to a keyed coder and reads them
 * back. encodeWithCoder and decode are mirror images: a field needs the same key and the same kind
 * of value in both, so they have to be changed together. A cell with a named style also carries
 * the style's look, itself a CellInfo, which passes through the same two methods behind a
 * PrefixedCoder that keeps its keys apart from the cell's. The nesting stops at that one level, on
 * writing as well as on reading.
 */
#include "apps/spreadsheet/clipboard/CellInfo.h"

#include "platform/runtime/PfValue.h"

#include <mutex>

const char* const CellInfo::kClassName = "CellInfo";

namespace {

// The archive keys, in the order the fields are written.
const char* const key_celltext = "celltext";
// The string has one underscore fewer than the constant's name. The string is what the archives
// hold, so altering it would keep data already written from being found.
const char* const key_disp_cell_text = "disp_celltext";
const char* const key_formula_data = "formula_data";
const char* const key_token_len = "token_len";
const char* const key_total_stream_len = "total_stream_len";
const char* const key_bold = "bold";
const char* const key_italic = "italic";
const char* const key_underline = "underline";
const char* const key_strike_out = "strike_out";
const char* const key_super_script = "super_script";
const char* const key_sub_script = "sub_script";
const char* const key_font_name = "font_name";
const char* const key_font_height = "font_height";
const char* const key_font_color = "font_color";
const char* const key_cell_color = "cell_color";
const char* const key_hor_align = "hor_align";
const char* const key_ver_align = "ver_align";
const char* const key_wrapping = "wrapping";
const char* const key_num_format = "num_format";
const char* const key_alt_borders = "alt_borders";
const char* const key_left_border_style = "left_border_style";
const char* const key_right_border_style = "right_border_style";
const char* const key_top_border_style = "top_border_style";
const char* const key_bottom_border_style = "bottom_border_style";
const char* const key_diag_border = "diag_border";
const char* const key_diag_border_style = "diag_border_style";
const char* const key_left_border_color = "left_border_color";
const char* const key_right_border_color = "right_border_color";
const char* const key_top_border_color = "top_border_color";
const char* const key_bottom_border_color = "bottom_border_color";
const char* const key_diag_color = "diag_color";
const char* const key_has_extra_settings = "has_extra_settings";
const char* const key_rot = "rot";
const char* const key_xf_par = "xf_par";
const char* const key_indent = "indent";
const char* const key_read_order = "read_order";
const char* const key_locked = "locked";
const char* const key_hidden = "hidden";
const char* const key_style = "style";
const char* const key_prefix_123 = "prefix_123";
const char* const key_just_last = "just_last";
const char* const key_shrink_to_fit = "shrink_to_fit";
const char* const key_merge_cell = "merge_cell";
const char* const key_alt_prot = "alt_prot";
const char* const key_sx_button = "sx_button";
const char* const key_gradient = "gradient";

// Empty text has two forms in the archive: a null value when nullWhenEmpty is set (font name,
// number format), an empty string otherwise (the two cell texts). The key is written in both
// cases.
void encodeText(pf::Coder& coder, const char* key, const std::u16string& value, bool nullWhenEmpty)
{
    if (value.empty() && nullWhenEmpty)
        coder.encodeValue(key, pf::Value());
    else
        coder.encodeString(key, value);
}

// Unsigned fields travel as signed 32-bit integers with their bits unchanged: 0xFF000000 is stored
// as -16777216, and decodeU32 turns it back.
void encodeU32(pf::Coder& coder, const char* key, uint32_t value)
{
    coder.encodeInt32(key, static_cast<int32_t>(value));
}

// Converting to unsigned wraps modulo 2^32, so a stored -1 comes back as 4294967295. Fields
// written with encodeU32 must be read through here.
uint32_t decodeU32(pf::Coder& coder, const char* key)
{
    return static_cast<uint32_t>(coder.decodeInt32(key));
}

// These three are written only for a cell whose style has a name, after all the fields above.
const char* const key_style_name = "styleName";
const char* const key_style_builtin = "styleBuiltInId";
const char* const key_style_level = "styleLevel";

// A coder whose keys carry a prefix (the style look's fields beside the
// cell's own).
class PrefixedCoder : public pf::Coder
{
public:
    // Keeps a reference to the wrapped coder, which must therefore outlive this object; both users
    // create it on the stack for the length of one call. The prefix is copied, because the string
    // passed in may be a temporary.
    PrefixedCoder(pf::Coder& coder, const std::string& prefix) : m_coder(coder), m_prefix(prefix) {}
    // Here and in the methods below only the key changes: with the prefix "style." the key "bold"
    // becomes "style.bold", and the value is handed on as it is.
    void encodeBool(const std::string& key, bool value) override { m_coder.encodeBool(m_prefix + key, value); }
    void encodeInt32(const std::string& key, int32_t value) override { m_coder.encodeInt32(m_prefix + key, value); }
    void encodeInt64(const std::string& key, int64_t value) override { m_coder.encodeInt64(m_prefix + key, value); }
    void encodeDouble(const std::string& key, double value) override { m_coder.encodeDouble(m_prefix + key, value); }
    void encodeString(const std::string& key, const std::u16string& value) override
    {
        m_coder.encodeString(m_prefix + key, value);
    }
    void encodeData(const std::string& key, const std::vector<uint8_t>& value) override
    {
        m_coder.encodeData(m_prefix + key, value);
    }
    void encodeValue(const std::string& key, const pf::Value& value) override
    {
        m_coder.encodeValue(m_prefix + key, value);
    }
    void encodeObject(const std::string& key, const pf::Ref<pf::Coding>& object) override
    {
        m_coder.encodeObject(m_prefix + key, object);
    }
    void encodeObjects(const std::string& key, const Objects& objects) override
    {
        m_coder.encodeObjects(m_prefix + key, objects);
    }
    void encodeObjectDictionary(const std::string& key, const ObjectDictionary& objects) override
    {
        m_coder.encodeObjectDictionary(m_prefix + key, objects);
    }
    // The question has to be prefixed as well: decode asks it to find out whether a look was
    // stored, and an unprefixed key would find the cell's own field instead.
    bool containsValueForKey(const std::string& key) override { return m_coder.containsValueForKey(m_prefix + key); }
    bool decodeBool(const std::string& key) override { return m_coder.decodeBool(m_prefix + key); }
    int32_t decodeInt32(const std::string& key) override { return m_coder.decodeInt32(m_prefix + key); }
    int64_t decodeInt64(const std::string& key) override { return m_coder.decodeInt64(m_prefix + key); }
    double decodeDouble(const std::string& key) override { return m_coder.decodeDouble(m_prefix + key); }
    std::u16string decodeString(const std::string& key) override { return m_coder.decodeString(m_prefix + key); }
    std::vector<uint8_t> decodeData(const std::string& key) override { return m_coder.decodeData(m_prefix + key); }
    pf::Value decodeValue(const std::string& key) override { return m_coder.decodeValue(m_prefix + key); }
    pf::Ref<pf::Coding> decodeObject(const std::string& key) override { return m_coder.decodeObject(m_prefix + key); }
    Objects decodeObjects(const std::string& key) override { return m_coder.decodeObjects(m_prefix + key); }
    ObjectDictionary decodeObjectDictionary(const std::string& key) override
    {
        return m_coder.decodeObjectDictionary(m_prefix + key);
    }

private:
    pf::Coder& m_coder;
    std::string m_prefix;
};

// The dot keeps the two sets of keys apart. No key of the cell contains one, so "style.bold"
// cannot meet "bold", nor can any look key meet the cell's own "style" or "styleName".
const char kStyleLookPrefix[] = "style.";

} // namespace

// May be called any number of times and from several threads: call_once lets the registration run
// a single time, and other callers wait until it is done.
void CellInfo::registerClass()
{
    static std::once_flag once;
    std::call_once(once, [] { pf::CodingRegistrar<CellInfo> registrar(kClassName); });
}

// Writes every field whatever its value, except the gradient and the style block, which are left
// out when empty.
void CellInfo::encodeWithCoder(pf::Coder& coder) const
{
    // Written even when the text is empty. For a look this becomes "style.celltext", whose
    // presence tells decode that a look follows, so it must not become conditional.
    encodeText(coder, key_celltext, text, false);
    encodeText(coder, key_disp_cell_text, displayableText, false);
    // Missing formula bytes are marked by a null value under the key, unlike an empty gradient,
    // whose key is not written at all.
    if (formulaData.empty())
        coder.encodeValue(key_formula_data, pf::Value());
    else
        coder.encodeData(key_formula_data, formulaData);
    encodeU32(coder, key_token_len, tokenLength);
    encodeU32(coder, key_total_stream_len, totalStreamLength);
    coder.encodeBool(key_bold, bold);
    coder.encodeBool(key_italic, italic);
    encodeU32(coder, key_underline, underline);
    coder.encodeBool(key_strike_out, strikeOut);
    coder.encodeBool(key_super_script, superScript);
    coder.encodeBool(key_sub_script, subScript);
    encodeText(coder, key_font_name, fontName, true);
    encodeU32(coder, key_font_height, fontHeight);
    encodeU32(coder, key_font_color, fontColor);
    // Goes to the coder without the unsigned cast, as xfPar and readOrder do below; decode reads
    // these with decodeInt32 to match.
    coder.encodeInt32(key_cell_color, cellColor);
    encodeU32(coder, key_hor_align, horAlign);
    encodeU32(coder, key_ver_align, verAlign);
    coder.encodeBool(key_wrapping, wrapText);
    encodeText(coder, key_num_format, numberFormat, true);
    coder.encodeBool(key_alt_borders, altBorders);
    encodeU32(coder, key_left_border_style, leftBorderStyle);
    encodeU32(coder, key_right_border_style, rightBorderStyle);
    encodeU32(coder, key_top_border_style, topBorderStyle);
    encodeU32(coder, key_bottom_border_style, bottomBorderStyle);
    encodeU32(coder, key_diag_border, diagBorder);
    encodeU32(coder, key_diag_border_style, diagBorderStyle);
    encodeU32(coder, key_left_border_color, leftBorderColor);
    encodeU32(coder, key_right_border_color, rightBorderColor);
    encodeU32(coder, key_top_border_color, topBorderColor);
    encodeU32(coder, key_bottom_border_color, bottomBorderColor);
    encodeU32(coder, key_diag_color, diagColor);
    coder.encodeBool(key_has_extra_settings, hasExtraSettings);
    encodeU32(coder, key_rot, rot);
    coder.encodeInt32(key_xf_par, xfPar);
    encodeU32(coder, key_indent, indent);
    coder.encodeInt32(key_read_order, readOrder);
    coder.encodeBool(key_locked, locked);
    coder.encodeBool(key_hidden, hidden);
    coder.encodeBool(key_style, style);
    coder.encodeBool(key_prefix_123, prefix123);
    coder.encodeBool(key_just_last, justLast);
    coder.encodeBool(key_shrink_to_fit, shrinkToFit);
    coder.encodeBool(key_merge_cell, mergeCell);
    coder.encodeBool(key_alt_prot, altProt);
    coder.encodeBool(key_sx_button, sxButton);
    if (!gradient.empty())
        coder.encodeData(key_gradient, gradient);
    // The name decides for the whole block: with an empty name the built-in id, the level and the
    // look are not written, even if they are set.
    if (!styleName.empty())
    {
        coder.encodeString(key_style_name, styleName);
        coder.encodeInt32(key_style_builtin, styleBuiltInId);
        encodeU32(coder, key_style_level, styleLevel);
        // A named style may come without a look; then no prefixed key is written and decode leaves
        // styleLook null.
        if (styleLook)
        {
            // Works on a copy, as the look is held through a shared pointer and must not change
            // while being written. Clearing the copy's name makes the nested call skip its own
            // style block, which ends the recursion after one level. With the name kept, a look
            // that had a look of its own would go on to keys such as "style.style.celltext".
            CellInfo look = *styleLook;
            look.styleName.clear();
            PrefixedCoder prefixed(coder, kStyleLookPrefix);
            look.encodeWithCoder(prefixed);
        }
    }
}

// The entry for a whole cell, so the style block is read too; only decode itself asks for a look
// without one.
void CellInfo::initWithCoder(pf::Coder& coder)
{
    decode(coder, true);
}

// Starts from a default CellInfo, so nothing of the object's earlier contents survives. That
// matters for the early returns below, which leave the style fields at their defaults. withStyle
// is false for a look, whose own style block is not read even if the archive has one.
void CellInfo::decode(pf::Coder& coder, bool withStyle)
{
    *this = CellInfo();
    text = coder.decodeString(key_celltext);
    displayableText = coder.decodeString(key_disp_cell_text);
    formulaData = coder.decodeData(key_formula_data);
    tokenLength = decodeU32(coder, key_token_len);
    totalStreamLength = decodeU32(coder, key_total_stream_len);
    bold = coder.decodeBool(key_bold);
    italic = coder.decodeBool(key_italic);
    underline = decodeU32(coder, key_underline);
    strikeOut = coder.decodeBool(key_strike_out);
    superScript = coder.decodeBool(key_super_script);
    subScript = coder.decodeBool(key_sub_script);
    fontName = coder.decodeString(key_font_name);
    fontHeight = decodeU32(coder, key_font_height);
    fontColor = decodeU32(coder, key_font_color);
    cellColor = coder.decodeInt32(key_cell_color);
    horAlign = decodeU32(coder, key_hor_align);
    verAlign = decodeU32(coder, key_ver_align);
    wrapText = coder.decodeBool(key_wrapping);
    numberFormat = coder.decodeString(key_num_format);
    altBorders = coder.decodeBool(key_alt_borders);
    leftBorderStyle = decodeU32(coder, key_left_border_style);
    rightBorderStyle = decodeU32(coder, key_right_border_style);
    topBorderStyle = decodeU32(coder, key_top_border_style);
    bottomBorderStyle = decodeU32(coder, key_bottom_border_style);
    diagBorder = decodeU32(coder, key_diag_border);
    diagBorderStyle = decodeU32(coder, key_diag_border_style);
    leftBorderColor = decodeU32(coder, key_left_border_color);
    rightBorderColor = decodeU32(coder, key_right_border_color);
    topBorderColor = decodeU32(coder, key_top_border_color);
    bottomBorderColor = decodeU32(coder, key_bottom_border_color);
    diagColor = decodeU32(coder, key_diag_color);
    hasExtraSettings = coder.decodeBool(key_has_extra_settings);
    rot = decodeU32(coder, key_rot);
    xfPar = coder.decodeInt32(key_xf_par);
    indent = decodeU32(coder, key_indent);
    readOrder = coder.decodeInt32(key_read_order);
    locked = coder.decodeBool(key_locked);
    hidden = coder.decodeBool(key_hidden);
    style = coder.decodeBool(key_style);
    prefix123 = coder.decodeBool(key_prefix_123);
    justLast = coder.decodeBool(key_just_last);
    shrinkToFit = coder.decodeBool(key_shrink_to_fit);
    mergeCell = coder.decodeBool(key_merge_cell);
    altProt = coder.decodeBool(key_alt_prot);
    sxButton = coder.decodeBool(key_sx_button);
    // Read without asking whether the key is there, although the encoder leaves it out for an
    // empty gradient.
    gradient = coder.decodeData(key_gradient);
    if (!withStyle)
        return;
    styleName = coder.decodeString(key_style_name);
    // Matches the encoder, which writes nothing more of the style when it has no name.
    if (styleName.empty())
        return;
    // An id missing from the archive becomes -1, which keeps it distinct from a stored id of 0.
    styleBuiltInId = coder.containsValueForKey(key_style_builtin) ? coder.decodeInt32(key_style_builtin) : -1;
    styleLevel = decodeU32(coder, key_style_level);
    // The look is there when the style's text fields are.
    PrefixedCoder prefixed(coder, kStyleLookPrefix);
    // The cell text serves as the mark because the encoder writes it for every look. Testing a
    // decoded value instead could not tell a look with empty text from no look at all.
    if (prefixed.containsValueForKey(key_celltext))
    {
        styleLook = std::make_shared<CellInfo>();
        // Reads the same keys as the cell, now prefixed: "style.font_name" fills the look's
        // fontName. Passing false holds the depth to one level.
        styleLook->decode(prefixed, false);
    }
}
