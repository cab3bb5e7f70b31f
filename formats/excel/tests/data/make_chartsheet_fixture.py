#!/usr/bin/python3
"""Makes the chart-sheet fixture of the Excel tests (run from anywhere):

  chartsheet.gnumeric  written here: a sheet of four labelled numbers, a chart sheet
                       with a column chart of them and a sheet after it
  chartsheet.xls       ssconvert --export-type=Gnumeric_Excel:excel_biff8 chartsheet.gnumeric
                       chartsheet.xls (Gnumeric writes the chart sheet's BOF twice)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402

GNUMERIC = '''<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://www.gnumeric.org/v9.xsd">
  <gnm:SheetNameIndex>
    <gnm:SheetName gnm:Cols="256" gnm:Rows="65536">Data</gnm:SheetName>
    <gnm:SheetName gnm:SheetType="object" gnm:Cols="256" gnm:Rows="65536">Chart1</gnm:SheetName>
    <gnm:SheetName gnm:Cols="256" gnm:Rows="65536">After</gnm:SheetName>
  </gnm:SheetNameIndex>
  <gnm:Sheets>
    <gnm:Sheet>
      <gnm:Name>Data</gnm:Name>
      <gnm:MaxCol>1</gnm:MaxCol>
      <gnm:MaxRow>3</gnm:MaxRow>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="60">north</gnm:Cell>
        <gnm:Cell Row="0" Col="1" ValueType="40">12</gnm:Cell>
        <gnm:Cell Row="1" Col="0" ValueType="60">south</gnm:Cell>
        <gnm:Cell Row="1" Col="1" ValueType="40">7</gnm:Cell>
        <gnm:Cell Row="2" Col="0" ValueType="60">east</gnm:Cell>
        <gnm:Cell Row="2" Col="1" ValueType="40">9</gnm:Cell>
        <gnm:Cell Row="3" Col="0" ValueType="60">west</gnm:Cell>
        <gnm:Cell Row="3" Col="1" ValueType="40">4</gnm:Cell>
      </gnm:Cells>
    </gnm:Sheet>
    <gnm:Sheet>
      <gnm:Name>Chart1</gnm:Name>
      <gnm:MaxCol>-1</gnm:MaxCol>
      <gnm:MaxRow>-1</gnm:MaxRow>
      <gnm:Objects>
        <gnm:SheetObjectGraph ObjectBound="A1:J30" ObjectOffset="0 0 0 0" ObjectAnchorType="16 16 16 16" Direction="17">
          <GogObject type="GogGraph">
            <GogObject role="Chart" type="GogChart">
              <GogObject role="Plot" type="GogBarColPlot">
                <property name="horizontal">FALSE</property>
                <GogObject role="Series">
                  <data>
                    <dimension id="1" type="GnmGODataVector">Data!$A$1:$A$4</dimension>
                    <dimension id="2" type="GnmGODataVector">Data!$B$1:$B$4</dimension>
                  </data>
                </GogObject>
              </GogObject>
              <GogObject role="X-Axis" type="GogAxis"/>
              <GogObject role="Y-Axis" type="GogAxis"/>
            </GogObject>
          </GogObject>
        </gnm:SheetObjectGraph>
      </gnm:Objects>
    </gnm:Sheet>
    <gnm:Sheet>
      <gnm:Name>After</gnm:Name>
      <gnm:MaxCol>0</gnm:MaxCol>
      <gnm:MaxRow>0</gnm:MaxRow>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="60">after the chart</gnm:Cell>
      </gnm:Cells>
    </gnm:Sheet>
  </gnm:Sheets>
</gnm:Workbook>
'''


def main():
    zvtools.require_tool('ssconvert')
    gnm = os.path.join(HERE, 'chartsheet.gnumeric')
    with open(gnm, 'w', encoding='utf-8') as f:
        f.write(GNUMERIC)
    subprocess.run(['ssconvert', '--export-type=Gnumeric_Excel:excel_biff8', gnm,
                    os.path.join(HERE, 'chartsheet.xls')], check=True, capture_output=True)


if __name__ == '__main__':
    main()
