/*
 * Covers loading scenes, templates and assets from JSON folders into live objects, and the errors
 * raised when content is wrong. One data folder holds valid content and the other one fault per
 * scene; tests point a ContentStore at a folder, then load through the scene manager, the store or
 * Resources. Test components write their lifecycle calls into a shared event list, which shows the
 * order of injection and waking. Types must be registered before content is read, and the root set
 * before the first load. CheckContent is run over the same folders and must find the same faults
 * without starting the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content_test_types.hpp"
#include "engine/content/content_check.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "support/scratch_dir.hpp"

using namespace engine;
using namespace content_test;

namespace {

const std::string kOk = std::string(TROWEL_TEST_DATA_DIR) + "/content_ok";
const std::string kBad = std::string(TROWEL_TEST_DATA_DIR) + "/content_bad";

struct ContentLoader : ::testing::Test {
    ContentLoader() {
        RegisterTestTypes();
        // The event list is shared by all tests in the process, so entries from an earlier test
        // would spoil the order checks.
        Events().clear();
        engine.GetSubsystem<ContentStore>().SetRoot(kOk);
    }
    // Finds the first root of that name and does not search children. Throwing instead of
    // returning null makes a wrong name fail with that name, not with a crash in the caller.
    GameObject& Root(Scene& scene, const std::string& name) {
        for (GameObject* go : scene.GetRootGameObjects())
            if (go->name() == name) return *go;
        throw std::runtime_error("no root " + name);
    }
    Engine engine;
};

TEST_F(ContentLoader, SceneRunsInstallersThenInjectsInDependencyOrderThenWakes) {
    SceneManagerSystem& scenes = engine.GetSubsystem<SceneManagerSystem>();
    // By the time this returns, bindings are installed, dependencies injected and every Awake has
    // run. Start and Update wait for the first step.
    Scene& scene = scenes.LoadNow(0, LoadSceneMode::Single);
    EXPECT_EQ(&engine.activeScene(), &scene);
    EXPECT_EQ(scene.name(), "Full");
    EXPECT_EQ(scene.buildIndex(), 0);
    // Counter comes first in the scene but needs the Keeper, which is injected before it.
    EXPECT_EQ(Events(), (std::vector<std::string>{"installer.InstallBindings", "keeper.Construct",
                                                  "counter.Construct(keeper ready)", "counter.Awake",
                                                  "counter.OnEnable", "keeper.Awake", "player.Awake",
                                                  "npc.Awake", "crate.Awake", "lid.Awake"}));
    // Emptied so that the next list holds the first frame alone.
    Events().clear();
    engine.Step(1.0f / 60);
    // Every Start comes before the first Update, so an Update may rely on what any other object
    // set up in Start.
    EXPECT_EQ(Events(), (std::vector<std::string>{"counter.Start", "player.Start", "npc.Start", "crate.Start",
                                                  "lid.Start", "player.Update", "npc.Update", "crate.Update",
                                                  "lid.Update"}));
    auto* counter = Root(scene, "Counter").GetComponent<Counter>();
    auto* keeper = Root(scene, "Services").GetComponent<Keeper>();
    // The same keeper arrives twice, as a plain pointer and through a reference object. A single
    // construct shows that injection is not repeated when the scene wakes.
    EXPECT_EQ(counter->keeper, keeper);
    EXPECT_EQ(counter->keeperRef.get(), keeper);
    EXPECT_EQ(counter->constructs, 1);
    ASSERT_NE(keeper->clock, nullptr);
    EXPECT_EQ(keeper->clock->now, 42);
    // The container outlives the load, so objects made later can still resolve the scene's
    // services, and it returns the instance already injected.
    ASSERT_NE(scenes.ContainerOf(scene), nullptr);
    EXPECT_EQ(&scenes.ContainerOf(scene)->Resolve<Keeper>(), keeper);
}

TEST_F(ContentLoader, FieldsOfEveryKindLoad) {
    Scene& scene = engine.GetSubsystem<SceneManagerSystem>().LoadNow(0, LoadSceneMode::Single);
    GameObject& player = Root(scene, "Player");
    // The reference fields further down must point at this very child, so they are compared by
    // address rather than by name.
    GameObject& hand = player.transform().GetChild(0).gameObject();
    auto& p = *player.GetComponent<Probe>();
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_NEAR(player.transform().localPosition().z, 3, 1e-6f);
    EXPECT_NEAR(player.transform().localEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(player.transform().localScale().y, 2, 1e-6f);
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 1.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.mood, Mood::Happy);
    EXPECT_EQ(p.direction, Vector2(0.5f, -1));
    EXPECT_EQ(p.offset, Vector3(1, 0, 4));
    EXPECT_EQ(p.cell, Vector2Int(2, 3));
    EXPECT_EQ(p.list, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p.pair[1], 0.75f);
    ASSERT_EQ(p.slots.size(), 2u);
    EXPECT_EQ(p.slots[0].marker.get(), &hand);
    // The second slot names no marker: a reference left out loads as unset and is no error.
    EXPECT_EQ(p.slots[1].id, 2);
    EXPECT_FALSE(p.slots[1].marker);
    EXPECT_EQ(p.target.get(), &hand);
    EXPECT_EQ(p.anchor.get(), &hand.transform());
    // Npc wakes after Player, so this reference points forward in the scene. It can be resolved
    // only once all objects and their components exist.
    EXPECT_EQ(p.peer.get(), Root(scene, "Npc").GetComponent<Probe>());
    EXPECT_EQ(Root(scene, "Npc").GetComponent<Probe>()->mood, Mood::Angry);
    // Asserted, because the lines below dereference the catalogue and would crash on an unset one.
    ASSERT_TRUE(p.catalogue);
    EXPECT_TRUE(p.catalogue->loaded);
    ASSERT_EQ(p.catalogue->entries.size(), 2u);
    EXPECT_EQ(p.catalogue->entries[1].name, "Skull");
    EXPECT_EQ(p.catalogue->entries[1].price, 12);
    // The scene and the catalogue name the same template file: one template.
    EXPECT_EQ(p.catalogue->prefab.get(), p.prefab.get());
    EXPECT_TRUE(p.prefab->scene().isInert());
}

TEST_F(ContentLoader, WiredCallbacksCallTheirTargets) {
    Scene& scene = engine.GetSubsystem<SceneManagerSystem>().LoadNow(0, LoadSceneMode::Single);
    // Both objects carry the same component type, so a callback that reached the sender instead of
    // its target would leave the Npc's values unchanged.
    auto& p = *Root(scene, "Player").GetComponent<Probe>();
    auto& npc = *Root(scene, "Npc").GetComponent<Probe>();
    p.onPing.Raise();
    EXPECT_EQ(npc.pings, 1);
    // Sets the Npc's count to 17, which the fixed argument 9 of the move event must overwrite
    // below.
    p.onValue.Raise(17);
    EXPECT_EQ(npc.count, 17);
    // The event's value where the method takes it, the fixed argument where one is written.
    p.onMove.Raise(Vector2(3, 4));
    EXPECT_EQ(npc.moved, Vector2(3, 4));
    // A single raise ran two calls: one took the event's Vector2, the other ignored it and used
    // the 9 written in the file.
    EXPECT_EQ(npc.count, 9);
}

TEST_F(ContentLoader, TemplatesCloneWithStateReferencesAndWiring) {
    Scene& scene = engine.GetSubsystem<SceneManagerSystem>().LoadNow(0, LoadSceneMode::Single);
    GameObject& tmpl = *Root(scene, "Player").GetComponent<Probe>()->prefab;
    auto& tmplLid = *tmpl.transform().GetChild(0).gameObject().GetComponent<Probe>();
    // A clone joins the active scene, although its template lives in an inert one.
    GameObject& clone = Instantiate(tmpl);
    auto& probe = *clone.GetComponent<Probe>();
    auto& lid = *clone.transform().GetChild(0).gameObject().GetComponent<Probe>();
    EXPECT_EQ(&clone.scene(), &scene);
    EXPECT_EQ(probe.count, 5);
    // A reference inside the template is redirected to the matching object of the clone. Left as
    // it was, it would tie every clone to the template's child.
    EXPECT_EQ(probe.peer.get(), &lid);
    probe.onPing.Raise();
    EXPECT_EQ(lid.pings, 1);
    // The template's lid stays at 0, so the callback's target was redirected as well as the field.
    EXPECT_EQ(tmplLid.pings, 0);
    // A clone of a clone keeps the wiring too, pointed at its own child.
    GameObject& again = Instantiate(clone);
    again.GetComponent<Probe>()->onPing.Raise();
    // The source's lid had already counted one ping when it was cloned. Reading 1 here and not 2
    // shows that the count starts afresh in the copy.
    EXPECT_EQ(again.transform().GetChild(0).gameObject().GetComponent<Probe>()->pings, 1);
    EXPECT_EQ(lid.pings, 1);
    // The instance placed in the scene file is a clone too.
    GameObject& placed = Root(scene, "Spawned");
    // The scene file gives the instance its own position while the wiring still comes from the
    // template.
    EXPECT_NEAR(placed.transform().localPosition().x, 5, 1e-6f);
    placed.GetComponent<Probe>()->onPing.Raise();
    EXPECT_EQ(placed.transform().GetChild(0).gameObject().GetComponent<Probe>()->pings, 1);
}

TEST_F(ContentLoader, ResourcesLoadSettingsByPathOnce) {
    auto* settings = Resources::Load<Settings>("Game/Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->hashKey(), 1234);
    // With or without the extension the path leads to the same cached object, so settings can be
    // compared by address.
    EXPECT_EQ(Resources::Load<Settings>("Game/Settings.json"), settings);
    EXPECT_EQ(Resources::Load<Settings>("Game/Absent"), nullptr);
    // The file exists but holds another type. The caller gets null, as for an absent file, and
    // never a pointer to the wrong type.
    EXPECT_EQ(Resources::Load<Catalogue>("Game/Settings"), nullptr);
}

// One faulty scene and the error it must give. The start and end are stored apart because some
// messages contain text in between that the test leaves open, such as the JSON parser's own
// wording.
struct BadCase {
    const char* scene;
    const char* message;         // how the error starts
    const char* file = nullptr;  // the file it names, when not the scene's
    const char* tail = "";       // how it ends
};

class BadContent : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadContent, IsAContentErrorNamingFileObjectAndField) {
    RegisterTestTypes();
    Engine engine;
    ContentStore& store = engine.GetSubsystem<ContentStore>();
    // Calls the store directly, so a fault is caught from building the objects alone, with no
    // injection or waking involved.
    store.SetRoot(kBad);
    Scene& scene = engine.CreateScene("bad");
    const BadCase& c = GetParam();
    try {
        store.BuildScene(std::string("Scenes/") + c.scene, scene);
        FAIL() << "no error for " << c.scene;
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.substr(0, std::string(c.message).size()), c.message);
        // The min keeps the start index from wrapping below zero when the message is shorter than
        // the tail. An empty tail compares two empty strings and passes.
        EXPECT_EQ(what.substr(what.size() - std::min(what.size(), std::string(c.tail).size())), c.tail);
        // A fault inside a template is charged to the template's file and not to the scene that
        // uses it, hence the optional file name.
        EXPECT_EQ(e.file(), c.file ? std::string(c.file) : std::string("Scenes/") + c.scene + ".json");
    }
}

// Scene names become the test names, so they must be unique and contain only letters, digits or
// underscores. Similar cases differ in where they fail: 1e400 does not fit a double and stops the
// parser, while 1e39 does and is refused only by the float field. Chain0 to Chain7 fill the eight
// template levels, so the error arises in Chain7 when it asks for Chain8.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadCase{"UnknownType",
                "Scenes/UnknownType.json: Root: components[0]: unknown component type \"Nope\""},
        BadCase{"UnknownField", "Scenes/UnknownField.json: Root: Test.Probe.cuont: unknown field"},
        BadCase{
            "MistypedField",
            "Scenes/MistypedField.json: Root/Child: Test.Probe.count: expected an integer, got \"three\""},
        BadCase{"BadEnum",
                "Scenes/BadEnum.json: Root: Test.Probe.mood: \"Grumpy\" is not a Mood (one of: Calm, Happy, "
                "Angry)"},
        BadCase{"BadEnumValue", "Scenes/BadEnumValue.json: Root: Test.Probe.mood: 3 is not a value of Mood"},
        BadCase{"DanglingObject",
                "Scenes/DanglingObject.json: Root: Test.Probe.target: no object at \"Root/Missing\""},
        BadCase{"DanglingComponent",
                "Scenes/DanglingComponent.json: Root: Test.Probe.peer: object \"Other\" has no Test.Probe "
                "component"},
        BadCase{"MissingTemplate",
                "Scenes/MissingTemplate.json: Root: Test.Probe.prefab: template file \"Templates/Nope\" not "
                "found"},
        BadCase{
            "MissingAsset",
            "Scenes/MissingAsset.json: Root: Test.Probe.catalogue: asset file \"Catalogues/Nope\" not found"},
        BadCase{"Malformed", "Scenes/Malformed.json: malformed JSON: "},
        BadCase{"UnknownMethod",
                "Scenes/UnknownMethod.json: Root: Test.Probe.onPing[0].method: Test.Probe has no registered "
                "method "
                "\"Pong\""},
        BadCase{"WrongMethodArgument",
                "Scenes/WrongMethodArgument.json: Root: Test.Probe.onMove[0]: method \"SetCount\" takes int "
                "but the "
                "event passes Vector2"},
        BadCase{"NestedRecord",
                "Scenes/NestedRecord.json: Root: Test.Probe.slots[1].id: expected an integer, got 2.5"},
        BadCase{"AmbiguousPath",
                "Scenes/AmbiguousPath.json: Root: Test.Probe.target: object path \"Twin\" is ambiguous"},
        BadCase{"UnknownObjectKey", "Scenes/UnknownObjectKey.json: Root: unknown key \"colour\""},
        BadCase{"Absent", "Scenes/Absent.json: file not found"},
        BadCase{"HugeNumber", "Scenes/HugeNumber.json: malformed JSON: ", nullptr, "1e400'"},
        BadCase{"FloatOutOfRange",
                "Scenes/FloatOutOfRange.json: Root: Test.Probe.speed: 1e+39 is out of range"},
        BadCase{"DeepValues", "Scenes/DeepValues.json: values nest deeper than 128 levels"},
        BadCase{"DeepObjects", "Scenes/DeepObjects.json: Root/L/L/L", nullptr,
                "/L: objects nest deeper than 32 levels"},
        BadCase{"SelfTemplate",
                "Templates/SelfNest.json: SelfNest: template: template cycle: Templates/SelfNest.json -> "
                "Templates/SelfNest.json",
                "Templates/SelfNest.json"},
        BadCase{"TemplateLoop",
                "Templates/LoopB.json: LoopB: template: template cycle: Templates/LoopA.json -> "
                "Templates/LoopB.json -> Templates/LoopA.json",
                "Templates/LoopB.json"},
        BadCase{"DeepTemplates",
                "Templates/Chain7.json: Chain7: template: templates nest deeper than 8 levels: "
                "Templates/Chain0.json -> Templates/Chain1.json",
                "Templates/Chain7.json", "Templates/Chain7.json -> Templates/Chain8.json"}),
    [](const auto& info) { return std::string(info.param.scene); });

// Brackets inside strings and comments do not nest; whatever hides in them, a file nested
// past the limit is refused and one at the limit reads.
TEST(ContentFileDepth, NestingPastTheLimitIsFoundWhateverStringsAndCommentsHold) {
    RegisterTestTypes();
    // Gives exactly the requested number of levels: nested(2) is "[[0]]". A case that adds an
    // outer bracket therefore has one level more than its argument.
    const auto nested = [](int depth) { return std::string(depth, '[') + "0" + std::string(depth, ']'); };
    // Far more than 128, so a scan that counted brackets inside strings or comments would refuse
    // the last case.
    const std::string brackets(300, '[');
    struct Case {
        const char* name;
        std::string text;
        bool tooDeep;
    };
    // In the first four cases a stray quote could make a scan believe it is inside a string and
    // skip the 129 real levels after it. A lone carriage return must end a line comment just as a
    // newline does. The last case nests 1 + 127 = 128 levels, exactly the limit, among 900 decoy
    // brackets.
    const std::vector<Case> cases = {
        {"QuoteInLineComment", "// a \"\n" + nested(129), true},
        {"QuoteInLineCommentEndedByReturn", "// a \"\r" + nested(129), true},
        {"QuoteInBlockComment", "/* a \" */" + nested(129), true},
        {"EscapedQuoteInString", "[\"a \\\" b\", " + nested(128) + "]", true},
        {"AtTheLimit", nested(128), false},
        {"BracketsInStringsAndComments",
         "// " + brackets + "\n[\"" + brackets + "\", /* " + brackets + " */ " + nested(127) + "]", false},
    };
    const auto dir = ScratchDirForTest("content-depth");
    Engine engine;
    ContentStore& store = engine.GetSubsystem<ContentStore>();
    store.SetRoot(dir);
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read.
        std::ofstream(dir / (std::string(c.name) + ".json")) << c.text;
        try {
            store.ReadFile(c.name);
            // Reached only when nothing was thrown, so it fails the cases that should have been
            // refused; the handler below covers the opposite mistake.
            EXPECT_FALSE(c.tooDeep) << c.name << " was read";
        } catch (const ContentError& e) {
            EXPECT_TRUE(c.tooDeep) << c.name << ": " << e.what();
            EXPECT_STREQ(e.what(),
                         (std::string(c.name) + ".json: values nest deeper than 128 levels").c_str());
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ContentSceneErrors, MissingBindingNamesSceneObjectAndType) {
    RegisterTestTypes();
    Engine engine;
    engine.GetSubsystem<ContentStore>().SetRoot(kBad);
    try {
        // Goes through the scene manager because bindings are looked up during injection, which
        // building a scene does not do.
        engine.GetSubsystem<SceneManagerSystem>().LoadNow(1, LoadSceneMode::Single);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(
            e.what(),
            "Scenes/MissingBinding.json: Root/Needy: Test.Counter needs Test.Keeper, which is not bound");
    }
    // The half-loaded scene is gone and nothing woke.
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
    // After the failed load the engine must still have an ordinary active scene, so that new
    // objects have somewhere to go.
    EXPECT_FALSE(engine.activeScene().isInert());
}

