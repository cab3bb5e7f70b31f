#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PfCoder.h"

// What a format record covers: the characters from StartPos for NumChars.
class ClipFormatBase
{
public:
    struct Range
    {
        uint32_t location = 0, length = 0;
    };
    virtual ~ClipFormatBase() = default;
    uint32_t StartPos() const { return m_startPos; }
    uint32_t NumChars() const { return m_numChars; }
    Range range() const { return {m_startPos, m_numChars}; }
    void setRange(Range r)
    {
        m_startPos = r.location;
        m_numChars = r.length;
    }
    void setStartPos(uint32_t v) { m_startPos = v; }
    void setNumChars(uint32_t v) { m_numChars = v; }

protected:
    uint32_t m_startPos = 0, m_numChars = 0;
};

// The attribute rows of the two format records, in archive order:
// B a bool, U an unsigned and I a signed 32-bit integer, S a string that
// may be absent, N a bool archived as an integer.
#define ZV_CLIP_CHAR_FIELDS(B, U, I, S)                                                                             \
    B(bold) B(italic) B(underline) B(strike) B(hidden) U(subscript) B(subscriptOverridden) U(height) U(color)       \
        B(highlighted) U(highlightColor) S(fontName) B(fontNameOverridden) B(shadowed) B(condensed) B(embossed)     \
            B(resetNumbering) B(resetNumbering1) B(resetNumbering2) U(charMapping) I(fontOffset)                    \
                B(asianOrComplexFont) B(bulletIndexOverridden) U(bulletIndex)
#define ZV_CLIP_PARA_FIELDS(B, U, I, S, N)                                                                          \
    B(justificationOverridden) U(justification) B(baseStyleIndexOverridden) U(baseStyleIndex)                      \
        U(listFormatOverridenIndex) U(listLevel) B(spaceBeforeOverridden) I(spaceBefore) B(spaceAfterOverridden)    \
            I(spaceAfter) B(lineSpacingOverridden) U(lineSpacingMethod) I(lineSpacing) B(innerTableCell)            \
                B(firstLineLeadingIndentOverridden) I(firstLineLeadingIndent) B(leadingIndentOverridden)            \
                    I(leadingIndent) B(bulletFontOverridden) S(bulletFont) B(bulletColorOverridden) U(bulletColor)  \
                        B(bulletSizeOverridden) U(bulletSize) S(bulletChar) U(defaultTabSize) U(fontAlign)          \
                            B(charWrap) B(wordWrap) B(overflow) S(tabStops) B(textDirection) B(bulletBlip)          \
                                B(bulletSchemeOverridden) N(bulletScheme)

