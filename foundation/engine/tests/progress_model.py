#!/usr/bin/python3
"""A model of ORX::ProgressDivisor with 32-bit wrapping done by & 0xFFFFFFFF.

  progress_model.py --sequences     prints the table of sequences that is kept
                                    in data/progress_sequences.txt
  progress_model.py TABLE           replays each sequence of TABLE and prints
                                    one line per sequence with the state after
                                    every operation

A sequence line is "weight current total op op ...", where "+n" is
increment(n) and "*k" is multiply(k). An output line holds, per operation,
"weight/current/total/report": the report is the hexadecimal of
struct.pack('<d', fraction) for an increment, "-" for a multiply, and
"E1004" for multiply(0), which is refused and changes nothing.
"""
import random
import struct
import sys

MASK = 0xFFFFFFFF

HAND_WRITTEN = [
    "1 0 4 +0 +1 +0 +1 +1 +1 +1",                 # increment(0) repeats the fraction; clamped at the end
    "2 3 4 +1",                                    # 3 + 2 = 5, clamped to 4
    "1 6 12 *3 +1 *5 +1",                          # divides, then grows the weight
    "1 0 8 *2 +1 *2 +1",                           # 0 is divisible by every k
    "1 0 4 *3 +1",                                 # weight 3: reports 3/4
    "1 0 28 +7 *7 +1 *0 +1",                       # multiply(0) refused
    "2147483648 0 4294967295 *3 +1 *2 +1",         # divides by 3, then 2^31 * 2 wraps to weight 0
    "2147483649 0 4294967291 *3 +1 +1",            # weight 3 * (2^31 + 1) wraps to 2^31 + 3
    "65536 0 4294967295 +65536 +65535",            # n * weight wraps to 0, then to a large step
    "1 4294967290 4294967295 +10 +1",              # current wraps past 2^32: 4, not clamped
    "3 4294967294 4294967295 +1",                  # 4294967294 + 3 wraps to 1
    "1 0 1 +4294967295 +1",                        # clamped to a total of 1
    "1 0 4294967295 +1 +2147483647 +2147483647",   # fractions near 1 with large totals
    "7 10 10 *1 +0 *4294967295 +0",                # k = 1 and the largest k
    "1 0 3 +1 +1 +1",                              # thirds
]


def sequences():
    lines = list(HAND_WRITTEN)
    rnd = random.Random(1155)
    for _ in range(200):
        total = rnd.choice([rnd.randint(1, 100), rnd.randint(1, 10**6), rnd.randint(1, MASK)])
        current = rnd.randint(0, total)
        weight = rnd.choice([1, rnd.randint(1, 20), rnd.randint(1, MASK)])
        ops = []
        for _ in range(rnd.randint(1, 12)):
            if rnd.random() < 0.6:
                ops.append('+%d' % rnd.choice([0, 1, rnd.randint(1, 10), rnd.randint(0, MASK)]))
            else:
                ops.append('*%d' % rnd.choice([0, 1, 2, 3, 4, 5, 7, 10, rnd.randint(1, MASK)]))
        lines.append('%d %d %d %s' % (weight, current, total, ' '.join(ops)))
    return lines


def replay(line):
    fields = line.split()
    weight, current, total = (int(x) for x in fields[:3])
    out = []
    for op in fields[3:]:
        value = int(op[1:])
        if op[0] == '+':
            current = (current + ((value * weight) & MASK)) & MASK
            if current > total:
                current = total
            report = struct.pack('<d', float(current) / float(total)).hex()
        elif value == 0:
            report = 'E1004'
        else:
            if current % value == 0 and total % value == 0:
                current //= value
                total //= value
            else:
                weight = (weight * value) & MASK
            report = '-'
        out.append('%d/%d/%d/%s' % (weight, current, total, report))
    return ' '.join(out)


def main():
    if sys.argv[1:] == ['--sequences']:
        print('# weight current total, then +n for increment(n) and *k for multiply(k)')
        print('# made by progress_model.py --sequences')
        for line in sequences():
            print(line)
        return
    with open(sys.argv[1]) as table:
        for line in table:
            line = line.strip()
            if line and not line.startswith('#'):
                print(replay(line))


if __name__ == '__main__':
    main()
