/*
 * Looks up, reads and writes registered fields by name, with a small class hierarchy as the
 * subject. Tree links to Block in its registration, so a lookup that starts at Tree also reaches
 * what Block declares. Values travel as std::any and have to hold the field's own type. A plain
 * lookup answers null when it finds nothing, while reading or writing a value throws.
 */
#include "game/utilities/ReflectionHelper.h"
#include "game/utilities/ArgumentErrors.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvane::Utilities;
namespace reflect = engine::reflect;

namespace helper_test {

class Block {
public:
    // Makes Block polymorphic, so that the Tree behind a Block* can be recognised at run time.
    virtual ~Block() = default;
    // The registration sits inside the class because &Block::_health is not accessible from
    // outside it.
    static void Reflect() { reflect::Register<Block>("Test::Block").Field("_health", &Block::_health); }
    int Health() const { return _health; }

private:
    int _health = 100; // private, declared in the base
};

class Tree : public Block {
public:
    static void Reflect() {
        Block::Reflect();
        reflect::Register<Tree>("Test::Tree").Base<Block>().Field("m_Kind", &Tree::m_Kind);
    }
    std::string m_Kind = "Apple";
};

} // namespace helper_test

namespace {

using helper_test::Block;
using helper_test::Tree;

class ReflectionHelperTest : public ::testing::Test {
protected:
    // Runs before each test, so the same types may be registered more than once in a process.
    void SetUp() override { Tree::Reflect(); }
};

TEST_F(ReflectionHelperTest, FindsAPrivateFieldOfABaseThroughTheRuntimeType) {
    const reflect::FieldInfo* field = ReflectionHelper::GetFieldInfo(reflect::TypeOf<Tree>(), "_health");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->DeclaringType().FullName(), "Test::Block");
    EXPECT_EQ(ReflectionHelper::GetFieldInfo(reflect::TypeOf<Tree>(), "nothing"), nullptr);
    EXPECT_EQ(ReflectionHelper::GetFieldInfo(nullptr, "_health"), nullptr);

    Tree tree;
    Block* block = &tree;
    EXPECT_EQ(std::any_cast<int>(ReflectionHelper::GetFieldValue(block, "_health")), 100);
    ReflectionHelper::SetFieldValue(block, "_health", 7);
    EXPECT_EQ(tree.Health(), 7);
    // Block has no m_Kind, so this works only if the lookup uses the object's runtime type. The
    // explicit std::string matters: a bare literal would be held as a const char*.
    ReflectionHelper::SetFieldValue(block, "m_Kind", std::string("Peach")); // found from a Block*
    EXPECT_EQ(tree.m_Kind, "Peach");
    const Tree& constTree = tree;
    EXPECT_EQ(std::any_cast<std::string>(ReflectionHelper::GetFieldValue(&constTree, "m_Kind")), "Peach");
}

TEST_F(ReflectionHelperTest, ArgumentErrorsNameTheParameter) {
    Tree tree;
    try {
        ReflectionHelper::GetFieldValue(&tree, "m_Size");
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the error's contents are checked too.
        ADD_FAILURE() << "no error for a missing field";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "fieldName");
        EXPECT_STREQ(e.what(), "Couldn't find field m_Size in type Test::Tree");
    }
    try {
        // The cast gives the null pointer a type from which the object type can be deduced.
        ReflectionHelper::SetFieldValue(static_cast<Tree*>(nullptr), "m_Kind", std::string("x"));
        ADD_FAILURE() << "no error for a missing object";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "obj");
    }
    // The errors are the standard ones, for callers that catch those.
    EXPECT_THROW(ReflectionHelper::SetFieldValue(&tree, "nope", 1), std::out_of_range);
    EXPECT_THROW(ReflectionHelper::GetFieldValue(static_cast<const Block*>(nullptr), "_health"),
                 std::invalid_argument);
    // A float is not converted to the int field, and the failed write leaves the old value of 100
    // in place.
    EXPECT_THROW(ReflectionHelper::SetFieldValue(&tree, "_health", 1.5f), std::bad_any_cast);
    EXPECT_EQ(tree.Health(), 100);
}

} // namespace
