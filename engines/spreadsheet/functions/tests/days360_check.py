#!/usr/bin/python3
"""Checks DAYS360 against the published 30/360 rules, in the 1900 date system.

Input lines: START END EUROPEAN RESULT (serials; EUROPEAN 1 or 0). Prints
one line per disagreement, then "ok N".

US (NASD) method: a start on the last day of a month (February's too) counts
as the 30th; an end on the 31st counts as the 30th when the start (so
adjusted) is the 30th, and stays the 31st otherwise. The rule that moves an
end on the last day of February is not applied. European method: the 31st
is the 30th on both ends. A serial below 1 is counted from 1 and the result
corrected by the day it was moved.
"""
import calendar
import datetime
import sys


def date_of(serial):
    base = datetime.date(1899, 12, 31) if serial < 60 else datetime.date(1899, 12, 30)
    return base + datetime.timedelta(days=serial)


def days360(start, end, european):
    correction = 0
    if start < 1:
        start += 1
        correction += 1
    if end < 1:
        end += 1
        correction -= 1
    s, e = date_of(start), date_of(end)
    sd, ed = s.day, e.day
    if european:
        sd, ed = min(sd, 30), min(ed, 30)
    else:
        if sd == calendar.monthrange(s.year, s.month)[1]:
            sd = 30
        if ed == 31 and sd == 30:
            ed = 30
    return 360 * (e.year - s.year) + 30 * (e.month - s.month) + ed - sd + correction


def main():
    count = 0
    with open(sys.argv[1], encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if not fields:
                continue
            count += 1
            start, end, european = int(fields[0]), int(fields[1]), fields[2] == "1"
            want = str(days360(start, end, european))
            if fields[3] != want:
                print("DAYS360(%d,%d,%s): %s, want %s" % (start, end, european, fields[3], want))
    print("ok %d" % count)


main()
