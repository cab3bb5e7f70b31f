#!/usr/bin/python3
"""Prints, for each workbook given, its charts as LibreOffice reads them (one office for all the files, through
tools/testsupport/zvtools.py): a line each, sorted, with the sheet it stands on, its kind (the diagram's type, with
stacked, percent and across for horizontal bars), its title, its legend's place, and each series' name, categories
and values as the ranges they read:

    FILE: 2 charts
    Data BarDiagram stacked title=Sales legend=BOTTOM | $Data.$B$1 $Data.$A$2:$A$5 $Data.$B$2:$B$5 | ...

With --colours each series ends with its colour (#RRGGBB, the fill of bars, pies and areas, the line of lines and
scatters).

Usage: /usr/bin/python3 chart_listing.py [--colours] FILE...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def source(sequence):
    return sequence.getSourceRangeRepresentation() if sequence is not None else "-"


def listing(sheet, doc, colours):
    diagram = doc.Diagram
    kind = diagram.getDiagramType().split(".")[-1]
    words = [sheet.Name, kind]
    info = diagram.getPropertySetInfo()
    for flag, word in (("Stacked", "stacked"), ("Percent", "percent"), ("Vertical", "across")):
        if info.hasPropertyByName(flag) and getattr(diagram, flag) and not (flag == "Stacked" and diagram.Percent):
            words.append(word)
    if doc.HasMainTitle:
        words.append("title=" + doc.Title.String)
    if doc.HasLegend:
        words.append("legend=" + doc.Legend.Alignment.value)
    line = " ".join(words)
    for system in doc.getFirstDiagram().getCoordinateSystems():
        categories = "-"
        if kind not in ("XYDiagram",) and system.getDimension() > 0:
            scale = system.getAxisByDimension(0, 0).getScaleData()
            if scale.Categories is not None:
                categories = source(scale.Categories.getValues())
        for chart_type in system.getChartTypes():
            for series in chart_type.getDataSeries():
                name, xs, ys = "-", categories, "-"
                for sequence in series.getDataSequences():
                    values = sequence.getValues()
                    role = values.Role if values is not None else ""
                    if role in ("values-y", "values"):
                        ys = source(values)
                        name = source(sequence.getLabel())
                    elif role == "values-x":
                        xs = source(values)
                line += " | %s %s %s" % (name, xs, ys)
                if colours:
                    line += " #%06X" % (series.getPropertyValue("Color") & 0xFFFFFF)
    return line


def main():
    args = sys.argv[1:]
    colours = "--colours" in args
    for path, doc in zvtools.each_document([a for a in args if a != "--colours"]):
        lines = []
        for i in range(doc.Sheets.Count):
            sheet = doc.Sheets.getByIndex(i)
            charts = sheet.Charts
            for name in charts.ElementNames:
                lines.append(listing(sheet, charts.getByName(name).EmbeddedObject, colours))
        print("%s: %d charts" % (os.path.basename(path), len(lines)))
        for line in sorted(lines):
            print(line)


zvtools.run_main(main)
