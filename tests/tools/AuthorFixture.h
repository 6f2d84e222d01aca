#pragma once
// What the authoring tool's tests share: a fresh folder per test and running the tool in-process.
#include "tools/Author.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace AuthorTests {

namespace fs = std::filesystem;
using nlohmann::json;

inline const std::string SOURCE = HARVEST_SOURCE_DIR;

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Result {
    int code;
    std::string out;
    std::string err;
};

// A fresh folder per test under $HARVEST_TEST_TMP (or /tmp).
class AuthorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("HARVEST_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(base ? base : "/tmp") / "harvest-author" /
              (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Runs the tool with the project's assets.
    static Result Run(std::vector<std::string> args) {
        args.push_back("--root");
        args.push_back(SOURCE);
        std::ostringstream out;
        std::ostringstream err;
        const int code = HarvestAuthor::Run(args, out, err);
        return {code, out.str(), err.str()};
    }

    // Runs the tool with the assets of `root`.
    static Result RunAt(const fs::path& root, std::vector<std::string> args) {
        args.push_back("--root");
        args.push_back(root.string());
        std::ostringstream out;
        std::ostringstream err;
        const int code = HarvestAuthor::Run(args, out, err);
        return {code, out.str(), err.str()};
    }

    // A root in the test's folder holding a copy of the project's assets.
    fs::path CopyOfAssets() const {
        const fs::path root = dir / "root";
        fs::create_directories(root);
        fs::copy(SOURCE + "/assets", root / "assets", fs::copy_options::recursive);
        return root;
    }

    fs::path File(const std::string& name, const std::string& text) const {
        WriteText(dir / name, text);
        return dir / name;
    }

    // Runs a command meant to fail on `path`: it exits with `code`, prints `message` and leaves
    // the file byte for byte as it was.
    static void ExpectRefused(const std::vector<std::string>& args, const fs::path& path, int code,
                              const std::string& message) {
        const std::string before = ReadText(path);
        const Result r = Run(args);
        EXPECT_EQ(r.code, code) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << "expected: " << message << "\nfound: " << r.err;
        EXPECT_EQ(ReadText(path), before);
        EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    }

    fs::path dir;
};

} // namespace AuthorTests
