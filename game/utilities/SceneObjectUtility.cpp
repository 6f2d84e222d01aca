/*
 * Forwards to the engine's templates; the header's typed overload calls this one, then looks for
 * its component on the result.
 */
#include "game/utilities/SceneObjectUtility.h"

namespace Corvane::Utilities {

engine::GameObject& SceneObjectUtility::InstantiateTemplate(std::string_view templateName,
                                                            engine::Transform* parent) {
    return engine::Templates::Instantiate(templateName, parent);
}

} // namespace Corvane::Utilities
