#!/usr/bin/env python3
"""Merges the subset files of one font face into a single WOFF2 face.

    merge-font-subsets.py [--fill FACE]... OUTPUT SUBSET...

The first subset gives the merged face its names and metrics; the others add
their letters. Each --fill face (a font file of a Debian package, in the order
given) then lends the letters of European names the merged face still lacks
(Latin-1, Latin Extended-A, Vietnamese, Cyrillic), scaled to the face's capital
height and, when the face leans and the lender does not, slanted as it leans, so that such a name is set in one face instead of falling back to
another mid-word. The family names gain a suffix, so that a system font of the
same family (an older, smaller copy) can never stand in for the merged face.
The output is the same bytes on every run.
"""
import argparse
import math

from fontTools.merge import Merger
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY_SUFFIX = " Wishreel"
FAMILY_NAME_IDS = (1, 16, 21)  # family, typographic family, WWS family

# The letters a name in a European or Vietnamese script needs.
NAME_LETTERS = (
    list(range(0x00C0, 0x0100))  # Latin-1 letters
    + list(range(0x0100, 0x0180))  # Latin Extended-A
    + [0x01A0, 0x01A1, 0x01AF, 0x01B0]  # Ơ ơ Ư ư
    + list(range(0x1EA0, 0x1EFA))  # Vietnamese
    + list(range(0x0400, 0x0460))  # Cyrillic
)


def capital_height(font):
    """The height of the face's H, in its own units."""
    glyphs = font.getGlyphSet()
    pen = BoundsPen(glyphs)
    glyphs[font.getBestCmap()[ord("H")]].draw(pen)
    return pen.bounds[3]


def fill(font, donor_path):
    """Copies the name letters `font` lacks from the face at `donor_path`."""
    donor = TTFont(donor_path)
    own, lent = font.getBestCmap(), donor.getBestCmap()
    missing = [code for code in NAME_LETTERS if code not in own and code in lent]
    if not missing:
        return
    scale = capital_height(font) / capital_height(donor)
    # post.italicAngle is in degrees, negative for a face leaning right.
    lean = 0.0 if donor["post"].italicAngle else -math.tan(math.radians(font["post"].italicAngle))
    donor_glyphs = donor.getGlyphSet()
    cubic = "glyf" not in donor
    glyf, hmtx = font["glyf"], font["hmtx"]
    for code in missing:
        name = "uni%04X" % code
        pen = TTGlyphPen(None)
        target = TransformPen(pen, (scale, 0, scale * lean, scale, 0, 0))
        # Components become outlines: the face has no glyphs of the donor's to refer to.
        outline = DecomposingRecordingPen(donor_glyphs)
        donor_glyphs[lent[code]].draw(outline)
        outline.replay(Cu2QuPen(target, max_err=1.0, reverse_direction=True) if cubic else target)
        glyph = pen.glyph()
        glyph.recalcBounds(glyf)
        glyf[name] = glyph
        hmtx[name] = (round(donor_glyphs[lent[code]].width * scale), getattr(glyph, "xMin", 0))
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[code] = name
    font.setGlyphOrder(glyf.glyphOrder)


def main():
    parser = argparse.ArgumentParser(description="Merges a font face's subset files into one WOFF2 face.")
    parser.add_argument("--fill", action="append", default=[], metavar="FACE")
    parser.add_argument("output")
    parser.add_argument("subsets", nargs="+")
    arguments = parser.parse_args()
    font = Merger().merge(arguments.subsets)
    for donor in arguments.fill:
        fill(font, donor)
    # Keep the sources' dates rather than today's, so that two builds agree.
    source = TTFont(arguments.subsets[0])["head"]
    font["head"].created, font["head"].modified = source.created, source.modified
    font.recalcTimestamp = False
    for record in font["name"].names:
        if record.nameID in FAMILY_NAME_IDS:
            record.string = record.toUnicode() + FAMILY_SUFFIX
    font.flavor = "woff2"
    font.save(arguments.output)


if __name__ == "__main__":
    main()
