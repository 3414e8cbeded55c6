#pragma once
// Colour of a key and of the doors it opens.
enum class DoorColor { Red = 0, Yellow = 1, Blue = 2 };
