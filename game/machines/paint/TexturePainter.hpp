#pragma once
// TexturePainter: the paint crane's spray. While the HUD's paint switch is on it finds the spot of the
// target surface the nozzle points at, turns it into the surface's texture coordinates and leaves one
// brush stamp there every frame. Stamps are sprites laid out in texture space under the brush
// container; the canvas camera sees the container and renders into the texture the target shows.
// MAX_BRUSH_COUNT stamps finish the paint and end the current task.
//
// Content: on the paint machine. Designer fields:
//   brushCursor          marker at the current paint spot (a sprite renderer on it or below it)
//   brushContainer       parent of the stamps; its position is the origin of texture space
//   sceneCamera          camera of the second ray (the nozzle's hit, mirrored on its screen)
//   canvasCam            orthographic camera looking at the container
//   cursorPaint, cursorDecal   cursor pictures of the two modes
//   SprayPaintTransform  the nozzle: the first ray runs along its forward axis, at most 3 units
//   BrushEntity, DecalEntity   stamp templates of the two modes
//   colorToPaint         brush colour at start
//   paintParticles       spray effect, active exactly while painting
// The target must be a mesh collider with a mesh (its texture coordinates place the stamp).
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/machines/paint/Painter_BrushMode.hpp"

namespace slipway::game {

class GameplayHud;

class TexturePainter : public Behaviour {
public:
    static constexpr float kSprayReach = 3.0f;

    Ref<Object> brushCursor;
    Ref<Object> brushContainer;
    Ref<render::Camera> sceneCamera;
    Ref<render::Camera> canvasCam;
    Asset<Texture> cursorPaint;
    Asset<Texture> cursorDecal;
    Ref<Object> SprayPaintTransform;
    Ref<Object> BrushEntity;
    Ref<Object> DecalEntity;
    Color colorToPaint{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Object> paintParticles;

    Painter_BrushMode mode = Painter_BrushMode::PAINT;
    // Stamp and cursor scale; changed through SetBrushSize only.
    float brushSize = 0.3f;
    Color brushColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Stamps laid in the task in progress.
    int brushCounter = 0;
    int MAX_BRUSH_COUNT = 850;
    Ref<GameplayHud> gamplayUIController;

    void Start() override;
    void Update() override;

    void SetBrushMode(Painter_BrushMode brushMode);
    void SetBrushSize(float newBrushSize);
    // Lays one stamp at the spot the nozzle points at, as one painting frame does.
    void Paint();
    // The nozzle's spot in texture space (relative to the container), if it points at a paintable surface.
    bool HitTestUVPosition(Vec3& uvWorldPosition);

    static void Reflect(ComponentBuilder<TexturePainter>& b);

private:
    bool IsPainting() const;
    // A new task with its own canvas (PaintCanvasTarget): the canvas camera draws there, from no stamps.
    void FollowTaskCanvas();
    void UpdateBrushCursor();
    void EndCurrentTask();

    // The task the count belongs to: a new task starts a new count, and each task is ended once.
    Ref<Object> m_countedTask;
    Ref<Object> m_canvasTask;
    bool m_taskEnded = false;
    bool m_reportedTemplate = false;
};

}  // namespace slipway::game
