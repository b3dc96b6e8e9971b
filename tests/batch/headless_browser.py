"""Debian's Chromium, headless, driven over its DevTools pipe: one browser for every page.

A browser start takes seconds; one browser opens all the pages of a check, each in the
window size asked for, and gives back what its own --dump-dom gives (the document's
outerHTML once it has loaded), a screenshot, the value of a script run in the page, and
every address the page asked the network for. Only the standard library is used.
"""
import base64
import fcntl
import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

TIMEOUT = 60  # seconds for any one answer of the browser


class BrowserFault(Exception):
    pass


def chromium_program():
    """The browser's path; none is a fault of the test machine, said in words to act on."""
    program = shutil.which("chromium")
    if not program:
        raise BrowserFault("chromium is not installed: scripts/ensure-deps installs Debian's package")
    return program


def chromium_arguments(program):
    """The arguments of a headless browser that keeps nothing and reaches nothing."""
    arguments = [program, "--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                 "--disable-extensions", "--disable-background-networking", "--disable-sync",
                 "--hide-scrollbars", "--mute-audio", "--force-color-profile=srgb"]
    # Chromium's sandbox refuses to start as root; any other user keeps it.
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    return arguments


def quiet_environment(profile):
    """No desktop session to talk to: no D-Bus, no display, a scratch home."""
    environment = {key: value for key, value in os.environ.items() if key in ("PATH", "LANG", "LC_ALL", "TZ")}
    environment.update(HOME=profile, DBUS_SESSION_BUS_ADDRESS="disabled:", XDG_CONFIG_HOME=profile,
                       XDG_CACHE_HOME=profile)
    return environment


def dump_dom(url):
    """What `chromium --headless --dump-dom URL` writes, run as a program of its own."""
    program = chromium_program()
    with tempfile.TemporaryDirectory() as profile:
        try:
            done = subprocess.run([*chromium_arguments(program), f"--user-data-dir={profile}", "--dump-dom", url],
                                  env=quiet_environment(profile), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, timeout=TIMEOUT * 2, check=True)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as fault:
            raise BrowserFault(f"chromium --dump-dom: {fault}") from None
    return done.stdout.decode("utf-8")


def above_four(fd):
    """The same open pipe end on a descriptor above 4; `fd` is closed."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 5)
    os.close(fd)
    return moved


class Browser:
    """One headless Chromium for a with-block; its pages are opened one after the other."""

    # A browser that ends while it starts, as one did once on a machine busy with other
    # tests, is started once more; the first failure is told, not hidden.
    STARTS = 2

    def __enter__(self):
        for start in range(1, self.STARTS + 1):
            try:
                return self._start()
            except BrowserFault as fault:
                if start == self.STARTS:
                    raise
                print(f"note: {fault}\nnote: starting the browser again", flush=True)
        raise AssertionError("unreachable")

    def _start(self):
        program = chromium_program()
        self._profile = tempfile.TemporaryDirectory()
        # What the browser says on standard error, told when it fails.
        self._log = tempfile.TemporaryFile()
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        # The browser's ends above 4, so that putting them at 3 and 4 overwrites neither.
        to_browser_read, from_browser_write = (above_four(fd) for fd in (to_browser_read, from_browser_write))

        # The browser reads its commands on descriptor 3 and writes its answers on 4; bash,
        # unlike dash, moves descriptors above 9.
        as_devtools_pipe = f'exec "$@" 3<&{to_browser_read} 4>&{from_browser_write} ' \
                           f'{to_browser_read}<&- {from_browser_write}>&-'
        self._process = subprocess.Popen(
            ["bash", "-c", as_devtools_pipe, "bash", *chromium_arguments(program),
             f"--user-data-dir={self._profile.name}", "--remote-debugging-pipe", "about:blank"],
            env=quiet_environment(self._profile.name), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self._log, pass_fds=(to_browser_read, from_browser_write), start_new_session=True)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._read = b""
        self._next_id = 0
        self._events = []
        try:
            target = self.call("Target.createTarget", url="about:blank")["targetId"]
            self._session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            for domain in ("Page.enable", "Network.enable", "Runtime.enable"):
                self.call(domain, session=True)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        try:
            self.call("Browser.close")
        except (BrowserFault, OSError):
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self._process.pid, signal.SIGKILL)  # the browser and its renderers
            self._process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self._profile.cleanup()
        self._log.close()

    def _said(self):
        """The last lines the browser wrote on standard error."""
        self._log.seek(0)
        return "\n".join(self._log.read().decode("utf-8", "replace").splitlines()[-15:])

    def call(self, method, session=False, **params):
        """One DevTools command; its result, once the browser answers."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self._session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._message()
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserFault(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self._events.append(answer)

    def _message(self):
        deadline = time.monotonic() + TIMEOUT
        while b"\0" not in self._read:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise BrowserFault(f"the browser gave no answer in time; it said:\n{self._said()}")
            data = os.read(self._from_browser, 1 << 20)
            if not data:
                raise BrowserFault(f"the browser ended (status {self._process.wait()}); it said:\n{self._said()}")
            self._read += data
        message, self._read = self._read.split(b"\0", 1)
        return json.loads(message)

    def _wait_for_event(self, method):
        while True:
            for number, event in enumerate(self._events):
                if event.get("method") == method:
                    del self._events[number]
                    return event
            self._events.append(self._message())

    def open(self, url, width, height, mobile=False, dark=False):
        """The page at `url` in a window of that size, once it has loaded; the addresses it
        asked the network for."""
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=1, mobile=mobile)
        self.call("Emulation.setEmulatedMedia", session=True,
                  features=[{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}])
        self._events.clear()
        self.call("Page.navigate", session=True, url=url)
        self._wait_for_event("Page.loadEventFired")
        return [event["params"]["request"]["url"] for event in self._events
                if event.get("method") == "Network.requestWillBeSent"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise BrowserFault(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def dom(self):
        """The document as --dump-dom writes it."""
        return self.evaluate("document.documentElement.outerHTML")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as picture:
            picture.write(base64.b64decode(data))
