#!/usr/bin/python3
"""Checks a TTML file against the document rules of the IMSC 1.1 Text Profile that a writer of
plain subtitles can break: the profile designation, xml:lang, the time base and the parameters its
time expressions need, the vocabulary (no images, only the styling attributes the profile allows,
no pixels without a root extent), regions wholly inside the root container with every paragraph
in a defined one, unique ids, paragraphs that begin before they end, and at most four regions
presented at once. Prints each violation and exits 1 if there is any."""

import re
import sys
import xml.etree.ElementTree as et

TT = "http://www.w3.org/ns/ttml"
TTP = "http://www.w3.org/ns/ttml#parameter"
TTS = "http://www.w3.org/ns/ttml#styling"
TTM = "http://www.w3.org/ns/ttml#metadata"
ITTS = "http://www.w3.org/ns/ttml/profile/imsc1#styling"
ITTP = "http://www.w3.org/ns/ttml/profile/imsc1#parameter"
EBUTTS = "urn:ebu:tt:style"
XML = "http://www.w3.org/XML/1998/namespace"
TEXT_PROFILE = "http://www.w3.org/ns/ttml/profile/imsc1.1/text"

ELEMENTS = {"tt", "head", "body", "div", "p", "span", "br", "styling", "style", "initial", "layout", "region",
            "metadata", "set"}
STYLING = {"backgroundColor", "color", "direction", "display", "displayAlign", "extent", "fontFamily", "fontSize",
           "fontStyle", "fontWeight", "lineHeight", "opacity", "origin", "overflow", "padding", "showBackground",
           "textAlign", "textDecoration", "textOutline", "unicodeBidi", "visibility", "wrapOption", "writingMode",
           "zIndex", "ruby", "rubyAlign", "rubyPosition", "rubyReserve", "shear", "textCombine", "textEmphasis",
           "textShadow", "fontVariant", "position"}
IMSC_STYLING = {"forcedDisplay", "fillLineGap"}
EBU_STYLING = {"linePadding", "multiRowAlign"}
PARAMETERS = {"contentProfiles", "timeBase", "tickRate", "frameRate", "frameRateMultiplier", "cellResolution",
              "profile", "displayAspectRatio", "subFrameRate", "dropMode", "markerMode", "clockMode",
              "pixelAspectRatio"}

problems = []


def name(tag):
    return tag[1:].split("}", 1) if tag.startswith("{") else ("", tag)


def seconds(value, root):
    value = value.strip()
    m = re.fullmatch(r"([0-9]+(?:\.[0-9]+)?)(h|m|s|ms|f|t)", value)
    if m:
        number, metric = float(m.group(1)), m.group(2)
        if metric == "t":
            return number / float(root.get("{%s}tickRate" % TTP, "1"))
        if metric == "f":
            return number / float(root.get("{%s}frameRate" % TTP, "30"))
        return number * {"h": 3600, "m": 60, "s": 1, "ms": 0.001}[metric]
    m = re.fullmatch(r"([0-9]{2,}):([0-9]{2}):([0-9]{2}(?:\.[0-9]+)?)", value)
    if m:
        return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
    problems.append("time expression %r is not one IMSC allows" % value)
    return 0.0


def percents(value, what):
    parts = value.split()
    if len(parts) != 2 or not all(p.endswith("%") for p in parts):
        problems.append("%s %r is not two percentages" % (what, value))
        return [0.0, 0.0]
    return [float(p[:-1]) for p in parts]


def main():
    root = et.parse(sys.argv[1]).getroot()
    if root.tag != "{%s}tt" % TT:
        problems.append("the root element is not tt")
    if not root.get("{%s}lang" % XML):
        problems.append("tt has no xml:lang, or an empty one")
    if TEXT_PROFILE not in root.get("{%s}contentProfiles" % TTP, "").split():
        problems.append("ttp:contentProfiles does not designate the IMSC 1.1 Text Profile")
    if root.get("{%s}timeBase" % TTP, "media") != "media":
        problems.append("ttp:timeBase is not media")
    root_extent = root.get("{%s}extent" % TTS)
    if root_extent is not None and not re.fullmatch(r"[0-9.]+px [0-9.]+px", root_extent):
        problems.append("tts:extent on tt is not in pixels")

    ids = set()
    regions = {}
    for element in root.iter():
        ns, local = name(element.tag)
        if ns == TT and local not in ELEMENTS:
            problems.append("element %s is not in the text profile" % local)
        for key, value in element.attrib.items():
            ans, alocal = name(key)
            if ans == TTS and alocal not in STYLING:
                problems.append("styling attribute tts:%s is not in the text profile" % alocal)
            if ans == ITTS and alocal not in IMSC_STYLING:
                problems.append("attribute itts:%s is unknown" % alocal)
            if ans == EBUTTS and alocal not in EBU_STYLING:
                problems.append("attribute ebutts:%s is unknown" % alocal)
            if ans == TTP and alocal not in PARAMETERS:
                problems.append("parameter ttp:%s is unknown" % alocal)
            if ans == TTP and element is not root:
                problems.append("parameter ttp:%s is not on tt" % alocal)
            if alocal == "backgroundImage":
                problems.append("background images are not in the text profile")
            if re.search(r"[0-9]px", value) and root_extent is None and ans in (TTS, ITTS, EBUTTS):
                problems.append("%s uses pixels but tt has no tts:extent" % alocal)
            if key == "{%s}id" % XML:
                if value in ids:
                    problems.append("xml:id %r is not unique" % value)
                ids.add(value)
            if alocal in ("begin", "end", "dur") and ans == "":
                if value.strip().endswith("t") and root.get("{%s}tickRate" % TTP) is None:
                    problems.append("a time in ticks without ttp:tickRate")
                if value.strip().endswith("f") and root.get("{%s}frameRate" % TTP) is None:
                    problems.append("a time in frames without ttp:frameRate")
        if ns == TT and local == "region":
            origin = percents(element.get("{%s}origin" % TTS, "0% 0%"), "tts:origin")
            extent = element.get("{%s}extent" % TTS)
            if extent is None:
                problems.append("region %s has no tts:extent" % element.get("{%s}id" % XML))
                extent = "100% 100%"
            size = percents(extent, "tts:extent")
            if min(origin) < 0 or origin[0] + size[0] > 100.0001 or origin[1] + size[1] > 100.0001:
                problems.append("region %s reaches outside the root container" % element.get("{%s}id" % XML))
            regions[element.get("{%s}id" % XML)] = element

    presented = []
    for p in root.iter("{%s}p" % TT):
        region = p.get("region")
        if region not in regions:
            problems.append("a paragraph is in no defined region")
        begin, end = seconds(p.get("begin", "0s"), root), seconds(p.get("end", "0s"), root)
        if not begin < end:
            problems.append("a paragraph does not begin before it ends (%s, %s)" % (p.get("begin"), p.get("end")))
        presented.append((begin, end, region))
    for begin, _, _ in presented:
        at_once = {r for b, e, r in presented if b <= begin < e}
        if len(at_once) > 4:
            problems.append("%d regions are presented at once at %gs" % (len(at_once), begin))

    for problem in dict.fromkeys(problems):
        print(problem)
    sys.exit(1 if problems else 0)


main()
