#pragma once
// DataAssetSingletonBase<T>: a data asset of which the game uses one, found by type in the
// resources folder "Singletons" the first time it is asked for, and again whenever the one it
// found has been destroyed.
//
//     class TuningTable : public DataAssetSingletonBase<TuningTable> { ... };
//     ResourceFolders::Add("Singletons", std::make_shared<TuningTable>("Tuning")); // content set-up
//     TuningTable* tuning = TuningTable::Instance(); // nullptr when the folder has none
//
// Loading logs "Singleton Initialized : " and the asset's name, or the error "Could not
// initialize Singleton of type " and T's full name (its reflection name when registered, else
// its C++ name). Also here: DataAsset, the base of data assets, and ResourceFolders, the named
// folders of assets that content code fills at start-up. Main thread only.
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Utilities {

// A named object of data made by designers rather than placed in a scene.
class DataAsset {
public:
    explicit DataAsset(std::string name = "") : _name(std::move(name)) {}
    virtual ~DataAsset() = default;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

// Assets by folder name, in the order they were added. A folder holds its assets; destroying
// one removes it from its folders, and it dies once nobody else holds it.
class ResourceFolders {
public:
    static void Add(std::string_view folder, std::shared_ptr<DataAsset> asset);
    static void Destroy(const DataAsset* asset); // from every folder
    static void Clear(std::string_view folder);
    // Every asset of the folder that is a T (a subclass counts), in folder order.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& asset : Folder(folder)) {
            if (auto t = std::dynamic_pointer_cast<T>(asset)) {
                out.push_back(std::move(t));
            }
        }
        return out;
    }

private:
    static std::vector<std::shared_ptr<DataAsset>> Folder(std::string_view folder);
};

template <class T> class DataAssetSingletonBase : public DataAsset {
public:
    using DataAsset::DataAsset;

    // The loaded asset, loading it first when there is none (or it was destroyed); nullptr when
    // the folder has no T.
    static T* Instance() {
        if (_instance.expired()) {
            InitializeSingleton();
        }
        return _instance.lock().get();
    }

protected:
    // Keeps the first T of the "Singletons" folder, or none.
    static void InitializeSingleton() {
        auto assets = ResourceFolders::LoadAll<T>("Singletons");
        _instance = assets.empty() ? std::shared_ptr<T>() : assets.front();
        if (!assets.empty()) {
            engine::Log::Info("Singleton Initialized : " + assets.front()->Name());
        } else {
            engine::Log::Error("Could not initialize Singleton of type " + engine::reflect::FullNameOf<T>());
        }
    }

private:
    static inline std::weak_ptr<T> _instance;
};

} // namespace Corvane::Utilities
