#pragma once
#include <cstdint>

#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

// A section colour: the position of its name in PossibleColors.
class ExcelContentFormatColor
{
public:
    explicit ExcelContentFormatColor(int index) : colorIndex(index) {}
    virtual ~ExcelContentFormatColor() {}

    int colorIndex;
};

// The section colour names, in index order: black, white, red, green, blue,
// yellow, magenta, cyan.
extern const char* const PossibleColors[8];

// One section of a number-format code, classified.
class ExcelContentFormatClause
{
public:
    enum ClauseType
    {
        EUnclassified = -1,
        EEmpty = 0,
        EGeneral = 1,
        EText = 2,
        ENumber = 3,
        EDateTime = 4
    };
    enum NumberKind
    {
        ENoKind = -1,
        EPlain = 0,
        EPercent = 1,
        EScientific = 2,
        ECurrency = 3,
        EFraction = 4
    };
    enum DateTimeClauseType
    {
        ENeither = -1,
        EDateOnly = 0,
        ETimeOnly = 1,
        EDateAndTime = 2
    };

    ExcelContentFormatClause();
    ExcelContentFormatClause(const ExcelContentFormatClause&) = delete;
    ExcelContentFormatClause& operator=(const ExcelContentFormatClause&) = delete;
    virtual ~ExcelContentFormatClause();

    // Replaces the code and classifies it.
    void SetCode(const CsString& code);
    void DetermineType();
    // Takes the colour over (null for none).
    void SetColor(ExcelContentFormatColor* c);

    int32_t clauseType;
    int32_t numberKind;
    DateTimeClauseType dateTimeClauseType;
    ExcelContentFormatColor* color;
    CsString code;
};

// A number format: an identifier and an Excel number-format code, split into
// up to four sections on the first query.
class ExcelContentFormat
{
public:
    ExcelContentFormat();
    ExcelContentFormat(int id, const CsString& code);
    // Copies the id and the code; the copy parses again when asked.
    ExcelContentFormat(const ExcelContentFormat& other);
    ExcelContentFormat& operator=(const ExcelContentFormat& other);
    virtual ~ExcelContentFormat();

    void Init(int id, const CsString& code);
    int GetId() const { return m_id; }
    const CsString& GetOriginalFormatCode() const { return m_code; }
    const CsString& GetNormalizedFormatCode() const { return m_code; }
    bool operator==(const CsString& code) const { return m_code == code; }

    // Splits the code into sections (done lazily by the queries below).
    void Parse() const;
    const ExcelContentFormatClause* GetTextClause() const;
    bool HasTextClause() const;
    bool HasNumericClauses() const;
    int NumNumericClauses() const;
    // The section that formats the value; may be null.
    const ExcelContentFormatClause* GetRelevantNumericClause(double value) const;
    bool IsDateFormat() const;
    bool IsDateFormat(ExcelContentFormatClause::DateTimeClauseType& kind) const;
    // Section i (0-3) or null.
    const ExcelContentFormatClause* GetClause(int i) const;
    int TextClauseIndex() const;
    bool UsesThousandsSeparator() const;
    void Clear();

private:
    void ensureParsed() const;
    void clearSections() const;

    int32_t m_id;
    CsString m_code;
    // A cache of the code, filled inside const queries; no lock, so one
    // format must not be queried from two threads at once.
    mutable ExcelContentFormatClause* m_sections[4];
    mutable int32_t m_textClauseIndex;
    mutable bool m_usesThousandsSeparator;
};

} // namespace TB_Engine
} // namespace ORX
