#!/usr/bin/python3
"""Reference values from Python's own libraries, one output line per input line:

    stats X1 X2 ...   ->  mean, sample stdev, sample variance, population stdev,
                          population variance (statistics module), repr'd
    fact N            ->  float(math.factorial(N)), repr'd

Usage: /usr/bin/python3 reference_values.py INPUT
"""
import math
import statistics
import sys


def main():
    with open(sys.argv[1]) as f:
        for line in f:
            words = line.split()
            if words[0] == "stats":
                xs = [float(w) for w in words[1:]]
                print(" ".join(repr(v) for v in (statistics.fmean(xs), statistics.stdev(xs),
                                                  statistics.variance(xs), statistics.pstdev(xs),
                                                  statistics.pvariance(xs))))
            elif words[0] == "fact":
                print(repr(float(math.factorial(int(words[1])))))
            else:
                sys.exit("unknown request: " + line)


if __name__ == "__main__":
    sys.exit(main())
