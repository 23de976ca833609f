#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include <stb_image.h>

#include "engine/render/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_effects.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/gl_test_window.h"
#include "tests/support/test_folder.h"

namespace lc {
namespace {

class WindowTest : public test::GlWindowTest {
 protected:
  // Unlit materials take no shading, so the pixel read back can be compared directly with the
  // colour given here.
  MeshRenderer& Unlit(PrimitiveMesh mesh, Vec3 p, Vec4 color, Vec3 scale = Vec3(1)) {
    GameObject& go = Make("Mesh", p);
    go.transform().SetLocalScale(scale);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = color;
    r.material.unlit = true;
    return r;
  }
  // Compares channel by channel; the default tolerance of 8 leaves room for rounding, and a test
  // that needs an exact match passes 0.
  static void ExpectColour(test::Rgb p, test::Rgb want, int tolerance = 8) {
    EXPECT_NEAR(p.r, want.r, tolerance);
    EXPECT_NEAR(p.g, want.g, tolerance);
    EXPECT_NEAR(p.b, want.b, tolerance);
  }
};

// Every built-in shape is drawn where the camera maths puts it, with +X on the right.
TEST_F(WindowTest, ShapesAppearWhereTheCameraProjectsThem) {
  Open();
  Camera& cam = MakeCamera();
  cam.backgroundColor = {0, 0, 0, 1};
  struct Case {
    PrimitiveMesh mesh;
    Vec3 at;
    Vec3 scale;
    test::Rgb colour;
  } cases[] = {
      {PrimitiveMesh::Box, {1.5f, 2, 12}, Vec3(1), {255, 0, 0}},
      {PrimitiveMesh::Sphere, {-1.5f, 2, 12}, Vec3(1), {0, 255, 0}},
      {PrimitiveMesh::Capsule, {1.5f, -2, 12}, Vec3(1), {0, 0, 255}},
      {PrimitiveMesh::Cylinder, {-1.5f, -2, 12}, Vec3(1), {255, 255, 0}},
      {PrimitiveMesh::Quad, {0, 0, 12}, Vec3(1), {255, 0, 255}},
      {PrimitiveMesh::Plane, {0, -4.5f, 12}, Vec3(0.2f), {0, 255, 255}},
  };
  // Colours go from 0-255 to the material's 0-1 range, so one table entry serves both for drawing
  // and for checking.
  for (const Case& c : cases)
    Unlit(c.mesh, c.at, {c.colour.r / 255.0f, c.colour.g / 255.0f, c.colour.b / 255.0f, 1},
          c.scale);
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumNames<PrimitiveMesh>::names[static_cast<int>(c.mesh)]);
    // The plane is sampled slightly away from its centre, the other shapes at theirs.
    ExpectColour(PixelAt(c.at + (c.mesh == PrimitiveMesh::Plane ? Vec3(0, 0, 0.3f) : Vec3(0))),
                 c.colour);
  }
  EXPECT_GT(PixelAt({1.5f, 2, 12}).r, 200);
  EXPECT_GT(cam.WorldToScreenPoint({1.5f, 2, 12}).x, 270);  // right of centre
  ExpectColour(Pixel(5, 5), {0, 0, 0});
}

