#include "game_flow/gaze_click.h"

#include "game_flow/settings.h"

namespace game::Velmor {

HOST_REGISTER(GazeClick, host::Component) {
  t.field("GameSettings", &GazeClick::GameSettings, "found on the scene object \"GlobalSettings\" when unset");
  t.field("DelayBeforeRotation", &GazeClick::DelayBeforeRotation,
          "How long the circle waits before starting the rotation after the expansion. (in Seconds)");
  t.field("DelayBeforeClick", &GazeClick::DelayBeforeClick,
          "How long the circle waits before the click happens after finishing the rotation. (in Seconds)");
  t.field("RotationDuration", &GazeClick::RotationDuration, "How long the rotation of the circle takes. (in Seconds)");
  t.field("UseOriginalColor", &GazeClick::UseOriginalColor, "If the original color should be used.");
  t.field("FillColor", &GazeClick::FillColor,
          "The color of the initial front circle during rotation if UseOriginalColor is set to false.");
  t.field("BackgroundColor", &GazeClick::BackgroundColor,
          "The color of the background circle during rotation if UseOriginalColor is set to false.");
  t.field("BackgroundAlpha", &GazeClick::BackgroundAlpha,
          "The alpha value of the background during the rotation, the smaler the value the less visible.");
  t.field("RotationDirection", &GazeClick::RotationDirection, "The direction in which the circle rotates.");
  t.field("RotationStart", &GazeClick::RotationStart, "Where the rotation begins.");
  t.field("Precision", &GazeClick::Precision,
          "Precision of movement recognized. The smaller this is the more sensible it is for small shakes.");
  t.field("InnerCircle", &GazeClick::InnerCircle,
          "The name of a float in the used shader (only change if the shader changed)");
  t.field("OuterCircle", &GazeClick::OuterCircle,
          "The name of a float in the used shader (only change if the shader changed)");
  t.field("Distance", &GazeClick::Distance, "The name of a float in the used shader (only change if the shader changed)");
}

}  // namespace game::Velmor
