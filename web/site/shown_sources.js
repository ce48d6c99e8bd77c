// The sources step mode shows, as the build writes them (tools/stop_map.js),
// for the page's modules: found by the file name a mark gives (list.cpp),
// each with its lines, the line of the statement each mark stops before,
// and each line's text by its number.
import { sources } from "dlist-sources";

// The source a stop is in, by the file name its mark gives, as the page
// holds it (src/core/list.cpp).
const SOURCE_NAMED = new Map(Object.entries(sources).map(([path, source]) => [source.name, path]));
export const fileOf = (record) => SOURCE_NAMED.get(record.file);

// Each source as step mode shows it, by its name: {lines, marks, kinds, textOf}.
const shownSources = new Map();
export function sourceOf(file) {
  if (!shownSources.has(file)) {
    const { lines, marks, kinds } = sources[file];
    shownSources.set(file, { lines, marks, kinds, textOf: new Map(lines.map((line) => [line.number, line.text])) });
  }
  return shownSources.get(file);
}

// Where the stop `record` is: its source, the line of the statement about
// to run, and that line's text.
export function placeOf(record) {
  const file = fileOf(record);
  const source = sourceOf(file);
  const line = source.marks[record.line] ?? record.line;
  return { file, line, text: source.textOf.get(line) ?? "" };
}
