// ESLint's rules for the project's JavaScript: the page's scripts (plain
// scripts, sharing the page's globals), and the Node.js scripts that build,
// test and time it. The test command runs it in the web build; by hand,
// from the project's root, with the web build's npm packages:
//
//   NODE_PATH=build-web/web/npm/node_modules node build-web/web/npm/node_modules/eslint/bin/eslint.js .
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

// The page's scripts are joined into one by the build, and see each other's
// top-level names.
const page = {
  DlistLineDiscipline: "readonly", DlistTerminalFeed: "readonly", DlistStepModel: "readonly", DlistDrawing: "readonly",
  DlistTeachModel: "readonly", DlistReplayLink: "readonly",
  DlistSources: "readonly",  // Written by the build, from the C++ sources (web/embed_sources.js).
  // From the terminal widget, the program's loader and start.js.
  Terminal: "readonly", FitAddon: "readonly", createDlist: "readonly",
};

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
    languageOptions: { sourceType: "script", globals: { ...globals.browser, ...page, module: "readonly" } },
    rules: { "no-redeclare": ["error", { builtinGlobals: false }] },
  },
  {
    files: ["web/tests/**/*.js", "web/*.js", "bench/**/*.js", "*.cjs"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node, ...globals.browser, ...page } },
  },
];
