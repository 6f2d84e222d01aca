#pragma once
// UpgradeCardLook: how an upgrade card shows its state, read from its UpgradeButton every frame:
//   affordable     m_AffordableColor, price in m_PriceColor, no lock;
//   too expensive  m_ExpensiveColor, price in m_ExpensivePriceColor, the lock shown;
//   maxed          m_MaxedColor, the coin and the lock hidden (the price reads "MAX").
// It writes colours and switches the lock and coin objects; what the button does is untouched.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"
#include "game/economy/Fwd.h"

#include <glm/glm.hpp>

enum class UpgradeCardState { Affordable, TooExpensive, Maxed };

class UpgradeCardLook : public engine::Component {
public:
    engine::ObjectRef<UpgradeButton> m_Upgrade;
    engine::ObjectRef<engine::Image> m_Card;
    engine::ObjectRef<engine::Label> m_Price;
    engine::ObjectRef<engine::GameObject> m_Lock;
    engine::ObjectRef<engine::GameObject> m_Coin;
    glm::vec4 m_AffordableColor{0.36f, 0.78f, 0.32f, 1.0f};
    glm::vec4 m_ExpensiveColor{0.56f, 0.60f, 0.68f, 1.0f};
    glm::vec4 m_MaxedColor{0.95f, 0.70f, 0.22f, 1.0f};
    glm::vec4 m_PriceColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 m_ExpensivePriceColor{1.0f, 0.86f, 0.84f, 1.0f};

    UpgradeCardState State() const;
    void LateUpdate() override;
};
