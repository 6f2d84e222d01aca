/*
 * Solves and animates a jointed arm over a list of nodes that UpdateChain must build first, along
 * with the anchor and the two reaches. The fold, retract and extend operations set flags and start
 * tweens; Update reads those flags, lets the loose nodes trail the tweened one, runs FollowTarget
 * while m_Update is set, and turns the nodes last, once their positions are final. When a fold or
 * an extension ends, its callback puts the target on the tip and then sets m_Update, so following
 * resumes from where the arm stands.
 */
#include "game/controllers/ChainIK.h"

#include "game/core/DevelopmentSwitch.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Sections: Chain | rebuild and extra reach | per frame | following | rotations |
// fold, hide, retract, extend | input

namespace {

constexpr float RADIUS_PADDING = 0.25f; // added to the rest reach, and to the stretched reach for the z bound
constexpr float BASE_DEPTH = 0.55f;     // the base point lies this far behind the root (−z)
constexpr float BASE_CLEARANCE = 0.5f;  // a node counts as out of the base this far from the base point
constexpr float STRETCH_SHARE = 0.35f;  // each node from the tip back takes this much of what is left
constexpr float STRETCH_LAST_SHARE = 0.05f; // the node that leaves less than this much of e takes the rest
constexpr float RETRACT_SLACK = 0.1f;       // trailing nodes closer than this to their rest length stay put
constexpr float FIRST_BEND_SHARE = 0.65f;   // the zig-zag's first bend against the others
constexpr float FOLD_ANIMATION_SECONDS = 0.5f;

// Returns a zero vector for nearly coincident points instead of dividing by almost zero. Callers
// rely on this: a node with no direction lands on its neighbour, and a rotation is skipped, rather
// than becoming NaN.
glm::vec3 Normalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

} // namespace

// ---------------------------------------------------------------------------- Chain

ChainIK::Chain::Chain(engine::Transform& node_, float length_, bool isVisible_)
    : node(node_), length(length_), isVisible(isVisible_) {
    SetAsVisible(isVisible_);
}

void ChainIK::Chain::SetAsVisible(bool value) {
    isVisible = value;
    if (engine::Transform* transform = node.Get()) {
        transform->GetGameObject().SetActive(value);
    }
}

// ---------------------------------------------------------------------------- rebuild and extra reach

void ChainIK::UpdateChain(float chainLength) {
    // With four children and a chainLength of 1 the rest lengths are 0, 1, 1 and 1, so _radius
    // ends at 3 + 0.25 = 3.25.
    _chains.clear();
    _radius = 0;
    engine::Transform* previous = nullptr;
    for (engine::Transform* child : GetTransform().Children()) {
        float length = 0;
        if (previous) {
            length = chainLength;
            child->SetPosition(previous->Position() + previous->Forward() * chainLength);
        }
        _chains.emplace_back(*child, length, true);
        _radius += length;
        previous = child;
    }
    _radius += RADIUS_PADDING;
    UpdateStretchedAmount();

    if (!_chains.empty()) {
        _chains[0].node->SetLocalPosition(glm::vec3(0.0f));
        // The anchor is a world position captured here. The solver measures from this copy, so
        // moving the arm's object later does not move the anchor until the chain is rebuilt.
        _initialRootPos = PositionOf(0);
    }
    _getInsidePosition = _initialRootPos + glm::vec3(0.0f, 0.0f, -BASE_DEPTH);
}

void ChainIK::UpdateStretchedAmount() {
    const float span = m_StretchRadiusRange.y - m_StretchRadiusRange.x;
    // Equal range ends would divide by zero, so t is then 0 and the minimum extra applies. With
    // the default settings a rest reach of 11.5 gives t = 8.5 / 17 = 0.5, an extra of 0.1 + 0.5 *
    // 0.9 = 0.55 and a greatest reach of 12.05.
    const float t = span == 0.0f ? 0.0f : std::clamp((_radius - m_StretchRadiusRange.x) / span, 0.0f, 1.0f);
    _stretchedRadius =
        _radius + m_StretchedPercentageMin + t * (m_StretchedPercentageMax - m_StretchedPercentageMin);
}

bool ChainIK::IsIntact() const {
    return std::all_of(_chains.begin(), _chains.end(),
                       [](const Chain& c) { return c.node.Get() != nullptr; });
}