TEST_F(WindowTest, LightsShadeLitSurfaces) {
  Open();
  MakeCamera({0, 6, -6}, {45, 0, 0}).backgroundColor = {0, 0, 0, 1};
  GameObject& floor = Make("Floor");
  floor.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Plane;
  auto& red = Make("Red lamp", {-2, 0.5f, 0}).AddComponent<Light>();
  red.color = {1, 0, 0, 1};
  // The sample at x = 2 is 4 units along the floor from the lamp, outside this range, so only
  // ambient light reaches it: about 0.1 * 255 = 25, between the limits of 5 and 40 below.
  red.range = 2;
  red.intensity = 2;
  Make("Ambient").AddComponent<RenderSettings>().ambientColor = {0.1f, 0.1f, 0.1f, 1};
  Frame();
  const test::Rgb underLamp = PixelAt({-2, 0, 0});
  const test::Rgb away = PixelAt({2, 0, 0});
  EXPECT_GT(underLamp.r, 150);
  EXPECT_LT(underLamp.g, 40);
  EXPECT_LT(away.r, 40);
  EXPECT_GT(away.r, 5);  // ambient alone

  // A pitch of 90 degrees points the light straight down. Green is checked afterwards because the
  // red lamp gives none, so a high value has to come from the sun.
  auto& sun = Make("Sun", {0, 10, 0}, {90, 0, 0}).AddComponent<Light>();
  sun.lightType = LightType::Directional;
  Frame();
  EXPECT_GT(PixelAt({2, 0, 0}).g, 200);  // straight down onto a white floor
}

// A half see-through pane mixes with what is behind it; sprites, lines and particles show.
// A grey sphere lit head-on from the camera: on a graphics card its middle carries the
// highlight; a software rasteriser shades diffuse light only, so the middle stays near the grey.
TEST_F(WindowTest, TheHighlightIsLeftOutOnlyUnderASoftwareRasteriser) {
  Open();
  render_->SetRenderScale(0);
  const bool software = render_->renderScale() == kSoftwareRenderScale;
  render_->SetRenderScale(1);
  MakeCamera().backgroundColor = {0, 0, 0, 1};
  GameObject& ball = Make("Ball", {0, 0, 4});
  ball.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Sphere;
  ball.GetComponent<MeshRenderer>()->material.color = {0.5f, 0.5f, 0.5f, 1};
  Make("Sun").AddComponent<Light>().lightType = LightType::Directional;  // along +Z, as we look
  Make("Ambient").AddComponent<RenderSettings>().ambientColor = {0, 0, 0, 1};
  Frame();
  const int middle = Pixel(270, 480).g;
  if (software) {
    EXPECT_NEAR(middle, 128, 12);
  } else {
    EXPECT_GT(middle, 200);
  }
}

// A half see-through pane mixes with what is behind it; sprites, lines and particles show.
TEST_F(WindowTest, BlendedThingsAreDrawnOverTheScene) {
  Open();
  MakeCamera().backgroundColor = {0, 0, 0, 1};
  Unlit(PrimitiveMesh::Box, {0, 2, 12}, {1, 0, 0, 1}, {4, 4, 1});
  // The pane is in front of the red box as seen from the origin: the ray through (0, 1.5, 8) meets
  // the box's near face, z = 11.5, at y of about 2.16, inside its span of 0 to 4. At alpha 0.5 the
  // pixel is half blue and half red, about 128 each.
  MeshRenderer& pane = Unlit(PrimitiveMesh::Box, {0, 1.5f, 8}, {0, 0, 1, 0.5f}, {1, 1, 0.1f});
  pane.material.transparent = true;
  auto& sprite = Make("Sprite", {0, -1, 10}).AddComponent<SpriteRenderer>();
  sprite.sprite = "Circle";
  sprite.color = {0, 1, 0, 1};
  auto& line = Make("Line").AddComponent<LineRenderer>();
  line.positions = {{-3, -3, 10}, {3, -3, 10}};
  line.width = 0.3f;
  line.color = {1, 1, 0, 1};
  GameObject& sparks = Make("Sparks", {2, 0, 10});
  // Keeps the object inactive while the fields are set, so the particle system first becomes
  // active with its burst and other values in place.
  sparks.SetActive(false);
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.burst = 20;
  // With no speed the 20 particles stay stacked on one spot, and additive blending sums them to a
  // very bright pixel. Equal start and end sizes and colours keep their age from changing the
  // result.
  ps.speed = 0;
  ps.size = 0.5f;
  ps.endSize = 0.5f;
  ps.endColor = ps.color;
  ps.additive = true;
  sparks.SetActive(true);
  Frame();
  Frame();
  const test::Rgb mixed = PixelAt({0, 1.5f, 8});
  EXPECT_NEAR(mixed.r, 128, 12);
  EXPECT_NEAR(mixed.b, 128, 12);
  ExpectColour(PixelAt({0, -1, 10}), {0, 255, 0});
  // The sample is (0.5, -0.45) from the sprite's centre, about 0.67 away, so a round sprite leaves
  // it black where a square one would colour it.
  ExpectColour(PixelAt({0.5f, -1.45f, 10}), {0, 0, 0});  // outside the circle, inside its square
  ExpectColour(PixelAt({0, -3, 10}), {255, 255, 0});
  EXPECT_GT(PixelAt({2, 0, 10}).Brightness(), 600);
}

