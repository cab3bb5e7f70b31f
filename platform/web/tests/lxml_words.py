#!/usr/bin/python3
# Prints the words of an HTML file's body as python3-lxml reads them
# (text_content split on whitespace, scripts and style sheets left out),
# one a line.
import sys

import lxml.html

body = lxml.html.parse(sys.argv[1]).getroot().body
for element in list(body.iter("script", "style")):
    element.drop_tree()
for word in body.text_content().split():
    print(word)
