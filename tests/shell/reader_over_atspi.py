#!/usr/bin/python3
"""The reader in the signed-in program, as a screen reader drives it over AT-SPI.

reader_over_atspi.py TESTS   starts TESTS (shell_reader_tests) under its own X
                             server and accessibility bus, running only
                             ReaderOverAtspi.*, which opens the stand-in's
                             tagged book and runs this script's probe.
reader_over_atspi.py --probe APP
                             the probe: each mode button's Toggle, the page
                             view's text and name, a page turn, caret moves
                             by word and line, H and Shift+H, the outline.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_probe import (application, expect, failures, find, in_own_session,  # noqa: E402
                         registry_up, wait_for)


def launch(tests):
    return in_own_session(__file__, ["--inside", os.path.abspath(tests)],
                          {"ATSPI_INSIDE": "1"}, timeout=280)


def inside(tests):
    registry_up()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QTWEBENGINE_DISABLE_SANDBOX="1", ATSPI_PROBE=os.path.abspath(__file__))
    return subprocess.call([tests, "--gtest_filter=ReaderOverAtspi.*"], env=env)


def probe(app_name):
    import pyatspi

    def app():
        return application(app_name)

    def page_view():
        return find(app(), lambda a: a.getRole() == pyatspi.ROLE_DOCUMENT_FRAME
                    and (a.name or "").startswith("Halaman "))

    def button(name):
        return wait_for("the button " + name,
                        lambda: find(app(), lambda a: a.name == name and
                                     a.getRole() in (pyatspi.ROLE_PUSH_BUTTON,
                                                     pyatspi.ROLE_TOGGLE_BUTTON)))

    def act(control, wanted):
        action = control.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        expect(wanted in names, "%s offers %s: %r" % (control.name, wanted, names))
        action.doAction(names.index(wanted) if wanted in names else 0)

    def checked(control):
        return control.getState().contains(pyatspi.STATE_CHECKED)

    def keys(*combo):
        # Modifiers by their keycodes on the server's keymap, the key by its keysym.
        held = {"ctrl": 37, "shift": 50}
        for m in combo[:-1]:
            pyatspi.Registry.generateKeyboardEvent(held[m], None, pyatspi.KEY_PRESS)
        pyatspi.Registry.generateKeyboardEvent(combo[-1], None, pyatspi.KEY_SYM)
        for m in reversed(combo[:-1]):
            pyatspi.Registry.generateKeyboardEvent(held[m], None, pyatspi.KEY_RELEASE)

    view = wait_for("the page view of the open book", page_view, 60)
    expect(re.match(r"^Halaman 1 dari \d+ — Sejarah Jalur Rempah$", view.name),
           "the page's name: %r" % view.name)
    text = view.queryText()
    expect(text.getText(0, -1).startswith("Sejarah Jalur Rempah"),
           "the title page's text: %r" % text.getText(0, 60))

    # Each mode by its Toggle: that mode alone is on. Deleting is a mode of
    # its own beside them: on and off again by its Toggle.
    modes = ["Aktifkan Mode Highlight", "Aktifkan Anotasi Kotak", "Aktifkan Anotasi Pulpen",
             "Aktifkan Anotasi Komentar", "Aktifkan Pemilihan Teks"]
    controls = {name: button(name) for name in modes}
    delete = button("Hapus Anotasi Yang Telah Dibuat ( Dobel Klik Pada Anotasi)")

    def settles(what, cond):
        try:
            wait_for(what, cond, 10)
        except SystemExit as e:
            expect(False, str(e))

    for name in modes[:2]:
        act(controls[name], "toggle")
        settles(name + " alone on", lambda: checked(controls[name]) and not any(
            checked(c) for n, c in controls.items() if n != name))
    act(delete, "toggle")
    settles("deleting on", lambda: checked(delete))
    act(delete, "toggle")
    settles("deleting off", lambda: not checked(delete))
    for name in modes[2:]:
        act(controls[name], "toggle")
        settles(name + " alone on", lambda: checked(controls[name]) and not any(
            checked(c) for n, c in controls.items() if n != name))

    # A page turn by the button's action renames the view.
    act(button("Ke Halaman Selanjutnya"), "press")
    settles("page 2's name", lambda: page_view().name.startswith("Halaman 2 dari "))
    view = page_view()
    text = view.queryText()
    expect(text.getText(0, -1).startswith("Bab 1\n"),
           "page 2 reads its heading first: %r" % text.getText(0, 40))

    # The caret: F7, then by word and by line.
    view.queryComponent().grabFocus()
    wait_for("the page view's focus",
             lambda: page_view().getState().contains(pyatspi.STATE_FOCUSED), 10)
    keys(0xFFC4)  # F7
    keys("ctrl", 0xFF53)  # Ctrl+Right
    settles("the caret on the next word", lambda: view.queryText().caretOffset == 4)
    keys(0xFF54)  # Down
    settles("the caret a line down", lambda: view.queryText().caretOffset != 4)
    line = view.queryText().getTextAtOffset(view.queryText().caretOffset,
                                            pyatspi.TEXT_BOUNDARY_LINE_START)
    expect(line[1] == 6 and view.queryText().caretOffset == 10,
           "a line down, the same column: caret %d, line %r" % (view.queryText().caretOffset,
                                                                 line))

    # H: the next heading, on the next page, told; Shift+H back.
    keys(0x68)  # h
    settles("page 3 by H", lambda: page_view().name.startswith("Halaman 3 dari "))
    view = page_view()
    expect(view.description == "Judul tingkat 3: Subbab 1.1 Jalur rempah",
           "H tells the heading: %r" % view.description)
    expect(view.queryText().caretOffset == 0, "the caret on the heading")
    keys("shift", 0x68)
    settles("page 2 by Shift+H", lambda: page_view().name.startswith("Halaman 2 dari "))
    expect(page_view().description == "Judul tingkat 2: Bab 1",
           "Shift+H tells the heading: %r" % page_view().description)

    # F9: the outline, a tree whose entries speak their page labels and
    # whether they are open; the section shown is the selected entry.
    keys(0xFFC6)  # F9

    def outline():
        return find(app(), lambda a: a.name == "Daftar Isi" and a.getRole() in (
            pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE))

    tree = None
    try:
        tree = wait_for("the outline tree", outline, 10)
    except SystemExit as e:
        expect(False, str(e))
    if tree is not None:
        def entry(name):
            return find(tree, lambda a: a.name == name)
        chapter = wait_for("the entry of chapter 1", lambda: entry("Bab 1, halaman 2"), 10)
        states = chapter.getState()
        expect(states.contains(pyatspi.STATE_EXPANDABLE) and
               states.contains(pyatspi.STATE_EXPANDED), "chapter 1 open, as the book says")
        expect(states.contains(pyatspi.STATE_SELECTED), "chapter 1 is the section shown")
        closed = entry("Bab 2, halaman 5")
        expect(closed is not None and not closed.getState().contains(pyatspi.STATE_EXPANDED),
               "chapter 2 closed, as the book says")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--probe":
        sys.exit(probe(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        sys.exit(inside(sys.argv[2]))
    if len(sys.argv) == 2:
        sys.exit(launch(sys.argv[1]))
    sys.exit(__doc__)
