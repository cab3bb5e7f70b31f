#!/usr/bin/python3
"""Compares workbooks with their round trips as LibreOffice reads them:
python3 check_libreoffice.py IN1 OUT1 [IN2 OUT2 ...].

Every sheet LibreOffice exports as csv (one file per sheet) must be the same
for IN and OUT, and the flat OpenDocument export (fods) of IN and OUT must
show the same draw frames (with their anchors, sizes and pictures), charts
(class and series ranges), annotations, pivot tables (DataPilot) and data
validation rules. LibreOffice runs four times in all, whatever the number of
pairs. Prints one line per difference and exits 1 when there is any."""
import hashlib
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools',
                                'testsupport'))
import zvtools  # noqa: E402

# Comma separated, double quotes, UTF-8, first line 1, formatted text, one
# file per sheet (the last token, -1).
CSV = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1'

NS = {
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
    'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0',
    'svg': 'urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0',
    'chart': 'urn:oasis:names:tc:opendocument:xmlns:chart:1.0',
    'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
    'xlink': 'http://www.w3.org/1999/xlink',
}


def q(name):
    prefix, local = name.split(':')
    return '{%s}%s' % (NS[prefix], local)


# The elements compared and the attributes of each that must agree.
WATCHED = {
    q('draw:frame'): ['table:end-cell-address', 'table:end-x', 'table:end-y', 'svg:x', 'svg:y', 'svg:width',
                      'svg:height'],
    q('draw:object'): [],
    q('draw:image'): [],
    q('draw:rect'): ['svg:x', 'svg:y', 'svg:width', 'svg:height'],
    q('draw:custom-shape'): ['svg:x', 'svg:y', 'svg:width', 'svg:height'],
    q('draw:text-box'): [],
    q('office:annotation'): ['office:display'],
    q('chart:chart'): ['chart:class'],
    q('chart:series'): ['chart:class', 'chart:values-cell-range-address', 'chart:label-cell-address'],
    q('table:data-pilot-table'): ['table:name', 'table:target-range-address'],
    q('table:data-pilot-field'): ['table:source-field-name', 'table:orientation', 'table:function'],
    q('table:content-validation'): ['table:condition', 'table:base-cell-address', 'table:allow-empty-cell',
                                    'table:display-list'],
    q('table:help-message'): ['table:title', 'table:display'],
    q('table:error-message'): ['table:title', 'table:display', 'table:message-type'],
}


def text_of(element):
    return ' '.join(''.join(p.itertext()).strip() for p in element.iter(q('text:p')))


def summary(path):
    """The watched elements of the document in order: (sheet, tag,
    attributes, text) with a digest of embedded picture data."""
    root = ET.parse(path).getroot()
    out = []
    sheet = [None]

    def walk(element):
        if element.tag == q('table:table'):
            sheet[0] = element.get(q('table:name'))
        if element.tag in WATCHED:
            attrs = tuple((a, element.get(q(a))) for a in WATCHED[element.tag])
            text = ''
            if element.tag in (q('office:annotation'), q('table:help-message'), q('table:error-message'),
                               q('draw:text-box')):
                text = text_of(element)
            if element.tag == q('draw:image'):
                data = element.find(q('office:binary-data'))
                text = hashlib.sha1((data.text or '').encode()).hexdigest() if data is not None else ''
            out.append((sheet[0], element.tag.split('}')[1], attrs, text))
        for child in element:
            walk(child)

    walk(root)
    return out


def convert_all(files, filter_name, outdir):
    os.makedirs(outdir, exist_ok=True)
    status = zvtools.run_soffice(['--convert-to', filter_name, '--outdir', outdir] + files, outdir)
    if status != 0:
        raise RuntimeError('soffice failed (%d); see %s' % (status, os.path.join(outdir, 'soffice.log')))


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit(__doc__)
    zvtools.require_tool('soffice')
    work = tempfile.mkdtemp(prefix='zv-xlslo-')
    problems = []
    try:
        stems = []
        for side in ('in', 'out'):
            os.makedirs(os.path.join(work, side))
        for i in range(0, len(args), 2):
            stem = 'b%02d' % (i // 2)
            stems.append((stem, args[i]))
            shutil.copyfile(args[i], os.path.join(work, 'in', stem + '.xls'))
            shutil.copyfile(args[i + 1], os.path.join(work, 'out', stem + '.xls'))
        for side in ('in', 'out'):
            files = sorted(os.path.join(work, side, f) for f in os.listdir(os.path.join(work, side)))
            convert_all(files, CSV, os.path.join(work, side + '-csv'))
            convert_all(files, 'fods', os.path.join(work, side + '-fods'))
        for stem, name in stems:
            csv_in = sorted(f for f in os.listdir(os.path.join(work, 'in-csv')) if f.startswith(stem + '-'))
            csv_out = sorted(f for f in os.listdir(os.path.join(work, 'out-csv')) if f.startswith(stem + '-'))
            if not csv_in:
                problems.append('%s: LibreOffice wrote no csv' % name)
            if csv_in != csv_out:
                problems.append('%s: sheets %s against %s' % (name, csv_in, csv_out))
            for f in sorted(set(csv_in) & set(csv_out)):
                with open(os.path.join(work, 'in-csv', f), 'rb') as a, open(os.path.join(work, 'out-csv', f), 'rb') as b:
                    if a.read() != b.read():
                        problems.append('%s: sheet %s differs' % (name, f[len(stem) + 1:-4]))
            a = summary(os.path.join(work, 'in-fods', stem + '.fods'))
            b = summary(os.path.join(work, 'out-fods', stem + '.fods'))
            if a != b:
                for x, y in zip(a, b):
                    if x != y:
                        problems.append('%s: %s against %s' % (name, x, y))
                        break
                else:
                    problems.append('%s: %d drawing, chart, note, pivot and validation elements against %d'
                                    % (name, len(a), len(b)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


main()
