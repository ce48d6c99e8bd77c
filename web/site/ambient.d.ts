// What the page's modules are given that no module of theirs defines, for
// tsc: the modules the build makes, the stylesheet as text, and the globals
// of the program's loader, start.js and the terminal widget.

declare module "dlist-sources" {
  export const sources: Record<string, import("./types").ShownSource>;
}

declare module "dlist-faults" {
  export const faults: import("./types").Exercise[];
}

declare module "*.css" {
  const text: string;
  export default text;
}

declare function createDlist(options: object): Promise<any>;
// Whether the site has the Write it yourself tab's part (web/bundle.js).
declare const DLIST_WRITE_PART: boolean;
declare const Terminal: any;
declare const FitAddon: any;
interface Window {
  dlistCompile(): Promise<WebAssembly.Module>;
  dlistWasmBase64: string;
  dlist: object;
  // The Write it yourself tab's editor (web/toolchain/editor.js), once loaded.
  dlistEditor: {
    create(parent: HTMLElement, text: string, changed: () => void, label: string, submit: () => void): any;
  };
}
