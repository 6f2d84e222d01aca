/*
 * Registers the fields of a few small classes, then looks them up by name and reads and writes
 * them through a view of a live object. The fixture registers before each test and the records are
 * looked up through free functions, not through the fixture, so the tests lean on repeated
 * registration being harmless, which one of them also checks.
 */
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::reflect;

namespace reflect_test {

// A plain base under a polymorphic class sits after the vtable pointer, so a Derived* and its
// Plain* differ: reading Plain's field through the derived object needs the adjusted pointer.
struct Plain {
    int plain = 11;
    std::string shadowed = "plain";
};
// The virtual destructor makes the class polymorphic, which is what lets the runtime type be found
// from an Other pointer. It is not registered, nor named as a base of Derived.
struct Other {
    virtual ~Other() = default;
    double other = 2.5;
};
class Derived : public Other, public Plain {
public:
    // A member, because the address of the private _name can be taken only with access to the
    // class.
    static void Reflect() {
        Register<Plain>("Test::Plain").Field("plain", &Plain::plain).Field("shadowed", &Plain::shadowed);
        Register<Derived>("Test::Derived")
            .Base<Plain>()
            .Field("_name", &Derived::_name)
            .Field("shadowed", &Derived::shadowed);
    }
    const std::string& Name() const { return _name; }
    std::string shadowed = "derived";

private:
    std::string _name = "crate";
};
struct Unregistered : Other {};

} // namespace reflect_test

namespace {

using reflect_test::Derived;

class Reflect : public ::testing::Test {
protected:
    void SetUp() override { Derived::Reflect(); }
};

TEST_F(Reflect, ReadsAndWritesThroughTheRuntimeTypeAndAdjustsPointersToBases) {
    Derived d;
    reflect_test::Other* asOther = &d; // the static type knows nothing of Derived's fields
    const ObjectView view = ObjectView::Of(asOther);
    ASSERT_NE(view.Type(), nullptr);
    EXPECT_EQ(view.Type()->FullName(), "Test::Derived");

    const FieldInfo* plain = view.Type()->FindField("plain");
    ASSERT_NE(plain, nullptr);
    // The field is found through Derived but belongs to Plain's record; records are compared by
    // address.
    EXPECT_EQ(&plain->DeclaringType(), TypeOf<reflect_test::Plain>());
    EXPECT_EQ(std::any_cast<int>(view.GetValue(*plain)), 11);
    view.SetValue(*plain, 42);
    EXPECT_EQ(d.plain, 42);
    // A write at an unadjusted address could land in the Other part of the object.
    EXPECT_DOUBLE_EQ(d.other, 2.5); // the neighbouring base is untouched

    const FieldInfo* name = view.Type()->FindField("_name");
    ASSERT_NE(name, nullptr);
    view.SetValue(*name, std::string("barrel"));
    EXPECT_EQ(d.Name(), "barrel");
}

TEST_F(Reflect, TheDerivedFieldHidesABaseFieldOfTheSameName) {
    const FieldInfo* f = TypeOf<Derived>()->FindField("shadowed");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(&f->DeclaringType(), TypeOf<Derived>());
    EXPECT_EQ(f->ValueType(), std::type_index(typeid(std::string)));
    EXPECT_EQ(TypeOf<Derived>()->FindField("missing"), nullptr);
}

TEST_F(Reflect, AWriteOfAnotherTypeThrowsAndKeepsTheValue) {
    Derived d;
    const ObjectView view = ObjectView::Of(&d);
    const FieldInfo* plain = view.Type()->FindField("plain");
    // The cast accepts just the exact stored type: a double is not turned into an int, nor a
    // string literal into a std::string.
    EXPECT_THROW(view.SetValue(*plain, 3.0), std::bad_any_cast);
    EXPECT_THROW(view.SetValue(*view.Type()->FindField("_name"), "a char pointer"), std::bad_any_cast);
    EXPECT_EQ(d.plain, 11);
    EXPECT_EQ(d.Name(), "crate");
}

TEST_F(Reflect, RegisteringAgainAddsNothingAndNamesFindTypes) {
    const std::size_t fields = TypeOf<Derived>()->DeclaredFields().size();
    Derived::Reflect();
    EXPECT_EQ(TypeOf<Derived>()->DeclaredFields().size(), fields);
    EXPECT_EQ(FindByName("Test::Plain"), TypeOf<reflect_test::Plain>());
    EXPECT_EQ(FindByName("Test::Nothing"), nullptr);
}

TEST_F(Reflect, AnUnregisteredTypeHasNoRecordAndIsNamedByItsCppName) {
    reflect_test::Unregistered u;
    const ObjectView view = ObjectView::Of(&u);
    EXPECT_EQ(view.Type(), nullptr);
    EXPECT_EQ(view.TypeName(), "reflect_test::Unregistered");
    EXPECT_EQ(FullNameOf<reflect_test::Unregistered>(), "reflect_test::Unregistered");
    EXPECT_EQ(FullNameOf<Derived>(), "Test::Derived");
    // A null pointer gives a null view instead of being followed to a runtime type.
    EXPECT_TRUE(ObjectView::Of(static_cast<Derived*>(nullptr)).IsNull());
}

} // namespace
