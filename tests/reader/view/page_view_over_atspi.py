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
import time

import pyatspi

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


def find(acc, pred, depth=0):
    if acc is None or depth > 40:
        return None
    if pred(acc):
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), pred, depth + 1)
        if found:
            return found
    return None


def wait_for(what, probe, seconds=30):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit("never came: " + what)


failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)
        print("FAILED:", what)


def page_view(app_name):
    # The registry and the program come up in their own time: asked again
    # until both answer.
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == app_name:
                return find(app, lambda a: "Text" in pyatspi.listInterfaces(a)
                            and a.getRole() == pyatspi.ROLE_DOCUMENT_FRAME)
    except Exception as e:  # a bus still starting, an object going
        print("not yet:", e)
    return None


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
        # Own X server (xvfb-run waits until it is up) and own session bus:
        # nothing of the machine's is touched.
        with tempfile.TemporaryDirectory(prefix="atspi-") as folder:
            pdf = os.path.join(folder, "book.pdf")
            make_pdf(pdf)
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       PDFVIEW=os.path.abspath(sys.argv[1]), PDF=pdf, ATSPI_PROBE_INSIDE="1")
            status = subprocess.call(
                ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24 -nolisten tcp",
                 "dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)],
                env=env, timeout=150)
        sys.exit(status)
    # The registry first (the session bus starts the accessibility bus and its
    # registry when first asked), so that the program finds both at its start.
    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
    viewer = subprocess.Popen([os.environ["PDFVIEW"], os.environ["PDF"]])
    try:
        probe()
    finally:
        viewer.terminate()
        viewer.wait()
    sys.exit(1 if failures else 0)
