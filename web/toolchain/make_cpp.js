// Writes the checked list's C++ as the compiler worker imports it (cpp.js):
// an ES module whose default export maps each file's name to its text.
//
//   node make_cpp.js OUTPUT FILE...
"use strict";

const fs = require("node:fs");
const path = require("node:path");

const [output, ...files] = process.argv.slice(2);
const sources = Object.fromEntries(files.map((file) => [path.basename(file), fs.readFileSync(file, "utf8")]));
fs.mkdirSync(path.dirname(output), { recursive: true });
fs.writeFileSync(output, `// Made by web/toolchain/make_cpp.js: the C++ the compiler worker compiles with.\nexport default ${JSON.stringify(sources)};\n`);
