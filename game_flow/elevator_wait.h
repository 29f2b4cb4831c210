#pragma once
// The step the elevator-call volumes share: while a call is out, the volume
// waits for an elevator it sent away to stand closed (the closed mark is
// latched: never cleared), and that ends the call.

namespace game {

// Whether the call ended this step; the volume then opens the doors it held
// back.
template <class Elevators>
bool elevator_wait_over(bool& callelevator, bool& waituntilelevclosed, bool& elevatorisclosed,
                        const Elevators& elevators) {
  if (!callelevator) return false;
  if (waituntilelevclosed)
    for (const auto& el : elevators)
      if (el && el->isClosed()) elevatorisclosed = true;
  if (!elevatorisclosed) return false;
  waituntilelevclosed = false;
  callelevator = false;
  return true;
}

}  // namespace game
