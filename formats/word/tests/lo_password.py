#!/usr/bin/python3
"""LibreOffice (python3-uno, a headless soffice with a private profile) on
password-protected Word documents:

    lo_password.py save SRC OUT.doc PASSWORD   store SRC as "MS Word 97" with the password
    lo_password.py text IN.doc PASSWORD OUT    open IN with the password, store its text ("Text")

Exits 0 when LibreOffice did it, 1 when it could not open or store.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402


def main():
    mode = sys.argv[1]
    try:
        with lo.office("zvtest-lo-profile-") as desktop:
            if mode == "save":
                src, out, password = sys.argv[2:5]
                doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(src)), "_blank", 0,
                                                   (lo.prop("Hidden", True),))
                doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(out)),
                               (lo.prop("FilterName", "MS Word 97"), lo.prop("Overwrite", True),
                                lo.prop("Password", password)))
            else:
                src, password, out = sys.argv[2:5]
                doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(src)), "_blank", 0,
                                                   (lo.prop("Hidden", True), lo.prop("Password", password)))
                if doc is None:
                    return 1
                doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(out)),
                               (lo.prop("FilterName", "Text"), lo.prop("Overwrite", True)))
            doc.close(True)
            return 0
    except Exception as e:  # LibreOffice refused the document or the password
        sys.stderr.write("%s\n" % e)
        return 1


if __name__ == "__main__":
    zvtools.run_main(main)
