#pragma once
#include <ostream>

// Loads every scene, prefab and level (and parses the replays beside the levels); prints each problem
// and returns how many there were. Needs a world for the prototypes.
int CheckAllAssets(std::ostream& out);
