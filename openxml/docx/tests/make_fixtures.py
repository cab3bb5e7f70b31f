#!/usr/bin/python3
"""Makes the package fixtures of the .docx filter tests under data/.

By LibreOffice (through the project's runner) from the committed
data/lo-source.fodt (a heading, paragraphs with bold and italic runs, a tab,
a line break, a table and a bulleted list):
  lo.docx, lo.dotx, lo.docm   saved as a document, a template and a
                  macro-enabled document
  lo-modify.docx  saved as a document with the password to modify
                  "Zelvane-Modify" (python3-uno, ModifyPasswordInfo)
By python3-docx:
  pd.docx         paragraphs in styles, bold and italic runs, a table, a
                  page break and a second section
Written with zipfile (the parts as text, so each case is exactly what it
tests), each from pd.docx:
  mainpart.docx   the main document in word/main.xml (relationships
                  word/_rels/main.xml.rels)
  glossary.dotx   a template whose glossary document comes before its main
                  document among the overrides
  noapp.docx      no docProps/app.xml
  kept.docx       a document element with mc:Ignorable, a background, an
                  unknown child of w:document and of w:body, and an
                  mc:AlternateContent block between paragraphs
  macro.docm      pd.docx with a macro project (vbaProject.bin, its
                  relationships and vbaData.xml)
  protect-sid.docx  write protection as w:hash/w:salt, SHA-1 (sid 4), 50,000
                  rounds, password "Zelvane", recommended="1"
  protect-sha512.docx  w:hashValue/w:saltValue, SHA-512, 100,000 rounds,
                  password "Zelvane", recommended="true"
  protect-nosalt.docx  a hash and no salt; recommended="on" (not true)
  protect-bigspin.docx  w:spinCount 4000000000
  malformed-*     not a zip; truncated; no _rels/.rels; a main document
                  target leaving the package; malformed XML; no main
                  document; "Characters" 9999999999999
Encrypted (Standard Encryption as formats/storage/tests/
make_encrypted_packages.py makes it: hashlib, python3-cryptography, gsf):
  encrypted.docx  lo.docx with the password "Zelvane-DOCX"
  agile.docx      lo.docx in an agile-encryption container (version 4.4),
                  recognised as agile by python3-msoffcrypto-tool

Run by hand: /usr/bin/python3 make_fixtures.py (the outputs are committed).
"""
import base64
import hashlib
import io
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <text:list-style style:name="Bullets">
   <text:list-level-style-bullet text:level="1" text:bullet-char="*"/>
  </text:list-style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:h text:outline-level="1">Zelvane report</text:h>
   <text:p>Plain text with <text:span text:style-name="T1">bold</text:span> and <text:span text:style-name="T2">italic</text:span> words.</text:p>
   <text:p>Name<text:tab/>Value<text:line-break/>second line</text:p>
   <table:table table:name="T">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>A1</text:p></table:table-cell><table:table-cell><text:p>B1</text:p></table:table-cell></table:table-row>
    <table:table-row><table:table-cell><text:p>A2</text:p></table:table-cell><table:table-cell><text:p>B2</text:p></table:table-cell></table:table-row>
   </table:table>
   <text:list text:style-name="Bullets"><text:list-item><text:p>first item</text:p></text:list-item><text:list-item><text:p>second item</text:p></text:list-item></text:list>
   <text:p>The end.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def python_docx(path):
    import docx
    from docx.enum.section import WD_SECTION
    from docx.enum.text import WD_BREAK
    d = docx.Document()
    d.add_heading("A python-docx document", 1)
    p = d.add_paragraph("Some ")
    p.add_run("bold").bold = True
    p.add_run(" and ")
    p.add_run("italic").italic = True
    p.add_run(" text.")
    d.add_paragraph("A quote", style="Quote")
    t = d.add_table(rows=2, cols=3)
    for r in range(2):
        for c in range(3):
            t.cell(r, c).text = "r%dc%d" % (r, c)
    p = d.add_paragraph("Before the break")
    p.add_run().add_break(WD_BREAK.PAGE)
    d.add_section(WD_SECTION.NEW_PAGE)
    d.add_paragraph("In the second section")
    d.core_properties.author = "Zelvane"
    d.save(path)