// A two-colour gradient on a quad: colours per vertex, in the quad's vertex order (bottom left,
// bottom right, top right, top left); meshes without them stay untinted.
TEST_F(WindowTest, VertexColoursTintAMesh) {
  Open();
  MakeCamera().backgroundColor = {0, 0, 0, 1};
  MeshRenderer& quad = Unlit(PrimitiveMesh::Quad, {0, 0, 5}, {1, 1, 1, 1}, {2, 2, 1});
  ASSERT_EQ(quad.vertexCount(), 4);
  // Red and blue alternate around the quad, so a wrong vertex order would swap the colours at the
  // two sampled corners.
  quad.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
  Unlit(PrimitiveMesh::Box, {0, 2, 5}, {1, 1, 1, 1}, Vec3(0.5f));
  Frame();
  // The quad is 2 units wide, so these points are a twentieth of a side in from each corner.
  // Whichever way the quad is split into triangles, the nearest vertex has at least 90% of the
  // weight, about 229 of 255.
  const test::Rgb bottomLeft = PixelAt({-0.9f, -0.9f, 5}), bottomRight = PixelAt({0.9f, -0.9f, 5});
  EXPECT_GT(bottomLeft.r, 200);
  EXPECT_LT(bottomLeft.b, 60);
  EXPECT_GT(bottomRight.b, 200);
  EXPECT_LT(bottomRight.r, 60);
  ExpectColour(PixelAt({0, 2, 5}), {255, 255, 255});
}

TEST_F(WindowTest, FocusBlurKeepsTheCentreAndBlursTheEdges) {
  Open();
  MakeCamera().backgroundColor = {0, 0, 0, 1};
  // Thin bright bars everywhere: blur shows as spread light.
  for (int i = -8; i <= 8; ++i)
    Unlit(PrimitiveMesh::Box, {i * 0.5f, 0, 10}, {1, 1, 1, 1}, {0.08f, 30, 0.1f});
  Frame();
  // A copy, because the next Frame replaces the contents of pixels_.
  const std::vector<std::uint8_t> sharp = pixels_;
  PostEffects::Current().focusBlur = 1;
  Frame();
  // Gives the mean change of the red channel over a square; red is enough because the bars are
  // white on black.
  auto differs = [&](int x0, int y0, int size) {
    long d = 0;
    for (int y = y0; y < y0 + size; ++y)
      for (int x = x0; x < x0 + size; ++x) {
        // Rows are 540 pixels of three bytes, which ties this helper to the default window width.
        const std::size_t i = (static_cast<std::size_t>(y) * 540 + x) * 3;
        d += std::abs(int(sharp[i]) - int(pixels_[i]));
      }
    return d / (size * size);
  };
  // The square covers x 260 to 279 and y 470 to 489, around the centre of the 540 by 960 picture.
  EXPECT_LT(differs(260, 470, 20), 3);  // the middle stays sharp
  EXPECT_GT(differs(10, 10, 40), 20);   // the corner does not
  PostEffects::Current().focusBlur = 0;
  Frame();
  // Switching the blur off must give back exactly the first picture, with nothing left over from
  // the blurred frame.
  EXPECT_EQ(pixels_, sharp);
}

