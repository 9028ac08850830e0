// Reads a WebVTT file with webvtt-parser and prints what a player gets from it as JSON: the
// parser's errors, the style blocks, and each cue's times, settings and shown text (the text
// nodes of its cue tree, line breaks as "\n") with the classes around it.
'use strict';
const fs = require('fs');
const { WebVTTParser } = require('webvtt-parser');

function shown(node, classes) {
  if (node.type === 'text') return node.value;
  if (node.type === 'object' && node.classes) node.classes.forEach((c) => classes.add(c));
  return (node.children || []).map((child) => shown(child, classes)).join('');
}

// The character references of WebVTT cue text, with their semicolons: the parser's own table
// lacks them and reads "&lt;" as "<;".
const references = {
  '&amp;': '&', '&lt;': '<', '&gt;': '>', '&lrm;': '\u200e', '&rlm;': '\u200f', '&nbsp;': '\u00a0',
};
const input = fs.readFileSync(process.argv[2], 'utf8');
const tree = new WebVTTParser(references).parse(input);
const out = {
  errors: tree.errors.map((e) => `line ${e.line}: ${e.message}`),
  styles: tree.styles.length,
  cues: tree.cues.map((cue) => {
    const classes = new Set();
    const text = shown(cue.tree, classes);
    return {
      start: cue.startTime,
      end: cue.endTime,
      text,
      classes: [...classes],
      line: cue.linePosition,
      lineAlign: cue.lineAlign,
      snapToLines: cue.snapToLines,
      position: cue.textPosition,
      positionAlign: cue.positionAlign,
      align: cue.alignment,
    };
  }),
};
process.stdout.write(JSON.stringify(out));
