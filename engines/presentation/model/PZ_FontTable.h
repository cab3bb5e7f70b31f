#pragma once
#include <cstdint>
#include <vector>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"

class PptFontEntityAtom;

namespace ORX {
namespace PZEngine {

class FontVisitor;

// A font of the presentation's font table.
class PZ_FontBase : public ChAutoPointable, public RefCount
{
public:
    virtual CsString GetFontName() const = 0;
    virtual void accept(FontVisitor& visitor) = 0;
};

// A font named by its font-entity record, which it owns.
class PZ_FontEntity : public PZ_FontBase
{
public:
    explicit PZ_FontEntity(PptFontEntityAtom* record) : m_record(record) {}
    ~PZ_FontEntity() override;
    PZ_FontEntity(const PZ_FontEntity&) = delete;
    PZ_FontEntity& operator=(const PZ_FontEntity&) = delete;

    CsString GetFontName() const override;
    void accept(FontVisitor& visitor) override;
    PptFontEntityAtom* getRecord() const { return m_record; }

private:
    PptFontEntityAtom* m_record;
};

// A font embedded in the document, its bytes fetched on demand.
class PZ_EmbeddedFontInt : public PZ_FontBase
{
public:
    void accept(FontVisitor& visitor) override;
    virtual uint32_t GetSize() const = 0;
    // A new array with the font file's bytes, owned by the caller.
    virtual unsigned char* GetBuffer() = 0;
};

// Visits the fonts of the table by kind.
class FontVisitor
{
public:
    virtual ~FontVisitor() {}
    virtual void visit(PZ_FontEntity& font) = 0;
    virtual void visit(PZ_EmbeddedFontInt& font) = 0;
};

// The presentation's fonts; a font's position is the number text runs use.
class PZ_FontTable : public ChAutoPointable
{
public:
    uint32_t FontCount() const { return static_cast<uint32_t>(m_fonts.size()); }
    // CsException 1005 for an index past the table.
    Smart_ptr<PZ_FontBase>& Font(uint32_t index);
    const Smart_ptr<PZ_FontBase>& Font(uint32_t index) const;
    void AppendFont(const Smart_ptr<PZ_FontBase>& font);
    // Wraps the record (owned from then on) in a font entity.
    void AppendFont(PptFontEntityAtom* record);
    // The first font whose face name is exactly the name, or -1.
    int32_t GetFontIndex(const CsString& name) const;
    // Empty past the end of the table.
    CsString GetFontName(uint32_t index) const;
    void clear() { m_fonts.clear(); }
    void RemoveLast()
    {
        if (!m_fonts.empty())
            m_fonts.pop_back();
    }

private:
    std::vector<Smart_ptr<PZ_FontBase>> m_fonts;
};

} // namespace PZEngine
} // namespace ORX
