#!/usr/bin/python3
"""Checks DATE, DAY, MONTH, YEAR and WEEKDAY against Python's calendar.

Input lines (from the test):
  date SYSTEM Y M D RESULT RESULT_OF_YEAR_MINUS_1900
  parts SYSTEM SERIAL DAY MONTH YEAR WEEKDAY
Prints one line per disagreement, then "ok N" with the number of lines read.

The 1900 system keeps serial 60 for a 29 February 1900 that never was:
serials below 60 count from 31 December 1899, the others from 30 December
1899, so serial 60 reads as 28 February, and weekdays before 1 March 1900
come out one day earlier. The 1904 system counts from 1 January 1904.
Serials from 0 up to 1 have day 0 of January 1900 in both systems.
"""
import datetime
import sys

MARCH_1900 = datetime.date(1900, 3, 1)


def serial_of(system, y, m, d):
    day = datetime.date(y, m, d)
    if system == 1904:
        base = datetime.date(1904, 1, 1)
    elif day < MARCH_1900:
        base = datetime.date(1899, 12, 31)
    else:
        base = datetime.date(1899, 12, 30)
    serial = (day - base).days
    return str(serial) if serial >= 0 else "#NUM!"


def parts_of(system, serial):
    if system == 1904:
        day = datetime.date(1904, 1, 1) + datetime.timedelta(days=serial)
        shifted = False
    else:
        base = datetime.date(1899, 12, 31) if serial < 60 else datetime.date(1899, 12, 30)
        day = base + datetime.timedelta(days=serial)
        shifted = day < MARCH_1900
    weekday = day.isoweekday() % 7 + 1  # Sunday 1 ... Saturday 7
    if shifted:
        weekday = (weekday - 2) % 7 + 1
    if serial < 1:
        return ["0", "1", "1900", str(weekday)]
    return [str(day.day), str(day.month), str(max(day.year, 1900)), str(weekday)]


def main():
    count = 0
    with open(sys.argv[1], encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if not fields:
                continue
            count += 1
            system = int(fields[1])
            if fields[0] == "date":
                y, m, d = (int(f) for f in fields[2:5])
                want = serial_of(system, y, m, d)
                if fields[5] != want or fields[6] != want:
                    print("DATE(%d,%d,%d) in %d: %s and %s, want %s" % (y, m, d, system, fields[5], fields[6], want))
            else:
                serial = int(fields[2])
                want = parts_of(system, serial)
                if fields[3:7] != want:
                    print("parts of %d in %d: %s, want %s" % (serial, system, fields[3:7], want))
    print("ok %d" % count)


main()