// ---------------------------------------------------------------------------- per frame

void ChainIK::Update() {
    // The steps below dereference the nodes without checking them, so a chain with a destroyed
    // node is skipped whole. Two nodes are the minimum because a direction needs a neighbour.
    if (Count() >= 2 && IsIntact()) {
        if (_isGettingInside) {
            GetInsideUpdate(_chunkIndexToMoveInside);
        }
        if (_isGettingOutside) {
            GetOutsideUpdate(Count() - 2);
        }
        if (m_Update) {
            FollowTarget();
        }
        MaintainRotation(false);
    }
    HandleDevelopmentKeys();
}

// ---------------------------------------------------------------------------- following

void ChainIK::FollowTarget() {
    const engine::Transform* target = m_Target.Get();
    const int n = Count();
    if (!target || n < 2 || !IsIntact()) {
        return;
    }
    const glm::vec3 root = _initialRootPos;
    _loaded.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        _loaded[static_cast<std::size_t>(i)] = _chains[i].node->Position();
    }
    _solved = _loaded;
    // From here until the flag is cleared, PositionOf and SetPositionOf work on _solved instead of
    // the transforms. An early return in between would leave later operations reading and writing
    // the copy.
    _solving = true;
    const glm::vec3 targetPos = target->Position();
    for (int pass = 0; pass < m_Iteration; ++pass) {

        // The tip stops a little short of the target, on the side it comes from.
        glm::vec3 tip = PositionOf(n - 1);
        // A tip at z = 2 with the target at z = 5 goes to z = 4.95. A tip already on the target
        // has no direction and stays there.
        tip = targetPos - Normalize(targetPos - tip) * _targetExtraRadius;

        float r = glm::length(tip - root);
        // The tip is held within the greatest reach of the root before the passes run. Between the
        // rest reach and that limit, the excess is handed out to the nodes as extra length.
        if (r > _stretchedRadius) {
            tip = root + Normalize(tip - root) * _stretchedRadius;
            r = _stretchedRadius;
        }
        SetPositionOf(n - 1, tip);

        if (r > _radius) {
            UpdateStretchedLengthForNodes(r - _radius);
        } else {
            // Back within the rest reach, the lengths left from an earlier stretch are reset,
            // otherwise the arm would stay elongated.
            for (Chain& chain : _chains) {
                chain.stretchedLength = chain.length;
            }
        }

        FollowNextChain(n - 2);
        // While the root piece is hidden in the base, the backward pass alone shapes the arm. That
        // pass may reveal the root through ShowNodeIfOutside, and then the forward pass already
        // runs in the same iteration.
        if (_chains[0].isVisible) {
            FollowPreviousChain(1);
        }

        // Let go of an over-stretched arm and the target's bound shrinks back to the rest reach;
        // otherwise the bound follows the direction the player steers in.
        if (!AnythingHeld() && r > _radius) {
            // A frame of 0.02 s at speed 2 closes 4 percent of the gap. This sits inside the pass
            // loop, so more iterations ease the bound faster.
            _targetMaxZPos += (_radius - _targetMaxZPos) *
                              std::clamp(engine::Time::DeltaTime() * m_StretchBackSpeed, 0.0f, 1.0f);
        } else {
            const float dz = Normalize(targetPos - root).z;
            // The second term is a floor of half the rest reach, so steering sideways or backward
            // cannot collapse the bound. With the root at z = 0, a rest reach of 3.25 and a
            // greatest reach of 3.36, straight ahead gives 3.61 and sideways gives 1.625.
            _targetMaxZPos =
                std::max(root.z + dz * (_stretchedRadius + RADIUS_PADDING), root.z + _radius * 0.5f);
        }
    }
    _solving = false;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (_solved[k] != _loaded[k]) {
            _chains[i].node->SetPosition(_solved[k]);
        }
    }
}

// Splits the excess in shrinking shares from the tip back. For an excess of 1 the tip takes 0.35,
// the next node 0.2275 and the one after about 0.148; the seventh leaves under 0.05 and so takes
// the whole remainder. Reaching node 0 ends the split the same way, so the shares add up to the
// excess.
void ChainIK::UpdateStretchedLengthForNodes(float extraLength) {
    float rest = extraLength;
    for (int i = Count() - 1; i >= 0; --i) {
        const float share = rest * STRETCH_SHARE;
        rest -= share;
        const bool last = rest < extraLength * STRETCH_LAST_SHARE || i == 0;
        _chains[i].AddStretchedLength(last ? share + rest : share);
        if (last) {
            return;
        }
    }
}

