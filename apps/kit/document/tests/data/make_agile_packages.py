#!/usr/bin/python3
"""Agile-encrypted packages (EncryptionInfo version 4.4, as current Office
encrypts with a password) of two of the project's own files:

  agile.docx   openxml/docx/tests/data/lo.docx
  agile.xlsx   openxml/xlsx/tests/data/lo.xlsx
  agile.pptx   apps/presentation/gui/tests/data/shapes.pptx

both with the password "Zelvane-Agile": AES-256 in 4096-byte segments, keys
from SHA-512 over 100,000 rounds, the data-integrity HMAC included. The
compound file is written by gsf (libgsf-bin). Each result is decrypted
again by python3-msoffcrypto-tool with the password and must give back its
source byte for byte.

  make_agile_packages.py [NAME...]   (all of them, or only the ones named)"""
import base64
import hashlib
import hmac
import io
import os
import random
import struct
import subprocess
import sys
import tempfile

import msoffcrypto
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..", "..")
PASSWORD = "Zelvane-Agile"
SOURCES = (("openxml/docx/tests/data/lo.docx", "agile.docx"), ("openxml/xlsx/tests/data/lo.xlsx", "agile.xlsx"),
           ("apps/presentation/gui/tests/data/shapes.pptx", "agile.pptx"))
SPIN = 100000
SEGMENT = 4096
# The block keys of the standard's password key encryptor and data integrity.
VERIFIER_INPUT, VERIFIER_VALUE, KEY_VALUE = bytes.fromhex("fea7d2763b4b9e79"), bytes.fromhex("d7aa0f6d3061344e"), \
    bytes.fromhex("146e0be7abacd0d6")
HMAC_KEY, HMAC_VALUE = bytes.fromhex("5fb2ad010cb9e1f6"), bytes.fromhex("a0677f02b22c8433")


def aes(key, iv, data):
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return encryptor.update(data) + encryptor.finalize()


def padded(data, size=16):
    return data + b"\0" * (-len(data) % size)


def password_key(salt, block):
    h = hashlib.sha512(salt + PASSWORD.encode("utf-16-le")).digest()
    for i in range(SPIN):
        h = hashlib.sha512(struct.pack("<I", i) + h).digest()
    return hashlib.sha512(h + block).digest()[:32]


def encrypt(data, rng):
    secret = bytes(rng.randrange(256) for _ in range(32))
    key_salt = bytes(rng.randrange(256) for _ in range(16))
    password_salt = bytes(rng.randrange(256) for _ in range(16))
    package = struct.pack("<Q", len(data))
    for i in range(0, len(data), SEGMENT):
        iv = hashlib.sha512(key_salt + struct.pack("<I", i // SEGMENT)).digest()[:16]
        package += aes(secret, iv, padded(data[i:i + SEGMENT]))
    hmac_key = bytes(rng.randrange(256) for _ in range(64))
    hmac_value = hmac.new(hmac_key, package, hashlib.sha512).digest()
    encrypted_hmac_key = aes(secret, hashlib.sha512(key_salt + HMAC_KEY).digest()[:16], hmac_key)
    encrypted_hmac_value = aes(secret, hashlib.sha512(key_salt + HMAC_VALUE).digest()[:16], hmac_value)
    verifier = bytes(rng.randrange(256) for _ in range(16))
    verifier_input = aes(password_key(password_salt, VERIFIER_INPUT), password_salt, verifier)
    verifier_value = aes(password_key(password_salt, VERIFIER_VALUE), password_salt, hashlib.sha512(verifier).digest())
    key_value = aes(password_key(password_salt, KEY_VALUE), password_salt, secret)
    b64 = lambda b: base64.b64encode(b).decode()  # noqa: E731
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
           '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
           'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
           'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s"/>'
           '<dataIntegrity encryptedHmacKey="%s" encryptedHmacValue="%s"/><keyEncryptors>'
           '<keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<p:encryptedKey spinCount="%d" saltSize="16" blockSize="16" keyBits="256" hashSize="64" '
           'cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s" '
           'encryptedVerifierHashInput="%s" encryptedVerifierHashValue="%s" encryptedKeyValue="%s"/>'
           '</keyEncryptor></keyEncryptors></encryption>') % (
        b64(key_salt), b64(encrypted_hmac_key), b64(encrypted_hmac_value), SPIN, b64(password_salt),
        b64(verifier_input), b64(verifier_value), b64(key_value))
    info = struct.pack("<HHI", 4, 4, 0x40) + xml.encode("utf-8")
    return info, package


def main():
    wanted = set(sys.argv[1:])
    for source, name in SOURCES:
        if wanted and name not in wanted:
            continue
        with open(os.path.join(ROOT, source), "rb") as f:
            data = f.read()
        info, package = encrypt(data, random.Random(name))
        target = os.path.join(HERE, name)
        with tempfile.TemporaryDirectory() as d:
            for stream, content in (("EncryptionInfo", info), ("EncryptedPackage", package)):
                with open(os.path.join(d, stream), "wb") as f:
                    f.write(content)
            subprocess.run(["gsf", "createole", target, os.path.join(d, "EncryptionInfo"),
                            os.path.join(d, "EncryptedPackage")], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        with open(target, "rb") as f:
            office = msoffcrypto.OfficeFile(f)
            if office.type != "agile":
                raise RuntimeError("%s is read as %s" % (name, office.type))
            office.load_key(password=PASSWORD, verify_password=True)
            out = io.BytesIO()
            office.decrypt(out, verify_integrity=True)
        if out.getvalue() != data:
            raise RuntimeError("%s does not decrypt to %s" % (name, source))
        print("%s: %d bytes, decrypts to %s" % (name, os.path.getsize(target), source))


if __name__ == "__main__":
    main()
