#!/usr/bin/python3
"""Seeded random batch updates of a table, applied to a plain list.

  table_updates_check.py script SEED BATCHES   prints a UI script
  table_updates_check.py check SEED BATCHES OUTPUT

The script makes a table of three sections tall enough to show every row,
applies BATCHES random batches of row and section deletions, insertions,
moves and reloads with `set t update ...`, and prints the table's rows
after each (`print rows t`). This program applies the same batches to a
list of lists by the rule of batch updates: deletions, reloads and the
sources of moves name the rows and sections before the batch; insertions
and the targets of moves name them after it; a moved section takes its
remaining rows along. `check` compares OUTPUT (what ui-snapshot printed)
with the list after every batch and prints "ok N" when all N agree."""
import random
import sys


def path(s, r):
    return "%d.%d" % (s, r)


def apply(sections, ops):
    """The sections after a batch, or None when it is not valid."""
    old = [list(rows) for rows in sections]
    gone_sections, gone_rows = set(), set()
    placed_sections, placed_rows = {}, {}
    for op in ops:
        kind = op[0]
        if kind in ("delete", "move", "reload"):
            s, r = op[1]
            if s >= len(old) or r >= len(old[s]) or (s, r) in gone_rows or s in gone_sections:
                return None
            if kind != "reload":
                gone_rows.add((s, r))
            if kind == "move":
                if op[2] in placed_rows:
                    return None
                placed_rows[op[2]] = old[s][r]
        elif kind == "insert":
            if op[1] in placed_rows:
                return None
            placed_rows[op[1]] = op[2]
        elif kind in ("deletesection", "movesection"):
            s = op[1]
            if s >= len(old) or s in gone_sections or any(g[0] == s for g in gone_rows):
                return None
            gone_sections.add(s)
            if kind == "movesection":
                if op[2] in placed_sections:
                    return None
                placed_sections[op[2]] = ("old", s)
        elif kind == "insertsection":
            if op[1] in placed_sections:
                return None
            placed_sections[op[1]] = ("new", op[2])

    def remaining(s):
        return [t for r, t in enumerate(old[s]) if (s, r) not in gone_rows]

    result = [remaining(s) for s in range(len(old)) if s not in gone_sections]
    for index in sorted(placed_sections):
        kind, value = placed_sections[index]
        if index > len(result):
            return None
        result.insert(index, remaining(value) if kind == "old" else ["new"] * value)
    for (s, r) in sorted(placed_rows):
        if s >= len(result) or r > len(result[s]):
            return None
        result[s].insert(r, placed_rows[(s, r)])
    return result


def random_batch(rng, sections, serial):
    """Ops of one batch that are valid for the sections."""
    while True:
        ops = []
        n = len(sections)
        for _ in range(rng.randint(0, 3)):
            s = rng.randrange(n)
            if sections[s]:
                ops.append(("delete", (s, rng.randrange(len(sections[s])))))
        for _ in range(rng.randint(0, 2)):
            s = rng.randrange(n)
            if sections[s]:
                ops.append(("move", (s, rng.randrange(len(sections[s]))),
                            (rng.randrange(n), rng.randint(0, 3))))
        if rng.random() < 0.3 and n > 1:
            ops.append(("deletesection", rng.randrange(n)))
        if rng.random() < 0.3:
            ops.append(("insertsection", rng.randint(0, n), rng.randint(0, 3)))
        if rng.random() < 0.3 and n > 1:
            ops.append(("movesection", rng.randrange(n), rng.randrange(n)))
        for k in range(rng.randint(0, 3)):
            ops.append(("insert", (rng.randrange(n), rng.randint(0, 4)), "b%d.%d" % (serial, k)))
        if rng.random() < 0.3:
            s = rng.randrange(n)
            if sections[s]:
                ops.append(("reload", (s, rng.randrange(len(sections[s])))))
        after = apply(sections, ops)
        if after is not None and ops:
            return ops, after


def words(op):
    kind = op[0]
    if kind in ("delete", "reload"):
        return "%s %s" % (kind, path(*op[1]))
    if kind == "move":
        return "move %s %s" % (path(*op[1]), path(*op[2]))
    if kind == "insert":
        return 'insert %s "%s"' % (path(*op[1]), op[2])
    if kind == "deletesection":
        return "deletesection %d" % op[1]
    if kind == "insertsection":
        return "insertsection %d %d" % (op[1], op[2])
    return "movesection %d %d" % (op[1], op[2])


def batches(seed, count):
    rng = random.Random(seed)
    sections = [["%d.%d" % (s, r) for r in range(n)] for s, n in enumerate((4, 3, 5))]
    out = []
    for serial in range(count):
        ops, sections = random_batch(rng, sections, serial)
        out.append((ops, sections))
    return out


def rows_text(sections):
    lines = []
    for s, rows in enumerate(sections):
        for r, t in enumerate(rows):
            lines.append('t %d %d "%s"' % (s, r, t))
    return lines


def main():
    mode, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    plan = batches(seed, count)
    if mode == "script":
        print("table t frame 0 0 320 16000 rows 4 3 5 rowheight 10")
        for ops, _ in plan:
            print("set t update " + " ".join(words(op) for op in ops))
            print("print rows t")
        return
    with open(sys.argv[4]) as f:
        got = [line.rstrip("\n") for line in f]
    # Each batch printed its rows, then the line of counts.
    blocks, block = [], []
    for line in got:
        if line.startswith("t sections "):
            blocks.append((block, line))
            block = []
        else:
            block.append(line)
    if len(blocks) != len(plan):
        print("%d batches printed, %d made" % (len(blocks), len(plan)))
        sys.exit(1)
    for i, ((ops, sections), (rows, counts)) in enumerate(zip(plan, blocks)):
        want = rows_text(sections)
        if rows != want:
            print("batch %d (%s): the table shows\n%s\nthe list has\n%s" %
                  (i, "; ".join(words(op) for op in ops), "\n".join(rows), "\n".join(want)))
            sys.exit(1)
        total = sum(len(s) for s in sections)
        if not counts.startswith("t sections %d rows %d " % (len(sections), total)):
            print("batch %d: %s, the list has %d sections and %d rows" % (i, counts, len(sections), total))
            sys.exit(1)
    print("ok %d" % len(plan))


main()
