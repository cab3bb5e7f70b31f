#!/usr/bin/python3
"""Makes data/charts-openpyxl.xlsx: openpyxl (python3-openpyxl, Debian) writes the sheets Data (Kind, North, South
and the quarters Q1 to Q4 with numbers in A1:C5) and "O'Neil Charts", and on the second sheet charts of Data as
openpyxl writes them, links without cached values: bars running across stacked to a hundred with a title and the
legend at the top, the first series red; lines without markers, the first green, the second without its line, the
legend on the left; columns and
lines sharing one pair of axes; columns and lines on a second pair of axes (which an .xls chart of these kinds does
not hold); an XY scatter with its legend at the bottom; a doughnut with a hole of 60 percent turned by 90 degrees,
its legend in the top right corner; areas stacked; a pie without a legend.

Usage: /usr/bin/python3 openxml/xlsx/tests/make_xlsx_charts.py
"""
import os

from openpyxl import Workbook
from openpyxl.chart import AreaChart, BarChart, DoughnutChart, LineChart, PieChart, Reference, ScatterChart, Series

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "charts-openpyxl.xlsx")


def main():
    book = Workbook()
    data = book.active
    data.title = "Data"
    for row in [("Kind", "North", "South"), ("Q1", 10, 4), ("Q2", 20, 8), ("Q3", 15, 12), ("Q4", 30, 9)]:
        data.append(row)
    host = book.create_sheet("O'Neil Charts")
    values = Reference(data, min_col=2, min_row=1, max_col=3, max_row=5)
    quarters = Reference(data, min_col=1, min_row=2, max_row=5)

    def plotted(chart):
        chart.add_data(values, titles_from_data=True)
        chart.set_categories(quarters)
        return chart

    shares = plotted(BarChart())
    shares.type = "bar"
    shares.grouping = "percentStacked"
    shares.overlap = 100
    shares.title = "Shares"
    shares.legend.position = "t"
    shares.series[0].graphicalProperties.solidFill = "C00000"

    lines = plotted(LineChart())
    for series in lines.series:
        series.marker.symbol = "none"
    lines.series[0].graphicalProperties.line.solidFill = "00B050"
    lines.series[1].graphicalProperties.line.noFill = True
    lines.legend.position = "l"

    combined = plotted(BarChart())
    trend = LineChart()
    trend.add_data(Reference(data, min_col=3, min_row=1, max_row=5), titles_from_data=True)
    combined.title = "Combined"
    combined += trend

    second = plotted(BarChart())
    right = LineChart()
    right.add_data(Reference(data, min_col=3, min_row=1, max_row=5), titles_from_data=True)
    right.y_axis.axId = 200
    right.y_axis.crosses = "max"
    second += right

    scatter = ScatterChart()
    scatter.series.append(Series(Reference(data, min_col=3, min_row=2, max_row=5),
                                 Reference(data, min_col=2, min_row=2, max_row=5), title="South by North"))
    scatter.legend.position = "b"

    doughnut = DoughnutChart(holeSize=60)
    doughnut.firstSliceAng = 90
    doughnut.add_data(Reference(data, min_col=2, min_row=1, max_row=5), titles_from_data=True)
    doughnut.set_categories(quarters)
    doughnut.legend.position = "tr"

    areas = plotted(AreaChart())
    areas.grouping = "stacked"

    pie = PieChart()
    pie.add_data(Reference(data, min_col=2, min_row=1, max_row=5), titles_from_data=True)
    pie.set_categories(quarters)
    pie.legend = None

    for k, chart in enumerate([shares, lines, combined, second, scatter, doughnut, areas, pie]):
        host.add_chart(chart, "%s%d" % ("AJ"[k % 2], 1 + 16 * (k // 2)))
    book.save(OUT)


main()
