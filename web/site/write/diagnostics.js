// The compiler's diagnostics on the learner's code, for the editor: each at
// its line, in the compiler's words, its column taken back to the learner's
// (instrument.js's marks moved it).
import { columnOf } from "./instrument.js";

// The file name the learner's code is compiled under (unit.js).
const YOURS = "yours.cpp";

/**
 * @param {string} text what the compiler wrote
 * @param {string} source the learner's code
 * @param {import("./instrument.js").Marked} marked
 * @returns {{line: number, column: number, severity: "error" | "warning" | "info", message: string}[]}
 */
function diagnosticsOf(text, source, marked) {
  const found = [];
  for (const line of text.split("\n")) {
    const match = /^(.*?):(\d+):(\d+): (fatal error|error|warning|note): (.*)$/.exec(line);
    if (match === null) {
      continue;
    }
    const [, file, row, column, kind, message] = match;
    const severity = /** @type {"error" | "warning" | "info"} */ (kind === "warning" ? "warning"
      : kind === "note" ? "info" : "error");
    if (file === YOURS) {
      const at = Number(row);
      found.push({ line: at, column: columnOf(source, marked, at, Number(column)), severity, message });
    } else if (severity === "error") {
      // An error in the list's own code can only come from what the
      // learner's code declares: it is shown at the first line.
      found.push({ line: 1, column: 1, severity, message: `${file}:${row}: ${message}` });
    }
  }
  return found;
}

export { diagnosticsOf, YOURS };
