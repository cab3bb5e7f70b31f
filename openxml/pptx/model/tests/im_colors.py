"""Prints ImageMagick's named colours as 'lowercasename RRGGBB', taking the
SVG entry where a name has several."""
import re
import subprocess

out = subprocess.run(["convert-im6.q16", "-list", "color"], capture_output=True, text=True, check=True).stdout
seen = {}
for line in out.splitlines():
    m = re.match(r"(\w+)\s+srgba?\((\d+),(\d+),(\d+)(?:,[\d.]+)?\)\s+(.*)", line)
    if not m:
        continue
    name = m.group(1).lower()
    rgb = "%02X%02X%02X" % tuple(int(m.group(i)) for i in (2, 3, 4))
    if name not in seen or "SVG" in m.group(5).split():
        seen[name] = rgb
for name, rgb in sorted(seen.items()):
    print(name, rgb)
