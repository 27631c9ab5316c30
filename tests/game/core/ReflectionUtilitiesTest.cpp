/*
 * Exercises creating, listing and choosing classes by their registered names. A small set of
 * offers and gates is put into the class registry once, and the tests then ask for instances by
 * name, for the classes below a base, and for whether a name is an acceptable choice for a marked
 * field. The registry is shared by the whole process, while the captured log is new for each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "engine/core/ClassRegistry.h"
#include "game/core/ReflectionUtilities.h"
#include "game/core/TypeSelectorAttribute.h"

namespace {

// A small class tree registered the way gate types and offers are.
struct OfferHost {
    int id = 0;
};
class TestOfferBase {
public:
    // Instances are held and deleted through a pointer to the base, which requires a virtual
    // destructor.
    virtual ~TestOfferBase() = default;
    virtual std::string Key() const = 0;
    // Filled in by the registered factories with the argument they were given, so a test can tell
    // that the argument arrived. The offer does not own it.
    OfferHost* host = nullptr;
};
class StatOffer final : public TestOfferBase {
public:
    std::string Key() const override { return "Stat"; }
};
class LimitOffer final : public TestOfferBase {
public:
    std::string Key() const override { return "Limit"; }
};
class TestGateType {
public:
    virtual ~TestGateType() = default;
};
class PowerGateType final : public TestGateType {};

void RegisterOnce() {
    // The initialiser of a static local runs once per process, so calling this from every SetUp
    // registers each name a single time.
    static const bool registered = [] {
        auto& registry = engine::ClassRegistry::Instance();
        // An abstract class gets a name but no factory. That makes it usable as a base to search
        // by, while asking for an instance of it gives null.
        registry.RegisterAbstract<TestOfferBase>("Test.OfferBase");
        // The template arguments are the class, its base and the types of the creation arguments.
        // StatOffer goes in before LimitOffer, and the listing test below depends on that order.
        registry.RegisterClass<StatOffer, TestOfferBase, OfferHost*>(
            "Test.StatOffer", std::function<std::unique_ptr<TestOfferBase>(OfferHost*)>([](OfferHost* host) {
                // Created as the concrete type and then moved into a pointer to the base, which is
                // the type the factory has to return.
                auto offer = std::make_unique<StatOffer>();
                offer->host = host;
                return std::unique_ptr<TestOfferBase>(std::move(offer));
            }));
        registry.RegisterClass<LimitOffer, TestOfferBase, OfferHost*>(
            "Test.LimitOffer", std::function<std::unique_ptr<TestOfferBase>(OfferHost*)>([](OfferHost* host) {
                auto offer = std::make_unique<LimitOffer>();
                offer->host = host;
                return std::unique_ptr<TestOfferBase>(std::move(offer));
            }));
        registry.RegisterAbstract<TestGateType>("Test.GateType");
        // No argument types follow the base here, so this class is created from its name alone.
        registry.RegisterClass<PowerGateType, TestGateType>(
            "Test.PowerGateType", std::function<std::unique_ptr<TestGateType>()>([] {
                return std::unique_ptr<TestGateType>(std::make_unique<PowerGateType>());
            }));
        return true;
    }();
    (void)registered;
}

class ReflectionUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterOnce(); }
    gametest::LogLines log;
};

TEST_F(ReflectionUtilitiesTest, CreatesAClassByFullNameWithItsArguments) {
    OfferHost host{7};
    std::unique_ptr<TestOfferBase> offer =
        ReflectionUtilities::CreateInstanceFromTypeName<TestOfferBase>("Test.LimitOffer", &host);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Key(), "Limit");
    EXPECT_EQ(offer->host, &host);
    EXPECT_NE(ReflectionUtilities::CreateInstanceFromTypeName<TestGateType>("Test.PowerGateType"), nullptr);
}

TEST_F(ReflectionUtilitiesTest, NamesThatBuildNothingGiveNothing) {
    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<TestGateType>(""), nullptr);
    // This check has to come before the unknown name below, which does log an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "an empty name is a plain 'none'";

    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<TestGateType>("Test.NoSuchGate"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Test.NoSuchGate"), 1u);
    OfferHost host;
    // StatOffer takes exactly the argument passed here, so the wrong base is the one reason left
    // for getting null.
    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<TestGateType>("Test.StatOffer", &host), nullptr)
        << "a class that is not of the asked base";
    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<TestOfferBase>("Test.OfferBase", &host),
              nullptr)
        << "an abstract class";
}

// Turns class records into their names, so that a failed comparison prints readable text and not
// addresses.
std::vector<std::string> Names(const std::vector<const engine::ClassInfo*>& classes) {
    std::vector<std::string> names;
    for (const engine::ClassInfo* info : classes) names.push_back(info->name);
    return names;
}

TEST_F(ReflectionUtilitiesTest, ListsDerivedClassesInRegistrationOrder) {
    // The base itself is registered too but does not appear among its derived classes.
    EXPECT_EQ(Names(ReflectionUtilities::FindDerivedTypes<TestOfferBase>()),
              (std::vector<std::string>{"Test.StatOffer", "Test.LimitOffer"}));
    // Several bases give one flat list. Here the order of the bases and the order of registration
    // lead to the same sequence: both offers, then the gate.
    EXPECT_EQ(Names(ReflectionUtilities::GetInheritedClassTypes<TestOfferBase, TestGateType>()),
              (std::vector<std::string>{"Test.StatOffer", "Test.LimitOffer", "Test.PowerGateType"}));
}

TEST_F(ReflectionUtilitiesTest, ATypeSelectorAcceptsOnlyClassesDerivedFromItsBase) {
    // The mark carries a flag and, as its text, the registered name of the base. IsValidChoice
    // works from this data, with no template argument of its own.
    const engine::FieldMarks marks = TypeSelectorAttribute::Mark<TestGateType>();
    EXPECT_TRUE(marks.Has(TypeSelectorAttribute::Flag));
    EXPECT_EQ(marks.text, "Test.GateType");
    EXPECT_TRUE(TypeSelectorAttribute::IsValidChoice(marks, "Test.PowerGateType"));
    EXPECT_FALSE(TypeSelectorAttribute::IsValidChoice(marks, "Test.GateType")) << "the base itself";
    EXPECT_FALSE(TypeSelectorAttribute::IsValidChoice(marks, "Test.StatOffer"));
    EXPECT_FALSE(TypeSelectorAttribute::IsValidChoice(marks, "Nothing"));
    // Default marks have no selector flag and name no base, so even a registered concrete class is
    // refused.
    EXPECT_FALSE(TypeSelectorAttribute::IsValidChoice(engine::FieldMarks{}, "Test.PowerGateType"));
}

}  // namespace
