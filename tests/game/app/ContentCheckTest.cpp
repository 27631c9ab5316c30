// The content check over copies of the shipped content with one hazard written in: each is found
// and named by file, object path and field, and the shipped content itself has none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/app/ContentCheck.h"
#include "support/GameWorld.h"
#include "support/LevelJson.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds one road segment entry. The name is what hazard lines show after "Roads/", so the
// expected texts depend on it.
json Piece(const std::string& piece, const std::string& name) {
    return {{"template", piece}, {"name", name}};
}

// A sound level: a straight, the pre-ending road and the ending, one gate and one dice obstacle.
json SoundLevel() {
    // The order of the level's children matters to the helpers below: the road parent is child 0,
    // the gate parent child 1 and the obstacle parent child 2. Likewise Start, PreEnding and
    // Ending are segments 0, 1 and 2.
    json level = support::LevelTemplate({Piece("pieces/Straight40", "Start"),
                                         Piece("pieces/PreEndingRoad", "PreEnding"),
                                         Piece("pieces/CenteredEnding", "Ending")});
    // Two lanes of 4 fill the road of 8 exactly. That is sound for a gate standing still, but one
    // more lane is too wide, and a gate that slides has no room left; two of the cases use this.
    level =
        support::WithGates(level, {support::MathGateNode("Gate1", 20.f,
                                                         {support::GateLane("PowerMathGateType", 1, 10.f),
                                                          support::GateLane("RateMathGateType", 2, 5.f)})});
    // Pushed last, so the obstacle parent becomes child 2 and Dice1 its child 0, the positions
    // AddYearItem and the dice case index directly.
    level["children"].push_back(
        {{"name", "Obstacles"},
         {"components", {{{"type", "ObstacleManager"}}}},
         {"children",
          {{{"template", "obstacles/DiceBlock"},
            {"name", "Dice1"},
            {"overrides",
             {{"",
               {{"RunnerLevelObjectTransform", {{"roadDistance", 30.f}, {"roadOffset", 0.5f}}},
                {"ObstacleDice", {{"diceStartValue", 3}}}}}}}}}}});
    return level;
}

// Returns a reference into the level, so that an edit through it changes the document that is
// later written to disk. It goes by position, not by name.
json& Roads(json& level) {
    return level["children"][0]["children"];
}
// The override block of Gate1, the first gate. Cases write into it to change single fields, while
// whatever they leave alone keeps the value SoundLevel gave it or the one from the template.
json& Gate(json& level) {
    return level["children"][1]["children"][0]["overrides"][""];
}

// A year item at the start of the level's road, with `fields` of its own.
void AddYearItem(json& level, json fields) {
    // Appended after Dice1, so the dice keeps index 0. Distance 10 lies on the 40 long running
    // road, apart from the gate at 20 and the dice at 30, so the place of the item adds no hazard
    // of its own.
    level["children"][2]["children"].push_back({{"template", "obstacles/YearItem"},
                                                {"name", "YearItem1"},
                                                {"overrides",
                                                 {{"",
                                                   {{"RunnerLevelObjectTransform", {{"roadDistance", 10.f}}},
                                                    {"ObstacleYearUpgradeGunItem", std::move(fields)}}}}}});
}

// The dice-throw mini-game's road before the pre-ending road, with `overrides` of its own.
void AddDiceThrowRoad(json& level, json overrides) {
    json road = {
        {"template", "minigame/DiceThrowRoad"}, {"name", "DiceThrow"}, {"overrides", std::move(overrides)}};
    // Goes in right after Start. PreEnding and Ending thereby move from positions 1 and 2 to 2 and
    // 3, so an edit that indexes them must not be combined with this one.
    Roads(level).insert(Roads(level).begin() + 1, std::move(road));
}

// Three entries with different IDs that share one level file. The length of 3 shows up in the
// expected text for the repeat start, whose last valid value is 2. The test level is filled in but
// switched off, so that turning it on is a single change.
json SoundList() {
    return {{"name", "LevelManager"},
            {"components",
             {{{"type", "LevelManager"},
               {"levelDatas",
                {{{"ID", 1}, {"LevelTemplate", "levels/Fixture"}},
                 {{"ID", 2}, {"LevelTemplate", "levels/Fixture"}},
                 {{"ID", 3}, {"LevelTemplate", "levels/Fixture"}}}},
               {"enableTestLevel", false},
               {"testLevel", {{"ID", 0}, {"LevelTemplate", "levels/Fixture"}}}}}}};
}

// The shipped content without its levels, plus one level and a list of it; `edit` writes the hazard.
struct Fixture {
    // Level and list start out sound for each new fixture, so a case has to write only its own
    // fault and no edit reaches the next case.
    json level = SoundLevel();
    json list = SoundList();
    // Null unless a case fills it, and null leaves the copied shipped configuration in place.
    json configs;
};

