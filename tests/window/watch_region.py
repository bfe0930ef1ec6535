#!/usr/bin/env python3
"""Watches a rectangle of the X screen for a while and prints one line per change of its pixels:
milliseconds since the start, and the colour of its centre. Screenshots are too slow to see single frames.
   watch_region.py X Y WIDTH HEIGHT SECONDS"""
import ctypes
import sys
import time

x, y, width, height = (int(value) for value in sys.argv[1:5])
seconds = float(sys.argv[5])

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XGetImage.restype = ctypes.POINTER(ctypes.c_void_p)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XFree.argtypes = [ctypes.c_void_p]

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = xlib.XDefaultRootWindow(display)
ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2
DATA = 2  # XImage: int width, height, xoffset, format; char* data (the third pointer-sized slot)

start = time.monotonic()
last = None
while time.monotonic() - start < seconds:
    image = xlib.XGetImage(display, root, x, y, width, height, ALL_PLANES, Z_PIXMAP)
    if image:
        data = image[DATA]
        pixels = ctypes.string_at(data, width * height * 4)  # 32 bits per pixel on a 24-bit screen
        xlib.XFree(data)
        xlib.XFree(image)
        if pixels != last:
            centre = ((height // 2) * width + width // 2) * 4
            blue, green, red = pixels[centre], pixels[centre + 1], pixels[centre + 2]
            print(f"{int((time.monotonic() - start) * 1000)} {red:02X}{green:02X}{blue:02X}", flush=True)
            last = pixels
    time.sleep(0.004)
