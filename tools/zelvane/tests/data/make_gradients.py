# Makes gradients.xlsx: A1 a linear gradient at 90 degrees from red to blue,
# B2 a path gradient toward the centre from white to green (openpyxl).
import sys
import openpyxl
from openpyxl.styles import Color, GradientFill
from openpyxl.styles.fills import Stop

book = openpyxl.Workbook()
sheet = book.active
sheet["A1"] = "lin"
sheet["A1"].fill = GradientFill(type="linear", degree=90, stop=[Stop(Color("FFFF0000"), 0), Stop(Color("FF0000FF"), 1)])
sheet["B2"] = "path"
sheet["B2"].fill = GradientFill(type="path", left=0.5, right=0.5, top=0.5, bottom=0.5,
                                stop=[Stop(Color("FFFFFFFF"), 0), Stop(Color("FF00FF00"), 1)])
book.save(sys.argv[1] if len(sys.argv) > 1 else "gradients.xlsx")
