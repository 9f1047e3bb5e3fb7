#include "app/Global.h"

// Global has only inline static members for now; this file keeps its place
// in the app library for the members that need a definition of their own.
