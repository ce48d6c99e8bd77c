// The unit the compiler worker compiles for an operation the learner
// wrote: the declaration the learner's list gets (src/web/write/yours.h
// includes it) and the learner's code, marked (instrument.js), in the
// namespace `mine`, numbered from its first line.
import { instrument } from "./instrument.js";
import { YOURS } from "./diagnostics.js";

/**
 * @param {import("./operations.js").Operation} operation
 * @param {string} source
 */
function unitOf(operation, source) {
  const marked = instrument(source);
  const files = {
    "declaration.h": `${operation.declaration}\n`,
    [YOURS]: `#include "yours.h"\nnamespace mine {\n#line 1 "${YOURS}"\n${marked.text}\n}  // namespace mine\n`,
  };
  return { files, marked };
}

export { unitOf };
