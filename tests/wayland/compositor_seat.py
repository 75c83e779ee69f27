#!/usr/bin/python3
"""Input through a Wayland compositor's own seat, and screenshots that the compositor takes, for
the Wayland-session tests. Keys are evdev codes joined by '+' (56+62 is Alt+F4), pressed in order
and released in reverse.

  compositor_seat.py kwin-shot FILE
      KWin's screenshot of the whole screen (org.kde.KWin.ScreenShot2), as a PNG file.

  compositor_seat.py mutter-serve SOCKET
      Opens a remote-desktop session of mutter (org.gnome.Mutter.RemoteDesktop) with a screen-cast
      stream of its monitor, prints "ready" and serves the commands below on the Unix socket until
      it is killed. The session lives as long as this process's bus connection.
  compositor_seat.py mutter SOCKET key KEYS | move X Y | click X Y | shot FILE
      Sends one command to that server and waits for it to be done.
"""
import os
import socket
import struct
import subprocess
import sys
import threading
import time
import zlib

BUTTON_LEFT = 0x110


def write_png(path, width, height, rows):
    """rows: one bytes object of RGB triples per row."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 1)))
        out.write(chunk(b"IEND", b""))


def read_all(fd):
    with os.fdopen(fd, "rb") as pipe:
        return pipe.read()


def kwin_shot(path):
    import dbus

    bus = dbus.SessionBus()
    shooter = dbus.Interface(
        bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2"
    )
    reading, writing = os.pipe()
    # KWin writes the picture while the call is answered: it is read meanwhile.
    data = []
    reader = threading.Thread(target=lambda: data.append(read_all(reading)))
    reader.start()
    # The whole screen, at its own pixels, without the pointer.
    options = {"include-cursor": False, "native-resolution": True}
    results = shooter.CaptureActiveScreen(options, dbus.types.UnixFd(writing))
    os.close(writing)
    reader.join(60)
    data = data[0] if data else b""
    width, height, stride = int(results["width"]), int(results["height"]), int(results["stride"])
    # QImage's 32-bit formats lie in memory as B, G, R, A (or unused) on this machine.
    rows = []
    for y in range(height):
        line = data[y * stride : y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    write_png(path, width, height, rows)


class MutterSeat:
    def __init__(self):
        import dbus
        from dbus.mainloop.glib import DBusGMainLoop
        from gi.repository import GLib

        DBusGMainLoop(set_as_default=True)
        self.loop = GLib.MainLoop()
        bus = dbus.SessionBus()
        desktop = dbus.Interface(
            bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"),
            "org.gnome.Mutter.RemoteDesktop",
        )
        path = desktop.CreateSession()
        self.session = dbus.Interface(
            bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
            "org.gnome.Mutter.RemoteDesktop.Session",
        )
        session_id = bus.get_object("org.gnome.Mutter.RemoteDesktop", path).Get(
            "org.gnome.Mutter.RemoteDesktop.Session",
            "SessionId",
            dbus_interface="org.freedesktop.DBus.Properties",
        )
        self.bus = bus
        self.cast = dbus.Interface(
            bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
            "org.gnome.Mutter.ScreenCast",
        )
        # The remote-desktop session's own stream of the monitor gives the pointer its place.
        # Nothing ever reads from it: after a reader has come and gone, mutter dropped the
        # session's button presses.
        self.stream_path, _ = self.record(session_id)
        self.session.Start()
        self.wait_for_node()

    def record(self, session_id):
        """A screen-cast session of the monitor, linked to the remote-desktop session if given:
        its stream's path and the session."""
        import dbus

        options = {"remote-desktop-session-id": session_id} if session_id else {}
        cast_path = self.cast.CreateSession(options)
        cast_session = dbus.Interface(
            self.bus.get_object("org.gnome.Mutter.ScreenCast", cast_path),
            "org.gnome.Mutter.ScreenCast.Session",
        )
        # The monitor, with the pointer drawn into no picture.
        stream_path = cast_session.RecordMonitor("", {"cursor-mode": dbus.UInt32(0)})
        stream = self.bus.get_object("org.gnome.Mutter.ScreenCast", stream_path)
        self.node = None

        def added(node):
            self.node = int(node)
            self.loop.quit()

        stream.connect_to_signal(
            "PipeWireStreamAdded", added, dbus_interface="org.gnome.Mutter.ScreenCast.Stream"
        )
        return stream_path, cast_session

    def wait_for_node(self):
        from gi.repository import GLib

        if self.node is None:
            timeout = GLib.timeout_add_seconds(30, self.loop.quit)
            self.loop.run()
            GLib.source_remove(timeout)
        if self.node is None:
            raise RuntimeError("the screen-cast stream never came")
        node, self.node = self.node, None
        return node

    def keys(self, spec):
        codes = [int(code) for code in spec.split("+")]
        for code in codes:
            self.session.NotifyKeyboardKeycode(code, True)
        for code in reversed(codes):
            self.session.NotifyKeyboardKeycode(code, False)

    def move(self, x, y):
        self.session.NotifyPointerMotionAbsolute(self.stream_path, float(x), float(y))

    def click(self, x, y):
        # As a hand clicks: the pointer rests on the place before the press, and the release comes
        # a moment after it.
        self.move(x, y)
        time.sleep(0.05)
        self.session.NotifyPointerButton(BUTTON_LEFT, True)
        time.sleep(0.05)
        self.session.NotifyPointerButton(BUTTON_LEFT, False)

    def shot(self, path):
        """The monitor as a PNG file, from a screen-cast session of its own."""
        # A reader that comes while PipeWire is still linking the stream is refused now and then:
        # it tries again, and on a loaded machine a stream that keeps refusing is given up for a
        # new session.
        for _ in range(3):
            _, cast_session = self.record(None)
            cast_session.Start()
            node = self.wait_for_node()
            try:
                for attempt in range(5):
                    done = subprocess.run(
                        ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "num-buffers=1",
                         "always-copy=true", "!", "videoconvert", "!", "video/x-raw,format=RGB",
                         "!", "pngenc", "!", "filesink", f"location={path}"],
                        timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                    )
                    if done.returncode == 0:
                        return
                    time.sleep(0.5)
            finally:
                cast_session.Stop()
        raise RuntimeError(f"gst-launch-1.0: {done.stderr.strip()[-300:]}")

    def serve(self, socket_path):
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(socket_path)
        server.listen(4)
        print("ready", flush=True)
        while True:
            connection, _ = server.accept()
            with connection:
                words = connection.makefile().readline().split()
                try:
                    if words[0] == "key":
                        self.keys(words[1])
                    elif words[0] == "move":
                        self.move(words[1], words[2])
                    elif words[0] == "click":
                        self.click(words[1], words[2])
                    elif words[0] == "shot":
                        self.shot(words[1])
                    else:
                        raise ValueError(f"no such command: {words[0]}")
                    connection.sendall(b"done\n")
                except Exception as error:  # the client prints why
                    connection.sendall(f"error {error}\n".encode())


def mutter_command(socket_path, words):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.connect(socket_path)
    client.sendall((" ".join(words) + "\n").encode())
    reply = client.makefile().readline().strip()
    if reply != "done":
        raise SystemExit(f"compositor_seat: {reply or 'no reply'}")


def main(argv):
    if len(argv) == 3 and argv[1] == "kwin-shot":
        kwin_shot(argv[2])
    elif len(argv) == 3 and argv[1] == "mutter-serve":
        MutterSeat().serve(argv[2])
    elif len(argv) >= 4 and argv[1] == "mutter":
        mutter_command(argv[2], argv[3:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
