#!/usr/bin/env python3
"""Merges the subset files of one font face into a single WOFF2 face.

    merge-font-subsets.py OUTPUT SUBSET...

The first subset gives the merged face its names and metrics; the others add
their letters. The family names gain a suffix, so that a system font of the
same family (an older, smaller copy) can never stand in for the merged face.
The output is the same bytes on every run.
"""
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

FAMILY_SUFFIX = " Wishreel"
FAMILY_NAME_IDS = (1, 16, 21)  # family, typographic family, WWS family


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: merge-font-subsets.py OUTPUT SUBSET...")
    output, subsets = sys.argv[1], sys.argv[2:]
    font = Merger().merge(subsets)
    # Keep the sources' dates rather than today's, so that two builds agree.
    source = TTFont(subsets[0])["head"]
    font["head"].created, font["head"].modified = source.created, source.modified
    font.recalcTimestamp = False
    for record in font["name"].names:
        if record.nameID in FAMILY_NAME_IDS:
            record.string = record.toUnicode() + FAMILY_SUFFIX
    font.flavor = "woff2"
    font.save(output)


if __name__ == "__main__":
    main()