// One row of the table below: the edit spoils a fresh fixture, and the expected text is looked for
// as part of a line, so it may leave out the file or the end of the message.
struct HazardCase {
    const char* name;
    std::function<void(Fixture&)> edit;
    const char* expected;  // a hazard line holding this
};

// Lays out a complete content folder in `dir` and runs the check over it; the shipped folder is
// only read. The directory must be new, because fs::copy gets no overwrite option and throws on a
// file that already exists.
ContentReport CheckFixture(const Fixture& fixture, const support::TempDir& dir) {
    const fs::path content(RUNNER_CONTENT_DIR);
    // The shipped levels stay behind, so that the fixture's level and list are the only ones in
    // the folder.
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "levels")
            fs::copy(entry.path(), dir / entry.path().filename().string(), fs::copy_options::recursive);
    // The loop above skipped this folder, so it has to be made here.
    fs::create_directory(dir / "levels");
    // A string stands for the file's text as it is, to write what is no JSON.
    dir.Write("levels/Fixture.json",
              fixture.level.is_string() ? fixture.level.get<std::string>() : fixture.level.dump());
    dir.Write("levels/levels.json", fixture.list.dump());
    // Comes after the copy, so that the edited configuration replaces the shipped one.
    if (!fixture.configs.is_null()) dir.Write("configs/GameConfigs.json", fixture.configs.dump());
    return ContentCheck(dir.Path()).Run();
}

// Puts one hazard on each line, for the search and for the failure message. No expected text holds
// a line break, so a match always lies within a single hazard.
std::string Lines(const ContentReport& report) {
    std::string text;
    for (const std::string& line : report.Hazards()) text += line + "\n";
    return text;
}

// Reads the file anew on each call, so a case can change its copy freely. Starting from the
// complete file keeps the one edited field the only difference. If the file is missing or
// malformed, parse throws and the test fails, instead of going on with an empty configuration.
json ShippedConfigs() {
    std::ifstream file(std::string(RUNNER_CONTENT_DIR) + "/configs/GameConfigs.json");
    return json::parse(file);
}

class ContentCheckHazards : public testing::TestWithParam<HazardCase> {};

// The edit has to come before CheckFixture, since the check reads the files written there and not
// the fixture in memory. The test asks only that the expected line is present: an edit that causes
// further hazards still passes.
TEST_P(ContentCheckHazards, FindsTheHazardInItsFile) {
    support::LogLines log;
    support::GameWorld world;
    Fixture fixture;
    GetParam().edit(fixture);
    const support::TempDir dir("runner-content-check");
    const ContentReport report = CheckFixture(fixture, dir);
    EXPECT_NE(Lines(report).find(GetParam().expected), std::string::npos)
        << "expected a line with: " << GetParam().expected << "\nfound:\n"
        << Lines(report);
}

