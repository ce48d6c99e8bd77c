// Replay links: the page's address can carry the input to type, as
// #input=3%204%0A-2%0A5, and &step to start in step mode. No page state:
// the page gives the address's fragment, or what was typed, and its own
// address.

// The most input a link carries, in bytes of UTF-8.
const MOST_INPUT = 64 * 1024;

// What the fragment `hash` (location.hash, "#" and all, or "") asks for:
// {input, step}, input null when it names none. Throws an Error whose
// message says, in one line, why a fragment cannot be used: an unknown
// key, a key given twice, bad percent-encoding, or too much input.
function parse(hash) {
  const text = hash.startsWith("#") ? hash.slice(1) : hash;
  const asked = { input: null, step: false };
  if (text === "") {
    return asked;
  }
  const seen = new Set();
  // An "&" at either end, or doubled, parts nothing.
  for (const part of text.split("&").filter((p) => p !== "")) {
    const equals = part.indexOf("=");
    const key = equals < 0 ? part : part.slice(0, equals);
    if (seen.has(key)) {
      throw new Error(`it gives "${short(key)}" twice`);
    }
    seen.add(key);
    if (key === "input" && equals >= 0) {
      let input;
      try {
        input = decodeURIComponent(part.slice(equals + 1));
      } catch {
        throw new Error("its input is not percent-encoded UTF-8");
      }
      const bytes = new TextEncoder().encode(input).length;
      if (bytes > MOST_INPUT) {
        throw new Error(`its input is ${bytes.toLocaleString("en-US")} bytes, more than the ${MOST_INPUT / 1024} KiB a link may carry`);
      }
      asked.input = input;
    } else if (key === "step" && equals < 0) {
      asked.step = true;
    } else if (key === "input") {
      throw new Error('its "input" has no "=": input=... gives the input to type');
    } else if (key === "step") {
      throw new Error('its "step" has a value: step stands alone, as &step');
    } else {
      throw new Error(`it has "${short(key)}", which is not input=... or step`);
    }
  }
  return asked;
}

// A key as a message may quote it: printable, and short.
function short(key) {
  const printable = [...key].map((c) => (/^[\x20-\x7e]$/.test(c) ? c : "?")).join("");
  return printable.length > 24 ? `${printable.slice(0, 24)}…` : printable;
}

// The address of the page at `base` (its address without a fragment)
// that types `input`, and starts in step mode if `step`.
function make(base, input, step) {
  return `${base}#input=${encodeURIComponent(input)}${step ? "&step" : ""}`;
}

export { parse, make, MOST_INPUT };
