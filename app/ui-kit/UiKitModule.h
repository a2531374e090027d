#pragma once
// The QML module Quillory.UiKit: the kit's views (with its fonts and symbols) and the types and
// singletons they use.

namespace quillory {

// Makes the module Quillory.UiKit importable by every QML engine of the process (once).
void registerUiKit();

// Has every Qt Quick window made from now on drawn by Qt Quick's software renderer instead of
// through OpenGL; called before the first window is made.
void useSoftwareSceneGraph();

}  // namespace quillory
