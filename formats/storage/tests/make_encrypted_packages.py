#!/usr/bin/python3
"""Writes encrypted open-XML packages into OUTDIR for the package tests.

"EncryptionInfo" and "EncryptedPackage" are made here from the published
Standard Encryption steps (hashlib SHA-1, python3-cryptography AES-ECB) and
the RC4 variant (version 1.1 header, MD5 keys, ARC4), and assembled into
compound files by `gsf createole` (libgsf-bin), not by our writer. Each case
is listed in OUTDIR/manifest.txt as "<file> <expected result> <stated size>".
For the Standard Encryption cases msoffcrypto-tool's decryption is written
beside them as <file>.msoff (an independent decryption to compare with).

The outputs are committed under data/packages/ (the default OUTDIR), so the
tests need neither python3-cryptography nor msoffcrypto-tool; the random
parts come from a seeded generator, so a new run writes the same content
(gsf's time stamps aside).
Run with Debian's /usr/bin/python3: make_encrypted_packages.py [OUTDIR]

make_encrypted_packages.py --encrypt PLAIN OUT PASSWORD encrypts the package
PLAIN with Standard Encryption into OUT, its msoffcrypto-tool decryption
beside it as OUT.msoff (for the fixtures of other formats' filters).
"""
import hashlib
import io
import os
import random
import struct
import subprocess
import sys
import tempfile
import zipfile

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

encrypt_one = len(sys.argv) == 5 and sys.argv[1] == "--encrypt"
out = os.path.dirname(os.path.abspath(sys.argv[3])) if encrypt_one else \
    sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "data",
                                                           "packages")
os.makedirs(out, exist_ok=True)
rng = random.Random(20240602)


def rand(n):
    return bytes(rng.randrange(256) for _ in range(n))


def small_zip():
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("[Content_Types].xml", (2024, 1, 1, 0, 0, 0)), '<?xml version="1.0"?><Types xmlns="urn:t"/>')
        z.writestr(zipfile.ZipInfo("word/document.xml", (2024, 1, 1, 0, 0, 0)), "<w:document xmlns:w=\"urn:w\">" + "text " * 200 + "</w:document>")
    return b.getvalue()


