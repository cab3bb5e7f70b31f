#!/usr/bin/python3
"""Writes the reference tables of the storage cryptography tests.

data/crypto_primitives.txt: MD5, SHA-1 (hashlib), Base64 (base64), RC4 and
AES-CBC with a zero chaining value (python3-cryptography) over seeded random
inputs. One case a line: "<kind> <hex fields...>".

data/rc4_documents.txt: password verifiers and a 3 KiB payload for RC4 with
MD5 and for RC4 CryptoAPI with 40-, 56- and 128-bit keys, encrypted the way
binary Word (512-byte blocks) and Excel (1024-byte blocks) documents are; each
case is confirmed with msoffcrypto-tool before it is written.

Run with Debian's /usr/bin/python3 (python3-cryptography and
python3-msoffcrypto-tool installed); the output is deterministic.
"""
import base64
import hashlib
import io
import os
import random
import struct

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from msoffcrypto.method.rc4 import DocumentRC4
from msoffcrypto.method.rc4_cryptoapi import DocumentRC4CryptoAPI

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20240516)


def rbytes(n):
    return bytes(rng.getrandbits(8) for _ in range(n))


def rc4(key, data):
    return Cipher(algorithms.ARC4(key), mode=None).encryptor().update(data)


def primitives():
    lines = []
    hash_lengths = [0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 200, 1000]
    for n in hash_lengths:
        data = rbytes(n)
        lines.append("md5 %s %s" % (data.hex() or "-", hashlib.md5(data).hexdigest()))
        lines.append("sha1 %s %s" % (data.hex() or "-", hashlib.sha1(data).hexdigest()))
    for n in list(range(0, 10)) + [31, 32, 33, 100]:
        data = rbytes(n)
        lines.append("b64 %s %s" % (data.hex() or "-", base64.b64encode(data).decode() or "-"))
    for key_len in (5, 7, 8, 10, 16, 20, 24, 32):
        key = rbytes(key_len)
        data = rbytes(rng.randrange(1, 300))
        lines.append("rc4 %s %s %s" % (key.hex(), data.hex(), rc4(key, data).hex()))
    for key_len in (16, 24, 32):
        for n in (16, 20, 48, 61, 64):
            key = rbytes(key_len)
            plain = rbytes(n)
            padded = plain + bytes(-n % 16)
            enc = Cipher(algorithms.AES(key), modes.CBC(bytes(16))).encryptor()
            lines.append("aescbc %s %s %s" % (key.hex(), plain.hex(), enc.update(padded).hex()))
    return lines


def block_key(kind, key_bits, material, block):
    b = struct.pack("<I", block)
    if kind == "md5":
        return hashlib.md5(material[:5] + b).digest()
    digest = hashlib.sha1(material + b).digest()
    if key_bits == 40:
        return digest[:5] + bytes(11)
    return digest[: key_bits // 8]


def encrypt_blocks(kind, key_bits, material, data, size):
    out = b""
    for n in range(0, len(data), size):
        out += rc4(block_key(kind, key_bits, material, n // size), data[n : n + size])
    return out


def documents():
    lines = []
    cases = [("md5", 128, "password1"), ("md5", 128, "fifteen-chars!!"), ("md5", 128, "Zelvane \u00e4\u00df\u20ac!"),
             ("capi", 40, "secret"), ("capi", 56, "Kennwort"), ("capi", 128, "p\u00e4ss w\u00f6rd 128")]
    for kind, key_bits, password in cases:
        salt = rbytes(16)
        verifier = rbytes(16)
        pw = password.encode("utf-16-le")
        if kind == "md5":
            h0 = hashlib.md5(pw).digest()
            material = hashlib.md5((h0[:5] + salt) * 16).digest()[:5]
            verifier_hash = hashlib.md5(verifier).digest()
        else:
            material = hashlib.sha1(salt + pw).digest()
            verifier_hash = hashlib.sha1(verifier).digest()
        sealed = rc4(block_key(kind, key_bits, material, 0), verifier + verifier_hash)
        enc_verifier, enc_hash = sealed[:16], sealed[16:]
        payload = rbytes(3072)
        enc512 = encrypt_blocks(kind, key_bits, material, payload, 512)
        enc1024 = encrypt_blocks(kind, key_bits, material, payload, 1024)

        # Confirm with an independent implementation of the format.
        if kind == "md5":
            assert DocumentRC4.verifypw(password, salt, enc_verifier, enc_hash)
            assert not DocumentRC4.verifypw(password + "x", salt, enc_verifier, enc_hash)
            assert DocumentRC4.decrypt(password, salt, io.BytesIO(enc512), 512).read() == payload
            assert DocumentRC4.decrypt(password, salt, io.BytesIO(enc1024), 1024).read() == payload
        else:
            assert DocumentRC4CryptoAPI.verifypw(password, salt, key_bits, enc_verifier, enc_hash)
            assert not DocumentRC4CryptoAPI.verifypw(password + "x", salt, key_bits, enc_verifier, enc_hash)
            assert DocumentRC4CryptoAPI.decrypt(password, salt, key_bits, io.BytesIO(enc512), 512).read() == payload
            assert DocumentRC4CryptoAPI.decrypt(password, salt, key_bits, io.BytesIO(enc1024), 1024).read() == payload

        lines.append("case %s %d" % (kind, key_bits))
        lines.append("password %s" % pw.hex())
        lines.append("salt %s" % salt.hex())
        lines.append("verifier %s" % enc_verifier.hex())
        lines.append("verifierhash %s" % enc_hash.hex())
        lines.append("material %s" % material.hex())
        lines.append("plain %s" % payload.hex())
        lines.append("enc512 %s" % enc512.hex())
        lines.append("enc1024 %s" % enc1024.hex())
    return lines


def write(name, lines):
    with open(os.path.join(HERE, "data", name), "w") as f:
        f.write("\n".join(lines) + "\n")


write("crypto_primitives.txt", primitives())
write("rc4_documents.txt", documents())
