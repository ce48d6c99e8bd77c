// The sound operations the learner's are compared with: the program's own,
// src/core/list.cpp as it is, and more_operations.cpp, compiled against the
// checked list (list.h) in the namespace `sound`.
#define dlist sound
#include "list.cpp"
#include "more_operations.cpp"
