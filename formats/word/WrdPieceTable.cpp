/*
 * Maps character positions to stream offsets with two parallel arrays: n CPs bound n - 1 pieces,
 * and piece i covers CP i up to, but not including, CP i + 1. setCPCount sizes both arrays and has
 * to come before the setters. The lookups bisect, so the caller must have stored the CPs in
 * ascending order by then.
 */
#include "formats/word/WrdPieceTable.h"

#include "foundation/base/CsException.h"

WrdPieceDescr::WrdPieceDescr(uint16_t flags, uint32_t rawFc, uint16_t prmValue)
    : fc(rawFc), prm(prmValue), fUnicode(1), fNoParaLast(flags & 1u)
{
    // For example, raw 0x40000800 is 8-bit text at 0x800 / 2 = 0x400.
    if (rawFc & 0x40000000u) {
        fUnicode = 0;
        fc = (rawFc & ~0x40000000u) / 2;
    }
}

WrdPieceTable::WrdPieceTable() : count(0), m_pCPs(nullptr), m_pPieces(nullptr) {}

WrdPieceTable::~WrdPieceTable()
{
    delete[] m_pCPs;
    delete[] m_pPieces;
}

void WrdPieceTable::setCPCount(uint32_t n)
{
    delete[] m_pCPs;
    delete[] m_pPieces;
    // Cleared before the allocations, so a failing new leaves an empty table instead of freed
    // pointers.
    m_pCPs = nullptr;
    m_pPieces = nullptr;
    count = 0;
    if (n == 0)
        return;
    m_pCPs = new uint32_t[n]();
    m_pPieces = n > 1 ? new WrdPieceDescr[n - 1] : nullptr;
    count = n;
}

void WrdPieceTable::setCPAt(uint32_t cp, uint32_t i)
{
    if (i >= count)
        throw CsException(1005);
    m_pCPs[i] = cp;
}

uint32_t WrdPieceTable::getCPAt(uint32_t i) const
{
    if (i >= count)
        throw CsException(1005);
    return m_pCPs[i];
}

void WrdPieceTable::setPCDAt(const WrdPieceDescr& piece, uint32_t i)
{
    // Zero is tested first because count - 1 is unsigned and would wrap.
    if (count == 0 || i >= count - 1)
        throw CsException(1005);
    m_pPieces[i] = piece;
}

const WrdPieceDescr& WrdPieceTable::getPCDAt(uint32_t i) const
{
    if (count == 0 || i >= count - 1)
        throw CsException(1005);
    return m_pPieces[i];
}

uint32_t WrdPieceTable::getPcdIdxFromCP(uint32_t cp) const
{
    // The smallest i >= 1 with cp < CP i, found by bisection over the
    // ascending CPs.
    if (count < 2 || cp >= m_pCPs[count - 1])
        throw CsException(1005);
    // With CPs 0, 10, 25 and cp 10, mid 1 fails 10 < 10, lo becomes 2 and piece 1 is returned.
    uint32_t lo = 1, hi = count - 1;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (cp < m_pCPs[mid])
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo - 1;
}

uint32_t WrdPieceTable::getFCfromCP(uint32_t cp, bool& unicode) const
{
    if (count < 2 || cp >= m_pCPs[count - 1])
        throw CsException(1005);
    const uint32_t i = getPcdIdxFromCP(cp);
    // At a boundary CP i equals cp and piece i is the one found.
    const WrdPieceDescr& piece = m_pPieces[i];
    unicode = piece.fUnicode != 0;
    return piece.fc + (cp - m_pCPs[i]) * (unicode ? 2u : 1u);
}
