#!/usr/bin/python3
"""Prints, for every table row of a .docx (nested tables after the row that
holds them), one line for the row whose first cell starts with a mark
("Rnn"): `Rnn CELLS SPANS VMERGES GRID`, where SPANS are the gridSpan of
each cell (1 when absent), VMERGES each cell's vMerge ("-", "restart" or
"continue") and GRID the twips of the table's grid columns, all
comma-separated. Read with python3-docx:

    docx_rows.py FILE.docx
"""
import sys

import docx

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def rows(tables, out):
    for table in tables:
        grid = [int(c.get(W + "w")) for c in table._tbl.tblGrid.iter(W + "gridCol")]
        for row in table.rows:
            spans, merges, texts = [], [], []
            for tc in row._tr.tc_lst:
                pr = tc.tcPr
                span = pr.find(W + "gridSpan") if pr is not None else None
                merge = pr.find(W + "vMerge") if pr is not None else None
                spans.append(span.get(W + "val") if span is not None else "1")
                merges.append("-" if merge is None else (merge.get(W + "val") or "continue"))
                texts.append("".join(t.text or "" for t in tc.iter(W + "t")))
            if texts and texts[0][:1] == "R" and texts[0][1:3].isdigit():
                out.append("%s %d %s %s %s" % (texts[0][:3], len(spans), ",".join(spans), ",".join(merges),
                                               ",".join(str(g) for g in grid)))
            for cell in row.cells:
                rows(cell.tables, out)


def main():
    out = []
    rows(docx.Document(sys.argv[1]).tables, out)
    # A merged cell appears once per row it spans in python-docx's cells; keep the first line per mark.
    seen = set()
    for line in out:
        if line[:3] not in seen:
            seen.add(line[:3])
            print(line)


if __name__ == "__main__":
    main()