def read_members(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, z.read(i.filename)) for i in z.infolist()]


def write_members(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def edit(source, name, change):
    """data/name: the members of data/source passed through change(members) -> members."""
    members = change(read_members(os.path.join(DATA, source)))
    write_members(os.path.join(DATA, name), members)


def replace(members, member, old, new, count=1):
    out = []
    for n, data in members:
        if n == member:
            text = data.decode("utf-8")
            if old not in text:
                raise RuntimeError("%s: %r not found" % (member, old))
            data = text.replace(old, new, count).encode("utf-8")
        out.append((n, data))
    return out


def rename(members, old, new):
    return [(new if n == old else n, d) for n, d in members]


def settings_with(members, element):
    return replace(members, "word/settings.xml", "<w:zoom", element + "<w:zoom")


def iterated(kind, salt, password, rounds):
    h = hashlib.new(kind, salt + password.encode("utf-16-le")).digest()
    for i in range(rounds):
        h = hashlib.new(kind, h + struct.pack("<I", i)).digest()
    return base64.b64encode(h).decode("ascii")


def legacy_key(password):
    """Word's legacy preprocessing of a protection password: the binary formats' 32-bit verifier (key in
    the high word, verifier in the low one), its bytes in reverse order as upper-case hexadecimal."""
    sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "formats", "word", "tests"))
    import make_xor_doc
    pw = make_xor_doc.password_bytes(password)
    key = (make_xor_doc.xor_key(pw) << 16) | make_xor_doc.verifier(pw)
    return "".join("%02X" % b for b in struct.pack("<I", key))


