"""What the screen-reader tests share: a walk of the accessible tree, waiting
for what the program shows in its own time, the failures found, and a run
under an X server and a session bus of their own."""
import os
import subprocess
import tempfile
import time

failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)
        print("FAILED:", what, flush=True)


def wait_for(what, probe, seconds=30):
    """probe()'s first true value, asked again until it comes; an object
    going while it is asked counts as not yet."""
    until = time.monotonic() + seconds
    last = None
    while time.monotonic() < until:
        try:
            value = probe()
        except Exception as e:
            value, last = None, e
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit("never came: %s (%s)" % (what, last))


def find(acc, pred, depth=0):
    """The first object under acc, itself included, for which pred holds."""
    if acc is None or depth > 60:
        return None
    if pred(acc):
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), pred, depth + 1)
        if found:
            return found
    return None


def application(name):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def in_own_session(script, args, env, timeout):
    """Runs script with args under xvfb-run (which waits for its server) and
    dbus-run-session: nothing of the machine's display or bus is touched."""
    with tempfile.TemporaryDirectory(prefix="atspi-") as home:
        env = dict(os.environ, HOME=home, **env)
        return subprocess.call(
            ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
             "dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(script)] + args,
            env=env, timeout=timeout)


def registry_up():
    """Waits for the accessibility registry (the session bus starts it when
    first asked), so that a program started next finds it at its start."""
    import pyatspi
    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
