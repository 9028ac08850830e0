// Reads a TTML file with imscJS, the IMSC reference renderer's parser (npm package "imsc"), and
// prints as JSON what an IMSC player shows: for every moment the display changes (in seconds),
// the paragraphs on screen with their text and whether they are forced. Any warning, error or fatal error of the parser fails with exit status 1.
"use strict";
const fs = require("fs");
const path = require("path");
const modules = path.join(__dirname, "node_modules", "imsc", "src", "main", "js");
const doc = require(path.join(modules, "doc.js"));
const isd = require(path.join(modules, "isd.js"));

const problems = [];
const handler = {
  info: () => {},
  warn: (m) => { problems.push("warning: " + m); },
  error: (m) => { problems.push("error: " + m); },
  fatal: (m) => { problems.push("fatal: " + m); throw new Error(m); },
};

const FORCED = "http://www.w3.org/ns/ttml/profile/imsc1#styling forcedDisplay";

function text(element) {
  if (element.kind === "br") return "\n";
  if (element.text !== undefined) return element.text;
  return (element.contents || []).map(text).join("");
}

function paragraphs(element, found) {
  if (element.kind === "p") {
    found.push({ text: text(element), forced: element.styleAttrs[FORCED] === true });
    return;
  }
  for (const child of element.contents || []) paragraphs(child, found);
}

let document = null;
try {
  document = doc.fromXML(fs.readFileSync(process.argv[2], "utf8"), handler);
} catch (e) {
  if (problems.length === 0) problems.push("fatal: " + e.message);
}
const moments = [];
if (document) {
  for (const time of document.getMediaTimeEvents()) {
    const shown = [];
    for (const region of isd.generateISD(document, time, handler).contents) paragraphs(region, shown);
    moments.push({ time: time, shown: shown });
  }
}
if (problems.length > 0) {
  process.stderr.write(problems.join("\n") + "\n");
  process.exit(1);
}
process.stdout.write(JSON.stringify({ lang: document.lang, moments: moments }));
