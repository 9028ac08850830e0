#!/usr/bin/python3
"""Reads a TTML or EBU STL file with ttconv (Debian's python3-ttconv) and prints what it found as
JSON: the document's language and, for every paragraph, its begin and end (exact fractions of a
second, "num/den"), its text (lines joined by "\n"), its text alignment, its region (origin,
extent in percent, display alignment) and the colours of its first span that has any (text and
background as "#rrggbbaa", or null). Exits 1 with the reader's complaint on standard error when
ttconv logs a warning or an error."""

import json
import logging
import sys
import xml.etree.ElementTree as et

from ttconv import model
import ttconv.style_properties as styles
from ttconv.imsc import reader as imsc_reader
from ttconv.stl import reader as stl_reader


class Complaints(logging.Handler):
    def __init__(self):
        super().__init__(logging.WARNING)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def fraction(value):
    return "%d/%d" % (value.numerator, value.denominator)


def text_of(element):
    out = []
    for child in element:
        if isinstance(child, model.Text):
            out.append(child.get_text())
        elif isinstance(child, model.Br):
            out.append("\n")
        else:
            out.append(text_of(child))
    return "".join(out)


def region_of(region):
    if region is None:
        return None
    origin = region.get_style(styles.StyleProperties.Origin)
    extent = region.get_style(styles.StyleProperties.Extent)
    align = region.get_style(styles.StyleProperties.DisplayAlign)
    return {
        "x": float(origin.x.value) if origin else None,
        "y": float(origin.y.value) if origin else None,
        "width": float(extent.width.value) if extent else None,
        "height": float(extent.height.value) if extent else None,
        "displayAlign": align.name if align else None,
    }


def colour(value):
    return None if value is None else "#%02x%02x%02x%02x" % tuple(value.components)


def first_span_colours(element):
    for child in element:
        if isinstance(child, model.Span) and child.get_style(styles.StyleProperties.Color) is not None:
            return (colour(child.get_style(styles.StyleProperties.Color)),
                    colour(child.get_style(styles.StyleProperties.BackgroundColor)))
        if not isinstance(child, model.Text):
            found = first_span_colours(child)
            if found != (None, None):
                return found
    return (None, None)


def paragraphs(element, found):
    if isinstance(element, model.P):
        align = element.get_style(styles.StyleProperties.TextAlign)
        color, background = first_span_colours(element)
        found.append({
            "begin": fraction(element.get_begin()),
            "end": fraction(element.get_end()),
            "text": text_of(element),
            "textAlign": align.name if align else None,
            "region": region_of(element.get_region()),
            "color": color,
            "backgroundColor": background,
        })
        return
    for child in element:
        paragraphs(child, found)


def main():
    path = sys.argv[1]
    complaints = Complaints()
    logging.getLogger().addHandler(complaints)
    if path.endswith(".stl"):
        with open(path, "rb") as f:
            doc = stl_reader.to_model(f)
    else:
        doc = imsc_reader.to_model(et.parse(path))
    if complaints.messages:
        sys.stderr.write("\n".join(complaints.messages) + "\n")
        sys.exit(1)
    found = []
    paragraphs(doc.get_body(), found)
    json.dump({"lang": doc.get_lang(), "cues": found}, sys.stdout, ensure_ascii=False)


main()
