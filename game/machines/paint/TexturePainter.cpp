#include "game/machines/paint/TexturePainter.hpp"

#include "game/machines/paint/PaintCanvasTarget.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/SpriteRenderer.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameplayHud.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"

namespace slipway::game {

namespace {
// Looks on the object and below it; the result is null when there is no sprite renderer, so
// callers check it.
render::SpriteRenderer* SpriteOf(Object& o) {
    return o.GetComponentInChildren<render::SpriteRenderer>(true);
}

// Null when the GameController, its LevelsController or the task itself is absent.
Object* CurrentTask() {
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    return levels ? levels->getCurrentTask() : nullptr;
}
}  // namespace

void TexturePainter::Reflect(ComponentBuilder<TexturePainter>& b) {
    // brushSize and MAX_BRUSH_COUNT are not registered here, so they start from the header's 0.3
    // and 850.
    SLIPWAY_FIELD(b, brushCursor);
    SLIPWAY_FIELD(b, brushContainer);
    SLIPWAY_FIELD(b, sceneCamera);
    SLIPWAY_FIELD(b, canvasCam);
    SLIPWAY_FIELD(b, cursorPaint);
    SLIPWAY_FIELD(b, cursorDecal);
    SLIPWAY_FIELD(b, SprayPaintTransform);
    SLIPWAY_FIELD(b, BrushEntity);
    SLIPWAY_FIELD(b, DecalEntity);
    SLIPWAY_FIELD(b, colorToPaint);
    SLIPWAY_FIELD(b, paintParticles);
    SLIPWAY_METHOD(b, Paint);
}

void TexturePainter::Start() {
    if (ScreenRequests* dm = ScreenRequests::instance.Get()) gamplayUIController = dm->Hud();
    SetBrushMode(Painter_BrushMode::PAINT);
    SetBrushSize(brushSize);
    brushColor = colorToPaint;
}

bool TexturePainter::IsPainting() const {
    const GameplayHud* hud = gamplayUIController.Get();
    return hud && hud->IsPainting();
}

void TexturePainter::Update() {
    // A HUD that was not there at start (the screens load with the scene) is taken once it is.
    if (!gamplayUIController)
        if (ScreenRequests* dm = ScreenRequests::instance.Get()) gamplayUIController = dm->Hud();

    FollowTaskCanvas();
    if (IsPainting()) Paint();
    // Read again: the stamp that finishes the paint switches painting off.
    const bool painting = IsPainting();
    if (Object* particles = paintParticles.Get()) particles->SetActive(painting);
    SoundManager* sounds = SoundManager::instance.Get();
    if (GamePlaySoundManager* gameplay = sounds ? sounds->gamePlaySoundManager.Get() : nullptr)
        gameplay->PlaySprayPaintingSound(painting);
    UpdateBrushCursor();
}

void TexturePainter::FollowTaskCanvas() {
    Object* task = CurrentTask();
    if (task == m_canvasTask.Get()) return;
    m_canvasTask = task;
    auto* target = task ? task->GetComponentInChildren<PaintCanvasTarget>() : nullptr;
    if (!target || !target->canvas) return;
    if (render::Camera* camera = canvasCam.Get()) camera->targetTexture = target->canvas;
    // The stamps belong to the canvas just left, which keeps its picture now that nothing draws there.
    if (Object* container = brushContainer.Get())
        for (size_t i = 0; i < container->childCount(); ++i) {
            Object* child = container->GetChild(i);
            if (child != BrushEntity.Get() && child != DecalEntity.Get() && child != brushCursor.Get() &&
                child->activeSelf())
                GetWorld().Destroy(*child);
        }
    brushCounter = 0;
    m_countedTask = task;
    m_taskEnded = false;
    if (GameplayHud* hud = gamplayUIController.Get()) hud->DoPainting(0.0f, float(MAX_BRUSH_COUNT));
}

void TexturePainter::UpdateBrushCursor() {
    Object* cursor = brushCursor.Get();
    if (!cursor) return;
    Vec3 uvWorldPosition(0.0f);
    if (HitTestUVPosition(uvWorldPosition)) {
        cursor->SetActive(true);
        const Object* container = brushContainer.Get();
        const Vec3 origin = container ? container->transform().position() : Vec3(0.0f);
        // The offset is added in world axes, while stamps use it as a local position. The two
        // agree only as long as the container is neither rotated nor scaled.
        cursor->transform().SetPosition(origin + uvWorldPosition);
    } else {
        cursor->SetActive(false);
    }
}

// Changes the cursor picture and the template used for later stamps; stamps already laid keep
// their look.
void TexturePainter::SetBrushMode(Painter_BrushMode brushMode) {
    mode = brushMode;
    Object* cursor = brushCursor.Get();
    render::SpriteRenderer* sprite = cursor ? SpriteOf(*cursor) : nullptr;
    if (sprite) sprite->sprite = mode == Painter_BrushMode::PAINT ? cursorPaint : cursorDecal;
}

void TexturePainter::SetBrushSize(float newBrushSize) {
    brushSize = newBrushSize;
    if (Object* cursor = brushCursor.Get()) cursor->transform().SetLocalScale(Vec3(newBrushSize));
}

// Casts two rays: the nozzle's finds the spot aimed at, and the scene camera's, sent through the
// mirrored screen point, finds the texture coordinates. Returns false, leaving uvWorldPosition
// untouched, if either ray misses or the second one meets something other than a mesh collider
// with a mesh.
bool TexturePainter::HitTestUVPosition(Vec3& uvWorldPosition) {
    const Object* nozzle = SprayPaintTransform.Get();
    const render::Camera* camera = sceneCamera.Get();
    if (!nozzle || !camera) return false;
    RaycastResult hit;
    const Transform& spray = nozzle->transform();
    if (!Physics::Raycast(spray.position(), spray.forward(), hit, kSprayReach)) {
        Log::Info("didnt hit");
        return false;
    }
    // The nozzle's spot as the scene camera sees it, mirrored across the screen (vertically with a
    // factor of 0.95), is where the camera's ray finds the surface's texture coordinates.
    const Vec3 screen = camera->WorldToScreenPoint(hit.point);
    const glm::ivec2 size = render::RenderSystem::ScreenSize();
    // On a 1920 x 1080 screen, a spot at (800, 400) becomes (1920 - 800, 1080 - 0.95 * 400) =
    // (1120, 700).
    const Vec2 mirrored(float(size.x) - screen.x, float(size.y) - 0.95f * screen.y);
    const Ray ray = camera->ScreenPointToRay(mirrored);
    // Reuses hit, so from here on it describes the camera's ray. Unlike the nozzle's ray, this one
    // is given no reach.
    if (!Physics::Raycast(ray.origin, ray.direction, hit)) {
        Log::Info("nothing");
        return false;
    }
    Log::Info("painting");
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(hit.collider);
    if (!meshCollider || !meshCollider->mesh()) return false;
    const float s = canvasCam ? canvasCam->orthographicSize : 0.0f;
    // Shifts texture coordinates so that the container lies at the middle of the canvas: with an
    // orthographic size of 0.5, (0.7, 0.2) becomes (0.2, -0.3). Without a canvasCam the shift is
    // 0.
    uvWorldPosition = Vec3(hit.textureCoord.x - s, hit.textureCoord.y - s, 0.0f);
    return true;
}

void TexturePainter::Paint() {
    Vec3 uvWorldPosition(0.0f);
    if (!HitTestUVPosition(uvWorldPosition)) return;
    const bool decal = mode == Painter_BrushMode::DECAL;
    const Object* stampTemplate = decal ? DecalEntity.Get() : BrushEntity.Get();
    Object* container = brushContainer.Get();
    if (!stampTemplate || !container) {
        if (!m_reportedTemplate)
            Log::Error("TexturePainter on '{}': no {} or no brushContainer set; nothing is painted",
                       GetObject().name(), decal ? "DecalEntity" : "BrushEntity");
        m_reportedTemplate = true;
        return;
    }
    Object& stamp = GetWorld().Instantiate(*stampTemplate, container);
    stamp.SetActive(true);
    if (!decal)
        if (render::SpriteRenderer* sprite = SpriteOf(stamp)) sprite->SetColor(brushColor);
    brushColor.a = brushSize * 2.0f;
    stamp.transform().SetLocalPosition(uvWorldPosition);
    stamp.transform().SetLocalScale(Vec3(brushSize));

    // A new task starts a new count.
    if (Object* task = CurrentTask(); task != m_countedTask.Get()) {
        m_countedTask = task;
        brushCounter = 0;
        m_taskEnded = false;
    }
    ++brushCounter;
    Log::Info("brushCounter:{}", brushCounter);
    GameplayHud* hud = gamplayUIController.Get();
    if (hud) hud->DoPainting(float(brushCounter), float(MAX_BRUSH_COUNT));
    if (brushCounter >= MAX_BRUSH_COUNT) {
        if (hud) hud->Paint(false);
        EndCurrentTask();
    }
}

void TexturePainter::EndCurrentTask() {
    // Painting on after the end (during the hand-over) lays stamps but reports the end only once.
    if (m_taskEnded) return;
    Object* task = CurrentTask();
    auto* config = task ? task->GetComponent<PlayerConfig>() : nullptr;
    if (!config) {
        Log::Error(
            "TexturePainter on '{}': the paint is complete but there is no current task with a "
            "PlayerConfig to end",
            GetObject().name());
        // m_taskEnded is still false here, so the next stamp past the limit tries again.
        return;
    }
    // Set before the call, so the guard above already holds while EndTask runs.
    m_taskEnded = true;
    config->EndTask();
}

}  // namespace slipway::game
