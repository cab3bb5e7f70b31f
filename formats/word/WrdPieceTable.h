#pragma once
// The piece table: which bytes of the "WordDocument" stream hold the
// characters of each CP range, 8-bit or UTF-16.
#include <cstdint>

class WrdPieceDescr
{
public:
    WrdPieceDescr() : fc(0), prm(0), fUnicode(0), fNoParaLast(0) {}
    // Decodes a stored piece: bit 30 of the raw fc marks 8-bit text at
    // (fc without bit 30) / 2; otherwise the piece is UTF-16 at fc.
    WrdPieceDescr(uint16_t flags, uint32_t rawFc, uint16_t prm);

    uint32_t fc;
    uint16_t prm;
    uint8_t fUnicode : 1;
    uint8_t fNoParaLast : 1;
};

class WrdPieceTable
{
public:
    WrdPieceTable();
    ~WrdPieceTable();
    WrdPieceTable(const WrdPieceTable&) = delete;
    WrdPieceTable& operator=(const WrdPieceTable&) = delete;

    // n CPs and n - 1 cleared pieces; the old contents are dropped.
    void setCPCount(uint32_t n);
    uint32_t getCPCount() const { return count; }
    void setCPAt(uint32_t cp, uint32_t i);
    uint32_t getCPAt(uint32_t i) const;
    void setPCDAt(const WrdPieceDescr& piece, uint32_t i);
    const WrdPieceDescr& getPCDAt(uint32_t i) const;

    // The piece holding a CP; 1005 at or past the last CP.
    uint32_t getPcdIdxFromCP(uint32_t cp) const;
    // The stream offset of the character at a CP and whether it is UTF-16;
    // at a piece boundary the next piece answers; 1005 at or past the last CP.
    uint32_t getFCfromCP(uint32_t cp, bool& unicode) const;

    uint32_t count;

private:
    uint32_t* m_pCPs;
    WrdPieceDescr* m_pPieces;
};
