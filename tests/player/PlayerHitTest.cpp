// Hits by cars: health, the knock-back arc, the health bar, death.
#include "StandardAssets/GameSounds.h"
#include "StandardAssets/SA.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/math/MathUtil.h"
#include "tests/player/PlayerWorld.h"
#include "traffic/CarController.h"
#include "traffic/CurveManager.h"

namespace player {
namespace {

using Peer = PlayerControllerPeer;
using StandardAssets::SA;

// Hits the character, once through a car's trigger volume and otherwise by calling TakeHit, and
// checks what follows for health, the arc, a carried object, the bar, the level and the sound.
// TakeHit gets the point of the hit, the car's controller and a negative change of health. It
// starts an arc from startPos over midPos to endPos, during which the same car is ignored but
// another still hurts. The cars for direct calls are placed 50 or more away, so that their own
// volumes add no hit.
traffic::CarController* controller(engine::SceneObject* car) { return car->getComponent<traffic::CarController>(); }

TEST_F(PlayerWorld, ACarWhoseVolumeStaysOnTheCharacterHurtsItOncePerKnockBack) {
  play();
  runFrames(1);
  engine::SceneObject* c = car("Car 1", {0, 0, -2.2f});  // its volume on the character
  runFrames(1);
  auto hits = events("player_hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["car"], "Car 1");
  // The volume's hit takes 25 from the full 100.
  EXPECT_EQ(hits[0]["health"], 75.0);
  EXPECT_EQ(player->HealthBarText->text(), "75");

  // The same car again during the arc: ignored; after it, it hurts again.
  player->TakeHit(c->transform().position(), controller(c), -25);
  EXPECT_EQ(player->currentHealth, 75);
  // The arc lasts 0.5 s, and one more frame of 0.02 s sees it ended.
  runSeconds(0.52f);
  EXPECT_FALSE(Peer::isHitted(*player));
  player->TakeHit(c->transform().position(), controller(c), -12.5f);
  // 75 - 12.5 = 62.5; the bar's text shows the fraction only when there is one.
  EXPECT_EQ(player->currentHealth, 62.5f);
  EXPECT_EQ(player->HealthBarText->text(), "62.5");
}

TEST_F(PlayerWorld, TheArcIsThrownAwayFromTheHitAndFiveMetresFurtherFromTheMiddleLine) {
  play();
  engine::SceneObject* c = car("Car", {0, 0, -50});
  runFrames(1);
  struct Row {
    float px, hitX, endX;
  };
  // The end lies twice the offset from the hit further on, plus 5 away from the middle line: 3 + 2
  // * (3 - 2) + 5 = 10, and mirrored -10. In z there is no extra: 1 + 2 * 1 = 3.
  for (Row row : {Row{3, 2, 10}, Row{-3, -2, -10}}) {
    SCOPED_TRACE(testing::Message() << "P.x " << row.px << ", pos.x " << row.hitX);
    // Both rows use the same car, so the first arc has to be over before this second throw can
    // count.
    player->transform().setPosition({row.px, 0, 1});
    player->TakeHit({row.hitX, 0.8f, 0}, controller(c), -1);
    EXPECT_TRUE(engine::approxEqual(Peer::endPos(*player), {row.endX, 0.5f, 1 + 2 * 1.0f}));
    // Half the offset from the hit, then 4 up: the first row gives (3.5, 3.6, 1.5).
    EXPECT_TRUE(engine::approxEqual(Peer::midPos(*player), glm::vec3(row.px, 0, 1) + 0.5f * glm::vec3(row.px - row.hitX, -0.8f, 1) + glm::vec3(0, 4, 0)));
    EXPECT_TRUE(body().isKinematic());
    EXPECT_FALSE(Peer::canMove(*player));

    runSeconds(0.26f);  // half of the arc plus the frame that starts it
    // 0.26 s of a 0.5 s arc is 0.52 along the curve.
    glm::vec3 half = traffic::CurveManager::Curve(Peer::startPos(*player), Peer::midPos(*player), Peer::endPos(*player), 0.52f);
    EXPECT_LT(glm::distance(position(), half), 1e-3f);
    runSeconds(0.26f);
    EXPECT_LT(glm::distance(position(), Peer::endPos(*player)), 0.01f) << "it stands at the end of the arc";
    EXPECT_FALSE(Peer::isHitted(*player));
    EXPECT_TRUE(Peer::canMove(*player));
    EXPECT_FALSE(body().isKinematic()) << "it walks again";
  }
}

TEST_F(PlayerWorld, TwoCarsWithinTheArcHurtTwiceAndTheSecondArcStartsWhereTheCharacterIs) {
  play();
  engine::SceneObject* a = car("Car A", {0, 0, -50});
  engine::SceneObject* b = car("Car B", {0, 0, -60});
  runFrames(1);
  player->TakeHit({-1, 0, 0}, controller(a), -25);
  runSeconds(0.2f);
  const glm::vec3 onArc = position();
  // Hit from 1 behind in z, so the new arc ends 2 further on than where the character is now, not
  // than where the first arc began.
  player->TakeHit(onArc + glm::vec3(0, 0, -1), controller(b), -25);
  // 100 - 25 - 25: the second car counts although the first arc is still running.
  EXPECT_EQ(player->currentHealth, 50);
  EXPECT_EQ(Peer::startPos(*player), onArc);
  EXPECT_NEAR(Peer::endPos(*player).z, onArc.z + 2, 1e-5f);
}

TEST_F(PlayerWorld, AHitWhileCarryingPutsTheObjectDownBeforeTheThrow) {
  play();
  engine::SceneObject* box = object("Box", {0, 0, 2});
  engine::SceneObject* c = car("Car", {0, 0, -50});
  ASSERT_TRUE(walkUntil({0, 1}, [&] { return player->ControlObject(); }));
  const glm::vec3 carried = box->transform().position();
  player->TakeHit(position() + glm::vec3(0, 0, -1), controller(c), -25);
  EXPECT_FALSE(player->ControlObject());
  EXPECT_TRUE(box->getComponent<ObjectScript>()->isPlaced);
  EXPECT_TRUE(engine::approxEqual(box->transform().position(), {carried.x, 0, carried.z}));
  const std::vector<std::string> order = {"player_hit", "object_dropped"};
  std::vector<std::string> seen;
  // The quotes around the name keep a longer name that contains it from matching. The whole list
  // is compared, so a repeated event fails as well as a wrong order.
  for (const std::string& line : engine.trace().lines())
    for (const std::string& name : order)
      if (line.find("\"" + name + "\"") != std::string::npos) seen.push_back(name);
  EXPECT_EQ(seen, order);
}

TEST_F(PlayerWorld, TheBarEasesToTheHealthLeftAndHealthExactlyZeroLosesTheLevel) {
  play();
  engine::SceneObject* a = car("Car A", {0, 0, -50});
  engine::SceneObject* b = car("Car B", {0, 0, -60});
  runFrames(1);
  EXPECT_EQ(player->HealthBarText->text(), "100");
  player->TakeHit({0, 0, -1}, controller(a), -99.5f);
  runFrames(1);
  // The bar heads for 0.5 / 100 = 0.005 and closes 5 * 0.02 = 0.1 of the gap in this frame: 1 -
  // 0.995 * 0.1 = 0.9005.
  EXPECT_NEAR(player->HealthBarFill->fillAmount(), 1 + (0.005f - 1) * 5 * 0.02f, 1e-5f) << "a tenth of the gap a frame";
  runSeconds(2);
  EXPECT_NEAR(player->HealthBarFill->fillAmount(), 0.005f, 1e-4f);
  EXPECT_TRUE(SA::IsGame()) << "0.5 left is alive";
  EXPECT_FALSE(anim().getBool("Death"));

  player->TakeHit({0, 0, -1}, controller(b), -0.5f);
  // 99.5 and 0.5 are exact in binary floating point, so the sum reaches exactly zero and can be
  // compared without a tolerance.
  EXPECT_EQ(player->currentHealth, 0.0f);
  runFrames(2);
  EXPECT_FALSE(SA::IsGame()) << "the level is lost";
  EXPECT_TRUE(anim().getBool("Death"));
  EXPECT_EQ(anim().getFloat("Speed"), 0.0f);
  EXPECT_EQ(events("player_died").size(), 1u);
  auto ended = events("game_ended");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0]["win"], false);
  EXPECT_EQ(player->HealthBarText->text(), "0");
  // Well past the 0.5 s arc, at whose end a living character can move again.
  runSeconds(1);
  EXPECT_FALSE(Peer::canMove(*player)) << "dead is final, even after the arc";
  EXPECT_NEAR(player->HealthBarFill->fillAmount(), 0.0f, 1e-3f);
}

TEST_F(PlayerWorld, EachKnockBackIsThrownWithAWhoosh) {
  engine::NullAudioDevice device(engine.time());
  // Set before play and the hits, so the device is in place when the first whoosh is due.
  engine.setService<engine::AudioDevice>(&device);
  engine::AudioClip whoosh("Whoosh", 1000, 1, std::vector<std::int16_t>(400, 100));
  using StandardAssets::GameSounds;
  engine.createObject("Game Sounds").addComponent<GameSounds>().cues = {{GameSounds::Cue::whoosh, &whoosh}};
  play();
  engine::SceneObject* c = car("Car", {0, 0, -50});
  runFrames(1);
  player->TakeHit({0, 0, -1}, controller(c), -10);
  player->TakeHit({0, 0, -1}, controller(c), -10);  // the same car during the arc: no hit, no sound
  runSeconds(0.52f);
  // The character has been thrown by now, so the hit is placed 1 behind wherever it landed.
  player->TakeHit(position() + glm::vec3(0, 0, -1), controller(c), -10);
  auto sounds = events("sound");
  // Sound events without a type are dropped first, because the checks below count the rest and
  // read their type.
  std::erase_if(sounds, [](const nlohmann::json& e) { return !e.contains("type"); });
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["type"], "whoosh");
  // The device is local to this test while the engine belongs to the fixture and outlives it, so
  // the engine must let go of it here.
  engine.setService<engine::AudioDevice>(nullptr);
}

}  // namespace
}  // namespace player
