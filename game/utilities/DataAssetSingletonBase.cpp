/*
 * Keeps the process-wide table of asset folders behind ResourceFolders. The table shares ownership
 * of its assets, so removing the last owner lets the singleton's weak reference expire, and its
 * next Instance call searches again.
 */
#include "game/utilities/DataAssetSingletonBase.h"

#include <algorithm>
#include <map>

namespace Corvane::Utilities {
namespace {

// Built on first use, so assets can be added during static initialization. The transparent
// comparator allows lookup by string_view without building a string.
std::map<std::string, std::vector<std::shared_ptr<DataAsset>>, std::less<>>& Folders() {
    static std::map<std::string, std::vector<std::shared_ptr<DataAsset>>, std::less<>> folders;
    return folders;
}

} // namespace

// Null assets are ignored; adding the same asset twice stores it twice.
void ResourceFolders::Add(std::string_view folder, std::shared_ptr<DataAsset> asset) {
    if (!asset) {
        return;
    }
    auto& folders = Folders();
    auto it = folders.find(folder);
    if (it == folders.end()) {
        it = folders.emplace(std::string(folder), std::vector<std::shared_ptr<DataAsset>>{}).first;
    }
    it->second.push_back(std::move(asset));
}

// Matches by address and removes duplicates too. An emptied folder stays in the table.
void ResourceFolders::Destroy(const DataAsset* asset) {
    for (auto& [name, assets] : Folders()) {
        std::erase_if(assets, [asset](const std::shared_ptr<DataAsset>& a) { return a.get() == asset; });
    }
}

void ResourceFolders::Clear(std::string_view folder) {
    auto& folders = Folders();
    if (auto it = folders.find(folder); it != folders.end()) {
        folders.erase(it);
    }
}

// A copy, so that a caller may add or destroy assets while it walks the result.
std::vector<std::shared_ptr<DataAsset>> ResourceFolders::Folder(std::string_view folder) {
    const auto& folders = Folders();
    auto it = folders.find(folder);
    return it == folders.end() ? std::vector<std::shared_ptr<DataAsset>>{} : it->second;
}

} // namespace Corvane::Utilities
