#!/usr/bin/python3
"""Independent checks of the platform store with Python's own modules.

plist-write DIR      writes property lists of every type with plistlib, and
                     beside each NAME.plist the dump our reader must give
                     (NAME.expected), in archive-dump's format
plist-dump FILE      reads a property list we wrote with plistlib and prints
                     the same dump
secrets HOME KEY S   opens HOME/Library/Keychain/items.zvk with AESGCM and
                     the key file, prints each item's class, service or
                     server and account, and the secret's hex; then lists
                     every file under HOME that holds the secret S in UTF-8
                     or UTF-16LE ("clear: PATH")
modes ROOT           prints the mode of every file and folder under ROOT
"""
import datetime
import math
import os
import plistlib
import sys


def quote(s):
    out = '"'
    b = s.encode('utf-16-le', 'surrogatepass')
    for i in range(0, len(b), 2):
        u = b[i] | b[i + 1] << 8
        if u in (0x22, 0x5C):
            out += '\\' + chr(u)
        elif 0x20 <= u < 0x7F:
            out += chr(u)
        else:
            out += '\\u%04x' % u
    return out + '"'


def real(x):
    if math.isnan(x):
        return 'nan'
    if math.isinf(x):
        return '-inf' if x < 0 else 'inf'
    return '%.17g' % x


def dump(v, level):
    pad = '  ' * (level + 1)
    if isinstance(v, bool):
        return 'true\n' if v else 'false\n'
    if isinstance(v, int):
        return 'integer %d\n' % v
    if isinstance(v, float):
        return 'real ' + real(v) + '\n'
    if isinstance(v, datetime.datetime):
        return 'date ' + v.strftime('%Y-%m-%dT%H:%M:%SZ') + '\n'
    if isinstance(v, str):
        return 'string ' + quote(v) + '\n'
    if isinstance(v, bytes):
        text = 'data %d' % len(v)
        if v:
            text += ' ' + v[:64].hex()
        if len(v) > 64:
            text += ' ...'
        return text + '\n'
    if isinstance(v, list):
        return 'array %d\n' % len(v) + ''.join(pad + dump(e, level + 1) for e in v)
    if isinstance(v, dict):
        keys = sorted(v, key=lambda k: k.encode('utf-16-be', 'surrogatepass'))
        return 'dictionary %d\n' % len(v) + ''.join(pad + quote(k) + ' ' + dump(v[k], level + 1) for k in keys)
    raise TypeError(type(v))


CASES = {
    'string': 'plain text',
    'unicode': 'caf\u00e9 \u4e2d\u6587 \U0001F600 & <tag> "q" \\ \t\nline',
    'empty-string': '',
    'integer': 42,
    'negative': -9223372036854775808,
    'largest': 9223372036854775807,
    'real': 3.14159,
    'small-real': 1e-300,
    'whole-real': 2.0,
    'true': True,
    'false': False,
    'date': datetime.datetime(2024, 2, 29, 13, 45, 7),
    'data': bytes(range(200)),
    'empty-data': b'',
    'array': [1, 'two', 3.5, False, [b'\x00\xff'], {}],
    'empty-array': [],
    'dict': {'b': 1, 'a': 'x', '\u00e9': [True], 'nested': {'deep': {'deeper': [datetime.datetime(1999, 12, 31, 23, 59, 59)]}}},
    'empty-dict': {},
}


def plist_write(folder):
    for name, value in CASES.items():
        for fmt in ('xml',):
            with open(os.path.join(folder, name + '.plist'), 'wb') as f:
                plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=False)
            with open(os.path.join(folder, name + '.expected'), 'w', encoding='ascii') as f:
                f.write('property list\nroot ' + dump(value, 0))


def plist_dump(path):
    with open(path, 'rb') as f:
        value = plistlib.load(f)
    sys.stdout.write('property list\nroot ' + dump(value, 0))


def secrets(home, key_path, secret):
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
    with open(key_path, 'rb') as f:
        key = f.read()
    with open(os.path.join(home, 'Library/Keychain/items.zvk'), 'rb') as f:
        blob = f.read()
    header, body = blob[:20], blob[20:]
    assert header[:8] == b'ZVKC\x01\x00\x00\x00', header[:8]
    plain = AESGCM(key).decrypt(header[8:20], body, header)
    for item in plistlib.loads(plain):
        who = item.get('service', item.get('server', ''))
        print('%s %s %s %s' % (item['class'], who, item.get('account', ''), item['secret'].hex()))
    needles = [secret.encode('utf-8'), secret.encode('utf-16-le')]
    for folder, _, files in os.walk(home):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                content = f.read()
            if any(n in content for n in needles):
                print('clear: ' + os.path.relpath(path, home))


def modes(root):
    for folder, dirs, files in os.walk(root):
        for name in sorted(dirs) + sorted(files):
            path = os.path.join(folder, name)
            print('%o %s' % (os.stat(path).st_mode & 0o7777, os.path.relpath(path, root)))


if __name__ == '__main__':
    command = sys.argv[1]
    if command == 'plist-write':
        plist_write(sys.argv[2])
    elif command == 'plist-dump':
        plist_dump(sys.argv[2])
    elif command == 'secrets':
        secrets(sys.argv[2], sys.argv[3], sys.argv[4])
    elif command == 'modes':
        modes(sys.argv[2])
    else:
        sys.exit('unknown command ' + command)
