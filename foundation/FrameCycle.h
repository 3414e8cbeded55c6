#pragma once
// Frame animations that cycle through a list of sprite names, one every so often.
#include <string>
#include <vector>

// The frame to show now (an index outside the list starts over); the index moves on to the next.
// The list must not be empty.
inline const std::string& NextFrame(const std::vector<std::string>& sprites, int& curIndex) {
    if (curIndex < 0 || size_t(curIndex) >= sprites.size()) curIndex = 0;
    return sprites[size_t(curIndex++)];
}
