// Bundles the page's modules (web/site/page.js and what it imports) into
// one classic script, so that index.html opens from disk as well as served:
//
//   node bundle.js OUTPUT SOURCES FAULTS [WRITE]
//
// SOURCES is the module of the C++ sources step mode shows and the map of
// their marks, which the build writes (tools/stop_map.js) and the page
// imports as "dlist-sources"; FAULTS the exercises' table as the page
// reads it (tools/make_faults.js), imported as "dlist-faults". WRITE is
// "write" where the site has the Write it yourself tab's part (write/):
// the page knows it as DLIST_WRITE_PART.
// The page's stylesheet is bundled as text too, for the drawing's export.
"use strict";

const path = require("node:path");
const esbuild = require("esbuild");

const [output, sources, faults, write] = process.argv.slice(2);
esbuild.build({
  entryPoints: [path.join(__dirname, "site", "page.js")],
  outfile: output,
  bundle: true,
  format: "iife",
  // The browsers the page is tested in and written for: no newer syntax
  // than theirs is left for them to parse.
  target: ["chrome111", "firefox111", "safari16.4"],
  alias: { "dlist-sources": path.resolve(sources), "dlist-faults": path.resolve(faults) },
  define: { DLIST_WRITE_PART: write === "write" ? "true" : "false" },
  loader: { ".css": "text" },
  // Without its spaces and comments, and with its syntax made shorter, the
  // script is a quarter smaller gzipped; its names are kept, so that an
  // error the page reports names the function it came from.
  minifyWhitespace: true,
  minifySyntax: true,
  charset: "utf8",
  legalComments: "none",
  logLevel: "warning",
}).catch(() => process.exit(1));
