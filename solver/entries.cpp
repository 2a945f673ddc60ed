#include "entries.h"
// Placeholder until the entry conversion lands.
TSizes ReadSizes(const std::string&, const std::string&) { return {}; }
TEntries ReadEntries(const TSizes&, const TFieldText&) { return {}; }
void EnterProblem(TModel& model, const TEntries&) { ClearCells(model); }
