// Writes dlist.wasm (argument 1) as a script (argument 2) that sets
// window.dlistWasmBase64 to its bytes in base64: the page opened from disk
// loads it, since browsers fetch no .wasm from file://.
"use strict";

const fs = require("node:fs");

const [wasm, script] = process.argv.slice(2);
const base64 = fs.readFileSync(wasm).toString("base64");
fs.writeFileSync(script, `// dlist.wasm in base64, for the page opened from disk.\nwindow.dlistWasmBase64 = "${base64}";\n`);
