#!/usr/bin/python3
"""Text functions on UTF-16 code units, written from their descriptions independently of the engine.

Each input line is a function name and its arguments separated by blanks: a text as the hex of its
UTF-16LE bytes ("-" for the empty text), a number in decimal. Each output line is the result:
"s:" and the hex of the text's UTF-16LE bytes, "n:" and a whole number, "b:1" or "b:0", or
#VALUE!.
"""
import sys

LONGEST = 32767


def units(field):
    data = b'' if field == '-' else bytes.fromhex(field)
    return [int.from_bytes(data[i:i + 2], 'little') for i in range(0, len(data), 2)]


def text(u):
    return 's:' + b''.join(x.to_bytes(2, 'little') for x in u).hex().upper()


def find(pattern, t, start):
    if start < 1:
        return None
    if not pattern:
        return start if start <= len(t) + 1 else None
    if not t or len(t) < start:
        return None
    for i in range(start - 1, len(t) - len(pattern) + 1):
        if t[i:i + len(pattern)] == pattern:
            return i + 1
    return None


def run(name, args):
    if name == 'LEN':
        return 'n:%d' % len(units(args[0]))
    if name in ('LEFT', 'RIGHT'):
        t, n = units(args[0]), int(args[1])
        if n < 0:
            return '#VALUE!'
        if n >= len(t):
            return text(t)
        return text(t[:n] if name == 'LEFT' else t[len(t) - n:])
    if name == 'MID':
        t, s, c = units(args[0]), int(args[1]), int(args[2])
        if s < 1 or c < 0:
            return '#VALUE!'
        return text(t[s - 1:s - 1 + c])
    if name == 'REPLACE':
        t, s, c, new = units(args[0]), int(args[1]), int(args[2]), units(args[3])
        if s < 1 or c < 0:
            return '#VALUE!'
        if s - 1 < len(t):
            return text(t[:s - 1] + new + t[s - 1 + c:])
        return text(t + new)
    if name == 'REPT':
        t, n = units(args[0]), int(args[1])
        if n < 0 or n * len(t) > LONGEST:
            return '#VALUE!'
        return text(t * n)
    if name == 'FIND':
        found = find(units(args[0]), units(args[1]), int(args[2]))
        return '#VALUE!' if found is None else 'n:%d' % found
    if name == 'EXACT':
        return 'b:%d' % (units(args[0]) == units(args[1]))
    raise ValueError(name)


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            fields = line.split()
            if fields:
                print(run(fields[0], fields[1:]))


if __name__ == '__main__':
    main()