// A scene drawn at a render scale below 1 is stretched over the whole screen, with and
// without the focus blur's pass: every shape is where the camera projects it, at any corner.
TEST_F(WindowTest, AScaledSceneFillsTheScreen) {
  Open(540, 960, 0.5f);
  Camera& cam = MakeCamera();
  cam.backgroundColor = {0, 0, 0, 1};
  const Vec3 red(2.5f, 4.5f, 12), green(-2.5f, -4.5f, 12);
  Unlit(PrimitiveMesh::Box, red, {1, 0, 0, 1});
  Unlit(PrimitiveMesh::Sphere, green, {0, 1, 0, 1});
  for (const float blur : {0.0f, 0.3f}) {
    SCOPED_TRACE(blur);
    PostEffects::Current().focusBlur = blur;
    Frame();
    ExpectColour(PixelAt(red), {255, 0, 0}, 40);
    ExpectColour(PixelAt(green), {0, 255, 0}, 40);
    ExpectColour(Pixel(270, 480), {0, 0, 0});
  }
  PostEffects::Current().focusBlur = 0;
}

// The menus change the render scale and the frame cap while a scene runs: the next frame is
// drawn at the new scale (still over the whole screen), out-of-range asks are clamped, 0 picks
// the machine's own, and the next wait follows the new cap.
TEST_F(WindowTest, TheRenderScaleAndTheFrameCapChangeWhileRunning) {
  Open();
  Camera& cam = MakeCamera();
  cam.backgroundColor = {0, 0, 0, 1};
  const Vec3 red(2.5f, 4.5f, 12), green(-2.5f, -4.5f, 12);
  Unlit(PrimitiveMesh::Sphere, red, {1, 0, 0, 1});
  Unlit(PrimitiveMesh::Sphere, green, {0, 1, 0, 1});
  Frame();
  EXPECT_EQ(render_->renderScale(), 1.0f);
  const std::vector<std::uint8_t> full = pixels_;
  render_->SetRenderScale(0.25f);
  Frame();
  EXPECT_EQ(render_->renderScale(), 0.25f);
  EXPECT_NE(pixels_, full) << "a quarter of the pixels on each axis shows in the edges";
  ExpectColour(PixelAt(red), {255, 0, 0}, 40);
  ExpectColour(PixelAt(green), {0, 255, 0}, 40);
  render_->SetRenderScale(0.1f);
  EXPECT_EQ(render_->renderScale(), kLowestRenderScale);
  render_->SetRenderScale(3);
  EXPECT_EQ(render_->renderScale(), 1.0f);
  render_->SetRenderScale(0);
  EXPECT_EQ(render_->renderScaleSetting(), 0.0f);
  // The machine's own: the software one here, under Mesa's rasteriser, 1 on a graphics card.
  const bool software = render_->renderScale() == kSoftwareRenderScale;
  EXPECT_TRUE(software || render_->renderScale() == 1.0f) << render_->renderScale();

  // Five frames at a cap of 10 a second take at least four tenths of a second.
  render_->SetFrameRateCap(10);
  EXPECT_EQ(render_->frameRateCap(), 10);
  const long first = window_->framesPresented();
  const auto start = std::chrono::steady_clock::now();
  while (window_->framesPresented() < first + 5) window_->Advance();
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.38);

  // On a screen of 2.25 times the pixels, the software default keeps the scene's pixel count.
  if (software) {
    Open(810, 1440);
    render_->SetRenderScale(0);
    EXPECT_NEAR(render_->renderScale(), kSoftwareRenderScale / 1.5f, 1e-4f);
  }
}

TEST_F(WindowTest, WithoutACameraTheScreenIsCleared) {
  Open();
  Unlit(PrimitiveMesh::Box, {0, 0, 5}, {1, 1, 1, 1});
  Frame();
  // The tolerance is 0: the white box at the centre must leave no trace when there is no camera to
  // draw it.
  ExpectColour(Pixel(270, 480), {0, 0, 0}, 0);
}

