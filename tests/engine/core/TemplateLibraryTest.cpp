/*
 * Builds scene objects from JSON templates registered in memory and checks the result: field
 * values, resolved references, overrides, and the errors logged when a template is faulty. The
 * fixture registers a test component, adds two small templates and records error messages. Tests
 * then add their own templates, call Instantiate on the shared library and look at the objects, at
 * the recorded errors, or at both. A good build returns the root object; a failed one returns null
 * and reports through the log. Several tests build the same template more than once, because later
 * builds must not differ from the first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"

using namespace engine;
using nlohmann::json;

namespace {

// Component whose fields cover the kinds a template can fill here: numbers, a colour, an array of
// numbers, and handles to an object, to a component and to an array of objects. The initial values
// matter to the tests: a field the JSON leaves out must keep them, so stiffness stays 1 and coils
// stays 3.
class Spring : public Component {
public:
    float stiffness = 1.f;
    int coils = 3;
    Color tint;
    std::vector<float> steps;
    Handle<GameObject> anchor;
    Handle<Spring> partner;
    std::vector<Handle<GameObject>> holds;
    bool awokeWithAnchor = false;

    // The strings are the keys templates use for these fields, and they also appear in the
    // expected error texts, so renaming one means changing the JSON and the messages below.
    // awokeWithAnchor is left out because Awake writes it, not a template.
    template <class V>
    void Reflect(V& v) {
        v("stiffness", stiffness);
        v("coils", coils);
        v("tint", tint);
        v("steps", steps);
        v("anchor", anchor);
        v("partner", partner);
        v("holds", holds);
    }

protected:
    // Records whether the anchor handle already pointed at something when Awake ran. Looking at
    // anchor after Instantiate returns could not show that, since it might have been resolved
    // later.
    void Awake() override { awokeWithAnchor = static_cast<bool>(anchor); }
};

class TemplateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Log::SetQuiet(true);
        // Templates name the component by this string, not by its C++ name, so "test.Spring" must
        // match the "type" values and the override keys in the JSON.
        ClassRegistry::Instance().RegisterComponent<Spring>("test.Spring");
        // The sink captures this and writes into errors, so it must not outlive the fixture;
        // TearDown removes it with the id kept here. Messages below error level are dropped, which
        // lets tests treat an empty list as a build without errors.
        errorSink = Log::AddSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
        // References are paths relative to the template's root: "Tip" is the child and "." is the
        // root itself. The array therefore resolves to two objects, the child first and then the
        // object that carries the component.
        library.Add("pieces/Coil", json::parse(R"({
            "name": "Coil",
            "components": [{"type": "test.Spring", "stiffness": 2.5, "anchor": "Tip", "holds": ["Tip", "."]}],
            "children": [{"name": "Tip", "position": [0, 1, 0]}]
        })"));
        // Adding this template raises nothing even though coils is a string. The wrong type comes
        // to light when a build reads the field, which the nested-fault case below depends on.
        library.Add(
            "pieces/BadCoil",
            json::parse(R"({"name": "Coil", "components": [{"type": "test.Spring", "coils": "many"}]})"));
    }
    void TearDown() override {
        Log::RemoveSink(errorSink);
        Log::SetQuiet(false);
    }
    Scene scene;
    // Templates come from Add, so the directory need not exist. It still shows up in error
    // messages, where a template's name becomes root, slash, name and ".json", as in
    // /nonexistent/bad.json.
    TemplateLibrary library{"/nonexistent"};
    std::vector<std::string> errors;
    uint64_t errorSink = 0;
};

TEST_F(TemplateLibraryTest, FieldsAndReferencesAreSetBeforeAwake) {
    GameObject* coil = library.Instantiate("pieces/Coil", scene);
    ASSERT_NE(coil, nullptr);
    auto* spring = coil->GetComponent<Spring>();
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(spring->stiffness, 2.5f);
    EXPECT_EQ(spring->anchor.Get(), &coil->transform().Find("Tip")->gameObject());
    EXPECT_TRUE(spring->awokeWithAnchor) << "Awake must see resolved references";
}

TEST_F(TemplateLibraryTest, NestedTemplateWithOverridesAndCrossReferences) {
    // In an override, the outer key picks an object inside the nested template, the next key a
    // component class and the inner key a field. An object's own properties, such as active, sit
    // directly under the object key. The position beside "template" applies to the placed
    // instance.
    library.Add("Level", json::parse(R"({
        "name": "Level",
        "children": [
            {"template": "pieces/Coil", "name": "A", "position": [1, 0, 0],
             "overrides": {"": {"test.Spring": {"coils": 7, "tint": "#FF0000"}}, "Tip": {"active": false}}},
            {"template": "pieces/Coil", "name": "B"},
            {"name": "Link", "components": [{"type": "test.Spring", "partner": "A", "anchor": "B/Tip"}]}
        ]
    })"));
    GameObject* level = library.Instantiate("Level", scene);
    ASSERT_NE(level, nullptr);
    GameObject* a = scene.Find("Level/A");
    GameObject* b = scene.Find("Level/B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Spring>()->coils, 7);
    // Six hex digits give the three colour channels, and alpha comes out as 1.
    EXPECT_EQ(a->GetComponent<Spring>()->tint, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(a->transform().Position().x, 1.f);
    EXPECT_FALSE(a->transform().Find("Tip")->gameObject().ActiveSelf());
    EXPECT_EQ(b->GetComponent<Spring>()->coils, 3) << "overrides must not leak into other instances";
    EXPECT_EQ(b->GetComponent<Spring>()->anchor.Get(), &b->transform().Find("Tip")->gameObject())
        << "a nested template's references are relative to its own root";
    // Link's paths start at the root of Level, not at Link. "A" names an object, yet partner is a
    // component handle, so it resolves to the Spring on A; "B/Tip" reaches inside a nested
    // template.
    auto* link = scene.Find("Level/Link")->GetComponent<Spring>();
    EXPECT_EQ(link->partner.Get(), a->GetComponent<Spring>());
    EXPECT_EQ(link->anchor.Get(), &b->transform().Find("Tip")->gameObject());
}

// Later builds of a template read its fields from what the first build found; they must come out the same.
TEST_F(TemplateLibraryTest, EveryBuildOfATemplateGetsTheSameFields) {
    library.Add("Level", json::parse(R"({
        "name": "Level",
        "children": [
            {"template": "pieces/Coil", "name": "A", "overrides": {"": {"test.Spring": {"coils": 7, "steps": [1, 2]}}}},
            {"name": "Link", "components": [{"type": "test.Spring", "partner": "A", "tint": "#00FF00"}]}
        ]
    })"));
    // Earlier builds stay in the scene, so after the first pass several objects are called Level.
    // Lookups start from the returned root, since a search of the scene by name could land in
    // another build.
    for (int build = 1; build <= 3; ++build) {
        SCOPED_TRACE(build);
        GameObject* level = library.Instantiate("Level", scene);
        ASSERT_NE(level, nullptr);
        GameObject& a = level->transform().Find("A")->gameObject();
        const auto* spring = a.GetComponent<Spring>();
        EXPECT_FLOAT_EQ(spring->stiffness, 2.5f);
        EXPECT_EQ(spring->coils, 7);
        EXPECT_EQ(spring->steps, (std::vector<float>{1.f, 2.f}));
        EXPECT_EQ(spring->anchor.Get(), &a.transform().Find("Tip")->gameObject());
        // The size is asserted first because the next check reads index 1, the "." entry, which
        // must be this build's A and not one from an earlier build.
        ASSERT_EQ(spring->holds.size(), 2u);
        EXPECT_EQ(spring->holds[1].Get(), &a);
        const auto* link = level->transform().Find("Link")->gameObject().GetComponent<Spring>();
        EXPECT_EQ(link->partner.Get(), spring) << "references resolve within this build";
        EXPECT_EQ(link->tint, Color(0.f, 1.f, 0.f, 1.f));
        // Link sets no coils, so it must show the default 3 and not the 7 that the override gave
        // to A.
        EXPECT_EQ(link->coils, 3);
    }
    EXPECT_TRUE(errors.empty());
}

// The first build matters: it gives the library something to remember about the old definition.
// After the second Add, coils is 9 and stiffness is back at the default 1, not the old 2.5, so the
// new document replaces the old one and is not merged with it.
TEST_F(TemplateLibraryTest, ATemplateGivenAgainIsReadAfresh) {
    ASSERT_NE(library.Instantiate("pieces/Coil", scene), nullptr);
    library.Add("pieces/Coil",
                json::parse(R"({"name": "Coil", "components": [{"type": "test.Spring", "coils": 9}]})"));
    GameObject* coil = library.Instantiate("pieces/Coil", scene);
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->GetComponent<Spring>()->coils, 9);
    EXPECT_FLOAT_EQ(coil->GetComponent<Spring>()->stiffness, 1.f);
    EXPECT_TRUE(errors.empty());
}

// One faulty template and a piece of text that some logged error must contain. The name becomes
// the test's suffix, so it has to be unique and made of letters and digits, as GoogleTest
// requires.
struct BadCase {
    const char* name;
    const char* document;
    const char* expectedInMessage;
};

class TemplateBadInputTest : public TemplateLibraryTest, public ::testing::WithParamInterface<BadCase> {};

// Built twice: the second build, which reads what the first one learnt of the template, fails the same.
TEST_P(TemplateBadInputTest, FailsWithOneClearMessageAndLeavesNothing) {
    const BadCase& c = GetParam();
    // The name "bad" is part of the cases: SelfInclusion nests a template of that name, and
    // several expected messages contain /nonexistent/bad.json.
    library.Add("bad", json::parse(c.document));
    for (int build = 1; build <= 2; ++build) {
        SCOPED_TRACE(build);
        // Without this, messages from the first build could satisfy the check on the second.
        errors.clear();
        EXPECT_EQ(library.Instantiate("bad", scene), nullptr);
        EXPECT_EQ(scene.ObjectCount(), 0u) << "a failed template must leave no objects";
        // Stops here when nothing was logged, because the failure text below calls errors.front(),
        // which needs a non-empty list.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.expectedInMessage) != std::string::npos;
        EXPECT_TRUE(found) << "no message mentions '" << c.expectedInMessage
                           << "'; first: " << errors.front();
    }
}

// The expected texts also fix which document gets the blame. A fault within a nested template
// names that template's path followed by where it is used, while a fault in the overrides names
// the outer document that wrote them. A nested entry without a name goes by the name in its own
// template, hence "R/Coil".
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateBadInputTest,
    ::testing::Values(
        BadCase{"UnknownClass", R"({"name":"R","components":[{"type":"test.Nope"}]})",
                "unknown component class"},
        BadCase{"UnknownField",
                R"({"name":"R","children":[{"name":"K","components":[{"type":"test.Spring","springy":1}]}]})",
                "object \"R/K\": component test.Spring: field \"springy\": unknown field"},
        BadCase{"UnknownFieldBesideReadOnes",
                R"({"name":"R","components":[{"type":"test.Spring","coils":4,"springy":1,"stiffness":2}]})",
                "field \"springy\": unknown field"},
        BadCase{"UnknownKeyOnAnObject", R"({"name":"R","colour":[1,0,0]})", "field \"colour\": unknown key"},
        BadCase{"UnknownKeyOnANestedTemplate",
                R"({"name":"R","children":[{"template":"pieces/Coil","colour":1}]})",
                "field \"colour\": unknown key on a nested template"},
        BadCase{"MistypedField", R"({"name":"R","components":[{"type":"test.Spring","coils":"many"}]})",
                "field \"coils\": expected an integer"},
        BadCase{"DanglingReference",
                R"({"name":"R","components":[{"type":"test.Spring","anchor":"Missing"}]})",
                "reference \"Missing\" names no object"},
        BadCase{
            "DanglingReferenceInAnOverride",
            R"({"name":"R","children":[{"template":"pieces/Coil","overrides":{"":{"test.Spring":{"partner":"Nope"}}}}]})",
            "/nonexistent/bad.json: object \"R/Coil\": component test.Spring: field \"partner\": reference "
            "\"Nope\" names no object"},
        BadCase{"MissingNestedTemplate", R"({"name":"R","children":[{"template":"pieces/Nothing"}]})",
                "nested template \"pieces/Nothing\""},
        BadCase{"SelfInclusion", R"({"name":"R","children":[{"template":"bad"}]})", "nest too deeply"},
        BadCase{"FaultInsideANestedTemplate", R"({"name":"R","children":[{"template":"pieces/BadCoil"}]})",
                "/nonexistent/pieces/BadCoil.json (used in /nonexistent/bad.json): object \"R/Coil\""},
        BadCase{"FaultInTheOverridesOfANestedTemplate",
                R"({"name":"R","children":[{"template":"pieces/Coil","overrides":{"Nope":{}}}]})",
                "/nonexistent/bad.json: object \"R/Coil\": field \"overrides\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateLibraryTest, DeepChildrenAreRefusedWithoutExhaustingTheStack) {
    json node = {{"name", "Leaf"}};
    // Every pass wraps the tree so far in one more parent, leaving the leaf under 100000 of them.
    // Moving the node avoids copying the whole tree on every pass, which would make the cost grow
    // with the square of the depth.
    for (int i = 0; i < 100000; ++i) node = {{"name", "N"}, {"children", json::array({std::move(node)})}};
    library.Add("deep", std::move(node));
    EXPECT_EQ(library.Instantiate("deep", scene), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Exactly one error is expected, so the refusal must not be repeated for the levels above as
    // the build unwinds.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("levels deep"), std::string::npos) << errors.front();
}

// The template's references into the array are still pending when the override replaces it.
TEST_F(TemplateLibraryTest, OverriddenArrayOfReferencesKeepsOnlyTheOverride) {
    // The template lists two references in holds. One instance overrides them with none and the
    // other with one, so a pending reference left over from the template would have no slot to
    // fill, or would overwrite the override's entry.
    library.Add("Level", json::parse(R"({
        "name": "Level",
        "children": [
            {"template": "pieces/Coil", "name": "Emptied", "overrides": {"": {"test.Spring": {"holds": []}}}},
            {"template": "pieces/Coil", "name": "Shorter", "overrides": {"": {"test.Spring": {"holds": ["Tip"]}}}}
        ]
    })"));
    GameObject* level = library.Instantiate("Level", scene);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(scene.Find("Level/Emptied")->GetComponent<Spring>()->holds.empty());
    const auto& shorter = scene.Find("Level/Shorter")->GetComponent<Spring>()->holds;
    ASSERT_EQ(shorter.size(), 1u);
    EXPECT_EQ(shorter[0].Get(), scene.Find("Level/Shorter/Tip"));
    EXPECT_TRUE(errors.empty());
}

// A name that was never added is looked for on disk, and the message must carry the full path that
// was tried.
TEST_F(TemplateLibraryTest, MissingFileIsReportedWithItsPath) {
    EXPECT_EQ(library.Instantiate("levels/Absent", scene), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("/nonexistent/levels/Absent.json"), std::string::npos) << errors.front();
}

}  // namespace
