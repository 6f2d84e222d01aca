#pragma once
// Scene: a set of root objects that are loaded and unloaded together. The world owns the
// objects; a scene lists its roots in order.
#include <string>
#include <vector>

namespace engine {

class Transform;
class GameObject;

class Scene {
public:
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; } // -1 for scenes not in the build list
    bool IsLoaded() const { return _loaded; }
    const std::vector<Transform*>& Roots() const { return _roots; }
    std::vector<GameObject*> RootObjects() const;

    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

private:
    friend class World;
    friend class Transform;
    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    std::vector<Transform*> _roots;
};

} // namespace engine
