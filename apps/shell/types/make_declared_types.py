#!/usr/bin/python3
"""Turns DeclaredTypes.tab into a C++ table: make_declared_types.py OUT.cpp TAB."""
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main(out_path, tab_path):
    rows = []
    with open(tab_path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            fields = line.split('\t')
            if len(fields) != 5:
                sys.exit('%s:%d: 5 fields expected, %d found' % (tab_path, number, len(fields)))
            rows.append(['' if v == '-' else v for v in fields])
    identifiers = [r[0] for r in rows]
    if len(set(identifiers)) != len(identifiers):
        sys.exit('%s: an identifier is declared twice' % tab_path)
    for r in rows:
        for target in filter(None, r[3].split(',')):
            if target not in identifiers:
                sys.exit('%s: %s conforms to the undeclared %s' % (tab_path, r[0], target))
    with open(out_path, 'w', encoding='utf-8') as out:
        out.write('// Generated from apps/shell/types/DeclaredTypes.tab by make_declared_types.py.\n')
        out.write('#include "apps/shell/types/DeclaredTypes.h"\n\n')
        out.write('const DeclaredTypeRow kDeclaredTypeRows[] = {\n')
        for r in rows:
            out.write('    {%s},\n' % ', '.join(quoted(v) for v in r))
        out.write('};\n')
        out.write('const size_t kDeclaredTypeRowCount = %d;\n' % len(rows))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
