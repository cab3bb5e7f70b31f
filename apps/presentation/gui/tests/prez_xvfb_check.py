#!/usr/bin/python3
"""The presentation screen in the suite's own window under Xvfb shows what
app-run shows.

Both runs get a fresh application folder whose Documents hold the
LibreOffice-made shapes.ppt and are handed the file's URL after their launch:
`zelvane app-run` takes a snapshot once the presentation is shown; zelvane-app
(--url, --log) runs on the monotonic clock until its log says the presentation
loaded, then the window's picture (ImageMagick's import, a bounded number of
tries while the screen slides in) must equal the snapshot (tools/imgdiff
--exact), and the viewer's log lines must be the same (but for the progress steps and the
end of the slide, which the wall clock places among them). Then the program ends
with SIGTERM.

  prez_xvfb_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""

import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
xvfbapp.document_shows_as_app_run("prez", os.path.join(HERE, "data", "shapes.ppt"), "rOza_PrezmoViewController", "presentation")
