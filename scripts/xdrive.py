#!/usr/bin/env python3
"""Drives an X display like a user: xdrive.py click X Y | dclick X Y | key NAME... (XTest, no extra tools)."""
import ctypes, sys, time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
for f in ("XFlush", "XSync"):
    getattr(x11, f).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if f == "XSync" else [])
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x11.XOpenDisplay(None)
if not d:
    sys.exit("cannot open display")


def click(x, y, times=1):
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    x11.XFlush(d)
    time.sleep(0.05)
    for _ in range(times):
        xtst.XTestFakeButtonEvent(d, 1, 1, 0)
        xtst.XTestFakeButtonEvent(d, 1, 0, 0)
        x11.XFlush(d)
        time.sleep(0.05)


def key(name):
    mods = name.split("+")
    codes = [x11.XKeysymToKeycode(d, x11.XStringToKeysym(m.encode())) for m in mods]
    for c in codes:
        xtst.XTestFakeKeyEvent(d, c, 1, 0)
    for c in reversed(codes):
        xtst.XTestFakeKeyEvent(d, c, 0, 0)
    x11.XFlush(d)
    time.sleep(0.1)


args = sys.argv[1:]
while args:
    cmd = args.pop(0)
    if cmd in ("click", "dclick"):
        click(int(args.pop(0)), int(args.pop(0)), 2 if cmd == "dclick" else 1)
    elif cmd == "key":
        key(args.pop(0))
    elif cmd == "sleep":
        time.sleep(float(args.pop(0)))
x11.XSync(d, 0)