def zip_cases():
    edit("pd.docx", "mainpart.docx", lambda m: replace(replace(replace(rename(rename(
        m, "word/document.xml", "word/main.xml"), "word/_rels/document.xml.rels", "word/_rels/main.xml.rels"),
        "[Content_Types].xml", '"/word/document.xml"', '"/word/main.xml"'),
        "_rels/.rels", 'Target="word/document.xml"', 'Target="word/main.xml"'),
        "word/main.xml", "In the second section", "In the second section of main.xml"))

    glossary_doc = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:glossaryDocument xmlns:w="%s">'
                    '<w:docParts/></w:glossaryDocument>' % W)

    def glossary(m):
        m = replace(m, "[Content_Types].xml", "<Override ",
                    '<Override PartName="/word/glossary/document.xml" ContentType="application/vnd.openxmlformats-'
                    'officedocument.wordprocessingml.document.glossary+xml"/><Override ')
        m = replace(m, "[Content_Types].xml", "wordprocessingml.document.main+xml",
                    "wordprocessingml.template.main+xml")
        m = replace(m, "word/_rels/document.xml.rels", "</Relationships>",
                    '<Relationship Id="rIdG" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                    'relationships/glossaryDocument" Target="glossary/document.xml"/></Relationships>')
        return m + [("word/glossary/document.xml", glossary_doc.encode("utf-8"))]
    edit("pd.docx", "glossary.dotx", glossary)

    def noapp(m):
        m = [(n, d) for n, d in m if n != "docProps/app.xml"]
        m = replace(m, "[Content_Types].xml", '<Override PartName="/docProps/app.xml" ContentType="application/'
                    'vnd.openxmlformats-officedocument.extended-properties+xml"/>', "")
        return [(n, re.sub(rb'<Relationship [^>]*extended-properties[^>]*/>', b"", d) if n == "_rels/.rels" else d)
                for n, d in m]
    edit("pd.docx", "noapp.docx", noapp)

    def kept(m):
        m = replace(m, "word/document.xml", "<w:body>",
                    '<w:background w:color="FFFF00"/><w14:docExtra xmlns:w14="http://schemas.microsoft.com/'
                    'office/word/2010/wordml" w14:val="1"/><w:body>')
        m = replace(m, "word/document.xml", 'mc:Ignorable="w14 wp14"', 'mc:Ignorable="w14 wp14 zz"')
        m = replace(m, "word/document.xml", "<w:tbl>",
                    '<mc:AlternateContent><mc:Choice Requires="w14"><w:p><w:r><w:t>choice</w:t></w:r></w:p>'
                    '</mc:Choice><mc:Fallback><w:p><w:r><w:t>fallback</w:t></w:r></w:p></mc:Fallback>'
                    '</mc:AlternateContent><w14:bodyExtra xmlns:w14="http://schemas.microsoft.com/office/word/'
                    '2010/wordml"><w:p/></w14:bodyExtra><w:tbl>')
        return m
    edit("pd.docx", "kept.docx", kept)

    def macro(m):
        m = replace(m, "[Content_Types].xml", "<Override ",
                    '<Override PartName="/word/vbaProject.bin" ContentType="application/vnd.ms-office.vbaProject"/>'
                    '<Override PartName="/word/vbaData.xml" ContentType="application/vnd.ms-word.vbaData+xml"/>'
                    '<Override ')
        m = replace(m, "[Content_Types].xml", "wordprocessingml.document.main+xml",
                    "NOT-A-TYPE")
        m = replace(m, "[Content_Types].xml", "application/vnd.openxmlformats-officedocument.NOT-A-TYPE",
                    "application/vnd.ms-word.document.macroEnabled.main+xml")
        m = replace(m, "word/_rels/document.xml.rels", "</Relationships>",
                    '<Relationship Id="rIdVba" Type="http://schemas.microsoft.com/office/2006/relationships/'
                    'vbaProject" Target="vbaProject.bin"/></Relationships>')
        vba_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.'
                    'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
                    'microsoft.com/office/2006/relationships/wordVbaData" Target="vbaData.xml"/></Relationships>')
        vba_data = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<wne:vbaSuppData xmlns:wne="http://'
                    'schemas.microsoft.com/office/word/2006/wordml"/>')
        return m + [("word/vbaProject.bin", bytes(range(256)) * 4), ("word/_rels/vbaProject.bin.rels",
                    vba_rels.encode()), ("word/vbaData.xml", vba_data.encode())]
    edit("pd.docx", "macro.docm", macro)

    salt = bytes(range(16))
    salt64 = base64.b64encode(salt).decode()
    edit("pd.docx", "protect-sid.docx", lambda m: settings_with(m, (
        '<w:writeProtection w:recommended="1" w:cryptProviderType="rsaFull" w:cryptAlgorithmClass="hash" '
        'w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="4" w:cryptSpinCount="50000" w:hash="%s" '
        'w:salt="%s"/>') % (iterated("sha1", salt, "Zelvane", 50000), salt64)))
    # As Word writes the legacy form: the hash of the password's verifier.
    edit("pd.docx", "protect-legacy.docx", lambda m: settings_with(m, (
        '<w:writeProtection w:cryptProviderType="rsaAES" w:cryptAlgorithmClass="hash" '
        'w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="14" w:cryptSpinCount="100000" w:hash="%s" '
        'w:salt="%s"/>') % (iterated("sha512", salt, legacy_key("Zelvane"), 100000), salt64)))
    edit("pd.docx", "protect-sha512.docx", lambda m: settings_with(m, (
        '<w:writeProtection w:recommended="true" w:algorithmName="SHA-512" w:hashValue="%s" w:saltValue="%s" '
        'w:spinCount="100000"/>') % (iterated("sha512", salt, "Zelvane", 100000), salt64)))
    edit("pd.docx", "protect-nosalt.docx", lambda m: settings_with(
        m, '<w:writeProtection w:recommended="on" w:hash="AAAA"/>'))
    edit("pd.docx", "protect-bigspin.docx", lambda m: settings_with(m, (
        '<w:writeProtection w:algorithmName="SHA-512" w:hashValue="%s" w:saltValue="%s" '
        'w:spinCount="4000000000"/>') % (iterated("sha512", salt, "Zelvane", 1), salt64)))

    with open(os.path.join(DATA, "malformed-notzip.docx"), "wb") as f:
        f.write(b"This is plain text, not a package.\n" * 4)
    with open(os.path.join(DATA, "pd.docx"), "rb") as f:
        whole = f.read()
    with open(os.path.join(DATA, "malformed-truncated.docx"), "wb") as f:
        f.write(whole[:len(whole) // 2])
    edit("pd.docx", "malformed-norels.docx", lambda m: [(n, d) for n, d in m if n != "_rels/.rels"])
    edit("pd.docx", "malformed-escape.docx", lambda m: replace(
        m, "_rels/.rels", 'Target="word/document.xml"', 'Target="../../word/document.xml"'))
    edit("pd.docx", "malformed-xml.docx", lambda m: replace(m, "word/document.xml", "</w:body>", "</w:bod>"))
    edit("pd.docx", "malformed-nomain.docx", lambda m: replace(replace(
        m, "_rels/.rels", 'Target="word/document.xml"', 'Target="word/nothing.xml"'),
        "[Content_Types].xml", "wordprocessingml.document.main+xml", "wordprocessingml.unknown+xml"))
    edit("pd.docx", "malformed-characters.docx", lambda m: [
        (n, re.sub(rb"<Characters>[0-9]*</Characters>", b"<Characters>9999999999999</Characters>", d)
         if n == "docProps/app.xml" else d) for n, d in m])


BOM = b"\xef\xbb\xbf"
MAIN_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"


def package_cases():
    """Valid packages written in ways the common writers do not use."""
    # The main part typed by the Default of its extension instead of an
    # Override, and every XML part starting with a byte-order mark.
    def default_type(m):
        m = replace(m, "[Content_Types].xml", '<Override PartName="/word/document.xml" ContentType="%s"/>'
                    % MAIN_TYPE, "")
        m = replace(m, "[Content_Types].xml", '<Default Extension="xml" ContentType="application/xml"/>',
                    '<Default Extension="xml" ContentType="%s"/>' % MAIN_TYPE)
        return [(n, BOM + d if n.endswith((".xml", ".rels")) else d) for n, d in m]
    edit("pd.docx", "defaulttype.docx", default_type)
    # Three bodies in one document (a malformed kind word processors read whole).
    edit("pd.docx", "bodies.docx", lambda m: replace(
        m, "word/document.xml", "<w:body>", "<w:body><w:p><w:r><w:t>First body</w:t></w:r></w:p></w:body>"
        "<w:body><w:p><w:r><w:t>Second body</w:t></w:r></w:p></w:body><w:body>"))
    # An extended-properties part that is not XML.
    edit("pd.docx", "badapp.docx", lambda m: [
        (n, b"<Properties><Pages>1</Pages" if n == "docProps/app.xml" else d) for n, d in m])


def standard_encrypt(source, name, password):
    """Standard Encryption (AES-128, SHA-1) of data/source into data/name."""
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    rng = random.Random(name)

    def aes(key, data):
        e = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
        return e.update(data) + e.finalize()

    def pad(data):
        return data + b"\0" * (-len(data) % 16)

    salt = bytes(rng.randrange(256) for _ in range(16))
    h = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    for i in range(50000):
        h = hashlib.sha1(struct.pack("<I", i) + h).digest()
    h = hashlib.sha1(h + struct.pack("<I", 0)).digest()
    key = hashlib.sha1(bytes(a ^ 0x36 for a in h) + b"\x36" * 44).digest()[:16]
    csp = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    header = struct.pack("<8I", 0x24, 0, 0x660E, 0x8004, 128, 0x18, 0, 0) + csp
    verifier = bytes(rng.randrange(256) for _ in range(16))
    info = struct.pack("<HHII", 4, 2, 0x24, len(header)) + header
    info += struct.pack("<I", 16) + salt + aes(key, verifier) + struct.pack("<I", 20)
    info += aes(key, pad(hashlib.sha1(verifier).digest()))
    with open(os.path.join(DATA, source), "rb") as f:
        data = f.read()
    compound(name, info, struct.pack("<Q", len(data)) + aes(key, pad(data)))


def agile_container(source, name):
    """An agile-encryption container (version 4.4 and its XML descriptor) around data/source's bytes."""
    rng = random.Random(name)
    salt = base64.b64encode(bytes(rng.randrange(256) for _ in range(16))).decode()
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<encryption xmlns="http://schemas.'
           'microsoft.com/office/2006/encryption" xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/'
           'password"><keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
           'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s"/><dataIntegrity '
           'encryptedHmacKey="%s" encryptedHmacValue="%s"/><keyEncryptors>'
           '<keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password"><p:encryptedKey '
           'spinCount="100000" saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
           'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s" encryptedVerifierHashInput="%s" '
           'encryptedVerifierHashValue="%s" encryptedKeyValue="%s"/></keyEncryptor></keyEncryptors></encryption>'
           ) % (salt, salt, salt, salt, salt, salt + salt, salt + salt)
    info = struct.pack("<HHI", 4, 4, 0x40) + xml.encode("utf-8")
    with open(os.path.join(DATA, source), "rb") as f:
        data = f.read()
    compound(name, info, struct.pack("<Q", len(data)) + data + b"\0" * (-len(data) % 16))


def compound(name, info, package):
    with tempfile.TemporaryDirectory() as d:
        for stream, content in (("EncryptionInfo", info), ("EncryptedPackage", package)):
            with open(os.path.join(d, stream), "wb") as f:
                f.write(content)
        subprocess.run(["gsf", "createole", os.path.join(DATA, name), os.path.join(d, "EncryptionInfo"),
                        os.path.join(d, "EncryptedPackage")], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def by_libreoffice():
    source = os.path.join(DATA, "lo-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODT)
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        for ext, filt in (("docx", "docx:MS Word 2007 XML"), ("dotx", "dotx:MS Word 2007 XML Template"),
                          ("docm", "docm:MS Word 2007 XML VBA")):
            out = zvtools.convert(source, filt, work)
            shutil.copyfile(out, os.path.join(DATA, "lo." + ext))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def modify_password():
    """lo-source.fodt saved by LibreOffice with a password to modify."""
    import uno
    from com.sun.star.beans import PropertyValue

    def prop(n, v):
        p = PropertyValue()
        p.Name, p.Value = n, v
        return p
    salt = bytes(range(100, 116))
    info = uno.Any("[]com.sun.star.beans.PropertyValue", (
        prop("algorithm-name", "SHA-512"), prop("salt", base64.b64encode(salt).decode()),
        prop("iteration-count", 100000), prop("hash", iterated("sha512", salt, "Zelvane-Modify", 100000))))
    with zvtools.office() as desktop:
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.join(DATA, "lo-source.fodt")),
                                     (prop("Hidden", True),))
        args = (prop("FilterName", "MS Word 2007 XML"), prop("Overwrite", True), prop("ModifyPasswordInfo", info))
        uno.invoke(doc, "storeToURL", (uno.systemPathToFileUrl(os.path.join(DATA, "lo-modify.docx")), args))
        doc.close(True)


def main():
    os.makedirs(DATA, exist_ok=True)
    python_docx(os.path.join(DATA, "pd.docx"))
    zip_cases()
    package_cases()
    by_libreoffice()
    standard_encrypt("lo.docx", "encrypted.docx", "Zelvane-DOCX")
    agile_container("lo.docx", "agile.docx")
    import msoffcrypto
    with open(os.path.join(DATA, "agile.docx"), "rb") as f:
        kind = msoffcrypto.OfficeFile(f).type
    if kind != "agile":
        raise RuntimeError("agile.docx is read as %s" % kind)
    modify_password()
    for leftover in ("soffice.log",):
        if os.path.exists(os.path.join(DATA, leftover)):
            os.remove(os.path.join(DATA, leftover))


if __name__ == "__main__":
    zvtools.run_main(main)
