#!/usr/bin/env python3
"""Prints the name of the pointer's cursor shape on $DISPLAY, as the X server shows it ("" for the default
arrow), through the XFixes extension that Mesa's GLX already brings."""
import ctypes


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xfixes = ctypes.cdll.LoadLibrary("libXfixes.so.3")
x11.XOpenDisplay.restype = ctypes.c_void_p
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
display = ctypes.c_void_p(x11.XOpenDisplay(None))
if not display:
    raise SystemExit("cannot open the display")
event_base, error_base = ctypes.c_int(), ctypes.c_int()
if not xfixes.XFixesQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
    raise SystemExit("no XFixes extension")
print(xfixes.XFixesGetCursorImage(display).contents.name.decode())
