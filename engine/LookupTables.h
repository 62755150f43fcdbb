#pragma once
// The engine's lookup tables, filled when an engine object is created and
// emptied when it is released. They are shared by every object of a thread,
// so a second live object fails while filling them: the first key it adds is
// already there (run-time error 457).
namespace engine {

struct LookupTable {
  const char* name;
  void (*fill)();
  void (*clear)();  // null for a table that release leaves as it is
};

// In list order; the first failure raises and stops the filling.
void FillLookupTables();
// Empties every table that has a clear function, in list order.
void ClearLookupTables();

}  // namespace engine
