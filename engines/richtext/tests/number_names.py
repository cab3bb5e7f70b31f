#!/usr/bin/python3
"""Page numbers as Roman numerals (1..3999) and as letters (1..1000), one per
line: "R n text" and "L n text". Roman numerals are built digit by digit from
the place tables, independently of the greedy writer they are compared with."""
ONES = ["", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"]
TENS = ["", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"]
HUNDREDS = ["", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"]
for n in range(1, 4000):
    print("R", n, "M" * (n // 1000) + HUNDREDS[n // 100 % 10] + TENS[n // 10 % 10] + ONES[n % 10])
for n in range(1, 1001):
    print("L", n, chr(ord("A") + (n - 1) % 26) * ((n - 1) // 26 + 1))