TEST(ContentCheck, CleanFolderHasNoFaults) {
    RegisterTestTypes();
    const auto faults = CheckContent(kOk);
    // Reports each fault as its own failure, so one run lists everything wrong in the folder and
    // not just the first entry.
    for (const auto& f : faults) ADD_FAILURE() << f.what();
}

TEST(ContentCheck, ReportsEveryFaultOfEveryFile) {
    RegisterTestTypes();
    const auto faults = CheckContent(kBad);
    std::vector<std::string> files;
    // Faults are collected rather than thrown: one broken file must not hide the others. The
    // searches below ask whether a file is present, so extra faults and their order do not matter.
    for (const auto& f : faults) files.push_back(f.file());
    for (const char* scene :
         {"UnknownType", "UnknownField", "MistypedField", "BadEnum", "DanglingObject", "DanglingComponent",
          "MissingTemplate", "Malformed", "UnknownMethod", "NestedRecord", "AmbiguousPath", "MissingAsset",
          "UnknownObjectKey", "HugeNumber", "FloatOutOfRange", "DeepValues", "DeepObjects"})
        EXPECT_NE(std::find(files.begin(), files.end(), std::string("Scenes/") + scene + ".json"),
                  files.end())
            << scene;
    // Cycles and deep nesting are faults of the templates involved, never a crash.
    for (const char* file : {"Templates/SelfNest.json", "Templates/LoopB.json", "Templates/Chain7.json"})
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
    // No installer runs, yet a missing binding is the scene's fault, as the game words it.
    std::vector<std::string> messages;
    for (const auto& f : faults) messages.push_back(f.what());
    // The full text matches the error from LoadNow above, so whoever runs the check reads the same
    // words as the game would give.
    EXPECT_NE(
        std::find(
            messages.begin(), messages.end(),
            "Scenes/MissingBinding.json: Root/Needy: Test.Counter needs Test.Keeper, which is not bound"),
        messages.end());
}

}  // namespace

namespace {

TEST_F(ContentLoader, ActivatingAnObjectWhileWakesAreHeldWaitsForTheBatch) {
    engine.BeginWakeBatch();
    GameObject& go = GameObject::Create("late");
    // Switched off before the component is added, so that adding it cannot wake it and the label
    // is in place by the time Awake records it.
    go.SetActive(false);
    go.AddComponent<Probe>().label = "held";
    go.SetActive(true);
    EXPECT_TRUE(Events().empty());
    // Releases the held wake. Start is absent from the list because it waits for a step, and none
    // is run here.
    engine.EndWakeBatch();
    EXPECT_EQ(Events(), (std::vector<std::string>{"held.Awake"}));
}

}  // namespace
