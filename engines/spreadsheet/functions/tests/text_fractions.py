#!/usr/bin/python3
"""TEXT over fraction codes and "_x", against LibreOffice.

    /usr/bin/python3 text_fractions.py make

has LibreOffice (python3-uno) compute TEXT of each value under each code and
writes data/text_fractions.tsv in the layout of conditional_calls.tsv:
"case FORMULA s TEXT" rows with LibreOffice's text, and "excel FORMULA s
TEXT LO" rows where the engine gives another text on purpose (a fraction
exactly half way between two: LibreOffice rounds it down, the engine up, as
it rounds every number it shows).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import conditional_calls as calls  # noqa: E402

TSV = os.path.join(calls.DATA, "text_fractions.tsv")

VALUES = ["0", "0.25", "0.5", "1.25", "-1.25", "2", "3.14159", "0.333", "1/3", "0.999", "12.9999", "0.00001",
          "100.5", "-0.75", "5.5", "-2", "1234.5"]
CODES = ["# ?/?", "# ??/??", "?/8", "# ?/8", "?/?", "??/??", "0 ?/?", "# ???/???", "# ?/4", "#,##0 ?/?", "0 0/0",
         "# #/#", "?/16", '"x"# ?/?"y"', "# ?/100", "# ?/?;(# ?/?)", "# ?/2", "0/0", "# 00/00", "# ?????/?????",
         "?/? x", "0_)", "_(0_);(0)"]
# A "_x" after a fraction: LibreOffice drops it after a fraction left blank
# (a whole number), so only values with a fraction.
EXTRA = [("1.5", "# ?/?_)"), ("-0.25", "# ?/?_)")]


def formula(value, code, separator):
    return '=TEXT(%s%s"%s")' % (value, separator, code.replace('"', '""'))


def make(desktop):
    doc = calls.zvtools.load_component(desktop, "private:factory/scalc", (calls.zvtools.prop("Hidden", True),))
    try:
        sheet = doc.Sheets.getByIndex(0)
        cases = [(v, c) for c in CODES for v in VALUES] + EXTRA
        for row, (v, c) in enumerate(cases):
            sheet.getCellByPosition(0, row).Formula = formula(v, c, ";")
        doc.calculateAll()
        rows = []
        for row, (v, c) in enumerate(cases):
            text = sheet.getCellByPosition(0, row).getString()
            typed = formula(v, c, ",")
            whole = float(eval(v)) if "/" in v else float(v)
            fixed = c.split("/")[-1]
            # Exactly half way between two fractions of a fixed denominator.
            if fixed.isdigit() and (abs(whole) * int(fixed)) % 1 == 0.5:
                ours = engine_half_up(whole, c)
                rows.append("excel\t%s\ts\t%s\t%s" % (typed, ours, text))
            else:
                rows.append("case\t%s\ts\t%s" % (typed, text))
        with open(TSV, "w") as out:
            out.write("\n".join(rows) + "\n")
    finally:
        doc.close(True)


# The engine's text of the half-way cases: "# ?/2" rounds the half up.
HALF_UP = {("0.25", "# ?/2"): " 1/2", ("1.25", "# ?/2"): "1 1/2", ("-1.25", "# ?/2"): "-1 1/2",
           ("-0.75", "# ?/2"): "-1   "}


def engine_half_up(value, code):
    for (v, c), text in HALF_UP.items():
        if c == code and float(eval(v)) == value:
            return text
    raise SystemExit("no engine text for %r under %r" % (value, code))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "make":
        with calls.zvtools.office("zvtest-lo-frac-") as desktop:
            make(desktop)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    calls.zvtools.run_main(main)
