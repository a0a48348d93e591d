// Named points on the programs' fault roads (a handler, a failed call) where a
// test build can make a fault happen. The shipped programs install no handler,
// so every point is a single pointer test there.
#pragma once

// Returns true when the point must report failure; it may also throw or hang itself.
using FaultPointHandler = bool (*)(const char* point);

inline FaultPointHandler faultPointHandler = nullptr;

// True when a test build wants the call at this point to fail.
inline bool FaultAt(const char* point) { return faultPointHandler != nullptr && faultPointHandler(point); }
