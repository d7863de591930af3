// Until the map reader is part of the build, the world tests bring the two
// map-reader values that the world reads. Weak, so the reader's own
// definitions take over once it is linked.
#include <cstdint>

__attribute__((weak)) std::uint16_t* mapPlanes[3] = {};
__attribute__((weak)) std::int32_t currentMap = -1;
