// The types the page's modules are checked with (tsc --noEmit, by
// web/tsconfig.json): what the program hands over, what the build makes,
// and the globals the loader and start.js define. Nothing here runs.

// A kind of mark, as src/core/steps.h declares it, and as every stop of it
// carries it (src/web/page_steps.cpp).
export interface Kind {
  name: string;
  operation: string;  // "addToTail", ... or "the listing".
  does: "make" | "test" | "move" | "hop" | "store" | "release" | "handOver" | "returns" | "write";
  changes: string;    // A path ("last", "node->prev"), or "".
  reads: string;
  says: string;       // With "{path}", "{#path}", "{=path}" and "{#freed}" filled from memory.
  saysIfNull: string;
  before: string;
  opens: boolean;
}

// A stop, as the program hands it to the page at a mark.
export interface StopRecord {
  kind: Kind;
  line: number;       // The mark's line in `file`.
  head: number;       // Addresses; 0 where the mark cannot know them.
  tail: number;
  pointers: { name: string; address: number }[];
  value: number | null;
  file: string;       // The source's name alone: "list.cpp".
  place: number;      // Which stop of its call it is, from 1,
  stops: number;      // of how many (0: not known).
}

// A node of a chain the program hands over after a pass, by its address.
export interface ListedNode {
  id: number;
  value: number;
}

// The list as the program hands it over after a pass or a bench call.
export interface HandedOverList {
  forward: ListedNode[];
  backward: ListedNode[];
  forwardLength: number;
  backwardLength: number;
  change: string;
  read: { kind: string; value: number; role: string } | null;
}

// Where a node keeps its fields in the program's memory.
export interface NodeLayout {
  size: number;
  value: number;
  next: number;
  prev: number;
}

// A stopper: a feature that may stop the program at a mark.
export interface Stopper {
  wants(kind: Kind): boolean;
  counts?(kind: Kind): boolean;
  stop(record: StopRecord): Promise<unknown>;
}

// An exercise, as tools/make_faults.js writes its table.
export interface Exercise {
  id: string;
  operation: string;
  title: string;
  hint: string;
  explanation: string;
  file: string;
  first: number;
  last: number;
  answers: number[];
}

// A source as step mode shows it, as tools/stop_map.js writes it.
export interface ShownSource {
  name: string;
  lines: { number: number; text: string }[];
  marks: Record<string, number>;
  kinds: Record<string, string>;  // The kind each mark names, by its line.
}