TEST_F(WindowTest, ScreenshotsAreWrittenAsPng) {
  Open(200, 100);
  MakeCamera().backgroundColor = {0, 0, 1, 1};
  Unlit(PrimitiveMesh::Box, {0, 0, 3}, {1, 0, 0, 1});
  const test::TestFolder folder("lc_render");
  const auto file = folder.path() / "shot.png";
  std::filesystem::remove(file);
  std::string error;
  EXPECT_FALSE(window_->CaptureScreenshot(file, error));  // nothing drawn yet
  EXPECT_NE(error.find("no frame"), std::string::npos);
  Frame();
  ASSERT_TRUE(window_->CaptureScreenshot(file, error)) << error;
  int w = 0, h = 0, n = 0;
  stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  // The file's first row is the top of the picture; GL's is the bottom.
  for (int y : {0, 50, 99}) {
    const stbi_uc* top = png + (static_cast<std::size_t>(y) * 200 + 100) * 3;
    const test::Rgb gl = Pixel(100, 99 - y);
    EXPECT_EQ(test::Rgb({top[0], top[1], top[2]}).Brightness(), gl.Brightness());
  }
  EXPECT_GT(png[(50 * 200 + 100) * 3], 200);  // the red box in the middle
  stbi_image_free(png);
  EXPECT_FALSE(window_->CaptureScreenshot("/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
  std::filesystem::remove(file);
}

TEST_F(WindowTest, TheAutomationScreenshotCommandWritesTheLastFrame) {
  Open(64, 32);
  MakeCamera();
  Frame();
  const test::TestFolder folder("lc_render");
  const auto file = folder.path() / "command.png";
  std::filesystem::remove(file);
  nlohmann::json answer;
  std::string error;
  ASSERT_TRUE(RunScreenshotCommand(*window_, {{"cmd", "screenshot"}, {"file", file.string()}},
                                   answer, error))
      << error;
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(answer["width"], 64);
  for (const nlohmann::json& bad :
       {nlohmann::json{{"cmd", "screenshot"}}, nlohmann::json{{"cmd", "screenshot"}, {"file", 3}},
        nlohmann::json{{"cmd", "screenshot"}, {"file", ""}}}) {
    error.clear();
    EXPECT_FALSE(RunScreenshotCommand(*window_, bad, answer, error));
    EXPECT_NE(error.find("\"file\""), std::string::npos) << error;
  }
  std::filesystem::remove(file);
}

// What `--screenshot FILE --screenshot-frame N` runs.
TEST_F(WindowTest, RunWritesTheAskedFrameAndStops) {
  WindowOptions o;
  o.portraitWidth = 120;
  o.portraitHeight = 80;
  o.fitToDisplay = false;
  o.hidden = true;
  o.fixedDeltaTime = 0.25f;
  const test::TestFolder folder("lc_render");
  o.screenshotFile = folder.path() / "run.png";
  o.screenshotFrame = 3;
  std::filesystem::remove(o.screenshotFile);
  std::string error;
  ASSERT_TRUE(window_->Open(o, error)) << error;
  MakeCamera();
  EXPECT_EQ(window_->Run(), 0);
  EXPECT_EQ(window_->framesRun(), 3);
  EXPECT_DOUBLE_EQ(world().time().time, 0.75);
  EXPECT_TRUE(std::filesystem::exists(o.screenshotFile));
  std::filesystem::remove(o.screenshotFile);

  o.screenshotFile = "/nonexistent-folder/shot.png";
  ASSERT_TRUE(window_->Open(o, error)) << error;
  EXPECT_EQ(window_->Run(), 1);
}

// A turn after the window is open reshapes everything: the screen, what is drawn (every corner
// of the new shape, not a band of the old one) and what a screenshot reads back.
TEST_F(WindowTest, AnOrientationChangeRedrawsAndReadsBackTheWholeNewShape) {
  Open();
  MakeCamera().backgroundColor = {1, 0, 0, 1};
  const test::TestFolder folder("lc_render");
  const auto file = folder.path() / "turned.png";
  struct Turn {
    ScreenOrientation to;
    int width, height;
  } turns[] = {{ScreenOrientation::LandscapeLeft, 960, 540},
               {ScreenOrientation::Portrait, 540, 960},
               {ScreenOrientation::LandscapeLeft, 960, 540}};
  Frame();
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.width);
    Screen::Current().RequestOrientation(t.to);
    Frame();
    ASSERT_EQ(Screen::Current().width, t.width);
    ASSERT_EQ(Screen::Current().height, t.height);
    EXPECT_FALSE(Screen::Current().orientationRequested);
    for (const auto& [x, y] : {std::pair{0, 0},
                               {t.width - 1, 0},
                               {0, t.height - 1},
                               {t.width - 1, t.height - 1},
                               {t.width / 2, t.height / 2}})
      ExpectColour(Pixel(x, y), {255, 0, 0});
    std::string error;
    ASSERT_TRUE(window_->CaptureScreenshot(file, error)) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, t.width);
    EXPECT_EQ(h, t.height);
    long black = 0;
    for (int i = 0; i < w * h; ++i) black += png[i * 3] < 200;
    EXPECT_EQ(black, 0);
    stbi_image_free(png);
  }
  std::filesystem::remove(file);
}