// Drags nodes toward the tip, keeping their direction from the next node. The distance between
// nodes i and i + 1 is stored on i + 1, hence the index. With the next node at z = 4, this one at
// z = 2 and a length of 1, it moves to z = 3.
void ChainIK::FollowNextChain(int chainIndex) {
    for (int i = chainIndex; i >= 1; --i) {
        const glm::vec3 next = PositionOf(i + 1);
        SetPositionOf(i, next + Normalize(PositionOf(i) - next) * _chains[i + 1].stretchedLength);
        ShowNodeIfOutside(i);
        if (!_chains[i - 1].isVisible && glm::length(PositionOf(i) - _getInsidePosition) <= BASE_CLEARANCE) {
            return; // the nodes before this one are still inside the base
        }
    }
    ShowNodeIfOutside(0);
}

// Works outward from the root, restoring segment lengths that the backward pass left anchored at
// the tip. It may therefore move the tip off the position FollowTarget gave it.
void ChainIK::FollowPreviousChain(int chainIndex) {
    const int n = Count();
    const glm::vec3 root = _initialRootPos;
    for (int i = chainIndex - 1; i <= n - 2; ++i) {
        const glm::vec3 current = PositionOf(i);
        const glm::vec3 next = PositionOf(i + 1);
        const glm::vec3 d = Normalize(next - current);
        glm::vec3 anchor = current;
        if (i == 0 && !_rootFullyActivatedAfterGettingOut) {
            const float segment = _chains[1].stretchedLength;
            if (glm::length(next - root) >= segment) {
                // Node 1 is a full segment out: the root piece locks at the root position.
                _rootFullyActivatedAfterGettingOut = true;
                SetPositionOf(0, root);
                anchor = root;
            } else {
                // The root piece is still coming out of the base: it trails node 1 while node 1
                // is in front of the root, and stays hidden otherwise. Node 1 is not moved.
                const glm::vec3 u = Normalize(next - root);
                if (glm::dot(u, engine::math::FORWARD) > 0.0f) {
                    SetPositionOf(0, next - u * segment);
                    _chains[0].SetAsVisible(true);
                } else {
                    _chains[0].SetAsVisible(false);
                }
                continue;
            }
        }
        SetPositionOf(i + 1, anchor + d * _chains[i + 1].stretchedLength);
    }
}

// Reveals a node once the one after it has cleared the base point, so pieces appear in turn from
// the tip back. It never hides a node, and does nothing once the root has locked.
void ChainIK::ShowNodeIfOutside(int index) {
    if (_rootFullyActivatedAfterGettingOut || index + 1 >= Count() || _chains[index].isVisible) {
        return;
    }
    if (glm::length(PositionOf(index + 1) - _getInsidePosition) >= BASE_CLEARANCE) {
        _chains[index].SetAsVisible(true);
    }
}

// ---------------------------------------------------------------------------- rotations

void ChainIK::MaintainRotation(bool initialRotation) {
    const int n = Count();
    if (n < 2) {
        return;
    }
    for (int i = 0; i <= n - 2; ++i) {
        if (!_chains[i].isVisible) {
            continue;
        }
        const glm::vec3 d = Normalize(PositionOf(i + 1) - PositionOf(i));
        if (d != glm::vec3(0.0f)) {
            _chains[i].node->SetRotation(engine::math::LookRotation(d));
        }
    }

    if (!_chains[n - 1].isVisible) {
        return;
    }
    engine::Transform& tip = *_chains[n - 1].node;
    // The tip has no next node, so it looks away from the previous one instead.
    const glm::vec3 d = Normalize(tip.Position() - PositionOf(n - 2));
    if (d == glm::vec3(0.0f)) {
        return; // no direction to look along: the tip keeps its rotation
    }
    const glm::quat look = engine::math::LookRotation(d);
    const engine::Transform* target = m_Target.Get();
    if (!m_Update || initialRotation || !target) {
        tip.SetRotation(look);
        return;
    }
    // Both angles are measured from the chain's direction, so the limits hold however the arm
    // lies. A target 80 degrees off is clamped to 45 by default; from 0, a 0.02 s frame at speed
    // 10 covers a fifth of that, 9 degrees.
    const float current = SignedAngle(d, tip.Forward());
    const float wanted = std::clamp(SignedAngle(d, Normalize(target->Position() - tip.Position())),
                                    m_TipAngleLimit.x, m_TipAngleLimit.y);
    const float angle =
        current + (wanted - current) * std::clamp(engine::Time::DeltaTime() * m_TipRotateSpeed, 0.0f, 1.0f);
    tip.SetRotation(look * engine::math::AngleAxis(angle, engine::math::UP));
}

