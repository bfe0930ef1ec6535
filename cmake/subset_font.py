"""Cuts a font file down to the glyphs Tavorin bakes, without hinting (the baking ignores it).

    subset_font.py SOURCE OUTPUT UNICODES [REPLACEMENT_AT]

UNICODES as pyftsubset takes them (U+0020-017F,U+2000-206F). With REPLACEMENT_AT (U+0080), the glyph of the
replacement character U+FFFD is kept and mapped at that code point instead, where the program bakes it.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def code_point(text):
    return int(text.removeprefix("U+"), 16)


def main(source, output, unicodes, replacement_at=None):
    font = TTFont(source)
    wanted = subset.parse_unicodes(unicodes)
    replacement = None
    if replacement_at:
        replacement = font.getBestCmap()[0xFFFD]
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted, glyphs=[replacement] if replacement else [])
    subsetter.subset(font)
    if replacement:
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[code_point(replacement_at)] = replacement
    font.save(output)


if __name__ == "__main__":
    main(*sys.argv[1:])
