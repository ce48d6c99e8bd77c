// The marks of the list's code (src/core/steps.h), which stop nowhere when
// code written in the page is checked: the list's own code runs straight.
#ifndef DLIST_WRITE_STEPS_H
#define DLIST_WRITE_STEPS_H

#define DLIST_STEP(...) ((void)0)
#define DLIST_STEP_VALUE(...) ((void)0)

#endif  // DLIST_WRITE_STEPS_H
