// Writes the C++ sources named after the output file (each as NAME=PATH) as
// a module whose export `sources` holds the text of each by its name: the
// page shows them in step mode, as they are (the bundle imports it as
// "dlist-sources").
"use strict";

const fs = require("node:fs");

const [output, ...sources] = process.argv.slice(2);
const texts = {};
for (const source of sources) {
  const at = source.indexOf("=");
  texts[source.slice(0, at)] = fs.readFileSync(source.slice(at + 1), "utf8");
}
fs.writeFileSync(output, "// The program's own sources, for step mode, as the build found them.\n" +
  `export const sources = ${JSON.stringify(texts, null, 2)};\n`);