#define ZV_CLIP_BOOL(name)                                                                                          \
public:                                                                                                             \
    bool name() const { return m_##name; }                                                                          \
    void set_##name(bool v) { m_##name = v; }                                                                       \
                                                                                                                    \
private:                                                                                                            \
    bool m_##name = false;
#define ZV_CLIP_UINT(name)                                                                                          \
public:                                                                                                             \
    uint32_t name() const { return m_##name; }                                                                      \
    void set_##name(uint32_t v) { m_##name = v; }                                                                   \
                                                                                                                    \
private:                                                                                                            \
    uint32_t m_##name = 0;
#define ZV_CLIP_INT(name)                                                                                           \
public:                                                                                                             \
    int32_t name() const { return m_##name; }                                                                       \
    void set_##name(int32_t v) { m_##name = v; }                                                                    \
                                                                                                                    \
private:                                                                                                            \
    int32_t m_##name = 0;
#define ZV_CLIP_STRING(name)                                                                                        \
public:                                                                                                             \
    const std::optional<std::u16string>& name() const { return m_##name; }                                         \
    void set_##name(std::optional<std::u16string> v) { m_##name = std::move(v); }                                   \
                                                                                                                    \
private:                                                                                                            \
    std::optional<std::u16string> m_##name;

// A character format of the clipboard's rich text.
class ClipCharFormat : public pf::Coding, public ClipFormatBase
{
    ZV_CLIP_CHAR_FIELDS(ZV_CLIP_BOOL, ZV_CLIP_UINT, ZV_CLIP_INT, ZV_CLIP_STRING)

public:
    // Not archived: the record carries real values (true once decoded).
    bool hasValidProps() const { return m_hasValidProps; }
    void setHasValidProps(bool v) { m_hasValidProps = v; }
    std::string className() const override { return "ClipCharFormat"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    // Throws CsException 1 for a key missing or of the wrong type.
    void initWithCoder(pf::Coder& coder) override;
    // Every key in archive order with its value as text ("absent" for a
    // missing string).
    std::vector<std::pair<std::string, std::string>> keys() const;

private:
    bool m_hasValidProps = false;
};

// A paragraph format of the clipboard's rich text.
class ClipParaFormat : public pf::Coding, public ClipFormatBase
{
    ZV_CLIP_PARA_FIELDS(ZV_CLIP_BOOL, ZV_CLIP_UINT, ZV_CLIP_INT, ZV_CLIP_STRING, ZV_CLIP_BOOL)

public:
    // In a list unless the override index is 0 or 2047.
    bool isInList() const { return m_listFormatOverridenIndex != 0 && m_listFormatOverridenIndex != 0x7FF; }
    // The word processor's own paragraph formatting, beside the attributes
    // above that both editors share: the paragraph's own settings and those
    // in effect through its style, each as the word processor encodes a
    // paragraph's settings, and the name and built-in number of its style.
    // Absent from other editors' records (and older boards); the archive has
    // each key only when it is present.
    const std::optional<std::vector<uint8_t>>& paragraphSettings() const { return m_paragraphSettings; }
    void set_paragraphSettings(std::optional<std::vector<uint8_t>> v) { m_paragraphSettings = std::move(v); }
    const std::optional<std::vector<uint8_t>>& effectiveSettings() const { return m_effectiveSettings; }
    void set_effectiveSettings(std::optional<std::vector<uint8_t>> v) { m_effectiveSettings = std::move(v); }
    const std::optional<std::u16string>& styleName() const { return m_styleName; }
    void set_styleName(std::optional<std::u16string> v) { m_styleName = std::move(v); }
    uint32_t styleIdentifier() const { return m_styleIdentifier; }
    void set_styleIdentifier(uint32_t v) { m_styleIdentifier = v; }

    std::string className() const override { return "ClipParaFormat"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    void initWithCoder(pf::Coder& coder) override;
    std::vector<std::pair<std::string, std::string>> keys() const;

private:
    std::optional<std::vector<uint8_t>> m_paragraphSettings, m_effectiveSettings;
    std::optional<std::u16string> m_styleName;
    uint32_t m_styleIdentifier = 0;
};

// A field of a presentation's text over the characters it shows (a slide
// number's digits, a date, a footer's text): the type of the field's
// record, the format number of a date and time, the format text of a date
// with a format of its own. Editors without such fields paste the
// characters as they are.
class ClipFieldFormat : public pf::Coding, public ClipFormatBase
{
public:
    uint32_t recordType() const { return m_recordType; }
    void set_recordType(uint32_t v) { m_recordType = v; }
    uint32_t formatIndex() const { return m_formatIndex; }
    void set_formatIndex(uint32_t v) { m_formatIndex = v; }
    const std::optional<std::u16string>& formatText() const { return m_formatText; }
    void set_formatText(std::optional<std::u16string> v) { m_formatText = std::move(v); }
    std::string className() const override { return "ClipFieldFormat"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    void initWithCoder(pf::Coder& coder) override;
    std::vector<std::pair<std::string, std::string>> keys() const;

private:
    uint32_t m_recordType = 0, m_formatIndex = 0;
    std::optional<std::u16string> m_formatText;
};

// A hyperlink of a presentation's text over the characters it covers: the
// address it goes to, or for a link to a slide the slide's number (from 1;
// 0 for an address). Editors without links paste the characters as they
// are.
class ClipLinkFormat : public pf::Coding, public ClipFormatBase
{
public:
    const std::u16string& address() const { return m_address; }
    void set_address(std::u16string v) { m_address = std::move(v); }
    uint32_t slide() const { return m_slide; }
    void set_slide(uint32_t v) { m_slide = v; }
    std::string className() const override { return "ClipLinkFormat"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    void initWithCoder(pf::Coder& coder) override;
    std::vector<std::pair<std::string, std::string>> keys() const;

private:
    std::u16string m_address;
    uint32_t m_slide = 0;
};

// Text with the character and paragraph formats laid over it, as the
// editors copy and paste it, and the fields and links it shows.
class ClipRichTextBase : public pf::Coding
{
public:
    explicit ClipRichTextBase(std::u16string text = {}) : m_text(std::move(text)) {}
    // Registers the three archived classes (once).
    static void registerClasses();

    const std::u16string& text() const { return m_text; }
    void setText(const std::u16string& t) { m_text = t; }
    const std::u16string& Text() const { return m_text; }
    size_t DocumentLength() const { return m_text.size(); }
    // Inserts into the text (a position past the end appends); the formats
    // stay where they are.
    void Insert(size_t position, const std::u16string& s);
    void ApplyParaFormat(pf::Ref<ClipParaFormat> f) { m_paraFormats.push_back(std::move(f)); }
    void ApplyCharFormat(pf::Ref<ClipCharFormat> f) { m_charFormats.push_back(std::move(f)); }
    void ApplyFieldFormat(pf::Ref<ClipFieldFormat> f) { m_fieldFormats.push_back(std::move(f)); }
    void ApplyLinkFormat(pf::Ref<ClipLinkFormat> f) { m_linkFormats.push_back(std::move(f)); }
    size_t ParagraphCount() const { return m_paraFormats.size(); }
    size_t CharRunsCount() const { return m_charFormats.size(); }
    // Null for an index past the end.
    pf::Ref<ClipParaFormat> ParaFormat(size_t index) const;
    pf::Ref<ClipCharFormat> CharFormatByInd(size_t index) const;
    // The first character format starting exactly at the position.
    pf::Ref<ClipCharFormat> CharFormat(uint32_t position) const;
    void removeParaByInd(size_t index);
    void removeCharByInd(size_t index);
    // Takes one character at the range's location out of the formats: the
    // first format holding it is shortened by one (removed when empty),
    // every later one moved one place left (never below 0).
    template <class F> static void removeRange(ClipFormatBase::Range r, std::vector<pf::Ref<F>>& formats);
    // Removes every control or format character (general categories Cc and
    // Cf: CR and LF too) but TAB from the text, its formats, its fields and
    // its links; U+2029 stays. With a map, map[i] becomes where the old
    // unit i lands (or would land) in the new text, map[old length] the new
    // length.
    void Validate(std::vector<uint32_t>* map = nullptr);
    const std::vector<pf::Ref<ClipParaFormat>>& paraFormats() const { return m_paraFormats; }
    const std::vector<pf::Ref<ClipCharFormat>>& charFormats() const { return m_charFormats; }
    const std::vector<pf::Ref<ClipFieldFormat>>& fieldFormats() const { return m_fieldFormats; }
    const std::vector<pf::Ref<ClipLinkFormat>>& linkFormats() const { return m_linkFormats; }

    std::string className() const override { return "ClipRichTextBase"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    void initWithCoder(pf::Coder& coder) override;

private:
    std::u16string m_text;
    std::vector<pf::Ref<ClipParaFormat>> m_paraFormats;
    std::vector<pf::Ref<ClipCharFormat>> m_charFormats;
    std::vector<pf::Ref<ClipFieldFormat>> m_fieldFormats;
    std::vector<pf::Ref<ClipLinkFormat>> m_linkFormats;
};
