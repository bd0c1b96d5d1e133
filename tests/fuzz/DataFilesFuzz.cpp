// Feeds arbitrary bytes to the data loader as one file of the resource store, beside the game's
// real assets (which it may name): as a template, then live copies of it, as a data asset and as
// the layer names. Beyond not crashing, a template that does not load must say why.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/LayerNames.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

std::filesystem::path g_root;
std::filesystem::path g_file;
// One engine and physics world for every input (a fresh physics world costs milliseconds); each
// input's copies are destroyed before the next.
engine::Engine* g_engine = nullptr;

void makeRoot() {
  // The real resources, linked into a scratch folder (in memory where there is one) with room for
  // the fuzzed file.
  std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "pileup-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  g_root = pattern;
  for (const auto& e : std::filesystem::directory_iterator(app::defaultAssetsDir() + "/resources"))
    std::filesystem::create_symlink(e.path(), g_root / e.path().filename());
  g_file = g_root / "Fuzz.json";
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::registerAllTypes();
  engine::log::setPrintLevel(engine::LogLevel::Error);
  makeRoot();
  engine::Resources::global().setRoot(g_root.string());
  g_engine = new engine::Engine;
  static auto physics = engine::PhysicsWorld::install(*g_engine);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int runs = 0;
  auto& store = engine::Resources::global();
  // Names the inputs invent pile up in the store's caches; start afresh now and then.
  if (++runs % 4096 == 0) store.clear();
  std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::LogCapture logs;

  store.forget("Fuzz");
  if (engine::TemplateRef t = store.loadTemplate("Fuzz")) {
    g_engine->instantiateAll(*t);
    if (t->root()) g_engine->instantiate(*t);
    while (!g_engine->roots().empty()) g_engine->destroyImmediate(*g_engine->roots().back());
  } else if (logs.count(engine::LogLevel::Error) == 0) {
    std::abort();  // a silent failure
  }
  store.forget("Fuzz");
  store.loadAsset("Fuzz");
  store.forget("Fuzz");

  std::string names[engine::Layers::kCount];
  for (int i = 0; i < engine::Layers::kCount; ++i) names[i] = engine::Layers::name(i);
  engine::loadLayerNames(g_file.string());
  for (int i = 0; i < engine::Layers::kCount; ++i) engine::Layers::setName(i, names[i]);
  return 0;
}
