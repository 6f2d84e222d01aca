#pragma once
// ChainIK: the arm's chain solver. It turns the arm object's children (the pieces in order, then
// the tool tip) into a chain of nodes anchored at a fixed root, and every frame pulls the tip
// onto the steering target and drags the other nodes after it like a jointed hose: one backward
// pass from the tip toward the root and one forward pass from the root toward the tip, repeated
// m_Iteration times.
//
// On top of the plain follow-the-leader scheme it
// - lets the chain stretch a little beyond its rest reach, the extra length mostly taken by the
//   nodes nearest the tip;
// - publishes TargetMaxZPos, the highest z the steering target may take, which eases back when
//   the player lets go of an over-stretched arm;
// - turns every node to look along the chain and turns the tip smoothly toward the target within
//   angle limits;
// - hides the arm in its base, slides it into and out of the base node by node, and folds it
//   into a resting zig-zag.
//
// All positions are world positions: y up, the field in the x-z plane, +z from the base across
// the field. The per-frame step runs in Update, before the frame's tweens, so it reads the nodes
// as the previous frame's tweens left them.
//
// ChainIK DOES NOT decide when to fold, retract or extend; the arm controller (and the grass
// field) call those operations. It never reparents, adds or removes nodes: UpdateChain takes the
// children as they are.
//
// Index:
//   Chain                                  one node of the chain
//   rebuild and extra reach                UpdateChain, UpdateStretchedAmount
//   following                              FollowTarget and its passes
//   rotations                              MaintainRotation, SignedAngle
//   fold, hide, retract, extend            GetInZigZagShape, Hide, GetInside, GetOutside
//
// Owns: the chain of nodes built from the arm's children, and TargetMaxZPos.
// Listens to: nothing: ArmController and GrassFieldController call its fold, hide, retract and
//   extend.
// Raises: nothing; moves the arm's pieces and tip every frame.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

class ChainIK : public engine::Component {
public:
    // One node of the chain: an arm piece or the tip, with its rest distance to the node before.
    class Chain {
    public:
        // Stores the three values and applies SetAsVisible(isVisible).
        Chain(engine::Transform& node, float length, bool isVisible);

        engine::ObjectRef<engine::Transform> node;
        float length = 0;          // rest distance to the previous node; 0 for the root
        bool isVisible = false;    // the node's object is active exactly while set
        float stretchedLength = 0; // distance to the previous node used by the follow passes

        // Stores the flag and switches the node's object on or off.
        void SetAsVisible(bool value);
        void AddStretchedLength(float value) { stretchedLength = length + value; }
    };

    // --- configured
    engine::ObjectRef<engine::Transform> m_Target; // the steering target the tip follows
    int m_Iteration = 1;                           // solver passes per frame (1 to 10)
    bool m_Update = false;                         // the tip follows the target while set
    glm::vec2 m_RetractAngle{60.0f, 30.0f};        // degrees; fold angle from 0 (x) to 10 nodes (y)
    float m_MoveInsideDuration = 0.05f;            // seconds for one node to slide into the base
    float m_MoveOutsideDuration = 0.6f;            // seconds for the tip's move out of the base
    glm::vec2 m_TipAngleLimit{-45.0f, 45.0f};      // degrees; the tip's turn away from the chain
    float m_TipRotateSpeed = 10.0f;                // per second; rate of the tip's turn
    float m_StretchedPercentageMin = 0.1f;         // world units of extra reach for short chains
    float m_StretchedPercentageMax = 1.0f;         // world units of extra reach for long chains
    glm::vec2 m_StretchRadiusRange{3.0f, 20.0f};   // rest reaches between which the extra reach grows
    float m_StretchBackSpeed = 2.0f;               // per second; rate at which TargetMaxZPos shrinks back

    // Highest z allowed for the steering target; 0 until the first pass.
    float TargetMaxZPos() const { return _targetMaxZPos; }
    void SetTargetMaxZPos(float value) { _targetMaxZPos = value; }

