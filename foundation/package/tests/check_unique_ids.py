"""Reads relationship ids, one per line, lists separated by "--", and checks
that no id occurs twice within a list. Prints a summary; exits 1 on a repeat."""
import sys

lists = [[]]
with open(sys.argv[1], encoding="ascii") as f:
    for line in f:
        line = line.rstrip("\n")
        if line == "--":
            lists.append([])
        else:
            lists[-1].append(line)
lists = [ids for ids in lists if ids]
for ids in lists:
    if len(set(ids)) != len(ids):
        seen = set()
        repeats = sorted({i for i in ids if i in seen or seen.add(i)})
        print("repeated:", " ".join(repeats))
        sys.exit(1)
print("lists", len(lists), "ids", sum(len(ids) for ids in lists), "unique")
