#!/usr/bin/python3
"""Prints the 16-bit password verifier of the binary formats for the password given."""
import sys


def verifier(password):
    value = 0
    for ch in reversed(password.encode('latin-1')[:15]):
        value = ((value >> 14) & 1) | ((value << 1) & 0x7FFF)
        value ^= ch
    value = ((value >> 14) & 1) | ((value << 1) & 0x7FFF)
    return value ^ len(password) ^ 0xCE4B


print('%04X' % verifier(sys.argv[1]))
