#!/usr/bin/python3
"""pp95.ppt: a compound file laid out as PowerPoint 95 keeps a presentation
(a "Current User" stream whose data follow a 32-bit length of their own, and
a "PowerPoint Document" stream), which the screen refuses by its version.
The compound file is written by gsf (libgsf-bin).

  make_pp95.py"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    user = b"Zelvane user"
    streams = (("Current User", struct.pack("<I", len(user)) + user),
               ("PowerPoint Document", bytes([0x01] * 64)))
    with tempfile.TemporaryDirectory() as d:
        paths = []
        for name, content in streams:
            paths.append(os.path.join(d, name))
            with open(paths[-1], "wb") as f:
                f.write(content)
        subprocess.run(["gsf", "createole", os.path.join(HERE, "pp95.ppt")] + paths, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
