#pragma once
#include <cstdint>

// Key derivation and password checks of the RC4 and RC4 CryptoAPI encryption
// of binary Word and Excel documents. The compound-file stream class offers
// these as its static helpers; they are pure functions of their arguments.
namespace SsrwOOCrypt {

// The CryptoAPI algorithm id of SHA-1: as a hash algorithm it selects SHA-1
// block keys; any other value selects MD5 block keys.
constexpr uint32_t kHashAlgSHA1 = 0x8004;

// The RC4 key size in bytes for a CryptoAPI key size in bits, or 0 when the
// size is refused (outside 40 to 128 or not a multiple of 8). 0 bits is taken
// as 40, as a header with KeySize 0 means.
int RC4KeyBytes(uint32_t keyBits);

// The RC4 key of one block, written to outKey16 (16 bytes, unused tail bytes
// zero); returns the number of key bytes to give ArC4, or 0 (and a zeroed
// outKey16) for a refused key size.
// - hashAlgorithm kHashAlgSHA1: SHA-1(keyMaterial[0..19] || LE32 block); the
//   key is its first keyBits / 8 bytes, and for 40 bits those 5 bytes followed
//   by 11 zero bytes (a 16-byte key).
// - otherwise: MD5(keyMaterial[0..4] || LE32 block), 16 bytes; keyBits unused.
int GenerateRC4key(unsigned char* outKey16, const unsigned char* keyMaterial, uint32_t block,
                   uint32_t hashAlgorithm, uint32_t keyBits = 128);

// Password check of RC4 with MD5. Hashes at most the first 15 password units.
// Decrypts the two verifier buffers (16 bytes each) in place with one key
// stream of block 0. Returns 0 and writes the 5 bytes of key material when
// the password is right; returns 1 (and zeroes outKeyMaterial5) otherwise.
int VerifyRC4pwd(const unsigned char* salt16, unsigned char* encryptedVerifier16,
                 unsigned char* encryptedVerifierHash16, const unsigned short* password, int passwordLength,
                 unsigned char* outKeyMaterial5);

// Password check of RC4 CryptoAPI: key material = SHA-1(salt || password as
// UTF-16LE), 20 bytes. Decrypts the verifier (16 bytes) and the verifier
// hash (20 bytes) in place with one key stream of block 0 keyed for keyBits.
// Returns 0 and writes the key material when the password is right; 1
// otherwise (outKeyMaterial20 zeroed), and 1 without touching the buffers
// for a refused key size.
int VerifyRC4_SHApwd(const unsigned char* salt16, unsigned char* encryptedVerifier16,
                     unsigned char* encryptedVerifierHash20, const unsigned short* password, int passwordLength,
                     unsigned char* outKeyMaterial20, uint32_t keyBits = 128);

} // namespace SsrwOOCrypt
