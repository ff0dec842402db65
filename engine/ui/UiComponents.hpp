#pragma once
// Registers every component type of the UI toolkit with the ComponentRegistry under its class name,
// with its designer fields and bindable methods, so scenes and prefabs can use them. The toolkit's
// types live in slipway::ui (render has its own Image and Rect); the entry point sits in slipway.
namespace slipway {

void RegisterUiComponents();

}  // namespace slipway
