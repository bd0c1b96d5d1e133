/*
 * Checks the two text inputs of a scripted run: the JSON script, one event a line, that drives
 * engine::Input, and the command line that parseOptions turns into options. Both parsers refuse
 * bad input as a whole and put the reason in the caller's error string. A parsed script is played
 * by calling apply once a frame, after the input's beginFrame.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/InputScript.h"

TEST(InputScript, EventsApplyOnTheirFrameAndTapsLastOneFrame) {
  app::InputScript s;
  std::string error;
  ASSERT_TRUE(s.parse("{\"frame\": 2, \"stick\": [0, 2]}\n"
                      "\n"
                      "{\"frame\": 3, \"tap\": [10, 20]}\n"
                      "{\"frame\": 5, \"release\": true}\n",
                      error))
      << error;
  engine::Input in;
  // The same order as ScriptWriter::frameWith: beginFrame opens the frame, then the script writes
  // its events into it.
  auto frame = [&](long f) {
    in.beginFrame();
    s.apply(f, in);
  };
  frame(1);
  EXPECT_FALSE(in.stickOverride);
  frame(2);
  ASSERT_TRUE(in.stickOverride);
  EXPECT_FLOAT_EQ(in.stickOverride->y, 1.0f);  // longer than 1 is cut to length 1
  EXPECT_FALSE(in.pointer.down);                // steering is not a press on anything
  frame(3);
  EXPECT_TRUE(in.pointer.down);
  EXPECT_EQ(in.pointer.position, glm::vec2(10, 20));
  frame(4);
  // Frame 4 has no line in the script: the finger goes up by itself one frame after the tap.
  EXPECT_TRUE(in.pointer.up);
  frame(5);
  EXPECT_FALSE(in.stickOverride);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
  // The text is a std::string because the nested-bracket case is joined at run time. The large
  // numbers fail at two stages: 1e300 and -1e39 are valid doubles but beyond float's range (about
  // 3.4e38), so they are refused as coordinates, while 1e400 is beyond double too and the line is
  // refused as JSON. A blank line still counts, so the bad line after one is reported as 2.
  const std::pair<std::string, const char*> cases[] = {
      {"{\"frame\": 1, \"stick\": [1]}", "1: \"stick\" takes [x, y]"},
      {"{\"frame\": 1, \"stick\": [1e300, 0]}", "1: \"stick\" takes [x, y]"},
      {"{\"frame\": 1, \"tap\": [0, -1e39]}", "1: \"tap\" takes [x, y]"},
      {"{\"frame\": 1, \"stick\": [1e400, 0]}", "1: not a JSON object"},
      {"{\"frame\": 1, \"key\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "1: unknown key [[[[...]]]]"},
      {"\n{\"frame\": 0, \"release\": true}", "2: needs \"frame\""},
      {"{\"frame\": 1, \"key\": \"hyper\"}", "1: unknown key"},
      {"{\"frame\": 1}", "1: needs one of"},
      {"not json", "1: not a JSON object"},
  };
  for (auto [text, expected] : cases) {
    app::InputScript s;
    std::string error;
    EXPECT_FALSE(s.parse(text, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(AppOptions, ParsesTheRunnerFlagsAndRejectsNonsense) {
  const char* good[] = {"pileup", "--headless", "--frames", "120", "--seed", "9", "--trace", "t.jsonl", "--fps", "30"};
  std::string error;
  // The count includes the program's name, as main's argc does, so parsing starts at the second
  // word.
  auto o = app::parseOptions(10, const_cast<char**>(good), error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->frames, 120);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->fps, 30);
  // The first entry spells out its type so that the list's element type can be deduced from it.
  // 2147483648 is one more than the largest 32-bit int, and a flag such as --trace at the end of
  // the line has no value left to take.
  for (std::vector<const char*> bad : {std::vector<const char*>{"pileup", "--frames", "-1"},
                                       {"pileup", "--fps", "0"}, {"pileup", "--trace"}, {"pileup", "--bogus"},
                                       {"pileup", "--seconds", "nan"}, {"pileup", "--seconds", "inf"},
                                       {"pileup", "--seconds", "1e300"}, {"pileup", "--seconds", "-0.5"},
                                       {"pileup", "--seconds", "2s"}, {"pileup", "--level", "0"},
                                       {"pileup", "--level", "-3"}, {"pileup", "--level", "2147483648"},
                                       {"pileup", "--level", "two"}, {"pileup", "--level"}, {"pileup", "--scene", ""}}) {
    // Emptied for each case, so the check below cannot pass on a message left by the case before.
    error.clear();
    EXPECT_FALSE(app::parseOptions(static_cast<int>(bad.size()), const_cast<char**>(bad.data()), error)) << bad[1];
    EXPECT_FALSE(error.empty());
  }
  const char* seconds[] = {"pileup", "--seconds", "2.5"};
  o = app::parseOptions(3, const_cast<char**>(seconds), error);
  ASSERT_TRUE(o) << error;
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  const char* tester[] = {"pileup", "--autoplay", "--level", "3", "--scene", "game"};
  o = app::parseOptions(6, const_cast<char**>(tester), error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->autoplay);
  EXPECT_EQ(o->level, 3);
  EXPECT_EQ(o->scene, "game");
  // Words without dashes are gathered in order as the command, and a flag that follows them is
  // still read as a flag.
  const char* save[] = {"pileup", "save", "set", "level=5", "--data-dir", "/tmp/x"};
  o = app::parseOptions(6, const_cast<char**>(save), error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, (std::vector<std::string>{"save", "set", "level=5"}));
  EXPECT_EQ(o->dataDir, "/tmp/x");
}
