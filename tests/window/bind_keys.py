#!/usr/bin/env python3
"""Gives each character of TEXT that no key of the X keyboard types a key of its own (a keycode with no symbols
yet), so that xdotool types it with that key as it types a letter. Left to itself, xdotool lends one spare key
to each such character in turn and takes it back at once: a program that reads the key's symbol after that has
moved on gets the next character, or none (seen with a flag's two halves and a last "€").
   bind_keys.py TEXT"""
import ctypes
import sys

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
xlib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XFree.argtypes = [ctypes.c_void_p]


def keysym_of(character):
    code = ord(character)
    # Latin-1's keysyms are its code points; every other character has the Unicode keysym 0x01000000 + code.
    return code if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF else 0x01000000 | code


display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
first, last = ctypes.c_int(), ctypes.c_int()
xlib.XDisplayKeycodes(display, ctypes.byref(first), ctypes.byref(last))
count = last.value - first.value + 1
per_key = ctypes.c_int()
table = xlib.XGetKeyboardMapping(display, first.value, count, ctypes.byref(per_key))
keys = [[table[k * per_key.value + level] for level in range(per_key.value)] for k in range(count)]
xlib.XFree(table)

bound = {symbol for symbols in keys for symbol in symbols}
free = [first.value + k for k, symbols in enumerate(keys) if not any(symbols)]
wanted = []
for character in sys.argv[1]:
    symbol = keysym_of(character)
    if symbol not in bound and symbol not in wanted:
        wanted.append(symbol)
if len(wanted) > len(free):
    sys.exit(f"{len(wanted)} characters to bind, {len(free)} free keys")
for keycode, symbol in zip(free, wanted):
    both = (ctypes.c_ulong * 2)(symbol, symbol)  # the same with Shift
    xlib.XChangeKeyboardMapping(display, keycode, 2, both, 1)
xlib.XSync(display, 0)
