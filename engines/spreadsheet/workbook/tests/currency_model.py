#!/usr/bin/python3
"""A second reading of typed currency amounts, for the currency parser's test.

The input file's first line holds the decimal separator, the thousands separator and the
five currency symbols, each as UTF-16 code units in hex (four digits a unit), separated by
blanks. Every further line is one typed text in the same hex form. For each text the script
prints "no" when it is not an amount, else the value as a Python float repr (the nearest
double of the exact decimal value) and the number-format code in hex.

The rules: optional blanks; an optional '-'; an optional leading symbol (the first of the
five that matches), after which a '-' may follow when none came before; blanks; digits with
thousands separators (only counted) up to a decimal separator, then fraction digits; blanks;
a trailing symbol when no leading one was seen, then blanks; the text must end there, have
exactly one symbol and at least one digit; when separators were seen their number is
(integer digits - 1) // 3.
"""
import sys
import unicodedata
from decimal import Decimal


def units(hexed):
    return [int(hexed[i:i + 4], 16) for i in range(0, len(hexed), 4)]


def hexed(us):
    return ''.join('%04x' % u for u in us)


def is_space(u):
    return unicodedata.category(chr(u)).startswith('Z') or 0x09 <= u <= 0x0D or u == 0x85


def digit(u):
    return unicodedata.decimal(chr(u), None)


def code_of(symbol, where, decimals, thousands):
    p = []
    if where == 1:
        p += [ord('"')] + symbol + [ord('"')]
    p += [ord('#')]
    if not is_space(thousands):
        p += [ord(',')]  # format codes group with ',' in every locale
    p += [ord(c) for c in '##0']
    if decimals:
        p += [ord(c) for c in '.00']
    if where == 2:
        p += [ord('"')] + symbol + [ord('"')]
    return p + [ord(c) for c in '_);[Red]\\('] + p + [ord(c) for c in '\\)']


def parse(text, decimal_sep, thousands, symbols):
    n = len(text)
    pos = 0

    def skip(pos):
        while pos < n and is_space(text[pos]):
            pos += 1
        return pos

    def symbol_at(pos):
        for s in symbols:
            if s and text[pos:pos + len(s)] == s:
                return s
        return None

    pos = skip(pos)
    negative = False
    if pos < n and text[pos] == ord('-'):
        negative = True
        pos = skip(pos + 1)
    symbol = symbol_at(pos)
    leading = symbol is not None
    if leading:
        pos += len(symbol)
        if not negative and pos < n and text[pos] == ord('-'):
            negative = True
            pos += 1
    pos = skip(pos)
    int_digits, frac_digits, groups = [], [], 0
    decimals = False
    while pos < n:
        d = digit(text[pos])
        if d is not None:
            int_digits.append(d)
        elif text[pos] == thousands:
            groups += 1
        elif text[pos] == decimal_sep:
            decimals = True
            pos += 1
            break
        else:
            break
        pos += 1
    if decimals:
        while pos < n and digit(text[pos]) is not None:
            frac_digits.append(digit(text[pos]))
            pos += 1
    pos = skip(pos)
    where = 0
    if leading:
        where = 1
    else:
        symbol = symbol_at(pos)
        if symbol is not None:
            pos = skip(pos + len(symbol))
            where = 2
    if pos != n or where == 0 or not (int_digits or frac_digits):
        return None
    if groups > 0 and groups != (len(int_digits) - 1) // 3:
        return None
    value = Decimal(''.join(map(str, int_digits)) or '0')
    if frac_digits:
        value += Decimal('0.' + ''.join(map(str, frac_digits)))
    if negative:
        value = -value
    return float(value), code_of(symbol, where, decimals, thousands)


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        lines = f.read().splitlines()
    head = lines[0].split()
    decimal_sep, thousands = units(head[0])[0], units(head[1])[0]
    symbols = [units(h) for h in head[2:7]]
    for line in lines[1:]:
        result = parse(units(line), decimal_sep, thousands, symbols)
        print('no' if result is None else '%r %s' % (result[0], hexed(result[1])))


if __name__ == '__main__':
    main()