def standard_key(password, salt, key_bits=128):
    h = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    for i in range(50000):
        h = hashlib.sha1(struct.pack("<I", i) + h).digest()
    h = hashlib.sha1(h + struct.pack("<I", 0)).digest()
    x1 = hashlib.sha1(bytes(a ^ 0x36 for a in h) + b"\x36" * 44).digest()
    x2 = hashlib.sha1(bytes(a ^ 0x5C for a in h) + b"\x5C" * 44).digest()
    return (x1 + x2)[: key_bits // 8]


def aes_ecb(key, data):
    e = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return e.update(data) + e.finalize()


def pad16(data):
    return data + b"\0" * (-len(data) % 16)


def standard_info(password, key_bits=128, alg_id=0x660E, flags=0x24, salt_size=16, header_size=None,
                  version=(3, 2)):
    salt = rand(16)
    key = standard_key(password, salt, key_bits)
    csp = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    header = struct.pack("<8I", flags, 0, alg_id, 0x8004, key_bits, 0x18, 0, 0) + csp
    h = len(header) if header_size is None else header_size
    verifier = rand(16)
    verifier_hash = pad16(hashlib.sha1(verifier).digest())
    info = struct.pack("<HHII", version[0], version[1], flags, h) + header
    info += struct.pack("<I", salt_size) + salt + aes_ecb(key, verifier) + struct.pack("<I", 20)
    info += aes_ecb(key, verifier_hash)
    return info, key


def standard_package(key, data, stated=None):
    size = len(data) if stated is None else stated
    return struct.pack("<Q", size) + aes_ecb(key, pad16(data))


def rc4_variant(password, data):
    salt, verifier = rand(16), rand(16)
    h0 = hashlib.md5(password.encode("utf-16-le")).digest()
    material = hashlib.md5((h0[:5] + salt) * 16).digest()[:5]

    def rc4(block, payload):
        key = hashlib.md5(material + struct.pack("<I", block)).digest()
        d = Cipher(algorithms.ARC4(key), mode=None).encryptor()
        return d.update(payload)

    enc = rc4(0, verifier + hashlib.md5(verifier).digest())
    info = struct.pack("<HH", 1, 1) + salt + enc
    package = struct.pack("<Q", len(data))
    for n in range(0, len(data), 512):
        package += rc4(n // 512, data[n:n + 512])
    return info, package


def assemble(name, info, package):
    with tempfile.TemporaryDirectory() as d:
        for stream, data in (("EncryptionInfo", info), ("EncryptedPackage", package)):
            with open(os.path.join(d, stream), "wb") as f:
                f.write(data)
        subprocess.run(["gsf", "createole", os.path.join(out, name), os.path.join(d, "EncryptionInfo"),
                        os.path.join(d, "EncryptedPackage")], check=True, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)


def msoffcrypto_decrypt(name, password):
    import msoffcrypto
    with open(os.path.join(out, name), "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        office.load_key(password=password, verify_password=True)
        with open(os.path.join(out, name + ".msoff"), "wb") as o:
            office.decrypt(o)


if encrypt_one:
    with open(sys.argv[2], "rb") as f:
        data = f.read()
    info, key = standard_info(sys.argv[4])
    assemble(os.path.basename(sys.argv[3]), info, standard_package(key, data))
    msoffcrypto_decrypt(os.path.basename(sys.argv[3]), sys.argv[4])
    sys.exit(0)

data = small_zip()
with open(os.path.join(out, "plain.zip"), "wb") as f:
    f.write(data)
manifest = []

info, key = standard_info("Password1234_")
assemble("standard.docx", info, standard_package(key, data))
msoffcrypto_decrypt("standard.docx", "Password1234_")
manifest.append(("standard.docx", 1, len(data)))

info, key = standard_info("VelvetSweatshop", version=(4, 2))
assemble("default.docx", info, standard_package(key, data))
msoffcrypto_decrypt("default.docx", "VelvetSweatshop")
manifest.append(("default.docx", 1, len(data)))

# A package of exactly 100 bytes: the whole last block is written (112 bytes).
info, key = standard_info("Password1234_")
assemble("size100.docx", info, standard_package(key, data[:100]))
manifest.append(("size100.docx", 1, 100))

info, key = standard_info("Password1234_", key_bits=256, alg_id=0x6610)
assemble("aes256.docx", info, standard_package(key, data))
manifest.append(("aes256.docx", -46, len(data)))

info, package = rc4_variant("Zelvane-RC4", data)
assemble("rc4variant.docx", info, package)
manifest.append(("rc4variant.docx", 0, len(data)))

# Agile: version 4.4, reserved 0x40, then XML where a header size would be.
agile = struct.pack("<HHI", 4, 4, 0x40) + b'<?xml version="1.0" encoding="UTF-8"?><encryption/>'
assemble("agile.docx", agile, struct.pack("<Q", 16) + rand(16))
manifest.append(("agile.docx", 0, 0))

# RC4 CryptoAPI flags (no AES bit): not handled here.
info, key = standard_info("Password1234_", flags=0x04)
assemble("cryptoapi.docx", info, standard_package(key, data))
manifest.append(("cryptoapi.docx", 0, 0))

# Damaged headers and packages.
info, key = standard_info("Password1234_")
assemble("truncated-header.docx", info[:60], standard_package(key, data))
manifest.append(("truncated-header.docx", 0, 0))
assemble("truncated-verifier.docx", info[:-10], standard_package(key, data))
manifest.append(("truncated-verifier.docx", 19, 0))
info, key = standard_info("Password1234_", header_size=0xFFFFFFF0)
assemble("huge-header.docx", info, standard_package(key, data))
manifest.append(("huge-header.docx", 0, 0))
info, key = standard_info("Password1234_", salt_size=1000)
assemble("salt1000.docx", info, standard_package(key, data))
manifest.append(("salt1000.docx", 0, 0))
info, key = standard_info("Password1234_")
assemble("short-package.docx", info, standard_package(key, data, stated=len(data) + 4096))
manifest.append(("short-package.docx", 15, 0))
info, package = rc4_variant("Zelvane-RC4", data)
assemble("short-rc4.docx", info, package[:-10])
manifest.append(("short-rc4.docx", 15, 0))

# A compound file without the two streams.
assemble_dir = tempfile.mkdtemp()
with open(os.path.join(assemble_dir, "WordDocument"), "wb") as f:
    f.write(b"\0" * 600)
subprocess.run(["gsf", "createole", os.path.join(out, "nostreams.doc"), os.path.join(assemble_dir, "WordDocument")],
               check=True, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
os.remove(os.path.join(assemble_dir, "WordDocument"))
os.rmdir(assemble_dir)
manifest.append(("nostreams.doc", -46, 0))

with open(os.path.join(out, "manifest.txt"), "w") as f:
    for name, result, size in manifest:
        f.write("%s %d %d\n" % (name, result, size))
