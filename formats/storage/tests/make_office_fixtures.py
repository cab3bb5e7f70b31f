#!/usr/bin/python3
"""Makes the LibreOffice fixtures of the decryption and password tests under
data/office/ from the committed sources data/office/source.fodt and
source.fods, through python3-uno and a headless soffice:

  rc4.doc        source.fodt saved as "MS Word 97" with password "Zelvane-RC4"
  rc4.xls        source.fods saved as "MS Excel 97" with password "Zelvane-RC4"
  sheets.xls     source.fods saved as "MS Excel 97" without a file password,
                 sheet "First" protected with "abc" and sheet "Second" with
                 "Sheet-Pass_15ch"

Run once by hand (python3-uno and LibreOffice installed):
  /usr/bin/python3 make_office_fixtures.py
The outputs are committed; LibreOffice picks random salts, so a new run gives
other bytes with the same meaning. (LibreOffice 7.4 driven this way did not
write a password-protected .docx: a "Password" argument hangs the export and
"EncryptionData" fails it; encrypted packages are made by
make_encrypted_packages.py instead.)
"""
import os
import shutil
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "office")


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(profile):
    pipe = "zvfixtures%d" % os.getpid()
    proc = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                             "-env:UserInstallation=file://" + profile,
                             "--accept=pipe,name=%s;urp;" % pipe])
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(100):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return proc, ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        except Exception:
            time.sleep(0.2)
    proc.kill()
    raise RuntimeError("soffice did not answer")


def load(desktop, name):
    url = uno.systemPathToFileUrl(os.path.join(DATA, name))
    return desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))


def store(doc, name, filter_name, password=None):
    args = [prop("FilterName", filter_name), prop("Overwrite", True)]
    if password is not None:
        args.append(prop("Password", password))
    doc.storeToURL(uno.systemPathToFileUrl(os.path.join(DATA, name)), tuple(args))


def main():
    profile = tempfile.mkdtemp(prefix="zvlo")
    proc, desktop = connect(profile)
    try:
        doc = load(desktop, "source.fodt")
        store(doc, "rc4.doc", "MS Word 97", "Zelvane-RC4")
        doc.close(True)

        doc = load(desktop, "source.fods")
        store(doc, "rc4.xls", "MS Excel 97", "Zelvane-RC4")
        sheets = doc.getSheets()
        sheets.getByName("First").protect("abc")
        sheets.getByName("Second").protect("Sheet-Pass_15ch")
        store(doc, "sheets.xls", "MS Excel 97")
        doc.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        proc.wait(timeout=30)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
