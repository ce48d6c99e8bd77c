// ESLint's rules for the project's JavaScript: the page's modules (bundled
// into one script by the build; each imports what it uses, and names the
// few globals the widget and the program's loader define), start.js (a
// plain script), and the Node.js scripts that build, test and time it. The
// test command runs it in the web build; by hand, from the project's root,
// with the web build's npm packages:
//
//   NODE_PATH=build-web/web/npm/node_modules node build-web/web/npm/node_modules/eslint/bin/eslint.js .
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["build*/**"] },
  js.configs.recommended,
  {
    rules: {
      curly: "error",
      eqeqeq: "error",
      "no-var": "error",
      "prefer-const": "error",
      strict: ["error", "global"],
      "no-unused-vars": ["error", { args: "after-used", argsIgnorePattern: "^_" }],
    },
  },
  {
    files: ["web/site/**/*.js"],
    languageOptions: { sourceType: "module", globals: { ...globals.browser, DLIST_WRITE_PART: "readonly" } },
  },
  {
    files: ["web/site/start.js"],
    languageOptions: { sourceType: "script", globals: globals.browser },
  },
  {
    files: ["web/toolchain/compiler.js"],
    languageOptions: { sourceType: "module", globals: globals.worker },
  },
  {
    files: ["web/toolchain/editor.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  {
    files: ["web/tests/**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  {
    files: ["web/tests/**/*.js", "web/*.js", "web/toolchain/make_cpp.js", "web/toolchain/bundle_editor.js", "bench/**/*.js",
      "tools/**/*.js", "*.cjs"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node, ...globals.browser } },
  },
];
