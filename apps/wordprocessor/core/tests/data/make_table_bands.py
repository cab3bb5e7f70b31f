"""Makes wptablebands.docx with python-docx: the tables of bands.docx that
table_style_check.py makes (tools/zelvane/tests): a style of its own that
fills odd and even column bands, centres the paragraphs of odd row bands
and sets those of even ones 12 points lower and half an inch in; a table of
column bands whose second row has a cell over two grid columns and whose
third leaves out its first grid column, and a table of row bands."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "tools", "zelvane", "tests"))

import table_style_check  # noqa: E402

table_style_check.make_bands(os.path.join(HERE, "wptablebands.docx"))
