#!/usr/bin/python3
"""Independent views of the document properties of a compound file, for the
property-set tests, from python3-olefile and gsf (libgsf-bin).

    olefile_props.py metadata FILE        olefile's get_metadata(), one
                                          `attribute<TAB>repr(value)` per line
    olefile_props.py user FILE            the user-defined properties as
                                          `gsf props` shows them
    olefile_props.py check FILE LISTING   compares a `zelvane cfb-props`
                                          listing with both; prints each
                                          difference, exit status 1 if any
"""
import datetime
import hashlib
import subprocess
import sys

import olefile

SET_ATTRIBS = {'summary': olefile.OleMetadata.SUMMARY_ATTRIBS,
               'document': olefile.OleMetadata.DOCSUM_ATTRIBS}
EPOCH_1601 = datetime.datetime(1601, 1, 1)


def metadata(path):
    ole = olefile.OleFileIO(path)
    meta = ole.get_metadata()
    ole.close()
    return meta


def gsf_user(path):
    """{name: value text} of the user-defined properties (names without ':')."""
    names = subprocess.run(['gsf', 'listprops', path], capture_output=True, text=True,
                           check=True).stdout.split()
    names = [n for n in names if ':' not in n]
    if not names:
        return {}
    out = subprocess.run(['gsf', 'props', path] + names, capture_output=True, text=True,
                         check=True).stdout
    values = {}
    for line in out.splitlines():
        name, _, value = line.partition(': \t= ')
        values[name] = value
    return values


def text_of(raw, codepage):
    encoding = {65001: 'utf-8', 1252: 'cp1252'}.get(codepage & 0xFFFF, 'latin-1')
    return raw.decode(encoding)


def shown(value, vt, pid, codepage):
    """What cfb-props shows for an olefile value."""
    if vt == 30:
        return text_of(value, codepage)
    if vt == 64:
        if isinstance(value, int):  # edit time: seconds, not converted
            value = EPOCH_1601 + datetime.timedelta(seconds=value)
        return value.strftime('%Y-%m-%dT%H:%M:%SZ')
    if vt == 11:
        return 'true' if value else 'false'
    if vt in (65, 71):
        return '%d %s' % (len(value), hashlib.sha256(value).hexdigest())
    return str(value)


def check(path, listing_path):
    meta = metadata(path)
    user = gsf_user(path)
    problems = []
    seen = {'summary': set(), 'document': set(), 'user': set()}
    for line in open(listing_path, encoding='utf-8').read().splitlines():
        kind, pid, name, vt, value = line.split('\t')
        pid, vt = int(pid), int(vt)
        seen[kind].add(pid if kind != 'user' else name)
        if kind in SET_ATTRIBS:
            attribs = SET_ATTRIBS[kind]
            if pid > len(attribs):
                continue
            expected = getattr(meta, attribs[pid - 1])
            codepage = meta.codepage if kind == 'summary' else meta.codepage_doc
            if vt == 5 or vt == 0:
                continue  # olefile does not read doubles; empty values have nothing to compare
            if expected is None or shown(expected, vt, pid, codepage or 0) != value:
                problems.append('%s %d: olefile %r, listing %r' % (kind, pid, expected, value))
        elif kind == 'user' and name != '-':
            theirs = user.get(name)
            if theirs is None:
                problems.append('user %s: not shown by gsf' % name)
            elif vt == 30:
                if theirs != '"%s"' % value:
                    problems.append('user %s: gsf %s, listing %r' % (name, theirs, value))
            elif vt in (2, 3, 5, 22):
                if float(theirs) != float(value):
                    problems.append('user %s: gsf %s, listing %r' % (name, theirs, value))
            elif vt == 11 and theirs.lower() != value:
                problems.append('user %s: gsf %s, listing %r' % (name, theirs, value))
    # Everything the independent readers found is listed.
    for kind, attribs in SET_ATTRIBS.items():
        for i, attrib in enumerate(attribs):
            if getattr(meta, attrib) is not None and i + 1 not in seen[kind]:
                problems.append('%s %d (%s): missing from the listing' % (kind, i + 1, attrib))
    for name in user:
        if name not in seen['user']:
            problems.append('user %s: missing from the listing' % name)
    for p in problems:
        print(p)
    return 1 if problems else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'metadata':
        meta = metadata(sys.argv[2])
        for attrib in meta.SUMMARY_ATTRIBS + meta.DOCSUM_ATTRIBS:
            value = getattr(meta, attrib)
            if value is not None:
                print('%s\t%r' % (attrib, value))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == 'user':
        for name, value in sorted(gsf_user(sys.argv[2]).items()):
            print('%s\t%s' % (name, value))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == 'check':
        return check(sys.argv[2], sys.argv[3])
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main())
