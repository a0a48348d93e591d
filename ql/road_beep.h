// The activation's beep, off the road. Beep returns only after its sound, and
// from Windows 7 on it goes through the audio service, which may wait for
// something the sweep froze; a thread of its own makes it, so the road never
// waits for the audio stack.
#pragma once

namespace ql {

// Beeps at 444 Hz for 500 ms on a thread of its own and returns at once; while
// an earlier beep is still under way (stuck in the audio stack), none more.
void BeepOffTheRoad();

}  // namespace ql
