// Where keys are typed text rather than the page's shortcuts: a text field
// of the page's own (the terminal is its owner's to say).
const TEXT_FIELD = "textarea, [contenteditable], input:not([type=checkbox]):not([type=radio])";

export const inTextField = (target) => (target.closest?.(TEXT_FIELD) ?? null) !== null;
