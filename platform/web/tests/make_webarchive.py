"""Web archives for the web view's checks, written with plistlib's binary
format from a small HTML page and PNG pictures made here.

  make_webarchive.py page OUT       a saved page with two pictures inside
  make_webarchive.py damaged DIR    archives the view must refuse
"""
import os
import plistlib
import struct
import sys
import zlib


def png(width, height, rgb):
    """A PNG of one colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    row = b'\x00' + bytes(rgb) * width
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(row * height)) +
            chunk(b'IEND', b''))


PAGE = '''<html><head><title>Saved</title></head><body>
<h1>Saved page</h1>
<p>Words of the saved page, caf\u00e9 included.</p>
<p><img src="pics/red.png"> <img src="/img/blue.png" width="60" height="20">
<img src="https://example.org/site/not-saved.png"></p>
</body></html>
'''


def resource(url, mime, data, encoding=None):
    r = {'WebResourceURL': url, 'WebResourceMIMEType': mime, 'WebResourceData': data}
    if encoding:
        r['WebResourceTextEncodingName'] = encoding
    return r


def page():
    return {
        'WebMainResource': resource('https://example.org/site/index.html', 'text/html',
                                    PAGE.encode('utf-8'), 'UTF-8'),
        'WebSubresources': [
            resource('https://example.org/site/pics/red.png', 'image/png', png(40, 30, (220, 20, 20))),
            resource('https://example.org/img/blue.png', 'image/png', png(30, 10, (20, 40, 220))),
        ],
    }


def write(path, value):
    with open(path, 'wb') as f:
        f.write(plistlib.dumps(value, fmt=plistlib.FMT_BINARY))


def main():
    what, out = sys.argv[1], sys.argv[2]
    if what == 'page':
        write(out, page())
        return
    os.makedirs(out, exist_ok=True)
    whole = plistlib.dumps(page(), fmt=plistlib.FMT_BINARY)
    with open(os.path.join(out, 'truncated.webarchive'), 'wb') as f:
        f.write(whole[:len(whole) // 2])
    with open(os.path.join(out, 'zip.webarchive'), 'wb') as f:
        f.write(b'PK\x03\x04 not a property list')
    write(os.path.join(out, 'no-main.webarchive'), {'WebSubresources': page()['WebSubresources']})
    no_data = page()
    del no_data['WebMainResource']['WebResourceData']
    write(os.path.join(out, 'no-data.webarchive'), no_data)
    write(os.path.join(out, 'array-root.webarchive'), [page()])
    looped = page()
    looped['WebSubresources'] = 'not a list'
    write(os.path.join(out, 'bad-list.webarchive'), looped)


if __name__ == '__main__':
    main()
