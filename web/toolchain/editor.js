// The Write it yourself tab's editor: CodeMirror 6 with its C++ mode, bundled
// (bundle_editor.js) into one classic script that sets window.dlistEditor,
// which the tab loads the first time it opens. It marks the compiler's
// diagnostics at their lines, in the compiler's words, and lights the line
// a stop is at.
import { EditorView, basicSetup } from "codemirror";
import { cpp } from "@codemirror/lang-cpp";
import { setDiagnostics } from "@codemirror/lint";
import { Prec, StateEffect, StateField } from "@codemirror/state";
import { Decoration, keymap } from "@codemirror/view";

const light = StateEffect.define();
const lit = Decoration.line({ class: "write-lit" });
const litLine = StateField.define({
  create: () => Decoration.none,
  update(decorations, transaction) {
    let next = decorations.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (effect.is(light)) {
        const line = effect.value;
        next = line === null || line < 1 || line > transaction.state.doc.lines ? Decoration.none
          : Decoration.set([lit.range(transaction.state.doc.line(line).from)]);
      }
    }
    return next;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// An editor in `parent` holding `text`; `changed` is called after each
// edit, and `submit` on Ctrl+Enter (Cmd+Enter on a Mac), before the editor's
// own use of the key.
function create(parent, text, changed, label, submit) {
  const view = new EditorView({
    doc: text,
    parent,
    extensions: [
      Prec.highest(keymap.of([{ key: "Mod-Enter", run: () => { submit(); return true; } }])),
      basicSetup, cpp(), litLine,
      // On a phone's narrow screen a long line wraps rather than hides its end.
      EditorView.lineWrapping,
      EditorView.contentAttributes.of({ "aria-label": label }),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) {
          changed();
        }
      }),
    ],
  });
  const lineStart = (line) => view.state.doc.line(Math.min(Math.max(line, 1), view.state.doc.lines));
  return {
    get text() {
      return view.state.doc.toString();
    },
    set text(value) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: value } });
    },
    // Marks [{line, column, severity: "error" | "warning" | "info", message}].
    mark(diagnostics) {
      view.dispatch(setDiagnostics(view.state, diagnostics.map(({ line, column, severity, message }) => {
        // From the column to the end of the line; a column at the end
        // (where a missing ';' is) marks the whole line, so it shows.
        const at = lineStart(line);
        const column0 = at.from + Math.max(column - 1, 0);
        const from = column0 < at.to ? column0 : at.from + (/^\s*/.exec(at.text)?.[0].length ?? 0);
        return { from: Math.min(from, at.to), to: at.to, severity, message };
      })));
    },
    // Lights `line` (from 1), or none.
    light(line) {
      view.dispatch({ effects: light.of(line) });
      if (line !== null && line >= 1 && line <= view.state.doc.lines) {
        view.dispatch({ effects: EditorView.scrollIntoView(lineStart(line).from, { y: "nearest" }) });
      }
    },
    focus() {
      view.focus();
    },
    destroy() {
      view.destroy();
    },
  };
}

window.dlistEditor = { create };
