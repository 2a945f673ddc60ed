#include "optimise.h"

// Placeholder until the stepping-stone passes land.
int32_t OptimisePlan(TModel&, TPassObserver*) { return 1; }