float ChainIK::SignedAngle(glm::vec3 u, glm::vec3 v) {
    const float lengths = glm::dot(u, u) * glm::dot(v, v);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos returns NaN, so it is clamped. The
    // cross product then supplies the sign that acos loses: from +z to +x is +90, and exactly
    // opposite vectors give +180.
    const float cosine = std::clamp(glm::dot(u, v) / std::sqrt(lengths), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    return glm::dot(engine::math::UP, glm::cross(u, v)) >= 0.0f ? angle : -angle;
}

// ---------------------------------------------------------------------------- fold, hide, retract, extend

void ChainIK::GetInZigZagShape(bool animate) {
    const int n = Count();
    if (n == 0 || !IsIntact()) {
        return;
    }
    // Following has to stop first, or FollowTarget would pull the nodes back to the target while
    // they fold. The root counts as fully out, so later passes skip the coming-out handling.
    m_Update = false;
    _rootFullyActivatedAfterGettingOut = true;

    // Longer arms fold with smaller bends. Five nodes give 60 - 30 * 0.5 = 45 degrees with a first
    // bend of 29.25; ten or more give 30.
    const float a = m_RetractAngle.x + (m_RetractAngle.y - m_RetractAngle.x) *
                                           std::clamp(static_cast<float>(n) / 10.0f, 0.0f, 1.0f);
    const float firstBend = a * FIRST_BEND_SHARE;
    const float duration = animate ? FOLD_ANIMATION_SECONDS : 0.0f;

    // Steps of one world unit, bending left and right in turn, whatever the piece length.
    glm::vec3 p = PositionOf(0);
    for (int i = 1; i < n; ++i) {
        // Bends are taken from world forward and do not add up along the arm: five nodes use
        // +29.25, -45, +45 and -45.
        const float bend = (i == 1 ? firstBend : a) * (i % 2 == 1 ? 1.0f : -1.0f);
        p += engine::math::AngleAxis(bend, engine::math::UP) * engine::math::FORWARD;
        if (animate) {
            engine::Tweens::Move(*_chains[i].node, p, duration).SetEase(engine::Ease::OutCubic);
        } else {
            SetPositionOf(i, p);
        }
        _chains[i].SetAsVisible(true);
    }
    _chains[0].SetAsVisible(true);
    if (!animate) {
        MaintainRotation(true);
    }

    engine::Tweens::DelayedCall(
        duration,
        [self = engine::ObjectRef<ChainIK>(this)] {
            if (ChainIK* chain = self.Get()) {
                chain->m_Update = true;
                chain->MoveTargetToTip();
            }
        },
        /*ignoreTimeScale=*/true)
        .SetLink(GetGameObject());
}

void ChainIK::Hide() {
    m_Update = false;
    for (Chain& chain : _chains) {
        chain.SetAsVisible(false);
        // Nodes are checked one by one here, so an arm that has lost a node can still be hidden.
        if (engine::Transform* node = chain.node.Get()) {
            node->SetPosition(_getInsidePosition);
        }
    }
}

void ChainIK::GetInside(std::function<void()> onComplete) {
    _rootFullyActivatedAfterGettingOut = false;
    m_Update = false;
    _isGettingInside = true;
    // GetInsideNextOne increments before use, so -1 makes the root the first node to slide.
    _chunkIndexToMoveInside = -1;
    onGetInsideCompleted = std::move(onComplete);
    // A retraction already under way is started over rather than run twice side by side.
    _getInsideTween.Kill();
    GetInsideNextOne();
}

void ChainIK::GetInsideNextOne() {
    const int n = Count();
    // A node destroyed midway ends the retraction without running the completion callback.
    if (!IsIntact()) {
        _isGettingInside = false;
        return;
    }
    if (_chunkIndexToMoveInside < n - 1) {
        const int k = ++_chunkIndexToMoveInside;
        _getInsideTween = engine::Tweens::Move(*_chains[k].node, _getInsidePosition, m_MoveInsideDuration)
                              .SetEase(engine::Ease::Linear)
                              .OnComplete([self = engine::ObjectRef<ChainIK>(this), k] {
                                  ChainIK* chain = self.Get();
                                  // UpdateChain may have rebuilt a shorter chain during the slide,
                                  // so the captured index is checked before use.
                                  if (!chain || k >= chain->Count()) {
                                      return;
                                  }
                                  chain->_chains[0].SetAsVisible(false);
                                  chain->_chains[k].SetAsVisible(false);
                                  chain->GetInsideNextOne();
                              });
        _getInsideTween.SetLink(GetGameObject());
        return;
    }
    _isGettingInside = false;
    if (n > 0) {
        // The root slid to the base point with the others; it goes back to its anchor before the
        // callback runs.
        SetPositionOf(0, _initialRootPos);
    }
    if (onGetInsideCompleted) {
        // A copy runs, so the callback may start another retraction (and replace the stored one).
        std::function<void()> completed = onGetInsideCompleted;
        completed();
    }
}

void ChainIK::GetInsideUpdate(int checkIndex) {
    // Nodes after the sliding one are drawn up to their rest length. The first node already within
    // the slack ends the walk, leaving those behind it where they are.
    for (int i = std::max(checkIndex + 1, 1); i < Count(); ++i) {
        const glm::vec3 previous = PositionOf(i - 1);
        const glm::vec3 current = PositionOf(i);
        if (std::abs(glm::length(current - previous) - _chains[i].length) <= RETRACT_SLACK) {
            return;
        }
        SetPositionOf(i, previous + Normalize(current - previous) * _chains[i].length);
    }
}

void ChainIK::GetOutside() {
    const int n = Count();
    if (n == 0 || !IsIntact()) {
        return;
    }
    _isGettingOutside = true;
    _rootFullyActivatedAfterGettingOut = false;
    // The root waits at its anchor while the tip travels to one unit in front of it;
    // GetOutsideUpdate trails the nodes in between.
    SetPositionOf(0, _initialRootPos);
    _chains[n - 1].SetAsVisible(true);
    _getOutsideTween.Kill();
    _getOutsideTween = engine::Tweens::Move(*_chains[n - 1].node, _initialRootPos + engine::math::FORWARD,
                                            m_MoveOutsideDuration)
                           .OnComplete([self = engine::ObjectRef<ChainIK>(this)] {
                               ChainIK* chain = self.Get();
                               if (!chain || chain->Count() == 0 || !chain->IsIntact()) {
                                   return;
                               }
                               chain->MoveTargetToTip();
                               chain->_chains.back().SetAsVisible(true);
                               chain->_isGettingOutside = false;
                               chain->m_Update = true;
                           });
    _getOutsideTween.SetLink(GetGameObject());
}

void ChainIK::GetOutsideUpdate(int checkIndex) {
    for (int i = std::min(checkIndex, Count() - 2); i >= 1; --i) {
        const glm::vec3 next = PositionOf(i + 1);
        const glm::vec3 current = PositionOf(i);
        // Pulls a node only when its gap is too long, so pieces still bunched up in the base wait
        // until the one ahead draws them out.
        if (glm::length(current - next) > _chains[i].length) {
            SetPositionOf(i, next + Normalize(current - next) * _chains[i].length);
        }
        ShowNodeIfOutside(i);
    }
}

void ChainIK::MoveTargetToTip() const {
    engine::Transform* target = m_Target.Get();
    if (target && !_chains.empty() && _chains.back().node) {
        target->SetPosition(_chains.back().node->Position());
    }
}

// ---------------------------------------------------------------------------- input

bool ChainIK::AnythingHeld() {
    return engine::Input::AnythingHeld();
}

// Desktop builds with the development switch on only: I pulls the arm into its base, O pushes it out.
void ChainIK::HandleDevelopmentKeys() {
#ifndef __EMSCRIPTEN__
    if (!Corvane::Core::DevelopmentSwitch::IsOn) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::I)) {
        // The empty callback also replaces one stored by an earlier retraction.
        GetInside(nullptr);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) {
        GetOutside();
    }
#endif
}
