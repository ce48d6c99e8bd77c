// The exercises: each opens on the bench a copy of the list with one fault
// in one of its operations (made at build time from src/web/faults.json),
// which the learner finds by calling it and reading the two-way listing,
// then names by its line's number. A pure module: it is given an exercise
// as the build's table holds it ({id, operation, title, hint, explanation,
// file, first, last, answers}: the copy's source, the lines of the
// operation in it and the lines that name the fault), and that source as
// step mode shows it ({lines: [{number, text}]}).

// Whether line number `line` of `source` names the fault of `exercise`:
// {right, explanation}. The operation is named as the learner knows it,
// List::operation, and only what the code pane shows is quoted.
function judge(exercise, source, line) {
  const { operation, first, last, hint } = exercise;
  if (exercise.answers.includes(line)) {
    return { right: true, explanation: `Line ${line} is the fault. ${exercise.explanation}` };
  }
  if (line < first || line > last) {
    return { right: false, explanation: `Line ${line} is not in List::${operation}, the operation with the fault: ` +
      `its lines are ${first} to ${last}. ${hint}` };
  }
  const shown = source.lines.find((each) => each.number === line);
  const text = shown?.text.trim() ?? "";
  if (shown === undefined || text === "" || /^(\/\/|[{}]$)/.test(text)) {
    return { right: false, explanation: `Line ${line} is a brace, a comment or a blank, not a statement. ${hint}` };
  }
  return { right: false, explanation: `Line ${line}, ${text}, is not the fault: it does what the list's own ` +
    `${operation} does there. ${hint}` };
}

// The exercise of `exercises` that `id` names, or undefined.
const exerciseIn = (exercises, id) => exercises.find((exercise) => exercise.id === id);

export { judge, exerciseIn };
