#!/usr/bin/python3
"""Makes the LibreOffice fixtures of the decryption and password tests under
data/office/ from the committed sources data/office/source.fodt and
source.fods, through python3-uno and a headless soffice:

  rc4.doc        source.fodt saved as "MS Word 97" with password "Zelvane-RC4"
  rc4.xls        source.fods saved as "MS Excel 97" with password "Zelvane-RC4"
  rc4-unicode.xls  source.fods saved as "MS Excel 97" with password "Zelvane-ä€"
                 (characters above U+00FF: RC4 checks the password as UTF-16)
  velvet.xls     source.fods saved as "MS Excel 97" with password "VelvetSweatshop",
                 the password the format fixes for files that open without one
  sheets.xls     source.fods saved as "MS Excel 97" without a file password,
                 sheet "First" protected with "abc" and sheet "Second" with
                 "Sheet-Pass_15ch"
  modify.xls     source.fods saved as "MS Excel 97" with the password to
                 modify "Zelvane-Modify" (the store's "ModifyPasswordInfo" as
                 the 16-bit verifier Excel keeps in FILESHARING)
  encrypted.docx source.fodt saved as "MS Word 2007 XML" with password
                 "Zelvane-OOXML"; encrypted.docx.msoff beside it is
                 msoffcrypto-tool's decryption of it

Run by hand (python3-uno and LibreOffice installed; python3-msoffcrypto-tool
for encrypted.docx), for all of them or only the ones named:
  /usr/bin/python3 make_office_fixtures.py [NAME...]
The outputs are committed; LibreOffice picks random salts, so a new run gives
other bytes with the same meaning.

LibreOffice 7.4 writes no password to modify into a .doc: "MS Word 97" with
"ModifyPasswordInfo" (as a verifier or as a hash description) leaves the
FIB's write-reservation flag clear, so the kit-open test writes its .doc
with a reservation through the project's own Word writer.

LibreOffice 7.4 encrypts an OOXML document only when the store arguments
carry "EncryptionData" typed as a sequence of NamedValue holding
"OOXPassword" and "CryptoType" "Standard" (Standard Encryption, AES-128):
with "OOXPassword" alone or "CryptoType" "Agile" the store fails with a
write error, and a plain "Password" argument writes an unencrypted package.
"""
import os
import sys

import uno
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402
from com.sun.star.beans import NamedValue, PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "office")


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


# LibreOffice on a profile of its own, through the project's one runner:
# `with office() as desktop:`.
office = zvtools.office


def load(desktop, name):
    url = uno.systemPathToFileUrl(os.path.join(DATA, name))
    return zvtools.load_component(desktop, url, (prop("Hidden", True),))


def store(doc, name, filter_name, password=None):
    args = [prop("FilterName", filter_name), prop("Overwrite", True)]
    if password is not None:
        args.append(prop("Password", password))
    doc.storeToURL(uno.systemPathToFileUrl(os.path.join(DATA, name)), tuple(args))


def xl_verifier(password):
    """Excel's 16-bit password verifier (FILESHARING, sheet protection)."""
    h = 0
    for c in reversed(password):
        h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF)
        h ^= ord(c)
    h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF)
    return h ^ len(password) ^ 0xCE4B


def store_modify(doc, name, filter_name, password):
    args = (prop("FilterName", filter_name), prop("Overwrite", True),
            prop("ModifyPasswordInfo", uno.Any("long", xl_verifier(password))))
    uno.invoke(doc, "storeToURL", (uno.systemPathToFileUrl(os.path.join(DATA, name)), args))


def encrypt_ooxml(doc, name, password):
    def named(n, v):
        p = NamedValue()
        p.Name = n
        p.Value = v
        return p

    data = uno.Any("[]com.sun.star.beans.NamedValue", (named("OOXPassword", password), named("CryptoType", "Standard")))
    args = (prop("FilterName", "MS Word 2007 XML"), prop("Overwrite", True), prop("EncryptionData", data))
    # uno.invoke keeps the typed sequence that a plain call would turn into []any.
    uno.invoke(doc, "storeToURL", (uno.systemPathToFileUrl(os.path.join(DATA, name)), args))


def msoffcrypto_decrypt(name, password):
    import msoffcrypto
    with open(os.path.join(DATA, name), "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        office.load_key(password=password, verify_password=True)
        with open(os.path.join(DATA, name + ".msoff"), "wb") as out:
            office.decrypt(out)


def main():
    wanted = set(sys.argv[1:]) or {"rc4.doc", "rc4.xls", "sheets.xls", "modify.xls", "encrypted.docx"}
    with office() as desktop:
        doc = load(desktop, "source.fodt")
        if "rc4.doc" in wanted:
            store(doc, "rc4.doc", "MS Word 97", "Zelvane-RC4")
        if "encrypted.docx" in wanted:
            encrypt_ooxml(doc, "encrypted.docx", "Zelvane-OOXML")
        doc.close(True)

        doc = load(desktop, "source.fods")
        if "rc4.xls" in wanted:
            store(doc, "rc4.xls", "MS Excel 97", "Zelvane-RC4")
        if "rc4-unicode.xls" in wanted:
            store(doc, "rc4-unicode.xls", "MS Excel 97", "Zelvane-\u00e4\u20ac")
        if "modify.xls" in wanted:
            store_modify(doc, "modify.xls", "MS Excel 97", "Zelvane-Modify")
        if "velvet.xls" in wanted:
            store(doc, "velvet.xls", "MS Excel 97", "VelvetSweatshop")
        sheets = doc.getSheets()
        sheets.getByName("First").protect("abc")
        sheets.getByName("Second").protect("Sheet-Pass_15ch")
        if "sheets.xls" in wanted:
            store(doc, "sheets.xls", "MS Excel 97")
        doc.close(True)
    if "encrypted.docx" in wanted:
        msoffcrypto_decrypt("encrypted.docx", "Zelvane-OOXML")


if __name__ == "__main__":
    zvtools.run_main(main)