    // --- read-only view of the solver's state
    const std::vector<Chain>& Chains() const { return _chains; }
    float Radius() const { return _radius; }                   // rest reach: sum of lengths + 0.25
    float StretchedRadius() const { return _stretchedRadius; } // greatest reach
    glm::vec3 InitialRootPos() const { return _initialRootPos; }
    glm::vec3 GetInsidePosition() const { return _getInsidePosition; } // the base point
    bool IsGettingInside() const { return _isGettingInside; }
    bool IsGettingOutside() const { return _isGettingOutside; }
    bool RootFullyActivatedAfterGettingOut() const { return _rootFullyActivatedAfterGettingOut; }
    int ChunkIndexToMoveInside() const { return _chunkIndexToMoveInside; }

    // --- rebuild and extra reach
    // Rebuilds the chain from the object's direct children in sibling order: the first is the
    // root (length 0), every later child is moved one `chainLength` along the previous child's
    // forward axis. Every node is shown. The flags stay as they are.
    void UpdateChain(float chainLength);
    // _stretchedRadius from _radius and the stretch settings.
    void UpdateStretchedAmount();

    // --- operations of the arm
    // Folds the arm next to the base, stops following, and resumes following with the target on
    // the tip after `animate`'s 0.5 s (real time) or at the tween library's next update.
    void GetInZigZagShape(bool animate);
    // Stops following; hides every node in the base point.
    void Hide();
    // Slides the nodes into the base one by one, root first; onComplete (may be empty) runs once
    // the tip is in. Calling it again while a retraction runs starts that retraction over.
    void GetInside(std::function<void()> onComplete);
    // Pushes the tip out of the base; the pieces trail it and following resumes at the end.
    void GetOutside();

    // --- the solver's steps, public so that they can be driven one at a time. Each expects an
    // intact chain of two nodes or more; FollowTarget and the operations check that themselves.
    void FollowTarget(); // m_Iteration passes toward m_Target
    void UpdateStretchedLengthForNodes(float extraLength);
    void FollowNextChain(int chainIndex);     // backward pass from chainIndex down to 1
    void FollowPreviousChain(int chainIndex); // forward pass placing chainIndex onward
    void ShowNodeIfOutside(int index);
    void MaintainRotation(bool initialRotation);
    void GetInsideUpdate(int checkIndex);
    void GetOutsideUpdate(int checkIndex);
    // Degrees from u to v about world up: positive when a positive turn about up carries u
    // toward v; 0 for a (near) zero vector.
    static float SignedAngle(glm::vec3 u, glm::vec3 v);

    void Update() override;

private:
    int Count() const { return static_cast<int>(_chains.size()); }
    // Every node still exists: the per-frame step and the operations work on nothing else.
    bool IsIntact() const;
    // A node's world position: while FollowTarget solves, the solver's own copy.
    glm::vec3 PositionOf(int index) const {
        return _solving ? _solved[static_cast<std::size_t>(index)] : _chains[index].node->Position();
    }
    void SetPositionOf(int index, glm::vec3 position) {
        if (_solving) {
            _solved[static_cast<std::size_t>(index)] = position;
        } else {
            _chains[index].node->SetPosition(position);
        }
    }
    void GetInsideNextOne();
    void MoveTargetToTip() const;
    // Desktop builds: key I retracts without a callback, key O extends.
    void HandleDevelopmentKeys();
    // A key, a mouse button or a touch is held.
    static bool AnythingHeld();

    std::vector<Chain> _chains;
    float _radius = 0;
    float _stretchedRadius = 0;
    bool _isGettingInside = false;
    bool _isGettingOutside = false;
    int _chunkIndexToMoveInside = -1;
    glm::vec3 _getInsidePosition{0.0f};
    glm::vec3 _initialRootPos{0.0f};
    std::function<void()> onGetInsideCompleted;
    float _targetExtraRadius = 0.05f; // how far short of the target the tip stops
    bool _rootFullyActivatedAfterGettingOut = false;
    float _targetMaxZPos = 0;
    engine::Tween _getInsideTween;  // the node sliding in now
    engine::Tween _getOutsideTween; // the tip coming out now
    // FollowTarget's passes work on plain positions, read from the nodes once and written back
    // once: through the transforms, every read after a write recomputed a node's matrices.
    std::vector<glm::vec3> _solved; // the nodes' positions while solving
    std::vector<glm::vec3> _loaded; // as read before the passes, to write back only what moved
    bool _solving = false;
};
