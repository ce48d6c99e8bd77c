// Bundles the Write it yourself tab's editor (editor.js and CodeMirror) into
// one classic script:
//
//   node bundle_editor.js OUTPUT
"use strict";

const path = require("node:path");
const esbuild = require("esbuild");

esbuild.build({
  entryPoints: [path.join(__dirname, "editor.js")],
  // The packages npm installed for the build, which NODE_PATH names.
  nodePaths: (process.env.NODE_PATH ?? "").split(path.delimiter).filter(Boolean),
  outfile: process.argv[2],
  bundle: true,
  format: "iife",
  target: ["chrome111", "firefox111", "safari16.4"],
  minify: true,
  charset: "utf8",
  legalComments: "eof",
  logLevel: "warning",
}).catch(() => process.exit(1));
