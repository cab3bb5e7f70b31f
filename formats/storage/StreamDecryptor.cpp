/*
 * Undoes the XOR or RC4 encryption of a stream in place, on bytes the stream has just read. SetKey
 * has to come before MarkEncrypted, which does nothing while no method is set; Decrypt then works
 * by method. The skip-zero XOR and 512-byte RC4 methods take the position from the caller at each
 * read and clip the read to the region. The other two advance m_position themselves, which is why
 * Seeked acts for them alone. Both RC4 methods end in DecodeRC4, which keeps one block's key
 * stream so that short reads in sequence don't generate it again.
 */
#include "formats/storage/StreamDecryptor.h"

#include "formats/storage/ArC4.h"
#include "formats/storage/RC4Keys.h"
#include "formats/storage/SecureWipe.h"

#include <cstring>

namespace SsrwOOCrypt {

StreamDecryptor::StreamDecryptor()
    : m_method(kEncryptionNone), m_hashAlgorithm(0), m_keyBits(128), m_keyBlock(-1), m_position(0), m_start(0),
      m_end(0)
{
    std::memset(m_keyMaterial, 0, sizeof m_keyMaterial);
    std::memset(m_keyStream, 0, sizeof m_keyStream);
}

StreamDecryptor::~StreamDecryptor()
{
    SecureWipe(m_keyMaterial, sizeof m_keyMaterial);
    DropKeyStream();
}

void StreamDecryptor::DropKeyStream()
{
    SecureWipe(m_keyStream, sizeof m_keyStream);
    m_keyBlock = -1;
}

void StreamDecryptor::SetKey(const unsigned char* keyMaterial, EEncryptionMethod method, uint32_t hashAlgorithm,
                             uint32_t keyBits)
{
    SecureWipe(m_keyMaterial, sizeof m_keyMaterial);
    DropKeyStream();
    // The method stays off until the key bytes are in place, so each early return below leaves
    // Decrypt doing nothing.
    m_method = kEncryptionNone;
    m_hashAlgorithm = hashAlgorithm;
    m_keyBits = keyBits;
    if (!keyMaterial)
        return;

    size_t used = 0;
    switch (method) {
    case kEncryptionXorRotate:
    case kEncryptionXorSkipZero:
        used = 16;
        break;
    case kEncryptionRC4Block512:
    case kEncryptionRC4Block1024:
        if (hashAlgorithm == kHashAlgSHA1) {
            if (RC4KeyBytes(keyBits) == 0)
                return;
            used = 20;
        } else {
            used = 5;
        }
        break;
    default:
        return;
    }
    std::memcpy(m_keyMaterial, keyMaterial, used);
    m_method = method;
}

void StreamDecryptor::MarkEncrypted(int32_t start, int32_t end, int32_t offset)
{
    if (m_method == kEncryptionNone)
        return;
    m_position = int64_t(start) + offset;
    if (m_method == kEncryptionRC4Block1024 && offset != 0)
        m_position += 4;
    m_start = start;
    m_end = end;
}

void StreamDecryptor::Decrypt(unsigned char* buffer, int32_t n, int32_t streamPos)
{
    if (!buffer || n <= 0)
        return;
    switch (m_method) {
    case kEncryptionXorRotate:
        if (m_position >= m_end)
            return;
        // The key index depends on the region's length as well as on the position.
        for (int32_t i = 0; i < n; ++i, ++m_position) {
            const unsigned char b = buffer[i];
            // With start 100, end 130 and position 105 the sum is 135, and 135 & 15 picks key byte
            // 7.
            const uint64_t index = uint64_t(m_position + int64_t(m_end) - m_start) & 15;
            // Rotates left by 3, then XORs: 0x81 becomes 0x0C before the key byte is applied, the
            // cast dropping the bits shifted past the eighth.
            buffer[i] = static_cast<unsigned char>(((b << 3) | (b >> 5)) ^ m_keyMaterial[index]);
        }
        break;
    case kEncryptionXorSkipZero: {
        m_position = streamPos;
        // Only the bytes of the read that lie inside the region: a read that
        // starts before it keeps its leading bytes as stored.
        const int64_t begin = int64_t(streamPos) - n;
        // For a 40-byte read ending at 120 and the region [100, 110), begin is 80 and only
        // buffer[20] to buffer[29] change.
        const int64_t from = begin > m_start ? begin : m_start;
        const int64_t to = int64_t(streamPos) < m_end ? int64_t(streamPos) : m_end;
        for (int64_t at = from; at < to; ++at) {
            unsigned char& b = buffer[at - begin];
            const unsigned char k = m_keyMaterial[uint64_t(at) & 15];
            // A zero byte, or one equal to its key byte, was stored as it is.
            if (b != 0 && b != k)
                b ^= k;
        }
        break;
    }
    case kEncryptionRC4Block512: {
        m_position = streamPos;
        const int64_t begin = int64_t(streamPos) - n;
        const int64_t from = begin > m_start ? begin : m_start;
        const int64_t to = int64_t(streamPos) < m_end ? int64_t(streamPos) : m_end;
        if (from < to)
            DecodeRC4(buffer + (from - begin), int32_t(to - from), from, 512);
        break;
    }
    case kEncryptionRC4Block1024:
        if (m_position >= m_end)
            return;
        DecodeRC4(buffer, n, m_position, 1024);
        m_position += n;
        break;
    default:
        break;
    }
}

void StreamDecryptor::DecodeRC4(unsigned char* buffer, int32_t n, int64_t offset, int32_t blockSize)
{
    // A negative stream offset has no key stream: such bytes stay as read.
    if (offset < 0)
        return;
    // With 512-byte blocks, 100 bytes from offset 1000 start in block 1 at 488: 24 bytes come from
    // that block and 76 from the start of block 2.
    int64_t block = offset / blockSize;
    int32_t at = int32_t(offset % blockSize);
    int32_t done = 0;
    while (done < n) {
        if (block > INT32_MAX)
            return;
        // The cached key stream is known by its block number alone. That is enough because SetKey,
        // which changes the key and the method, drops it.
        if (block != m_keyBlock) {
            unsigned char key[16];
            const int keyBytes =
                GenerateRC4key(key, m_keyMaterial, uint32_t(block), m_hashAlgorithm, m_keyBits);
            // Encrypting zeros leaves the bare key stream, which can then be applied from any
            // place in the block.
            std::memset(m_keyStream, 0, sizeof m_keyStream);
            ArC4 rc4(key, keyBytes);
            rc4.xxCrypt(m_keyStream, blockSize);
            SecureWipe(key, sizeof key);
            m_keyBlock = int32_t(block);
        }
        const int32_t take = n - done < blockSize - at ? n - done : blockSize - at;
        for (int32_t i = 0; i < take; ++i)
            buffer[done + i] ^= m_keyStream[at + i];
        done += take;
        at = 0;
        ++block;
    }
}

void StreamDecryptor::Seeked(int32_t offset, SeekOrigin origin)
{
    if (m_method != kEncryptionXorRotate && m_method != kEncryptionRC4Block1024)
        return;
    if (origin == kSeekCurrent && m_position < m_end) {
        m_position += offset;
        return;
    }
    if (origin == kSeekStart && m_position == m_end && offset < m_position) {
        m_position = offset;
        return;
    }
    // An empty region at 0 makes the m_position >= m_end tests in Decrypt return at once.
    m_position = 0;
    m_start = 0;
    m_end = 0;
}

} // namespace SsrwOOCrypt
