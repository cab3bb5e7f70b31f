#include "foundation/xml/XmlName.h"
#include "foundation/xml/Literals.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

namespace {

// Incremental form of the piece hash: a CRC-16/XMODEM byte step that takes a
// whole 16-bit unit, followed by two Fletcher-style sums modulo 65535.
struct PieceHash
{
    uint16_t crc = 0;
    uint32_t s1 = 0xFFFFu;
    uint32_t s2 = 0xFFFFu;

    void Add(unsigned short u)
    {
        uint32_t x = static_cast<uint16_t>((crc << 8) | (crc >> 8));
        x = (x ^ u) & 0xFFFFu;
        x ^= (x & 0xFFu) >> 4;
        x = (x ^ (x << 12)) & 0xFFFFu;
        x = (x ^ ((x & 0xFFu) << 5)) & 0xFFFFu;
        crc = static_cast<uint16_t>(x);
        s1 += (static_cast<uint32_t>(crc) ^ u) % 65535u;
        s2 += s1 % 65535u;
    }

    unsigned int Code() const
    {
        return ((s2 & 0xFFu) << 24) | ((s1 & 0xFFFu) << 12) | (crc & 0xFFFu);
    }
};

// One finished piece: its code and where its text lies in the name.
struct Piece
{
    unsigned int code = 0;
    const unsigned short* text = nullptr;
    std::size_t length = 0;
};

// The namespace piece of the last name that had one, with its code: nearly
// every name of a part repeats it, and comparing is much cheaper than hashing.
struct FirstPieceCache
{
    unsigned short text[128];
    std::size_t length = ~std::size_t(0);
    unsigned int code = 0;
};
thread_local FirstPieceCache t_firstPiece;

// Splits the parser's name into pieces and assigns them: the first and second
// separated pieces are saved (a later separator overwrites the second), the
// last piece is finished at the end; a piece whose code is 0 counts as absent.
void Split(unsigned short const* name, Piece& prefix, Piece& local, Piece& ns)
{
    Piece first, second, current;
    PieceHash hash;
    const unsigned short* start = name;
    const unsigned short* p = name;
    if (p)
    {
        const unsigned short* separator = p;
        while (*separator && *separator != 0x000A)
            ++separator;
        if (*separator == 0x000A)
        {
            // The first piece, its code from the cache when it is the last one's.
            FirstPieceCache& cache = t_firstPiece;
            const std::size_t length = static_cast<std::size_t>(separator - p);
            if (length != cache.length || !std::equal(p, separator, cache.text))
            {
                PieceHash piece;
                for (const unsigned short* q = p; q != separator; ++q)
                    piece.Add(*q);
                cache.code = piece.Code();
                cache.length = length <= 128 ? length : ~std::size_t(0);
                if (length <= 128)
                    std::copy(p, separator, cache.text);
                first.code = piece.Code();
            }
            else
                first.code = cache.code;
            first.text = p;
            first.length = length;
            start = separator + 1;
            p = start;
        }
        for (; *p; ++p)
        {
            if (*p == 0x000A)
            {
                current.code = hash.Code();
                current.text = start;
                current.length = static_cast<std::size_t>(p - start);
                if (first.code == 0)
                    first = current;
                else
                    second = current;
                hash = PieceHash();
                start = p + 1;
            }
            else
                hash.Add(*p);
        }
    }
    Piece last;
    last.code = hash.Code();
    last.text = start;
    last.length = static_cast<std::size_t>(p - start);

    if (first.code == 0)
        local = last;
    else if (second.code == 0)
    {
        if (last.code == 0)
            local = first;
        else
        {
            ns = first;
            local = last;
        }
    }
    else
    {
        ns = first;
        local = second;
        prefix = last;
    }
}

} // namespace

unsigned int AsciiNameCode(const char* text)
{
    std::vector<unsigned short> units;
    for (; *text; ++text)
        units.push_back(static_cast<unsigned char>(*text));
    return NameCode(units.data(), units.size());
}

unsigned int NameCode(const unsigned short* units, std::size_t count)
{
    PieceHash hash;
    for (std::size_t i = 0; i < count; ++i)
        hash.Add(units[i]);
    return hash.Code();
}

XmlName::XmlName(unsigned short const* name)
{
    Piece prefix, local, ns;
    Split(name, prefix, local, ns);
    m_prefix = prefix.code;
    m_local = local.code;
    m_namespace = ns.code;
}

XmlName XmlName::FromParser(unsigned short const* name)
{
    Piece prefix, local, ns;
    Split(name, prefix, local, ns);
    const Piece* pieces[] = {&prefix, &local, &ns};
    for (const Piece* piece : pieces)
        if (piece->code != 0 && piece->text)
            Literals::Record(piece->code, piece->text, piece->length);
    return XmlName(prefix.code, local.code, ns.code);
}

} } // namespace ORX::OfficeOpenXML
