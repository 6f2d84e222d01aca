#pragma once
// Forward declarations of the utilities (touch listeners, the trigger relay, random sampling,
// the reachability probe), for headers that only pass pointers around.
namespace Corvane::Utilities {
class InternetReachabilityService;
class RandomNumber;
class SwipeEventListeners;
class TapEventListeners;
class TriggerEventLauncher;
} // namespace Corvane::Utilities
