#pragma once
// The dwell-to-click pointer's settings. Its behaviour (the ring, the timed
// click, the pointer it installs) is not built yet; the rig hands it the
// precision option at scene start.
#include <string>

#include "host/core/math.h"
#include "host/scene/component.h"

namespace game {
class Settings;
}

namespace game::Velmor {

enum class RotationDirection { clockwise = 0, counterclockwise = 1 };
enum class RotationStart { top = 0, bottom = 1, right = 2, left = 3 };

class GazeClick : public host::Component {
  HOST_TYPE(GazeClick)
 public:
  static constexpr int GazeClickVersion = 6;

  host::Ref<Settings> GameSettings;
  float DelayBeforeRotation = 0.1f;
  float DelayBeforeClick = 0.1f;
  float RotationDuration = 1.5f;
  bool UseOriginalColor = true;
  host::Color FillColor = host::Color::white();
  host::Color BackgroundColor{1, 1, 1, 0.5f};
  float BackgroundAlpha = 0.3f;
  int RotationDirection = 0;  // RotationDirection
  int RotationStart = 0;      // RotationStart
  float Precision = 0.01f;
  std::string InnerCircle = "_InnerDiameter";
  std::string OuterCircle = "_OuterDiameter";
  std::string Distance = "_DistanceInMeters";
};

}  // namespace game::Velmor
