#!/usr/bin/python3
"""Serial date numbers as Python's datetime counts them.

serial_dates.py all OUT: writes one line per serial, "SYSTEM SERIAL Y M D W"
(W: Python's weekday, 0 Monday), for every serial 1-2958465 of the 1900
system except 60 and 0-2957003 of the 1904 system.
serial_dates.py dates IN: reads lines "Y M D H MI" and prints the 1900-system
serial of each (a time alone, year 0, prints the fraction of the day)."""
import datetime
import sys


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "all":
        base1900 = datetime.date(1899, 12, 30)
        base1904 = datetime.date(1904, 1, 1)
        one = datetime.timedelta(days=1)
        with open(path, "w", encoding="ascii") as out:
            day = base1900 + 61 * one
            lines = []
            # Serials before 61 count from 1899-12-31 (no 1900-02-29 in Python).
            for serial in range(1, 60):
                d = datetime.date(1899, 12, 31) + serial * one
                lines.append("1900 %d %d %d %d %d\n" % (serial, d.year, d.month, d.day, d.weekday()))
            for serial in range(61, 2958466):
                lines.append("1900 %d %d %d %d %d\n" % (serial, day.year, day.month, day.day, day.weekday()))
                if serial < 2958465:
                    day += one
                if len(lines) >= 100000:
                    out.writelines(lines)
                    lines = []
            day = base1904
            for serial in range(0, 2957004):
                lines.append("1904 %d %d %d %d %d\n" % (serial, day.year, day.month, day.day, day.weekday()))
                if day.year < 9999 or day.month < 12 or day.day < 31:
                    day += one
                if len(lines) >= 100000:
                    out.writelines(lines)
                    lines = []
            out.writelines(lines)
    else:
        base = datetime.datetime(1899, 12, 30)
        with open(path, encoding="ascii") as f:
            for line in f.read().split("\n"):
                if not line:
                    continue
                y, mo, d, h, mi = (int(v) for v in line.split())
                seconds = (h * 60 + mi) * 60
                if y == 0:
                    print(repr(seconds / 86400))
                else:
                    delta = datetime.datetime(y, mo, d, h, mi) - base
                    print(repr(delta.days + delta.seconds / 86400))


main()
