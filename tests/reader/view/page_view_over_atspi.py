#!/usr/bin/python3
"""The page view as a screen reader meets it over AT-SPI.

Runs pdfview on a small PDF under its own X server and accessibility bus, then
reads the page through AT-SPI: the text in reading order, a word at an
offset, a character's extents and the offset at their centre, the caret and
the selection set through the bus. Usage: page_view_over_atspi.py PDFVIEW
"""
import os
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_probe import (application, expect, failures, find, in_own_session,  # noqa: E402
                         registry_up, wait_for)

LINES = ["Satu dua", "tiga. Empat lima"]


def make_pdf(path):
    """A one-page PDF with LINES in Helvetica, one line each."""
    text = "BT /F1 24 Tf 72 700 Td 30 TL " + " ".join(
        "(%s) Tj T*" % line for line in LINES) + " ET"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text),
    ]
    out = "%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += "%d 0 obj\n%s\nendobj\n" % (i, body)
    xref = len(out)
    out += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += "".join("%010d 00000 n \n" % o for o in offsets)
    out += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(path, "w", encoding="latin-1") as f:
        f.write(out)


def page_view(app_name):
    # The registry and the program come up in their own time: wait_for asks
    # again until both answer.
    return find(application(app_name), lambda a: "Text" in pyatspi.listInterfaces(a)
                and a.getRole() == pyatspi.ROLE_DOCUMENT_FRAME)


def probe():
    view = wait_for("the page view over AT-SPI", lambda: page_view("pdfview"))
    text = view.queryText()
    # The line end after "dua" is inside a sentence: a space.
    expect(text.getText(0, -1) == "Satu dua tiga. Empat lima",
           "reading text: %r" % text.getText(0, -1))
    word = text.getTextAtOffset(6, pyatspi.TEXT_BOUNDARY_WORD_START)
    expect(word[0].strip() == "dua" and word[1] == 5, "word at 6: %r" % (word,))
    x, y, w, h = text.getCharacterExtents(5, pyatspi.DESKTOP_COORDS)
    expect(w > 0 and h > 0, "extents of 5: %r" % ((x, y, w, h),))
    expect(text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS) == 5,
           "offset at the centre of 5")
    text.setCaretOffset(9)
    expect(text.caretOffset == 9, "caret: %d" % text.caretOffset)
    text.addSelection(5, 8)
    expect(text.getNSelections() == 1 and tuple(text.getSelection(0)) == (5, 8),
           "selection: %r" % (text.getSelection(0),))


if __name__ == "__main__":
    if len(sys.argv) == 2 and not os.environ.get("ATSPI_PROBE_INSIDE"):
        with tempfile.TemporaryDirectory(prefix="atspi-") as folder:
            pdf = os.path.join(folder, "book.pdf")
            make_pdf(pdf)
            sys.exit(in_own_session(__file__, [], {
                "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "PDFVIEW": os.path.abspath(sys.argv[1]), "PDF": pdf,
                "ATSPI_PROBE_INSIDE": "1"}, timeout=150))
    registry_up()
    viewer = subprocess.Popen([os.environ["PDFVIEW"], os.environ["PDF"]])
    try:
        probe()
    finally:
        viewer.terminate()
        viewer.wait()
    sys.exit(1 if failures else 0)