// Records each focus change in order, so a test can check both the values and how many calls
// arrived.
class FocusProbe : public Behaviour {
 public:
  void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
  std::vector<bool> seen;
};

// Every event reaches the listeners; the runner itself answers focus, F12, F11 and quitting.
TEST_F(WindowTest, WindowEventsReachListenersAndTheRunner) {
  ComponentRegistry::Instance().Register<FocusProbe, Behaviour>("FocusProbe");
  WindowOptions o;
  o.fitToDisplay = false;
  o.hidden = true;
  o.fixedDeltaTime = 1.0f / 60;
  const test::TestFolder folder("lc_render");
  o.screenshotDir = folder.path();
  std::string error;
  ASSERT_TRUE(window_->Open(o, error)) << error;
  MakeCamera();
  auto& probe = Make("Probe").AddComponent<FocusProbe>();
  std::vector<Uint32> heard;
  window_->AddEventListener([&](const SDL_Event& e) { heard.push_back(e.type); });
  window_->StepFrame();  // the probe starts (focus reaches started behaviours)

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&e);
  window_->StepFrame();
  EXPECT_NE(std::find(heard.begin(), heard.end(), Uint32(SDL_KEYDOWN)), heard.end());
  EXPECT_EQ(probe.seen, std::vector<bool>{false});
  int shots = 0;
  for (const auto& f : std::filesystem::directory_iterator(o.screenshotDir))
    shots += f.path().extension() == ".png";
  EXPECT_EQ(shots, 1);

  e.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&e);
  window_->StepFrame();
  EXPECT_TRUE(window_->fullscreen());
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
  window_->StepFrame();
  EXPECT_FALSE(window_->fullscreen());

  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_EQ(window_->Run(), 0);
  EXPECT_TRUE(window_->quitRequested());
}

// Sets or clears environment variables for one test and puts them back after it, so the tests
// that follow in the same process still find their display.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  void Remember(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowWithoutDisplayTest, SaysSoInOneLine) {
  ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", "x11");
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  RegisterRenderComponents();
  World world;
  RenderSystem render(world);
  WindowRunner window(world, render);
  std::string error;
  EXPECT_FALSE(window.Open(WindowOptions{}, error));
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  window.StepFrame();  // harmless without a window
  EXPECT_EQ(window.Run(), 0);
  EXPECT_FALSE(render.drawsPixels());
}

}  // namespace
}  // namespace lc
