#pragma once
// Forward declarations of the arm and its tools (the controllers and the tool tips), for headers
// that only pass pointers around. The tool enumeration is in ArmType.h.
class ChainIK;
class TipFollower;
namespace Pelloria {
class GameStartUpModeController;
} // namespace Pelloria
namespace Pelloria::Controllers {
class ArmController;
class ArmPieceController;
class CameraController;
class EffectController;
class EnergyController;
class InputController;
class PlanesController;
class TargetController;
class VacuumEffectsController;
class WaterFlowEffectsController;
} // namespace Pelloria::Controllers
namespace Pelloria::Controllers::Tip {
class TipControllerBase;
class SawBladeController;
class VacuumController;
class WaterPipeController;
} // namespace Pelloria::Controllers::Tip