// The figures in the expected texts follow from the sound fixture: a road 8 wide, 40 of running
// road and a list of 3 levels. A change to any of these there must be carried over here. Indices
// in the field names count from 0.
const HazardCase Hazards[] = {
    {"GateWiderThanTheRoad",
     [](Fixture& f) {
         // A third lane makes 3 x 4 = 12 on a road 8 wide.
         Gate(f.level)["MathGate"]["MathGateDatas"].push_back(support::GateLane("RangeMathGateType", 1, 5.f));
     },
     "levels/Fixture.json: Gates/Gate1: MathGate.GateWidth: 3 lanes of 4 are wider than the road's 8"},
    {"SlidingGateWithoutRoom", [](Fixture& f) { Gate(f.level)["MathGate"]["IsMoving"] = true; },
     "levels/Fixture.json: Gates/Gate1: MathGate.IsMoving: a sliding gate 8 wide has no room"},
    {"GateWithoutLanes", [](Fixture& f) { Gate(f.level)["MathGate"]["MathGateDatas"] = json::array(); },
     "Gates/Gate1: MathGate.MathGateDatas: a gate without lanes"},
    {"LaneOfNoGateType",
     [](Fixture& f) { Gate(f.level)["MathGate"]["MathGateDatas"][0]["GateType"] = "PowerGate"; },
     "Gates/Gate1: MathGate.MathGateDatas[0].GateType: \"PowerGate\" is no gate type"},
    {"LaneOfNoOperation", [](Fixture& f) { Gate(f.level)["MathGate"]["MathGateDatas"][1]["Operation"] = 0; },
     "MathGate.MathGateDatas[1].Operation: 0 is no operation"},
    {"DivisionByZero",
     [](Fixture& f) {
         // Operation 4 divides, so the number 0 after it is the hazard; the lane keeps its type.
         Gate(f.level)["MathGate"]["MathGateDatas"][1] = support::GateLane("RateMathGateType", 4, 0.f);
     },
     "MathGate.MathGateDatas[1].OperationNumber: a division by 0"},
    {"OffsetPastTheRoadEdge",
     [](Fixture& f) { Gate(f.level)["RunnerLevelObjectTransform"]["roadOffset"] = 1.5f; },
     "Gates/Gate1: RunnerLevelObjectTransform.roadOffset: 1.5 is outside its range -1 .. 1"},
    {"GateBeyondTheRunningRoad",
     [](Fixture& f) { Gate(f.level)["RunnerLevelObjectTransform"]["roadDistance"] = 45.f; },
     "Gates/Gate1: RunnerLevelObjectTransform.roadDistance: 45 is off the running road, which is 40 long"},
    {"DiceAboveTheLargestDie",
     [](Fixture& f) {
         // Reaches Dice1 by position, as child 0 of the obstacle parent; 25 is above the upper end
         // of 20.
         f.level["children"][2]["children"][0]["overrides"][""]["ObstacleDice"]["diceStartValue"] = 25;
     },
     "Obstacles/Dice1: ObstacleDice.diceStartValue: 25 is outside its range 0 .. 20"},
    {"YearItemMoneyPastItsLines",
     [](Fixture& f) {
         // Overrides the faulty field alone; apart from its place on the road, the item keeps the
         // values of its template.
         AddYearItem(f.level, {{"moneyDropLine", 12}});
     },
     "Obstacles/YearItem1: ObstacleYearUpgradeGunItem.moneyDropLine: 12 is outside its dice lines 1 .. 10"},
    {"YearItemWithoutHealth",
     [](Fixture& f) {
         AddYearItem(f.level, {{"totalHealth", 0}});
     },
     "Obstacles/YearItem1: ObstacleYearUpgradeGunItem.totalHealth: 0 leaves nothing to break"},
    {"DiceGateWithSevenLanes",
     [](Fixture& f) {
         // The new gate is appended, so Gate1 stays first and remains as sound as before.
         json& gates = f.level["children"][1]["children"];
         gates.push_back({{"template", "track/MathGateDice"},
                          {"name", "DiceGate1"},
                          {"overrides",
                           {{"",
                             {{"RunnerLevelObjectTransform", {{"roadDistance", 10.f}}},
                              {"MathGateDice", {{"GateWidth", 1.1f}, {"MathGateDatas", json::array()}}}}}}}});
         // Seven lanes of 1.1 take 7.7 of the road's 8, so the gate is not too wide and the number
         // of lanes is the only fault.
         for (int face = 1; face <= 7; ++face)
             gates.back()["overrides"][""]["MathGateDice"]["MathGateDatas"].push_back(
                 support::GateLane("GenericMathGateType", 1, static_cast<float>(face)));
     },
     "Gates/DiceGate1\" has 7 lanes"},
    {"BoostAreaOfTypeNone",
     [](Fixture& f) {
         // The key is a path below the road's own object, which is how an override reaches a
         // nested child; the same path ends the object path in the expected line.
         AddDiceThrowRoad(f.level, {{"Areas/Area0", {{"MinigameBoostArea", {{"boostType", 0}}}}}});
     },
     "Roads/DiceThrow/Areas/Area0: MinigameBoostArea.boostType: a boost area of type None"},
    {"MiniGameWithoutSlots",
     [](Fixture& f) {
         // The array takes the place of the template's slots and is not added to them, so an empty
         // one leaves the mini-game with none.
         AddDiceThrowRoad(f.level, {{"", {{"DiceThrowMiniGame", {{"diceTransforms", json::array()}}}}}});
     },
     "Roads/DiceThrow: DiceThrowMiniGame.diceTransforms: a mini-game without dice slots is skipped"},
    {"PreEndingRoadWithABend",
     [](Fixture& f) {
         // Segment 1 is PreEnding here, as no dice-throw road was inserted. The second point
         // shifts 4 sideways over a stretch of 10, and the report names that point, index 1, not
         // the first.
         Roads(f.level)[1]["overrides"][""]["PreEndingSplineRoad"]["splinePoints"] = {
             {{"position", {0, 0, 0}}, {"size", 8}}, {{"position", {4, 0, 10}}, {"size", 8}}};
     },
     "levels/Fixture.json: Roads/PreEnding: PreEndingSplineRoad.splinePoints[1]: the pre-ending road must "
     "run straight"},
    {"NoEnding", [](Fixture& f) { Roads(f.level).erase(2); }, "Roads: the level has no ending area"},
    {"RoadAfterTheEnding", [](Fixture& f) { Roads(f.level).push_back(Piece("pieces/Straight10", "Beyond")); },
     "Roads/Ending: the ending area must be the last segment"},
    {"SegmentOfOnePoint",
     [](Fixture& f) {
         Roads(f.level)[0]["overrides"][""]["GenericSplineRoad"]["splinePoints"] = {
             {{"position", {0, 0, 0}}, {"size", 8}}};
     },
     "Roads/Start\": its spline has 1"},
    {"PieceThatIsNoTemplate", [](Fixture& f) { Roads(f.level)[0]["template"] = "pieces/Straight41"; },
     "pieces/Straight41"},
    {"RoadManagerPathThatResolvesToNothing",
     [](Fixture& f) { f.level["components"][0]["roadManager"] = "Rods"; }, "Rods"},
    {"RootWithoutARunnerLevel", [](Fixture& f) { f.level["components"] = json::array(); },
     "levels/Fixture.json: the level's root carries no RunnerLevel"},
    {"MalformedLevelFile", [](Fixture& f) { f.level = "{"; }, "levels/Fixture.json' is not valid JSON"},
    {"EmptyConfigTable",
     [](Fixture& f) {
         f.configs = ShippedConfigs();
         f.configs["PreEndingRoadDepth"] = json::array();
     },
     "configs/GameConfigs.json: GameConfigs.PreEndingRoadDepth: an empty table gives 0 at every level"},
    {"RepeatStartPastTheList",
     [](Fixture& f) {
         f.configs = ShippedConfigs();
         // With 3 levels a start of 2 still leaves the last one to play, while 3 would skip them
         // all.
         f.configs["LevelSkipCountAtRepeat"] = 3;
     },
     "configs/GameConfigs.json: GameConfigs.LevelSkipCountAtRepeat: 3 is outside 0 .. 2 for a list of 3 "
     "levels"},
    {"ConfigSpeedOfZero",
     [](Fixture& f) {
         f.configs = ShippedConfigs();
         f.configs["MainPlayerRunnerForwardSpeed"] = 0;
     },
     "configs/GameConfigs.json: GameConfigs.MainPlayerRunnerForwardSpeed: 0 is outside its range 0.1 .. "
     "1000"},
    {"ConfigTableElementOutsideItsRange",
     [](Fixture& f) {
         f.configs = ShippedConfigs();
         // The first element is within its range and the second is not, which shows that the check
         // goes past the start of a table.
         f.configs["YearValuesToEvolve"] = {50, 0};
     },
     "GameConfigs.YearValuesToEvolve: 0 is outside its range 1 .. "},
    {"LevelIDUsedTwice",
     [](Fixture& f) {
         // Becomes the fourth entry, hence index 3 in the expected text: the later user of an ID
         // is reported, not the first.
         f.list["components"][0]["levelDatas"].push_back({{"ID", 1}, {"LevelTemplate", "levels/Fixture"}});
     },
     "levels/levels.json: LevelManager.levelDatas[3].ID: ID 1 is used by an earlier level"},
    {"ListedLevelThatIsNoTemplate",
     [](Fixture& f) { f.list["components"][0]["levelDatas"][0]["LevelTemplate"] = "levels/Fixtur"; },
     "LevelManager.levelDatas[0].LevelTemplate: \"levels/Fixtur\" names no template"},
    {"EmptyLevelList", [](Fixture& f) { f.list["components"][0]["levelDatas"] = json::array(); },
     "LevelManager.levelDatas: the level list is empty"},
    {"TestLevelLeftOn", [](Fixture& f) { f.list["components"][0]["enableTestLevel"] = true; },
     "LevelManager.enableTestLevel: the test level replaces every level"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ContentCheckHazards, testing::ValuesIn(Hazards),
                         [](const testing::TestParamInfo<HazardCase>& info) {
                             // gtest builds the test name from this, so each case name must be
                             // unique and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

// Backs up the table above: were the unedited fixture to have a hazard, a case could pass on that
// line and not on its own edit.
TEST(ContentCheckTest, TheSoundFixtureHasNoHazards) {
    support::LogLines log;
    support::GameWorld world;
    const support::TempDir dir("runner-content-check");
    const ContentReport report = CheckFixture(Fixture{}, dir);
    EXPECT_TRUE(report.Empty()) << Lines(report);
}

// Runs on the shipped folder itself, with the real levels and level list that CheckFixture leaves
// out.
TEST(ContentCheckTest, TheShippedContentHasNoHazards) {
    support::LogLines log;
    support::GameWorld world;
    const ContentReport report = ContentCheck(RUNNER_CONTENT_DIR).Run();
    EXPECT_TRUE(report.Empty()) << Lines(report);
}

}  // namespace
