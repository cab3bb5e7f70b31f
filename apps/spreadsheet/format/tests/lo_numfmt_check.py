#!/usr/bin/python3
"""Checks the number-format codes the chooser composes against LibreOffice.

usage: lo_numfmt_check.py --zelvane PATH

1. Every code the model composes (each type; decimals 0, 2 and 5; with and
   without the thousands separator; each negative style; each currency entry;
   each date and time choice), as `zelvane numfmt --compose` prints it with
   its samples of -1234.5678, 0 and 1234.5678: LibreOffice (python3-uno, en-US)
   must accept the code and format the three values to the same texts. The
   padding ("_x") and fill ("*x") the samples leave out are compared with
   spaces removed; date and time codes only for 1234.5678 (before 1 March
   1900 the two calendars differ by design), and seconds as rounded.
2. tests/data/formats.fods (one cell per format, made by LibreOffice,
   make_formats_fods.py), turned into an .xls by LibreOffice: the code of each
   cell as the .xls stores it (xlrd) must deduce, through `zelvane numfmt`,
   the type named beside it.
Prints each difference and exits 1; a missing tool skips (exit 77) unless
CI=true.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

VALUES = ("-1234.5678", "0", "1234.5678")
CURRENCIES = range(5)  # the five listed entries of an en_US device
DATES = ["m/d/yy", "d-mmm-yy", "d-mmm", "mmm-yy", "mmmm d, yyyy", "dddd, mmmm d, yyyy", "yyyy-mm-dd", "m/d/yyyy"]
TIMES = ["h:mm AM/PM", "h:mm:ss AM/PM", "h:mm:ss"]


def compositions():
    """(type, [NAME=VALUE...]) for every composition the check covers."""
    out = [("NFGeneral", []), ("NFText", [])]
    for d in (0, 2, 5):
        dp = "DecimalPlaces=%d" % d
        for sep in ("off", "on"):
            for style in range(4):
                out.append(("NFNumber", [dp, "UseThousandSeparator=" + sep, "NegativeNumbers=%d" % style]))
        for c in CURRENCIES:
            for style in range(4):
                out.append(("NFCurrency", [dp, "CurrencySymbol=#%d" % c, "NegativeNumbers=%d" % style]))
            out.append(("NFAccounting", [dp, "CurrencySymbol=#%d" % c]))
        out.append(("NFPercentage", [dp]))
        out.append(("NFScientific", [dp]))
    out += [("NFDate", ["DateFormat=" + code]) for code in DATES]
    out += [("NFTime", ["TimeFormat=" + code]) for code in TIMES]
    return out


def run_numfmt(zelvane, args):
    samples = []
    for v in VALUES:
        samples += ["--sample", v]
    p = subprocess.run([zelvane, "numfmt"] + args + samples, capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        raise RuntimeError("zelvane numfmt %s: %s" % (" ".join(args), p.stderr.strip()))
    lines = p.stdout.splitlines()
    fields = {"sample": []}
    for line in lines:
        key, _, rest = line.partition(" ")
        if key == "sample":
            fields["sample"].append(rest)
        else:
            fields[key] = rest
    return fields


def squeeze(text):
    return "".join(text.split())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True, type=zvtools.host_program)
    args = parser.parse_args()
    zvtools.require_tool("soffice")
    zvtools.require_tool("python3-uno")
    zvtools.require_tool("python3-xlrd")
    import xlrd

    cases = compositions()
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        ours = list(pool.map(lambda c: run_numfmt(args.zelvane, ["--compose", c[0]] + c[1]),
                             cases))

    failures = []
    from com.sun.star.lang import Locale
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    with zvtools.office_context() as ctx:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
        try:
            formats = doc.getNumberFormats()
            formatter = ctx.ServiceManager.createInstanceWithContext("com.sun.star.util.NumberFormatter", ctx)
            formatter.attachNumberFormatsSupplier(doc)
            locale = Locale("en", "US", "")
            seen = set()
            for (type_name, params), got in zip(cases, ours):
                code = got["compose"]
                if got.get("type") != type_name:
                    failures.append("%s %s: numfmt reads the composed code %s as %s" %
                                    (type_name, params, code, got.get("type")))
                if code in seen:
                    continue
                seen.add(code)
                key = formats.queryKey(code, locale, False)
                if key == -1:
                    try:
                        key = formats.addNew(code, locale)
                    except Exception as e:  # MalformedNumberFormatException
                        failures.append("LibreOffice refuses %s: %s" % (code, e))
                        continue
                for value, text in zip(VALUES, got["sample"]):
                    if type_name in ("NFDate", "NFTime") and float(value) < 61:
                        continue
                    theirs = formatter.convertNumberToString(key, float(value))
                    # The samples leave out the room of "_x" and the fill of "*x", which
                    # LibreOffice writes as spaces.
                    padded = "_" in code or "*" in code
                    a, b = (squeeze(text), squeeze(theirs)) if padded else (text, theirs)
                    if a != b and type_name == "NFTime":
                        # Shown seconds are rounded (as Excel shows them), where LibreOffice
                        # cuts the fraction off: compare with LibreOffice's text of the
                        # value half a second later.
                        b = formatter.convertNumberToString(key, float(value) + 0.5 / 86400)
                    if a != b:
                        failures.append("%s under %s: ours %r, LibreOffice %r" % (value, code, text, theirs))
        finally:
            doc.close(True)

    with tempfile.TemporaryDirectory(prefix="zvtest-numfmt-") as work:
        xls = zvtools.convert(os.path.join(HERE, "data", "formats.fods"), "xls", work)
        book = xlrd.open_workbook(xls, formatting_info=True)
    sheet = book.sheet_by_index(0)
    rows = 0
    for r in range(sheet.nrows):
        expected = sheet.cell_value(r, 1)
        xf = book.xf_list[sheet.cell_xf_index(r, 0)]
        code = book.format_map[xf.format_key].format_str
        got = run_numfmt(args.zelvane, [code])
        rows += 1
        if got.get("type") != expected:
            failures.append("the .xls code %r reads as %s, not %s" % (code, got.get("type"), expected))
    if rows < 20:
        failures.append("the .xls holds %d formats only" % rows)

    for f in failures:
        print(f)
    print("%d compositions, %d .xls codes, %d differences" % (len(cases), rows, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    zvtools.run_main(main)
